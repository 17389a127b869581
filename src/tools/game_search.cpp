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
    size_t plays = 0;
    size_t states = 0;
    int best = 0;  // the length of the shortest win found so far; 0: none
    int forkError = 0;
    size_t crashed = 0;  // positions whose process ended abnormally
    int line[kMaxLine] = {};
    uint64_t seen[kSlots];  // hashes of the positions met; 0: empty slot

    // True when `hash` is new (and records it); false once the table is full too.
    bool insert(uint64_t hash) {
        if (hash == 0) hash = 1;
        if (states >= kSlots / 2) return false;
        for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
            if (seen[i] == hash) return false;
            if (seen[i] == 0) {
                seen[i] = hash;
                ++states;
                return true;
            }
        }
    }
};

uint64_t hashOf(const std::string& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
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
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        out.why = std::string("the search has no memory to share: ") + std::strerror(errno);
        return out;
    }
    auto* shared = new (memory) Shared;
    struct Unmap {
        void* m;
        ~Unmap() { munmap(m, sizeof(Shared)); }
    } unmap{memory};

    LevelRun start(lib, index);
    if (!start.loaded()) {
        out.why = "the scene does not load";
        return out;
    }
    const uint64_t startHash = hashOf(start.state());
    std::vector<int> line;
    // Plays each swipe after `line` in a child process, which goes on from
    // there; returns once every child is done.
    std::function<void(LevelRun&, int)> expand = [&](LevelRun& run, int bound) {
        for (int d = 0; d < 4; ++d) {
            if (shared->plays >= maxPlays) return;
            const int length = int(line.size()) + 1;
            if (length > bound || (shared->best && length >= shared->best)) return;
            const pid_t child = fork();
            if (child < 0) {
                shared->forkError = errno;
                return;
            }
            if (child == 0) {
                ++shared->plays;
                run.swipe(swipeName(Swipe(d)));
                line.push_back(d);
                if (run.won()) {
                    shared->best = length;
                    for (int k = 0; k < length; ++k) shared->line[k] = line[size_t(k)];
                } else if (!run.lost() && shared->insert(hashOf(run.state())) && length < bound) {
                    expand(run, bound);
                }
                _exit(0);  // the world ends with this position: nothing to tidy
            }
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++shared->crashed;
        }
    };
    std::vector<int> bounds = firstBound > 0 ? std::vector<int>{firstBound} : std::vector<int>{4, 8, 16};
    bounds.push_back(maxSwipes);
    for (int bound : bounds) {
        if (bound > maxSwipes) bound = maxSwipes;
        shared->states = 0;
        std::fill(std::begin(shared->seen), std::end(shared->seen), 0);
        shared->insert(startHash);
        expand(start, bound);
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

}  // namespace zubo::tools
