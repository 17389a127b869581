#include "app/quoted.h"

#include <cstdio>

namespace zubo::app {

namespace {

// Length of the UTF-8 sequence of a printable character at s[i], or 0.
size_t characterAt(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    const auto cont = [&](size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (c >= 0x20 && c < 0x7F) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) && !(c == 0xC2 && byte(i + 1) < 0xA0) ? 2 : 0;  // C1 controls
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned c1 = byte(i + 1);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;  // overlong, surrogate
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned c1 = byte(i + 1);
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;  // overlong, past U+10FFFF
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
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
