// sevranto-csv: CSV files in and out of a portfolio folder.
//
//   sevranto-csv quotes [--portfolio NAME] [--keep-missing] [--decimal-comma|--decimal-point] [-o OUT] QUOTES.csv
//   sevranto-csv export [--portfolio NAME] [--excel-eu] [--delimiter C] [--decimal-comma] [--bom] [-o FILE]
//   sevranto-csv add [--portfolio NAME] [--decimal-comma|--decimal-point] [-o NAME] POSITIONS.csv
#include <iostream>
#include <string>

#include "csv/add.h"
#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv/export.h"
#include "csv/output.h"
#include "csv/portfolio_files.h"
#include "csv/quotes.h"
#include "csv/spreadsheet_text.h"
#include "csv/tickers.h"
#include "csv/tool_run.h"
#include "model/number_text.h"
#include "platform/command_line.h"
#include "platform/guarded_main.h"
#include "storage/file_names.h"
#include "storage/owned_names.h"

using namespace sevranto;
using namespace sevranto::csv;

namespace {

constexpr const char* tool = "sevranto-csv";
constexpr const char* quotesUsage =
    "usage: sevranto-csv quotes [--portfolio NAME] [--keep-missing] [--decimal-comma|--decimal-point] [-o OUT] QUOTES.csv";
// This text and the one for add must begin with the seven characters of "usage: ", because the
// combined usage in run skips that many of each.
constexpr const char* exportUsage =
    "usage: sevranto-csv export [--portfolio NAME] [--excel-eu] [--delimiter C] [--decimal-comma] [--bom] [-o FILE]";
constexpr const char* addUsage =
    "usage: sevranto-csv add [--portfolio NAME] [--decimal-comma|--decimal-point] [-o NAME] POSITIONS.csv";

// Filled by the command line parser and shared by the three subcommands, of which one runs. An
// option that a subcommand does not offer keeps its default here. An empty output means that none
// was given, and each command then picks its own.
struct Options {
    std::string portfolio = "SEVRANTO";
    std::string output;
    std::string input;
    bool keepMissing = false;
    bool decimalComma = false;
    bool decimalPoint = false;
    bool excelEu = false;
    bool bom = false;
    std::string delimiter;
};

// No value means that neither flag was given, which leaves the mark to be found from the cells.
// The parser refuses the two flags together, so the order of the tests decides nothing.
std::optional<DecimalMark> markOf(const Options& o) {
    if (o.decimalComma) return DecimalMark::comma;
    if (o.decimalPoint) return DecimalMark::point;
    return std::nullopt;
}

// The note of every row of the file that was left out.
void noteSkipped(const std::string& input, const std::string& note) {
    if (!note.empty()) std::cerr << tool << ": " << input << ": " << note << "\n";
}

void warn(const std::string& message) { std::cerr << tool << ": warning: " << message << "\n"; }

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Settles the names first, then matches the quotes with the saved stocks in memory, and writes as
// the last step. Both returns of 1 come before writeOutput, so an incomplete day leaves no new
// file behind.
int runQuotes(const Options& o) {
    std::string base = checkedBaseName(o.portfolio, "portfolio name");
    std::string out = checkedBaseName(o.output.empty() ? "TODAY" : o.output, "output name");
    ReadOnlyFolder folder(".");
    const std::string name = nameToWrite(folder.listFiles(), out, "NEW");
    checkOutput(name, OutputKind::dayFile);
    SavedPortfolio saved = readSavedPortfolio(folder, base);
    // The reader keeps a reference to the source, so the source has to be declared first and live
    // as long. The reader's constructor already reads the header row, so a file without a row
    // fails here.
    FileSource source(o.input);
    CsvReader quotes(source, isQuoteHeader);
    DayFile day = dayFile(saved.stocks, saved.count, quotes, QuoteOptions{o.keepMissing, markOf(o)});
    noteSkipped(o.input, day.skippedNote);
    if (!day.looseMatches.empty()) warn(o.input + ": matched " + joined(day.looseMatches));
    if (day.extraCount > 0) {
        std::string list = joined(day.extras);
        // The list may name fewer tickers than were counted. With 12 counted and 10 listed it ends
        // in "and 2 more".
        if (day.extraCount > static_cast<long>(day.extras.size()))
            list += " and " + std::to_string(day.extraCount - static_cast<long>(day.extras.size())) + " more";
        warn(o.input + ": not in the portfolio: " + list);
    }
    if (!day.missing.empty()) {
        std::cerr << tool << ": " << o.input << ": no quote for " << joined(day.missing)
                  << "; nothing written (--keep-missing keeps their prices)\n";
        return 1;
    }
    // Not covered by the test for missing stocks, which lets the run go on when that list is
    // empty. Without this one, a file could be written that holds no new price at all.
    if (day.quoted == 0) {
        std::cerr << tool << ": " << o.input << ": no stock of the portfolio " << base
                  << " has a quote in it; nothing written\n";
        return 1;
    }
    // Said only after both refusals are past, so that no price is called kept in a run that writes
    // nothing.
    for (const std::string& t : day.keptFlat) warn(t + ": no quote; its price and volume are kept");
    writeOutput(name, day.text);
    std::cout << name << ": " << day.records << " stocks. In sevranto: N, then " << out << "\n";
    return 0;
}

// Makes the comma-separated text first and converts it to the form asked for afterwards. The form
// is put together from the broadest option to the narrowest, and is checked once it is complete.
int runExport(const Options& o) {
    std::string base = checkedBaseName(o.portfolio, "portfolio name");
    if (!o.output.empty()) checkOutput(o.output, OutputKind::other);
    ReadOnlyFolder folder(".");
    SavedPortfolio saved = readSavedPortfolio(folder, base);
    SpreadsheetForm form;
    // Sets the delimiter and the decimal comma together, before --delimiter is looked at, so that
    // the latter can still replace the semicolon: --excel-eu --delimiter tab gives tabs with
    // decimal commas.
    if (o.excelEu) form = SpreadsheetForm{';', true, false};
    if (!o.delimiter.empty()) {
        // The first spelling is a backslash and the letter t, two characters, as a shell passes on
        // a quoted \t. A real tab character is accepted by the next test.
        if (o.delimiter == "\\t" || o.delimiter == "tab") form.delimiter = '\t';
        else if (o.delimiter.size() == 1 && std::string_view(",;\t").find(o.delimiter[0]) != std::string_view::npos)
            form.delimiter = o.delimiter[0];
        else throw UsageError{"bad delimiter '" + o.delimiter + "': a comma, a semicolon or tab"};
    }
    // Or-ed in, so that leaving out --decimal-comma does not undo the one set by --excel-eu.
    form.decimalComma |= o.decimalComma;
    form.byteOrderMark = o.bom;
    // Has to follow both settings, since either can cause the clash: --excel-eu --delimiter , ends
    // with a decimal comma and a comma between cells, in which 1,5 would read as two cells.
    if (form.decimalComma && form.delimiter == ',')
        throw UsageError{"a decimal comma needs another delimiter: --delimiter ';' or --excel-eu"};
    std::string text = inSpreadsheetForm(exportFile(saved.stocks, saved.count, saved.header), form);
    writeOutput(o.output.empty() ? "-" : o.output, text);
    return 0;
}

// The tickers of the portfolio, when the folder holds it.
std::vector<std::string> portfolioTickers(ReadOnlyFolder& folder, const std::string& base) {
    // A portfolio that does not exist yet is no fault for add: nothing is held, so no position is
    // left out on that account.
    if (!findFileName(folder, base, "NUM")) return {};
    SavedPortfolio saved = readSavedPortfolio(folder, base);
    return tickerTexts(saved.stocks, saved.count);
}

// Takes the same path as runQuotes: names, saved stocks, input, and the write at the end. The
// difference is that the portfolio may be absent, and that its tickers serve to leave out
// positions instead of to order them.
int runAdd(const Options& o) {
    std::string base = checkedBaseName(o.portfolio, "portfolio name");
    // The default is the portfolio's own base name, so SEVRANTO gives SEVRANTO.ADD.
    std::string out = checkedBaseName(o.output.empty() ? base : o.output, "output name");
    ReadOnlyFolder folder(".");
    const std::string name = nameToWrite(folder.listFiles(), out, "ADD");
    checkOutput(name, OutputKind::extraStocks);
    std::vector<std::string> held = portfolioTickers(folder, base);
    FileSource source(o.input);
    CsvReader positions(source, isPositionHeader);
    ExtraStocks extra = extraStocks(positions, AddOptions{markOf(o), held});
    noteSkipped(o.input, extra.skippedNote);
    if (!extra.alreadyHeld.empty())
        warn(o.input + ": in the portfolio " + base + " already, not added: " + joined(extra.alreadyHeld));
    // Positions already held were named in the warning above; when nothing else remains, the run
    // ends with status 1 and writes no file.
    if (extra.records == 0) {
        std::cerr << tool << ": " << o.input << ": every position is in the portfolio already; nothing written\n";
        return 1;
    }
    writeOutput(name, extra.text);
    std::cout << name << ": " << extra.records << (extra.records == 1 ? " stock" : " stocks") << " written.\n"
              << "In sevranto: X, the file name " << out << ", then " << extra.records
              << " at \"Number/stocks (0 Aborts): \".\n"
              << "Shares held (100 to start with), timeliness, safety, book value and sales per share\n"
              << "are set with Chg at the inner menu: the .ADD file cannot carry them.\n";
    // The share counts go to the screen because the .ADD file has no place for them, and the user
    // has to type them in.
    if (!extra.shares.empty()) {
        std::string list;
        for (const auto& [ticker, shares] : extra.shares)
            list += (list.empty() ? "" : ", ") + ticker + " " + plainNumberText(shares, true);
        std::cout << "Shares held as the file gives them: " << list << "\n";
    }
    return 0;
}

}  // namespace

