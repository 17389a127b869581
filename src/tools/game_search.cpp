#include "tools/game_search.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "tools/level_run.h"

namespace zubo::tools {

Solution searchInGame(const content::ContentLibrary& lib, int index, int maxSwipes, size_t maxPlays) {
    Solution out;
    std::set<std::string> seen;
    {
        LevelRun start(lib, index);
        if (!start.loaded()) {
            out.why = "the scene does not load";
            return out;
        }
        seen.insert(start.state());
    }
    std::deque<std::vector<Swipe>> lines{{}};
    size_t plays = 0;
    while (!lines.empty()) {
        std::vector<Swipe> line = std::move(lines.front());
        lines.pop_front();
        for (Swipe s : {Swipe::Right, Swipe::Left, Swipe::Up, Swipe::Down}) {
            if (plays++ >= maxPlays) {
                out.why = "no win found in " + std::to_string(maxPlays) + " plays";
                out.statesSeen = seen.size();
                return out;
            }
            std::vector<Swipe> next = line;
            next.push_back(s);
            LevelRun run(lib, index);
            bool lost = false;  // left the level: a loss with no heart left
            for (size_t k = 0; k < next.size() && !lost; ++k) {
                run.swipe(swipeName(next[k]));
                lost = run.leftLevel();
            }
            if (lost) continue;
            if (run.won()) {
                out.solved = true;
                out.swipes = next;
                out.statesSeen = seen.size();
                return out;
            }
            if (seen.insert(run.state()).second && int(next.size()) < maxSwipes) lines.push_back(std::move(next));
        }
    }
    out.statesSeen = seen.size();
    out.why = "no line of up to " + std::to_string(maxSwipes) + " swipes wins it";
    return out;
}

}  // namespace zubo::tools
