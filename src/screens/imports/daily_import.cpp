#include "screens/imports/imports.h"

#include <string>

#include "model/failure.h"
#include "storage/import_files.h"

namespace sevranto {

Next dailyImport(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clearPromptLine();
    state.answerKey = con.readText("New data file [no ext, .NEW assumed]  RTN aborts: ");
    con.clearPromptLine();
    con.text("Loading new data...").endLine();
    if (state.answerKey.empty()) return Next::OverviewClear;

    // Everything is read into copies first, so that a missing or short file
    // leaves the portfolio as it was and the user can mend the file and retry.
    int notUpdated = 0;
    try {
        notUpdated = importDay(state, io.disk, state.answerKey);
    } catch (const Failure& f) {
        con.normal().at(4, 1);
        con.errorReport(f.message, f.location);
        con.pause();
        return Next::CommandLine;
    }
    // The file ended before every stock added since the last save had its
    // record: those keep yesterday's values, and the user is told.
    if (notUpdated > 0) {
        con.clearPromptLine();
        if (notUpdated == 1) con.text("1 stock added since the last save was not updated.");
        else con.text(std::to_string(notUpdated) + " stocks added since the last save were not updated.");
        con.pause();
    }
    return Next::OverviewClear;
}

}  // namespace sevranto
