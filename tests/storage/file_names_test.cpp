/*
 * Checks how a typed portfolio name becomes a base name, and how the file for it is found on the
 * disk whatever its case.
 */
#include "storage/file_names.h"

#include <gtest/gtest.h>

#include <utility>

#include "model/failure.h"
#include "platform/disk.h"

namespace sevranto {
namespace {

TEST(PortfolioFilesNames, BaseNames) {
    for (auto [typed, base] : {std::pair{"TEST", "TEST"}, {"a:Test", "Test"}, {"Z:12345678", "12345678"}, {"x", "x"},
                               {"A B", "A B"}, {"C:MY STOCK", "MY STOCK"}})
        EXPECT_EQ(baseNameFrom(typed), base) << typed;
    // A drive letter and colon are dropped before the rest is judged, so "C:" leaves nothing and
    // fails, and "123456789" is one character too long.
    for (const char* bad : {"", "C:", "123456789", "A.B", "..", "../x", "a/b", "x\\y", "AB\x01", "C:a.b", "1:AB", "\x7f"}) {
        try {
            baseNameFrom(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Failure& f) {
            EXPECT_EQ(f.message, "Bad file number") << bad;
        }
    }
}

TEST(PortfolioFilesNames, FindsAFileWhateverItsCaseExactFirst) {
    MemoryDisk disk;
    disk.files = {{"Test.Por", "mixed"}, {"TEST.POR", "upper"}, {"other.num", "n"}};
    // Two names differ only in case, so each must find its own spelling; OTHER has no exact match
    // and falls back to other.num.
    EXPECT_EQ(readPortfolioFile(disk, "TEST", "POR"), "upper");
    EXPECT_EQ(readPortfolioFile(disk, "Test", "Por"), "mixed");
    EXPECT_EQ(readPortfolioFile(disk, "B:OTHER", "NUM"), "n");
    try {
        readPortfolioFile(disk, "TEST", "NUM");
        ADD_FAILURE();
    } catch (const Failure& f) {
        EXPECT_EQ(f.message, "File not found");
    }
}

}  // namespace
}  // namespace sevranto
