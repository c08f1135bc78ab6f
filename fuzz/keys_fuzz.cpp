// Keys under fuzzed input. The first byte picks the reader: even, the replay
// tool's key file (one byte a key); odd, the text notation of test files.
// Whatever keys come out, writing them in notation and reading that back
// must give the same keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

using namespace sevranto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<Key> keys = (data[0] % 2 == 0) ? keysFromBytes(rest) : parseKeyNotation(rest);
    std::string notation;
    for (const Key& k : keys) notation += k.notation();
    if (parseKeyNotation(notation) != keys) std::abort();
    return 0;
}
