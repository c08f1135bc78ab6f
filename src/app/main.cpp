#include <cstdio>
#include <cstring>

#include "app/flow.h"
#include "model/failure.h"
#include "platform/clock.h"
#include "platform/curses_terminal.h"
#include "platform/directory_disk.h"
#include "platform/printer_sink.h"

using namespace sevranto;

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0 && argc == 2) {
            std::puts("usage: sevranto [--help | --version]\n"
                      "A keyboard-driven stock portfolio tracker. Run it in the folder that holds the portfolio files.");
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0 && argc == 2) {
            std::printf("sevranto %s\n", SEVRANTO_VERSION);
            return 0;
        }
        std::fprintf(stderr, "usage: sevranto [--help | --version]\n");
        return 2;
    }
    SystemClock systemClock;
    ProgramClock clock(systemClock);
    FilePrinter printerFile("PRINTER.PRN");
    LinePrinter printer(printerFile);
    DirectoryDisk disk(".");
    CursesTerminal terminal;
    if (!terminal.start()) {
        std::fprintf(stderr, "sevranto: cannot start the terminal\n");
        return 1;
    }
    Console con(terminal);
    Io io{con, printer, clock, disk};
    ProgramState state;
    try {
        runProgram(state, io);
    } catch (const Break&) {
        terminal.stop();
        std::printf("*Break at address %s\n", reportLocation("*Break").c_str());
        return 1;
    }
    terminal.stop();
    return 0;
}
