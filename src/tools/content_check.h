// The content checker behind `zubo --check`: every scene of the scene list
// read, validated and built in a headless engine, and every ray level proven
// solvable in the par its file states.
#pragma once

#include <string>
#include <vector>

#include "content/content_library.h"

namespace zubo::tools {

struct CheckOptions {
    bool build = true;   // also build each scene headless and report its error lines
    bool solve = true;
};

// One line per problem: "file: /json/path: what was wrong".
std::vector<std::string> checkContent(const content::ContentLibrary& lib, const CheckOptions& options = {});

}  // namespace zubo::tools
