// The built-in content, read once per fuzz run: the prefabs, frames and
// component types a fuzzed file is read against.
#pragma once

#include <string>

#include "content/content_library.h"

namespace zubo::fuzz {

inline const content::ContentLibrary& builtInContent() {
    static const content::ContentLibrary lib = [] {
        content::ContentLibrary l(std::string(ZUBO_SOURCE_DIR) + "/content");
        l.load();
        return l;
    }();
    return lib;
}

inline std::string textOf(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace zubo::fuzz
