#include "tools/game_search.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <functional>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tools/level_run.h"

namespace zubo::tools {

#ifndef __EMSCRIPTEN__
namespace {

constexpr int kMaxLine = 64;

// What the searching processes share: one of them runs at a time (each
// waits for the child it forked), so nothing here needs a lock.
struct Shared {
    static constexpr size_t kSlots = size_t(1) << 20;
    static constexpr size_t kEdges = size_t(1) << 21;
    size_t plays = 0;
    size_t states = 0;
    int best = 0;  // the length of the shortest win found so far; 0: none
    int forkError = 0;
    size_t crashed = 0;  // positions whose process ended abnormally
    int line[kMaxLine] = {};
    uint64_t seen[kSlots];  // hashes of the positions met; 0: empty slot
    // What the full exploration keeps of each position: its depth, whether a
    // swipe from it wins, and every swipe from one kept position to another.
    uint8_t depth[kSlots];
    uint8_t winsNext[kSlots];
    uint8_t done[kSlots];  // every line from it followed to the bound
    size_t edges = 0;
    bool edgesFull = false;
    uint32_t edgeFrom[kEdges], edgeTo[kEdges];

    void clear() {
        states = 0;
        edges = 0;
        edgesFull = false;
        std::fill(std::begin(seen), std::end(seen), 0);
        std::fill(std::begin(winsNext), std::end(winsNext), 0);
        std::fill(std::begin(done), std::end(done), 0);
    }

    // The slot of `hash`, `fresh` when it was not met before (and is now
    // recorded); -1 once the table is full.
    long slotOf(uint64_t hash, bool& fresh) {
        fresh = false;
        if (hash == 0) hash = 1;
        for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
            if (seen[i] == hash) return long(i);
            if (seen[i] == 0) {
                if (states >= kSlots / 2) return -1;
                seen[i] = hash;
                ++states;
                fresh = true;
                return long(i);
            }
        }
    }

    void edge(long from, long to) {
        if (edges == kEdges) {
            edgesFull = true;
            return;
        }
        edgeFrom[edges] = uint32_t(from), edgeTo[edges] = uint32_t(to);
        ++edges;
    }
};

uint64_t hashOf(const std::string& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

struct SharedMemory {
    Shared* shared = nullptr;
    std::string why;
    SharedMemory() {
        void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) why = std::string("the search has no memory to share: ") + std::strerror(errno);
        else shared = new (memory) Shared;
    }
    ~SharedMemory() {
        if (shared) munmap(shared, sizeof(Shared));
    }
};

// One pass over every line of up to `bound` swipes from the level's start,
// each swipe played in a child process that goes on from there. `shortest`:
// lines no shorter than the best win found are not followed (the par
// search); otherwise every position within the bound is followed and the
// swipes between them kept (the full exploration).
void pass(Shared& shared, LevelRun& start, int bound, size_t maxPlays, bool shortest) {
    shared.clear();
    bool fresh = false;
    const long root = shared.slotOf(hashOf(start.state()), fresh);
    shared.depth[root] = 0;
    std::vector<int> line;
    std::function<void(LevelRun&, long)> expand = [&](LevelRun& run, long at) {
        const std::string places = run.restPlaces();
        for (int d = 0; d < 4; ++d) {
            if (shared.plays >= maxPlays) return;
            const int length = int(line.size()) + 1;
            if (length > bound || (shortest && shared.best && length >= shared.best)) return;
            const pid_t child = fork();
            if (child < 0) {
                shared.forkError = errno;
                return;
            }
            if (child == 0) {
                ++shared.plays;
                run.swipe(swipeName(Swipe(d)));
                line.push_back(d);
                if (run.won()) {
                    shared.winsNext[at] = 1;
                    if (!shared.best || length < shared.best) {
                        shared.best = length;
                        for (int k = 0; k < length; ++k) shared.line[k] = line[size_t(k)];
                    }
                } else if (!run.lost() && run.restPlaces() != places) {
                    // A swipe that moves no one only waits, which a player does for free.
                    const long next = shared.slotOf(hashOf(run.state()), fresh);
                    if (next >= 0) {
                        if (!shortest) shared.edge(at, next);
                        if (fresh) {
                            shared.depth[next] = uint8_t(length);
                            if (length < bound) expand(run, next);
                            shared.done[next] = shared.plays < maxPlays;
                        }
                    }
                }
                _exit(0);  // the world ends with this position: nothing to tidy
            }
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++shared.crashed;
        }
    };
    expand(start, root);
    shared.done[root] = shared.plays < maxPlays;
}

}  // namespace
#endif

