#include "platform/numerals.h"

namespace zubo {

std::string localDigits(const std::string& text, Language language) {
    if (language == Language::English) return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // U+06F0 + digit, in UTF-8: DB B0 to DB B9.
            out += char(0xDB);
            out += char(0xB0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

std::string numberText(long long n, Language language) { return localDigits(std::to_string(n), language); }

}  // namespace zubo
