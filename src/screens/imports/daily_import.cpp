#include "screens/imports/imports.h"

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
    try {
        importDay(state, io.disk, state.answerKey);
    } catch (const Failure& f) {
        con.normal().at(4, 1);
        con.errorReport(f.message, f.location);
        con.pause();
        return Next::CommandLine;
    }
    return Next::OverviewClear;
}

}  // namespace sevranto
