// The page's own style sheet and script, the only ones it has, and the
// Content-Security-Policy that allows exactly these two and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace sevranto::html {

// The exact text between <style> and </style>.
std::string_view styleSheet();
// The exact text between <script> and </script>. It only sorts the table.
std::string_view sortScript();

// "'sha256-BASE64'" of the text, as a CSP source.
std::string hashSource(std::string_view text);

// The policy: nothing from anywhere; the style sheet and the script above by
// their hashes.
std::string contentSecurityPolicy();

}  // namespace sevranto::html
