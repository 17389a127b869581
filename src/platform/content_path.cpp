/*
 * Checks a name in two stages: first its text alone, then where the disk's links really lead; a
 * refusal sets `why` and returns empty, while success leaves `why` untouched.
 */
#include "platform/content_path.h"

#include <algorithm>
#include <filesystem>

namespace zubo {

namespace fs = std::filesystem;

std::string insideFolder(const std::string& folder, const std::string& name, std::string& why) {
    const fs::path given(name);
    if (name.empty()) {
        why = "expected a file name, found an empty text";
        return {};
    }
    // Joining a rooted name with `/` would drop the base; testing both parts also catches Windows
    // forms such as "C:x" and "\x".
    if (given.has_root_name() || given.has_root_directory()) {
        why = "\"" + name + "\" is an absolute path; expected a file inside the content folder";
        return {};
    }
    // Matches whole components: "a..b" passes, "a/../b" is refused.
    if (std::find(given.begin(), given.end(), fs::path("..")) != given.end()) {
        why = "\"" + name + "\" climbs out with \"..\"; expected a file inside the content folder";
        return {};
    }
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) {
        why = "the folder " + folder + " cannot be read: " + ec.message();
        return {};
    }
    const fs::path target = fs::weakly_canonical(base / given, ec);
    if (ec) {
        why = "\"" + name + "\" cannot be resolved: " + ec.message();
        return {};
    }
    // Compared a component at a time, so "art2" is not taken for inside "art".
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    // Stopping before base's end means some folder component differs: /data/content against
    // /data/other/x stops at "content".
    if (b != base.end()) {
        why = "\"" + name + "\" is a link that leads outside the content folder (to " + target.string() + ")";
        return {};
    }
    return target.string();
}

}  // namespace zubo
