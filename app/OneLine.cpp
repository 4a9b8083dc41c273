/*
 * Copies text byte by byte and writes control bytes as backslash escapes; bytes from 0x80 up pass
 * unchanged, so UTF-8 names stay readable.
 */
#include "app/OneLine.h"

#include <cstdio>

namespace app {

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            // Room for four characters and the closing zero: byte 1 becomes \x01.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace app
