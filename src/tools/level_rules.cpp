#include "tools/level_rules.h"

#include <exception>

namespace zubo::tools {

namespace {

std::optional<SolverLevel> read(const content::ContentLibrary& lib, int index) {
    if (index < 0 || size_t(index) >= lib.scenes().size() || !lib.scenes()[size_t(index)].isLevel) return {};
    try {
        SolverLevel m = modelOf(lib.readLevelAt(index));
        if (m.unsupported.empty()) return m;
    } catch (const std::exception&) {
        // The scene loaded, so its file read once; advice is a help, never a reason to stop play.
    }
    return {};
}

}  // namespace

const SolverLevel* LevelRules::of(int index) {
    auto it = models_.find(index);
    if (it == models_.end()) it = models_.emplace(index, read(lib_, index)).first;
    return it->second ? &*it->second : nullptr;
}

}  // namespace zubo::tools
