/*
 * Runs the dispatch loop on scripted keys and turns its outcome into a result. Running out of keys
 * gives false, while a normal end or Control-C gives true, with broke telling the two apart.
 */
#include "screens/program/headless.h"

#include "model/failure.h"

namespace sevranto {

Headless::Headless(Disk& disk, LocalTime now) : Headless(disk, now, printer) {}

// Members are built in the order the class declares them, not in the order written here, so
// terminal and clock must stay declared before con and programClock.
Headless::Headless(Disk& disk, LocalTime now, PrinterSink& sink)
    : clock(now), con(terminal), lp(sink), programClock(clock), io{con, lp, programClock, disk} {}

bool Headless::run(std::string_view keys, Next start) { return run(parseKeyNotation(keys), start); }

bool Headless::run(const std::vector<Key>& keys, Next start) {
    terminal.add(keys);
    return runToEnd(start);
}

bool Headless::run(std::function<std::optional<Key>()> source, Next start) {
    terminal.addSource(std::move(source));
    return runToEnd(start);
}

bool Headless::runToEnd(Next start) {
    try {
        runProgram(state, io, start);
        return true;
    } catch (const OutOfKeys&) {
        return false;
    } catch (const Break&) {
        broke = true;
        con.errorReport("*Break");
        return true;
    }
}

}  // namespace sevranto
