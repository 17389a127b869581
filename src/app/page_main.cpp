// The browser page's zubo: the game alone, on the packed content. The
// command line's tools (checker, report, generator, headless runs and
// screenshots) stay out of the page, which a phone downloads.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "content/sound_recipe.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/web/web_page.h"
#include "tools/level_rules.h"
#include "tools/level_solver.h"

namespace {
// The game plays on after main returns, so its content lives on the heap.
const zubo::content::ContentLibrary* pageContent = nullptr;
}  // namespace

// For the page's browser test: the solver's shortest win of the level scene
// `index`, as "right,up,...", worked out in the page from the page's content.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zubo_web_solution(int index) {
    static std::string text;
    text.clear();
    if (!pageContent || index < 0 || size_t(index) >= pageContent->scenes().size() ||
        !pageContent->scenes()[size_t(index)].isLevel)
        return "";
    try {
        auto sol = zubo::tools::solve(zubo::tools::modelOf(pageContent->readLevelAt(index)));
        for (auto s : sol.swipes) text += std::string(text.empty() ? "" : ",") + zubo::tools::swipeName(s);
    } catch (const zubo::content::ContentError&) {
        text.clear();
    }
    return text.c_str();
}

int main() {
    const std::string root = zubo::web::kContentFolder;
    auto& lib = *new zubo::content::ContentLibrary(root);
    pageContent = &lib;
    try {
        lib.load();
    } catch (const zubo::content::ContentError& e) {
        for (auto& p : e.problems())
            std::fprintf(stderr, "%s%s%s\n", root.c_str(), p.where.file.empty() ? ": " : "/", p.text().c_str());
        return 1;
    }
    std::string noDisplay;
    if (!zubo::sdl::displayAvailable(noDisplay)) {
        std::fprintf(stderr, "zubo: no display in the page (%s)\n", noDisplay.c_str());
        return 1;
    }
    zubo::sdl::SdlOptions o;
    o.artFolder = root + "/art";
    o.synthesize = [&lib](const std::string& clip) {
        auto it = lib.sounds().find(clip);
        return it == lib.sounds().end() ? std::vector<float>{} : zubo::content::synthesize(it->second, 44100);
    };
    o.loops = [&lib](const std::string& clip) {
        auto it = lib.sounds().find(clip);
        return it != lib.sounds().end() && it->second.loop;
    };
    // The levels' model, for the "no way out" line and the hint's arrows.
    auto& rules = *new zubo::tools::LevelRules(lib);
    o.start = [&lib, &rules](zubo::Engine& e) {
        e.services().provide<zubo::tools::LevelRules>(rules);
        e.setSceneList(lib.sceneEntries());
        e.loadSceneNow(0);
    };
    zubo::web::runInPage(o, [&lib](int index) {
        return index >= 0 && size_t(index) < lib.scenes().size() && lib.scenes()[size_t(index)].isLevel;
    });
    return 0;
}
