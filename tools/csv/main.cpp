// sevranto-csv: CSV files in and out of a portfolio folder.
//
//   sevranto-csv quotes [--portfolio NAME] [--keep-missing] [-o OUT] QUOTES.csv
//   sevranto-csv export [--portfolio NAME] [-o FILE]
//   sevranto-csv add [-o NAME] POSITIONS.csv
#include <iostream>
#include <string>

#include "csv/add.h"
#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv/export.h"
#include "csv/output.h"
#include "csv/portfolio_files.h"
#include "csv/quotes.h"
#include "model/failure.h"
#include "platform/command_line.h"
#include "platform/folder_lock.h"
#include "platform/output_file.h"
#include "storage/file_names.h"
#include "storage/owned_names.h"

using namespace sevranto;
using namespace sevranto::csv;

namespace {

constexpr const char* tool = "sevranto-csv";
constexpr const char* quotesUsage = "usage: sevranto-csv quotes [--portfolio NAME] [--keep-missing] [-o OUT] QUOTES.csv";
constexpr const char* exportUsage = "usage: sevranto-csv export [--portfolio NAME] [-o FILE]";
constexpr const char* addUsage = "usage: sevranto-csv add [-o NAME] POSITIONS.csv";

struct Options {
    std::string portfolio = "SEVRANTO";
    std::string output;
    std::string input;
    bool keepMissing = false;
};

void warn(const std::string& message) { std::cerr << tool << ": warning: " << message << "\n"; }

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// An output that is a file of the program's, or one the user may not write, is
// refused before any work.
void checkOutput(const std::string& path, OutputKind kind) {
    if (path == "-") return;
    if (auto why = outputRefusal(".", path, kind)) throw UsageError{path + " " + *why};
}

// A base name of 1 to 8 characters, no point, as the program takes it.
std::string checkedBaseName(const std::string& name, const char* what) {
    try {
        return baseNameFrom(name);
    } catch (const Failure&) {
        throw UsageError{std::string("bad ") + what + " '" + name + "': 1 to 8 characters, no point"};
    }
}

int runQuotes(const Options& o) {
    std::string base = checkedBaseName(o.portfolio, "portfolio name");
    std::string out = checkedBaseName(o.output.empty() ? "TODAY" : o.output, "output name");
    ReadOnlyFolder folder(".");
    const std::string name = nameToWrite(folder.listFiles(), out, "NEW");
    checkOutput(name, OutputKind::dayFile);
    SavedPortfolio saved = readSavedPortfolio(folder, base);
    FileSource source(o.input);
    CsvReader quotes(source);
    DayFile day = dayFile(saved.stocks, saved.count, quotes, o.keepMissing);
    if (day.extraCount > 0) {
        std::string list = joined(day.extras);
        if (day.extraCount > static_cast<long>(day.extras.size()))
            list += " and " + std::to_string(day.extraCount - static_cast<long>(day.extras.size())) + " more";
        warn(o.input + ": not in the portfolio: " + list);
    }
    if (!day.missing.empty()) {
        std::cerr << tool << ": " << o.input << ": no quote for " << joined(day.missing)
                  << "; nothing written (--keep-missing keeps their prices)\n";
        return 1;
    }
    for (const std::string& t : day.keptFlat) warn(t + ": no quote; its price and volume are kept");
    writeOutput(name, day.text);
    std::cout << name << ": " << day.records << " stocks. In sevranto: N, then " << out << "\n";
    return 0;
}

int runExport(const Options& o) {
    std::string base = checkedBaseName(o.portfolio, "portfolio name");
    if (!o.output.empty()) checkOutput(o.output, OutputKind::other);
    ReadOnlyFolder folder(".");
    SavedPortfolio saved = readSavedPortfolio(folder, base);
    std::string text = exportFile(saved.stocks, saved.count, saved.header);
    writeOutput(o.output.empty() ? "-" : o.output, text);
    return 0;
}

int runAdd(const Options& o) {
    std::string out = checkedBaseName(o.output.empty() ? "SEVRANTO" : o.output, "output name");
    ReadOnlyFolder folder(".");
    const std::string name = nameToWrite(folder.listFiles(), out, "ADD");
    checkOutput(name, OutputKind::extraStocks);
    FileSource source(o.input);
    CsvReader positions(source);
    ExtraStocks extra = extraStocks(positions);
    writeOutput(name, extra.text);
    std::cout << name << ": " << extra.records << (extra.records == 1 ? " stock" : " stocks") << " written.\n"
              << "In sevranto: X, the file name " << out << ", then " << extra.records
              << " at \"Number/stocks (0 Aborts): \".\n"
              << "Shares held (100 to start with), timeliness, safety, book value and sales per share\n"
              << "are set with Chg at the inner menu: the .ADD file cannot carry them.\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine(tool, SEVRANTO_VERSION, quotesUsage);
    CLI::App& app = commandLine.app();
    app.description("Brings CSV files of prices and positions into a Sevranto portfolio folder, and writes the\n"
                    "portfolio out as CSV. It works in the current folder and never changes a portfolio file.");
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
    quotes->add_option("-o,--output", o.output, "Base name of the .NEW file (default TODAY)")->type_name("OUT");
    quotes->add_option("QUOTES.csv", o.input, "CSV file with ticker, price and volume columns")->required()->type_name("");
    quotes->footer("Example: sevranto-csv quotes prices.csv   then N and TODAY in sevranto");
    quotes->allow_extras();

    CLI::App* exp = app.add_subcommand("export", "Write the portfolio with its computed values and signals as CSV");
    exp->add_option("--portfolio", o.portfolio, "Portfolio to export (default SEVRANTO)")->type_name("NAME");
    exp->add_option("-o,--output", o.output, "File to write (default standard output)")->type_name("FILE");
    exp->footer("Example: sevranto-csv export -o portfolio.csv");
    exp->allow_extras();

    CLI::App* add = app.add_subcommand("add", "Write a .ADD file for the program's X import from a CSV of positions");
    add->add_option("-o,--output", o.output, "Base name of the .ADD file (default SEVRANTO)")->type_name("NAME");
    add->add_option("POSITIONS.csv", o.input, "CSV file with ticker and buy price columns")->required()->type_name("");
    add->footer("Example: sevranto-csv add positions.csv   then X in sevranto");
    add->allow_extras();

    commandLine.setUsage([&] {
        if (quotes->parsed()) return std::string(quotesUsage);
        if (exp->parsed()) return std::string(exportUsage);
        if (add->parsed()) return std::string(addUsage);
        return std::string(quotesUsage) + "\n       sevranto-csv export [--portfolio NAME] [-o FILE]" +
               "\n       sevranto-csv add [-o NAME] POSITIONS.csv\n       sevranto-csv --help | --version";
    });
    if (auto status = commandLine.parse(argc, argv)) return *status;

    removeStaleOutputTemporaries(".");
    try {
        if (quotes->parsed()) return runQuotes(o);
        if (exp->parsed()) return runExport(o);
        return runAdd(o);
    } catch (const UsageError& e) {
        return commandLine.usageFault(e.message);
    } catch (const InputError& e) {
        std::cerr << tool << ": " << o.input << ":" << e.line;
        if (e.column > 0) std::cerr << ":" << e.column;
        std::cerr << ": " << e.message << "\n";
    } catch (const ToolError& e) {
        std::cerr << tool << ": " << e.message << "\n";
    } catch (const Failure& e) {
        std::cerr << tool << ": " << e.message << "\n";
    }
    if (auto note = FolderLock::obstacleNote(".")) std::cerr << tool << ": " << *note << "\n";
    return 1;
}
