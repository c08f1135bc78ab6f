// Reads that end where the data does: at the first byte 26, or as soon as
// the items asked for are read; texts cut to the data model's 255.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "model/failure.h"
#include "platform/disk.h"
#include "screens/program/headless.h"
#include "storage/file_format.h"

namespace sevranto {
namespace {

const std::string crlf = "\r\n";
const std::string eof(1, '\x1a');

// A 300-character text in each kind of file the program reads comes into
// memory as its first 255 characters.
TEST(ItemReaderLimits, EveryFileKindKeeps255CharactersOfAText) {
    // The leading T marks the front of the text, so keeping the last 255 characters instead of the
    // first would not match: the cut is T and 254 x's.
    const std::string longText = "T" + std::string(299, 'x');
    const std::string cut = longText.substr(0, 255);
    // The second line of a stock in .POR: 33 stored fields less the 9 on the first line leave 24.
    const std::string zeros24 = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    // Only row 1 carries the date under test; the other rows are there because a market file needs
    // all marketDays of them.
    auto mkt = [](const std::string& firstDate) {
        std::string m = "\"" + firstDate + "\",1,2,3,4,5,6,7" + crlf;
        for (int r = 2; r <= marketDays; ++r) m += "\"D\",1,2,3,4,5,6,7" + crlf;
        return m + eof;
    };
    auto por = [&](const std::string& ticker, const std::string& name) {
        return "\"" + ticker + "\",\"" + name + "\",1,2,3,4,5,6,7" + crlf + zeros24 + crlf + eof;
    };
    // One run: the files on the disk, the keys that read them, and a function that picks the text
    // under test out of the state afterwards.
    struct Case {
        const char* what;
        std::string num, porFile, mktFile, extraName, extra;
        const char* keys;
        std::function<std::string(const ProgramState&)> text;
    };
    const std::string num = "1,\"03-07-1985 10:00:00\",1,2,3" + crlf + eof;
    // The two import cases load the one-stock portfolio first. The .NEW record then overwrites the
    // ticker of stock 1, while the .ADD record is appended and so is looked for in stock 2. Their
    // long texts stand without quotes, which puts unquoted items under the same limit.
    const Case cases[] = {
        {".POR ticker", num, por(longText, "N"), mkt("D"), "", "", "loK<ret>",
         [](const ProgramState& s) { return s.stocks[1].ticker; }},
        {".POR name", num, por("T", longText), mkt("D"), "", "", "loK<ret>",
         [](const ProgramState& s) { return s.stocks[1].exchName; }},
        {".NUM date", "1,\"" + longText + "\",1,2,3" + crlf + eof, por("T", "N"), mkt("D"), "", "", "loK<ret>",
         [](const ProgramState& s) { return s.header.portfolioDate; }},
        {".MKT date", num, por("T", "N"), mkt(longText), "", "", "loK<ret>",
         [](const ProgramState& s) { return s.market[1].mktDate; }},
        {".NEW ticker", num, por("T", "N"), mkt("D"), "K.NEW", longText + ",5,6" + crlf + eof, "loK<ret>nK<ret>",
         [](const ProgramState& s) { return s.stocks[1].ticker; }},
        {".ADD ticker", num, por("T", "N"), mkt("D"), "K.ADD", longText + ",1,2,3,4,5,6,7" + crlf + eof,
         "loK<ret>x<ret>1<ret>",
         [](const ProgramState& s) { return s.stocks[2].ticker; }},
    };
    for (const Case& c : cases) {
        MemoryDisk disk;
        disk.files = {{"K.NUM", c.num}, {"K.POR", c.porFile}, {"K.MKT", c.mktFile}};
        if (!c.extraName.empty()) disk.files[c.extraName] = c.extra;
        Headless h(disk);
        h.run(c.keys, Next::MainMenu);
        // Checked as well as the text, so that a run which cut the text but reported a failure on
        // a later item does not pass.
        EXPECT_EQ(h.con.reports(), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(c.text(h.state), cut) << c.what;
    }
}

// Bytes made as they are read: `head`, then `fill` up to `size` bytes in all.
class MadeFile : public ByteSource {
public:
    // The counter is held by reference and belongs to the disk, so it can still be read after the
    // load has closed the file; the disk must outlive the file.
    MadeFile(std::string head, long long size, char fill, long long& handedOut)
        : head_(std::move(head)), size_(size), fill_(fill), handedOut_(handedOut) {}
    std::size_t read(char* into, std::size_t want) override {
        long long left = size_ - pos_;
        // At the end nothing is left and 0 is returned. With a head of 10 bytes and a size of 16,
        // reads of 12 give 12 bytes (10 of the head, 2 of fill), then 4, then 0.
        std::size_t n = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(want), left));
        for (std::size_t i = 0; i < n; ++i, ++pos_)
            into[i] = pos_ < static_cast<long long>(head_.size()) ? head_[static_cast<std::size_t>(pos_)] : fill_;
        handedOut_ += static_cast<long long>(n);
        return n;
    }

private:
    std::string head_;
    long long size_, pos_ = 0;
    char fill_;
    long long& handedOut_;
};

// A disk whose K.POR is a gigabyte made on demand.
struct BigFileDisk : MemoryDisk {
    std::string head;
    char fill = 0;
    long long handedOut = 0;
    // Replaces only the content of K.POR; the name must still be among the disk's files for the
    // lookup to find it. The bytes are made on request, so the gigabyte takes no memory.
    std::unique_ptr<ByteSource> openFile(const std::string& name) override {
        if (name != "K.POR") return MemoryDisk::openFile(name);
        return std::make_unique<MadeFile>(head, 1LL << 30, fill, handedOut);
    }
};

// Loads 20 stocks from the front of the huge file and checks both the outcome and how many bytes
// were drawn from it.
TEST(BoundedReads, AGigabyteFileIsReadOnlyAsFarAsTheLoadNeeds) {
    std::string stocks;
    // Rows 1 to 9 take 222 bytes each and rows 10 to 20 take 223, 4451 in all, so the long names
    // push the data past 4096.
    for (int k = 1; k <= 20; ++k)
        stocks += "\"S" + std::to_string(k) + "\",\"" + std::string(150, 'n') + "\",1,2,3,4,5,6,7" + crlf +
                  "8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8" + crlf;
    ASSERT_GT(stocks.size(), 4096u) << "the data fills more than one piece";
    const std::string lastStock = stocks.substr(stocks.rfind("\"S20\""));
    struct Case {
        const char* what;
        std::string head;
        char fill;
        const char* report;
    };
    // The first case can stop at the mark. The second has none, so the load must stop by itself
    // once the 20 stocks are read. In the third the mark comes after 19 stocks, and the twentieth
    // behind it must not be reached.
    const Case cases[] = {
        {"the mark after the data, zeros after it", stocks + eof, 0, nullptr},
        {"no mark, other bytes after the data", stocks, 'x', nullptr},
        {"the mark before the last stock", stocks.substr(0, stocks.size() - lastStock.size()) + eof + lastStock, 'x',
         "Input past end"},
    };
    for (const Case& c : cases) {
        BigFileDisk disk;
        disk.head = c.head;
        disk.fill = c.fill;
        std::string mkt;
        for (int r = 1; r <= marketDays; ++r) mkt += "\"D\",1,2,3,4,5,6,7" + crlf;
        // The count of 20 makes the load ask for every stock made above. K.POR is empty here
        // because openFile supplies its bytes.
        disk.files = {{"K.NUM", "20,\"\",1,2,3" + crlf + eof}, {"K.POR", ""}, {"K.MKT", mkt + eof}};
        Headless h(disk);
        h.run("loK<ret>", Next::MainMenu);
        EXPECT_EQ(h.con.reports(), c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{}) << c.what;
        // A failed load leaves the state as it started, so the ticker stays empty in the case that
        // reports.
        EXPECT_EQ(h.state.stocks[20].ticker, c.report ? "" : "S20") << c.what;
        // Allows 8192 bytes of reading ahead: 4451 + 8192 = 12643 at most, out of 1073741824.
        EXPECT_LE(disk.handedOut, static_cast<long long>(stocks.size()) + 8192) << c.what;
    }
}

}  // namespace
}  // namespace sevranto
