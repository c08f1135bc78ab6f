#include "screens/imports/imports.h"

#include <cmath>
#include <optional>

#include "model/failure.h"
#include "storage/import_files.h"

namespace sevranto {

namespace {

constexpr const char* instructions[] = {
    "Data must be in this order.  # shares, Timeliness, Safety, B/V,",
    "and Sales/Share are adjusted with Chg at 2nd menu.",
    "",
    "TICKER",
    "BUY PRICE",
    "CURRENT PRICE",
    "EARNINGS PER SHARE",
    "5 YEAR AVG PE (OR CURRENT)",
    "DIVIDEND PER SHARE",
    "YEAR HIGH (OR RECENT)",
    "YEAR LOW (OR RECENT)",
};

// Why a typed count cannot be taken; nothing when it can.
std::optional<std::string> countRefusal(float count, int stockCount) {
    if (count < 0) return "The count cannot be negative.";
    if (std::floor(count) != count) return "The count must be a whole number.";
    int room = maxStocks - stockCount;
    if (count > 0 && room <= 0) return "Portfolio is full: 100 stocks.";
    if (count > static_cast<float>(room)) return "Room for only " + std::to_string(room) + " more stocks.";
    return std::nullopt;
}

// A refused count is asked again with the reason in front of the prompt.
float askCount(Console& con, int stockCount) {
    con.at(promptLine, 1);
    for (;;) {
        float count = con.readNumber("Number/stocks (0 Aborts): ");
        std::optional<std::string> why = countRefusal(count, stockCount);
        if (!why) return count;
        con.clearPromptLine().text(*why + "  ");
    }
}

}  // namespace

Next extraImport(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clear();
    std::string fileName;
    bool askName = true;
    if (!state.portfolioName.empty()) {
        fileName = state.portfolioName;
        con.at(1, 1).text("Extra Stock file is [").text(fileName).text("]");
        std::string answer = con.readText("  Is this acceptable (Y/N): ");
        askName = answer == "n" || answer == "N";
    }
    if (askName) fileName = con.readText("New Extra Stock filename: ");
    for (const char* line : instructions) con.text(line).endLine();
    int reportRow = con.screen().row();

    float count = askCount(con, state.stockCount());
    if (count == 0) return Next::CommandLine;

    // All the records are read before the portfolio changes, so a missing or
    // short file leaves it as it was.
    try {
        importExtraStocks(state, io.disk, fileName, static_cast<int>(count));
    } catch (const Failure& f) {
        con.normal().at(reportRow, 1);
        con.errorReport(f.message, f.location);
        con.pause();
    }
    return Next::CommandLine;
}

}  // namespace sevranto
