// A content folder written into a temporary directory, file by file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo::testing {

// Gives a test its own content folder on disk: construction makes the folder, write fills it one
// file at a time, and destruction removes the whole tree.
class ContentDir {
public:
    ContentDir() {
        static int n = 0;
        // The process id separates test programs running at once, the counter the folders of one
        // process.
        root_ = std::filesystem::temp_directory_path() /
                ("zubo-content-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(root_);
    }
    ~ContentDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void write(const std::string& file, const std::string& text) {
        auto p = root_ / file;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

}  // namespace zubo::testing
