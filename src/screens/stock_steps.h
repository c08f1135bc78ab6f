// Stepping through the stocks one at a time on a menu line, as the change
// menu, the Select menu and the stock screen do, and the highlighted stock
// such a line offers.
#pragma once

#include <string_view>

#include "screens/next.h"

namespace sevranto {

// The stock after `current` among 1 to `count` for the key: only the
// lower-case "l" (Last) steps back; every other key steps forward; both wrap.
int steppedStock(int current, int count, const Key& key);

// The ticker of the highlighted stock on the change menu and the stock list.
inline constexpr std::string_view stepTickerTemplate = "\\    \\";

// Number `n` and its ticker on the prompt line from column `col`, on
// magenta: the number through " ## ", the ticker through `tickerTemplate`;
// then normal colours.
void showHighlightedStock(Console& con, int col, int n, std::string_view ticker, std::string_view tickerTemplate);

}  // namespace sevranto
