#include "app/quoted.h"

#include <cstdio>

#include "platform/utf8.h"

namespace zubo::app {

namespace {

// Length of the UTF-8 sequence of a printable character at s[i], or 0.
size_t characterAt(const std::string& s, size_t i) {
    const unsigned c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return c >= 0x20 && c < 0x7F ? 1 : 0;
    const size_t n = utf8Length(s, i);
    // The C1 controls are two bytes long, and no more printable than ASCII's.
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return 0;
    return n;
}

}  // namespace

std::string quoteInput(const std::string& input) {
    std::string out = "\"";
    size_t shown = 0, i = 0;
    for (; i < input.size() && shown < kMostQuoted; ++shown) {
        const char c = input[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            ++i;
        } else if (const size_t n = characterAt(input, i); n > 0) {
            out.append(input, i, n);
            i += n;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
            out += code;
            ++i;
        }
    }
    if (i < input.size()) return out + "…\" (" + std::to_string(input.size()) + " bytes)";
    return out + "\"";
}

}  // namespace zubo::app
