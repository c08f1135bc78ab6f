/*
 * Settles the command line first, then sets up the clock, printer, disk and terminal on the
 * current folder and runs the program on them. The console and the state are made only once the
 * terminal has started. The run ends by a plain return, by Break or by SessionEnded, and each of
 * these stops the terminal before anything goes to stdout or stderr, as text printed while curses
 * holds the screen would spoil it.
 */
#include <cstdio>
#include <functional>
#include <string>

#include "app/sample_folder.h"
#include "console/size_message.h"
#include "model/failure.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/curses_terminal.h"
#include "platform/directory_disk.h"
#include "platform/output_file.h"
#include "platform/printer_sink.h"
#include "screens/program/flow.h"

using namespace sevranto;

namespace {

constexpr const char* usageLine = "usage: sevranto [-h | --help | -V | --version]";

// The lines of the help under the usage line, made when --help asks: finding
// the installed samples is no work for an ordinary start.
std::string helpLines() {
    // One lookup fills both places in the text, so the folder named and the folder in the cp line
    // agree.
    const std::string samples = installedSampleFolder();
    return "A keyboard-driven stock portfolio tracker on an 80 x 25 colour screen.\n"
           "It works in the current folder: run it in the folder that holds the portfolio\n"
           "files (NAME.NUM, NAME.POR, NAME.MKT); reports are appended to PRINTER.PRN there.\n"
           "Unless the clock's year ends in 85, the title screen asks for the month, day,\n"
           "hour and minute: press Return at the month to keep the date.\n"
           "Every command is the first letter of a word on the menu line.\n"
           "\n"
           "The sample portfolio is installed in " +
           samples +
           "\n"
           "A portfolio folder starts from it with these lines (run again, they keep\n"
           "what the folder holds):\n"
           "  mkdir -p ~/stocks\n"
           "  cp -n " +
           samples +
           "/* ~/stocks/\n"
           "  cd ~/stocks && sevranto\n"
           "then Return at the month, L and S. \"File not found\" after L S means that the\n"
           "folder holds no portfolio SEVRANTO: start sevranto in the portfolio's folder.\n"
           "\n"
           "See the manual page: man sevranto.\n";
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine("sevranto", SEVRANTO_VERSION, usageLine, std::function<std::string()>(helpLines));
    commandLine.helpAndVersionAlone();
    // A status here ends the run before the folder is touched or the terminal taken over.
    if (auto status = commandLine.parse(argc, argv)) return *status;
    removeStaleOutputTemporaries(".");
    SystemClock systemClock;
    ProgramClock clock(systemClock);
    FilePrinter printerFile("PRINTER.PRN");
    // LinePrinter keeps a reference to its sink, and Console one to its terminal, so each must be
    // declared after the object it uses.
    LinePrinter printer(printerFile);
    DirectoryDisk disk(".");
    CursesTerminal terminal;
    terminal.setSizeWords({sizeMessage, sizeQuitQuestion()});
    if (auto refusal = terminal.start()) {
        std::fprintf(stderr, "sevranto: %s\n", refusal->c_str());
        return 1;
    }
    Console con(terminal);
    Io io{con, printer, clock, disk};
    ProgramState state;
    // The callback holds state by reference, so it may run only while state lives. One stock
    // counts as work, and so does a portfolio name with no stocks.
    terminal.setWorkInMemory([&state] { return state.stockCount() > 0 || !state.portfolioName.empty(); });
    // The screen says only the program's own message; what blocks the
    // folder's lock is told once the terminal is given back.
    auto leave = [](int status) {
        if (auto note = FolderLock::obstacleNote(".")) std::fprintf(stderr, "sevranto: %s\n", note->c_str());
        return status;
    };
    try {
        runProgram(state, io);
    } catch (const Break&) {
        terminal.stop();
        std::printf("*Break at address %s\n", reportLocation("*Break").c_str());
        return leave(1);
    } catch (const SessionEnded& ended) {
        terminal.stop();
        // Without lost the status is 0 and why is not shown; with it, why goes to stderr and the
        // status is 1.
        if (!ended.lost) return leave(0);
        std::fprintf(stderr, "sevranto: %s\n", ended.why.c_str());
        return leave(1);
    }
    // The screen as the program left it (cleared by Quit) is drawn before the
    // terminal is given back.
    con.show();
    terminal.stop();
    return leave(0);
}
