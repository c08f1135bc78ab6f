// The real terminal's key decoding: every status and value curses can hand
// over becomes a key of the program or nothing, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/curses_terminal.h"

// After the program's headers: curses defines macros such as move().
#define NCURSES_WIDECHAR 1
#include <curses.h>

using namespace sevranto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 5 <= size; i += 5) {
        int status = data[i] % 3 == 0 ? OK : data[i] % 3 == 1 ? KEY_CODE_YES : ERR;
        unsigned value;
        std::memcpy(&value, data + i + 1, 4);
        if (status == KEY_CODE_YES) value %= 0x400;
        auto key = decodeCursesKey(status, value);
        if (!key) continue;
        if (key->kind == Key::Kind::Special && (key->name().empty() || key->letter() != '\0')) std::abort();
        if (parseKeyNotation(key->notation()) != std::vector<Key>{*key}) std::abort();
        if (key->kind == Key::Kind::Char && key->text().size() != 1) std::abort();
    }
    return 0;
}
