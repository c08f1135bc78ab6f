// sevranto-html: the saved portfolio as one HTML page with charts.
//
//   sevranto-html [--portfolio NAME] [-o FILE.html] [--title TEXT]
#include <iostream>
#include <string>

#include "csv/output.h"
#include "csv/tool_run.h"
#include "html/page.h"
#include "html/saved_set.h"
#include "platform/command_line.h"
#include "platform/guarded_main.h"
#include "storage/owned_names.h"

using namespace sevranto;

namespace {

constexpr const char* tool = "sevranto-html";
constexpr const char* usage = "usage: sevranto-html [--portfolio NAME] [-o FILE.html] [--title TEXT]";

// An empty output or title is not an error: it asks for the default, made later from the
// portfolio's name.
struct Options {
    std::string portfolio = "SEVRANTO";
    std::string output;
    std::string title;
};

// The names are checked before the set is read, and the page is complete in memory before
// writeOutput is called, so a fault in reading or building never reaches the output.
int run(const Options& o) {
    const std::string base = csv::checkedBaseName(o.portfolio, "portfolio name");
    const std::string output = o.output.empty() ? base + ".html" : o.output;
    csv::checkOutput(output, OutputKind::other);
    const html::SavedSet set = html::readSavedSet(".", base);
    csv::writeOutput(output, html::portfolioPage(set, o.title));
    // With "-" the page itself is on standard output, and this line would end up inside it.
    if (output != "-") std::cout << output << ": " << set.count << (set.count == 1 ? " stock" : " stocks") << "\n";
    return 0;
}

}  // namespace

static int runTool(int argc, char** argv) {
    CommandLine commandLine(tool, SEVRANTO_VERSION, usage);
    CLI::App& app = commandLine.app();
    app.description("Writes the saved portfolio of the current folder as one HTML page with its table, signals\n"
                    "and charts, which opens in any browser without a network. It never changes a portfolio file.");
    app.footer("Examples:\n"
               "  sevranto-html                           SEVRANTO's page to SEVRANTO.html\n"
               "  sevranto-html --portfolio GROWTH        GROWTH's page to GROWTH.html\n"
               "  sevranto-html -o - > page.html          the page on standard output\n"
               "  sevranto-html --title \"March review\"    the page under its own heading\n"
               "man sevranto-html tells more.");
    // The parser keeps references to these fields and fills them in parse, so the object must be
    // declared before the options and outlive that call.
    Options o;
    app.add_option("--portfolio", o.portfolio, "Portfolio to show (default SEVRANTO)")->type_name("NAME");
    app.add_option("-o,--output", o.output, "File to write, - for standard output (default NAME.html)")
        ->type_name("FILE.html");
    app.add_option("--title", o.title, "Heading of the page (default Portfolio NAME)")->type_name("TEXT");

    // A status here ends the run before any work is done.
    if (auto status = commandLine.parse(argc, argv)) return *status;

    return csv::runReported(tool, commandLine, "", [&] { return run(o); });
}

// The guard also covers the parsing of the command line, which runs before the catch clauses of
// runReported are in place.
int main(int argc, char** argv) { return guardedMain(tool, [&] { return runTool(argc, argv); }); }
