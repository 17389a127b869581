// An input (a script line, a flag's value, a path) as a message quotes it:
// in double quotes, control bytes and bytes that are no UTF-8 written as
// escapes, and at most kMostQuoted characters of it, a longer one cut with
// "…" and its length in bytes.
#pragma once

#include <cstddef>
#include <string>

namespace zubo::app {

constexpr size_t kMostQuoted = 200;

std::string quoteInput(const std::string& input);

}  // namespace zubo::app
