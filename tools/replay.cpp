// sevranto-replay: runs the program headless from a key file and dumps the
// screen and the printer output.
//
//   sevranto-replay [--dir DIR] [--clock "MM-DD-YYYY HH:MM:SS"] [--printer FILE]
//                   [--screen FILE] KEYFILE
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/headless.h"
#include "platform/directory_disk.h"

using namespace sevranto;

namespace {

int usage() {
    std::cerr << "usage: sevranto-replay [--dir DIR] [--clock \"MM-DD-YYYY HH:MM:SS\"] [--printer FILE] [--screen FILE] KEYFILE\n";
    return 2;
}

bool parseClock(const std::string& s, LocalTime& t) {
    int mo, d, y, h, mi, se;
    char tail;
    if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &mo, &d, &y, &h, &mi, &se, &tail) != 6) return false;
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                    std::chrono::day(static_cast<unsigned>(d))};
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59) return false;
    t = makeLocalTime(y, mo, d, h, mi, se);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ".", printerFile, screenFile, keyFile;
    LocalTime now = SystemClock().now();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--dir" || a == "--clock" || a == "--printer" || a == "--screen") {
            const char* v = value();
            if (!v) return usage();
            if (a == "--dir") dir = v;
            else if (a == "--printer") printerFile = v;
            else if (a == "--screen") screenFile = v;
            else if (!parseClock(v, now)) {
                std::cerr << "sevranto-replay: bad --clock, expected \"MM-DD-YYYY HH:MM:SS\"\n";
                return 2;
            }
        } else if (keyFile.empty() && (a.empty() || a[0] != '-' || a == "-")) {
            keyFile = a;
        } else {
            return usage();
        }
    }
    if (keyFile.empty()) return usage();

    std::string keys;
    {
        std::ifstream in(keyFile == "-" ? "/dev/stdin" : keyFile, std::ios::binary);
        if (!in) {
            std::cerr << "sevranto-replay: cannot read " << keyFile << "\n";
            return 2;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        keys = buf.str();
    }
    if (printerFile.empty()) printerFile = dir + "/PRINTER.PRN";

    DirectoryDisk disk(dir);
    Headless program(disk, now);
    program.run(keysFromBytes(keys));

    std::string printed = program.printed();
    if (!printed.empty()) {
        std::ofstream out(printerFile, std::ios::binary | std::ios::app);
        out << printed;
    }
    if (!screenFile.empty()) {
        std::ofstream out(screenFile == "-" ? "/dev/stdout" : screenFile, std::ios::binary);
        out << program.screen().dump();
    }
    return 0;
}