// Declares the options, parses, then runs the chosen command. The parser stores its results
// straight into o, so o has to outlive the parse and holds nothing but defaults before it.
static int run(int argc, char** argv) {
    CommandLine commandLine(tool, SEVRANTO_VERSION, quotesUsage);
    CLI::App& app = commandLine.app();
    app.description("Brings CSV files of prices and positions into a Sevranto portfolio folder, and writes the\n"
                    "portfolio out as CSV. It works in the current folder and never changes a portfolio file.");
    // Exactly one subcommand is required, which is why the dispatch at the end can take add for
    // granted once the other two are ruled out.
    app.require_subcommand(1);
    app.footer("Examples:\n"
               "  sevranto-csv quotes prices.csv        prices.csv to TODAY.NEW, then N and TODAY in sevranto\n"
               "  sevranto-csv export -o portfolio.csv  the portfolio SEVRANTO with its signals\n"
               "  sevranto-csv add positions.csv        positions.csv to SEVRANTO.ADD, then X in sevranto\n"
               "Each command has its own --help; man sevranto-csv tells more.");
    Options o;

    CLI::App* quotes = app.add_subcommand("quotes", "Write the day's .NEW file from a CSV of quotes, in the portfolio's stock order");
    quotes->add_option("--portfolio", o.portfolio, "Portfolio whose stocks are priced (default SEVRANTO)")->type_name("NAME");
    quotes->add_flag("--keep-missing", o.keepMissing, "Write stocks without a quote at their current price and volume");
    // The pointer is kept so that the flag for the decimal point can name this one as excluded.
    auto* qComma = quotes->add_flag("--decimal-comma", o.decimalComma, "Numbers have a decimal comma: 1.234,56");
    quotes->add_flag("--decimal-point", o.decimalPoint, "Numbers have a decimal point: 1,234.56")->excludes(qComma);
    quotes->add_option("-o,--output", o.output, "Base name of the .NEW file (default TODAY)")->type_name("OUT");
    quotes->add_option("QUOTES.csv", o.input, "CSV file with ticker, price and volume columns")->required()->type_name("");
    quotes->footer("Example: sevranto-csv quotes prices.csv   then N and TODAY in sevranto");
    // Makes CLI11 collect arguments it does not know as leftovers of the subcommand, in place of
    // raising its own error for them.
    quotes->allow_extras();

    CLI::App* exp = app.add_subcommand("export", "Write the portfolio with its computed values and signals as CSV");
    exp->add_option("--portfolio", o.portfolio, "Portfolio to export (default SEVRANTO)")->type_name("NAME");
    exp->add_option("-o,--output", o.output, "File to write (default standard output)")->type_name("FILE");
    exp->add_flag("--excel-eu", o.excelEu, "Semicolons and decimal commas, for a spreadsheet in such a locale");
    exp->add_option("--delimiter", o.delimiter, "Cell delimiter: , or ; or tab (default ,)")->type_name("C");
    exp->add_flag("--decimal-comma", o.decimalComma, "Numbers with a decimal comma (needs --delimiter ';' or tab)");
    exp->add_flag("--bom", o.bom, "Start with a UTF-8 byte-order mark, for Excel");
    exp->footer("Example: sevranto-csv export -o portfolio.csv");
    exp->allow_extras();

    CLI::App* add = app.add_subcommand("add", "Write a .ADD file for the program's X import from a CSV of positions");
    add->add_option("--portfolio", o.portfolio, "Portfolio the stocks are added to (default SEVRANTO)")->type_name("NAME");
    add->add_option("-o,--output", o.output, "Base name of the .ADD file (default the portfolio's)")->type_name("NAME");
    auto* aComma = add->add_flag("--decimal-comma", o.decimalComma, "Numbers have a decimal comma: 1.234,56");
    add->add_flag("--decimal-point", o.decimalPoint, "Numbers have a decimal point: 1,234.56")->excludes(aComma);
    add->add_option("POSITIONS.csv", o.input, "CSV file with ticker and buy price columns")->required()->type_name("");
    add->footer("Example: sevranto-csv add positions.csv   then X in sevranto");
    add->allow_extras();

    // Set before the parse, but worked out only when the text is asked for, so that it can depend
    // on the subcommand recognised by then. Before one is recognised, all three usages are shown;
    // adding 7 drops "usage: " from the later ones, and seven spaces line them up under the first.
    commandLine.setUsage([&] {
        if (quotes->parsed()) return std::string(quotesUsage);
        if (exp->parsed()) return std::string(exportUsage);
        if (add->parsed()) return std::string(addUsage);
        return std::string(quotesUsage) + "\n       " + (exportUsage + 7) + "\n       " + (addUsage + 7) +
               "\n       sevranto-csv --help | --version";
    });
    // A status here means that the run is over, and it is returned before any command starts.
    if (auto status = commandLine.parse(argc, argv)) return *status;

    // Comes after the parse, which fills o.input. An InputError holds a line and a column but no
    // file name, so the name is passed along; for export it stays empty.
    return runReported(tool, commandLine, o.input, [&] {
        if (quotes->parsed()) return runQuotes(o);
        if (exp->parsed()) return runExport(o);
        return runAdd(o);
    });
}

int main(int argc, char** argv) { return guardedMain(tool, [&] { return run(argc, argv); }); }
