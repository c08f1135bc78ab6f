// The words shown while the terminal's window is smaller than the screen.
#pragma once

#include <string>

namespace sevranto {

// The message while the window is cols x rows.
std::string sizeMessage(int cols, int rows);

// Asked there when the user leaves with a portfolio in memory.
std::string sizeQuitQuestion();

}  // namespace sevranto
