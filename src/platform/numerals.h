// Numbers as the player reads them: Latin digits in the English interface,
// Persian digits (۰ to ۹) in the Persian one. Every number the game shows
// (counts, timers, level numbers, prices) is written through here.
#pragma once

#include <string>

namespace zubo {

enum class Language { English, Persian };

// 12 -> "12" or "۱۲".
std::string numberText(long long n, Language language);
// `text` with each of its digits 0-9 written in the language: "04:59", "59/60".
std::string localDigits(const std::string& text, Language language);

}  // namespace zubo
