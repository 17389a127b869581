// UTF-8 as the store and the command line's messages read it.
#pragma once

#include <cstddef>
#include <string>

namespace zubo {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
size_t utf8Length(const std::string& s, size_t i);

}  // namespace zubo
