// The words of a window too small.
#include "console/size_message.h"

#include "model/screen.h"

namespace sevranto {

// The needed size comes from Screen's own constants, so the wording follows any change to them;
// only the window's present size is passed in by the caller.
std::string sizeMessage(int cols, int rows) {
    return "This window is " + std::to_string(cols) + " x " + std::to_string(rows) + "; Sevranto needs " +
           std::to_string(Screen::cols) + " x " + std::to_string(Screen::rows) + ". Enlarge it, or press Q to quit.";
}

std::string sizeQuitQuestion() {
    return "A portfolio is in memory; what is not saved is lost. Quit? Y quits, any other key goes back.";
}

}  // namespace sevranto
