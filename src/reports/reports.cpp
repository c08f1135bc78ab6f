/*
 * Both reports print nothing; the stock report just returns Next::OverviewClear.
 */
#include "reports/reports.h"
namespace sevranto {
void printPortfolio(ProgramState&, Io&) {}
Next printStockReport(ProgramState&, Io&) { return Next::OverviewClear; }
}  // namespace sevranto
