// Hands the program a fuzzed portfolio, daily or extra-stocks file and loads
// or imports it through the keys a user would press. The first byte picks the
// file; the rest is its contents. Nothing may crash, and the data model's
// count must stay a whole number from 0 to 100.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/disk.h"
#include "screens/program/headless.h"

using namespace sevranto;

namespace {

const char* const goodNum = "2,\"03-07-1985 10:00:00\",1.2,12,10\r\n\x1a";
const char* const goodPor =
    "\"AAA\",\"NYSE A\",10,11,20,1,100,8,10\r\n10,10,10,10,10,10,10,10,10,10,10,10,10,5,5,5,5,6,1,2,12,9,.5,12\r\n"
    "\"BBB\",\"NYSE B\",20,19,30,2,50,9,20\r\n20,20,20,20,20,20,20,20,20,20,20,20,20,7,7,7,7,8,2,3,22,18,1,15\r\n\x1a";

std::string goodMkt() {
    std::string s;
    for (int i = 1; i <= 10; ++i) s += "\"MAR0" + std::to_string(i % 10) + "\",1200,90,800,700,20,10,5\r\n";
    return s + "\x1a";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    MemoryDisk disk;
    disk.files["FUZ.NUM"] = goodNum;
    disk.files["FUZ.POR"] = goodPor;
    disk.files["FUZ.MKT"] = goodMkt();
    const char* keys = "loFUZ<ret>";
    switch (data[0] % 5) {
        case 0: disk.files["FUZ.NUM"] = body; break;
        case 1: disk.files["FUZ.POR"] = body; break;
        case 2: disk.files["FUZ.MKT"] = body; break;
        case 3:
            disk.files["DAY.NEW"] = body;
            keys = "loFUZ<ret>nDAY<ret>";
            break;
        case 4:
            disk.files["FUZ.ADD"] = body;
            keys = "loFUZ<ret>x<ret>3<ret>";
            break;
    }
    Headless program(disk);
    program.run(keys);
    float count = program.state.header.stockCount;
    if (!(count >= 0 && count <= 100 && count == static_cast<float>(static_cast<int>(count)))) std::abort();
    return 0;
}
