// The faults the CSV readers must find, as the tests list them: the file, and
// the line, column and words of the refusal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/errors.h"

namespace sevranto::csv {

struct CsvFault {
    std::string csv;
    long line;
    int column;
    const char* words;
};

// `read` must refuse each case's CSV with an InputError at its line and
// column, in a message that holds its words.
template <class Read>
void expectFaults(const std::vector<CsvFault>& cases, Read read) {
    for (const CsvFault& c : cases) {
        const std::string shown = c.csv.substr(0, 40);
        try {
            read(c.csv);
            ADD_FAILURE() << "no fault: " << shown;
        } catch (const InputError& e) {
            EXPECT_EQ(e.line, c.line) << shown << ": " << c.words;
            EXPECT_EQ(e.column, c.column) << shown << ": " << c.words;
            EXPECT_NE(e.message.find(c.words), std::string::npos) << shown << " -> " << e.message;
        }
    }
}

}  // namespace sevranto::csv
