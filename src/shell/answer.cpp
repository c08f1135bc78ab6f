/*
 * Turns a typed line into an answer: an empty line counts as 0, and a conversion that throws asks
 * for a redo.
 */
#include "shell/answer.h"
#include <string>
namespace sevranto {
TextAnswer textAnswer(std::string_view line) { return TextAnswer{false, std::string(line)}; }
NumberAnswer numberAnswer(std::string_view line) {
    NumberAnswer a;
    try { a.value = line.empty() ? 0.0f : std::stof(std::string(line)); } catch (...) { a.redo = true; }
    return a;
}
std::optional<float> leadingNumber(std::string_view) { return 0.0f; }
}  // namespace sevranto
