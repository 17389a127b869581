// The built-in content, read once for every end-to-end test of a run, and the
// headless script of a line of swipes.
#pragma once

#include <string>
#include <vector>

#include "content/content_library.h"

namespace zubo::e2e {

inline content::ContentLibrary& library() {
    static content::ContentLibrary lib = [] {
        content::ContentLibrary l(std::string(ZUBO_SOURCE_DIR) + "/content");
        l.load();
        return l;
    }();
    return lib;
}

// The first `count` swipes, each followed by `secondsAfter` of real time.
inline std::string swipeScript(const std::vector<std::string>& swipes, size_t count, double secondsAfter) {
    std::string script;
    for (size_t i = 0; i < count && i < swipes.size(); ++i)
        script += "swipe " + swipes[i] + "\nrealwait " + std::to_string(secondsAfter) + "\n";
    return script;
}

}  // namespace zubo::e2e
