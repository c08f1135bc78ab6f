// The program without a terminal: scripted keys, a fixed clock, the printer
// in memory or a sink of the caller's. The replay tool and the tests drive
// the program through it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/printer_sink.h"
#include "platform/terminal.h"
#include "screens/program/flow.h"

namespace sevranto {

class Headless {
public:
    explicit Headless(Disk& disk, LocalTime now = makeLocalTime(1985, 3, 7, 9, 30, 0));
    // Prints to `sink` (kept by the caller) instead of memory: each report
    // reaches it as it ends, and its faults are reported as the program's.
    Headless(Disk& disk, LocalTime now, PrinterSink& sink);

    // Runs the program from `start` with the keys (text notation, see
    // platform/keys.h) until it waits for a key and none is left, or ends.
    // Returns true when the program ended (Quit confirmed, or *Break). Each
    // run starts again at `start`; the state carries over.
    bool run(std::string_view keys, Next start = Next::TitleScreen);
    bool run(const std::vector<Key>& keys, Next start = Next::TitleScreen);
    // The same with the keys taken one at a time from `source` until it
    // gives none.
    bool run(std::function<std::optional<Key>()> source, Next start = Next::TitleScreen);

    const Screen& screen() const { return con.screen(); }
    // What was printed to memory; empty when printing to a sink.
    std::string printed() const { return printer.all(); }

    ScriptedTerminal terminal;
    FixedClock clock;
    MemoryPrinter printer;
    Console con;
    LinePrinter lp;
    ProgramClock programClock;
    Io io;
    ProgramState state;
    bool broke = false;  // ended by Control-C

private:
    bool runToEnd(Next start);
};

}  // namespace sevranto
