// A failure of an operation: the message of the error report. It is thrown
// where the fault is found and caught where the operation is abandoned.
#pragma once

#include <string>

namespace sevranto {

struct Failure {
    explicit Failure(std::string m, std::string where = "") : message(std::move(m)), location(std::move(where)) {}
    std::string message;
    std::string location;  // "SSSS:OOOO"; empty means the report picks one
};

// Control-C at a line prompt: the program ends with "*Break".
struct Break {};

}  // namespace sevranto
