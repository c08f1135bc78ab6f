/*
 * The stock report answers Next::OverviewClear at once, using neither argument.
 */
#include "reports/reports.h"

namespace sevranto {

Next printStockReport(ProgramState&, Io&) { return Next::OverviewClear; }

}  // namespace sevranto
