// Code page 437, the printer's character set, to Unicode.
#pragma once

namespace sevranto::print {

char32_t cp437ToUnicode(unsigned char byte);

}  // namespace sevranto::print
