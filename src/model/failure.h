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

// The messages of the error report, worded as the system words them.
namespace message {
inline constexpr const char* fileNotFound = "File not found";
inline constexpr const char* badFileNumber = "Bad file number";
inline constexpr const char* inputPastEnd = "Input past end";
inline constexpr const char* tooManyFiles = "Too many files";
inline constexpr const char* diskFull = "Disk full";
inline constexpr const char* deviceIoError = "Device I/O Error";
inline constexpr const char* diskWriteProtect = "Disk Write Protect";
inline constexpr const char* fileAlreadyOpen = "File already open";
inline constexpr const char* deviceTimeout = "Device Timeout";
inline constexpr const char* deviceFault = "Device Fault";
inline constexpr const char* overflow = "Overflow";
inline constexpr const char* illegalFunctionCall = "Illegal function call";
}  // namespace message

// Control-C at a line prompt: the program ends with "*Break".
struct Break {};

}  // namespace sevranto
