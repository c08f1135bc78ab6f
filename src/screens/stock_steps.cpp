/*
 * Moves a stock number round the ring 1 to count.
 */
#include "screens/stock_steps.h"

namespace sevranto {

int steppedStock(int current, int count, const Key& key) {
    const bool back = key.letter() == 'l';
    // With count 5, forward from 5 gives 1 and back from 1 gives 5.
    if (!back && current == count) return 1;
    if (back && current == 1) return count;
    if (back) return current - 1;
    return current + 1;
}

void showHighlightedStock(Console& con, int col, int n, std::string_view ticker, std::string_view tickerTemplate) {
    con.at(promptLine, col).colour(palette::onMagenta);
    con.formatted(" ## ", static_cast<float>(n)).formatted(tickerTemplate, ticker);
    con.normal();
}

}  // namespace sevranto