Solution searchInGame(const content::ContentLibrary& lib, int index, int maxSwipes, size_t maxPlays, int firstBound) {
    Solution out;
#ifdef __EMSCRIPTEN__
    (void)lib, (void)index, (void)maxSwipes, (void)maxPlays, (void)firstBound;
    out.why = "the in-game search runs in the native build only";
    return out;
#else
    if (maxSwipes > kMaxLine) maxSwipes = kMaxLine;
    SharedMemory memory;
    if (!memory.shared) {
        out.why = memory.why;
        return out;
    }
    Shared* shared = memory.shared;
    LevelRun start(lib, index);
    if (!start.loaded()) {
        out.why = "the scene does not load";
        return out;
    }
    std::vector<int> bounds = firstBound > 0 ? std::vector<int>{firstBound} : std::vector<int>{4, 8, 16};
    bounds.push_back(maxSwipes);
    for (int bound : bounds) {
        if (bound > maxSwipes) bound = maxSwipes;
        pass(*shared, start, bound, maxPlays, true);
        if (shared->forkError) {
            out.why = std::string("the search could not start a process: ") + std::strerror(shared->forkError);
            return out;
        }
        if (shared->best || bound == maxSwipes || shared->plays >= maxPlays) break;
    }
    out.statesSeen = shared->states;
    if (shared->best) {
        out.solved = true;
        for (int k = 0; k < shared->best; ++k) out.swipes.push_back(Swipe(shared->line[k]));
        return out;
    }
    out.why = shared->plays >= maxPlays ? "no win found in " + std::to_string(maxPlays) + " plays"
                                        : "no line of up to " + std::to_string(maxSwipes) + " swipes wins it";
    if (shared->crashed)
        out.why += " (" + std::to_string(shared->crashed) + " positions ended the game abnormally and were not followed)";
    return out;
#endif
}

GamePositions exploreInGame(const content::ContentLibrary& lib, int index, int par, size_t maxPlays) {
    GamePositions out;
#ifdef __EMSCRIPTEN__
    (void)lib, (void)index, (void)par, (void)maxPlays;
    out.complete = false;
    return out;
#else
    if (par <= 0 || 2 * par > kMaxLine) {
        out.complete = false;
        return out;
    }
    SharedMemory memory;
    LevelRun start(lib, index);
    if (!memory.shared || !start.loaded()) {
        out.complete = false;
        return out;
    }
    Shared& shared = *memory.shared;
    pass(shared, start, 2 * par, maxPlays, false);
    out.complete = !shared.forkError && shared.plays < maxPlays && shared.states < Shared::kSlots / 2 &&
                   !shared.edgesFull && !shared.crashed;
    // Which positions still lead to a win: back from the wins along the
    // kept swipes until nothing changes (the lines are at most 2 x par long).
    std::vector<uint8_t> alive(shared.winsNext, shared.winsNext + Shared::kSlots);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t e = 0; e < shared.edges; ++e)
            if (alive[shared.edgeTo[e]] && !alive[shared.edgeFrom[e]]) alive[shared.edgeFrom[e]] = 1, changed = true;
    }
    for (size_t i = 0; i < Shared::kSlots; ++i) {
        if (!shared.seen[i] || shared.depth[i] > par) continue;
        ++out.positions;
        if (!shared.done[i]) continue;
        ++out.judged;
        out.deadEnds += !alive[i];
    }
    return out;
#endif
}

}  // namespace zubo::tools
