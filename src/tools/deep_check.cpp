/*
 * Compares the model's play graph with the engine, swipe by swipe. plan() explores a level's model
 * and prepare() turns the graph into a tree of shortest lines cut into jobs; runPlans() sorts the
 * jobs by cost and hands them to worker threads. Each job runs a Walk with an engine of its own,
 * which descends its part of the tree and compares game and model after each swipe. The jobs of a
 * level share one Plan, whose tree is read-only by then; results are merged under its lock, and
 * the last job to finish reports the level.
 */
#include "tools/deep_check.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>

#include "tools/exact_run.h"
#include "tools/parallel.h"
#include "tools/play_graph.h"

namespace zubo::tools {

namespace {

std::string withCommas(size_t n) {
    std::string s = std::to_string(n);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 at
    // 4, then 1,234,567 at 1.
    for (int at = int(s.size()) - 3; at > 0; at -= 3) s.insert(size_t(at), ",");
    return s;
}

std::string cells(const std::vector<Cell>& cs) {
    std::string out;
    for (auto& c : cs) out += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    return out.empty() ? " none" : out;
}

std::string describe(const SolverLevel& L, const State& s, uint64_t coins, const char* outcome) {
    std::ostringstream o;
    std::vector<Cell> players, lanterns;
    // Mover i is a lantern where L.guy[i] is set, so s.movers must be in the model's order. The
    // other characters are sorted, so the same set of cells prints the same way whatever order it
    // came in.
    for (size_t i = 0; i < s.movers.size(); ++i) (L.guy[i] ? lanterns : players).push_back(s.movers[i]);
    std::sort(players.begin(), players.end());
    o << "characters" << cells(players);
    if (!lanterns.empty()) o << "; lantern" << cells(lanterns);
    auto some = [](const char* what, const std::vector<Cell>& all, uint64_t bits) {
        std::vector<Cell> on;
        for (size_t i = 0; i < all.size(); ++i)
            if (bits >> i & 1) on.push_back(all[i]);
        return std::string("; ") + what + cells(on);
    };
    std::vector<Cell> doors, buttons, ices;
    for (auto& d : L.doors) doors.push_back(d.cell);
    for (auto& t : L.triggers) buttons.push_back(t.cell);
    for (auto& i : L.ices) ices.push_back(i.cell);
    o << some("open doors", doors, s.doorsOpen) << some("spent buttons", buttons, s.spent)
      << some("broken ice", ices, s.broken) << some("lit bombs", L.bombs, s.lit)
      << some("coins taken", L.coins, coins) << "; " << (s.inverse ? "inverted" : "not inverted");
    if (*outcome) o << "; " << outcome;
    return o.str();
}

// One level's graphs and the walk's share-out.
struct Plan {
    int scene = -1;
    // `safe` is the model without its hazards; visit() uses it to tell a loss to a hazard from any
    // other loss.
    SolverLevel model, safe;
    PlayGraph graph;
    std::vector<int> parent;       // in the shortest-line tree; -1 for the start
    std::vector<int> parentSwipe;
    std::vector<uint64_t> coinsAt;  // taken on the way there
    std::vector<char> ownJob;       // a subtree walked by a job of its own
    std::vector<int> jobs;          // the roots of the jobs
    std::vector<double> jobCost;

    // Guards `result` and `firstAt` while the level's jobs run. The last job writes `seconds`
    // without it, since by then the others are done with the plan.
    std::mutex lock;
    DeepLevel result;
    int firstAt = -1;  // the position of the difference kept (the one nearest the start)
    std::atomic<size_t> jobsLeft{0};
    std::atomic<int64_t> micros{0};
};

std::vector<Swipe> lineTo(const Plan& p, int node) {
    std::vector<Swipe> line;
    for (int n = node; p.parent[size_t(n)] >= 0; n = p.parent[size_t(n)]) line.push_back(Swipe(p.parentSwipe[size_t(n)]));
    std::reverse(line.begin(), line.end());
    return line;
}

std::string words(const std::vector<Swipe>& line) {
    if (line.empty()) return "the start";
    std::string out = "\"";
    for (size_t i = 0; i < line.size(); ++i) out += std::string(i ? " " : "") + swipeName(line[i]);
    return out + "\"";
}

// The tree, the coins along it, and jobs of about `target` swipes each.
void prepare(Plan& p, unsigned workers) {
    const PlayGraph& g = p.graph;
    const size_t n = g.states.size();
    p.parent.assign(n, -1);
    p.parentSwipe.assign(n, -1);
    p.coinsAt.assign(n, 0);
    std::vector<int> depth(n, 0);
    for (size_t at = 0; at < n; ++at)
        for (int d = 0; d < 4; ++d) {
            const int to = g.next[at][size_t(d)];
            // Position 0 is the start and must keep parent -1, or lineTo() would not end. The
            // first parent found stays, which in breadth-first order gives a shortest line.
            if (to <= 0 || p.parent[size_t(to)] >= 0) continue;
            p.parent[size_t(to)] = int(at);
            p.parentSwipe[size_t(to)] = d;
            depth[size_t(to)] = depth[at] + 1;
            // The swipe is made again in the model just to learn which coins it takes; they join
            // the parent's as bits, so coins 0 and 3 make 1 + 8 = 9.
            State s = g.states[at];
            std::vector<int> taken;
            applySwipe(p.model, s, Swipe(d), taken);
            p.coinsAt[size_t(to)] = p.coinsAt[at];
            for (int c : taken) p.coinsAt[size_t(to)] |= uint64_t(1) << c;
        }
    // Positions come breadth first, so a child follows its parent: sum the subtrees backwards.
    std::vector<double> cost(n);
    // Rough cost of a position: four swipes, each with a replay of `depth` swipes before it, so
    // depth 2 costs 4 * 3 = 12.
    for (size_t at = 0; at < n; ++at) cost[at] = 4.0 * (depth[at] + 1);
    for (size_t at = n; at-- > 1;) cost[size_t(p.parent[at])] += cost[at];
    // Aims at about eight jobs a worker: a total cost of 6400 with 4 workers gives 200, and a
    // subtree of 200 or more becomes a job. One worker keeps the whole level as a single job.
    const double target = cost[0] / (8.0 * std::max(1u, workers));
    p.ownJob.assign(n, 0);
    p.ownJob[0] = 1;
    for (size_t at = 1; at < n; ++at)
        if (cost[at] >= target && workers > 1) p.ownJob[at] = 1;
    // A job's cost: its subtree less the subtrees split off it.
    std::vector<double> own = cost;
    // Subtracting from the direct parent is enough: a parent's subtree costs more than its
    // child's, so the parent of a split-off position is a job as well. A subtree of 500 with one
    // of 300 split off keeps 200.
    for (size_t at = n; at-- > 1;)
        if (p.ownJob[at]) own[size_t(p.parent[at])] -= cost[at];
    for (size_t at = 0; at < n; ++at)
        if (p.ownJob[at]) {
            p.jobs.push_back(int(at));
            p.jobCost.push_back(own[at]);
        }
    p.jobsLeft = p.jobs.size();
}

// Builds the plan, or says in `result.skipped` why the level is not compared.
void plan(Plan& p, int index, const SolverLevel& model, const DeepOptions& options) {
    p.scene = index;
    p.model = model;
    p.safe = withoutHazards(model);
    p.result.scene = index;
    if (!model.unsupported.empty()) {
        p.result.skipped = "the model cannot decide it: " + model.unsupported;
        return;
    }
    if (model.coins.size() > 64 || model.doors.size() > 64 || model.triggers.size() > 64) {
        p.result.skipped = "more than 64 coins, doors or buttons";
        return;
    }
    // One position beyond the limit is allowed, so that a level of exactly maxPositions is still
    // compared while a larger one is seen to exceed it. A skipped level gets no jobs.
    p.graph = explore(model, options.maxPositions + 1);
    p.result.positions = p.graph.states.size();
    if (!p.graph.complete || p.graph.states.size() > options.maxPositions) {
        p.result.skipped = "more than " + withCommas(options.maxPositions) + " positions: random lines cover it in the suite";
        return;
    }
    prepare(p, options.workers);
}

class Walk {
public:
    Walk(const content::ContentLibrary& lib, Plan& p) : p_(p), run_(lib, p.scene, p.model) {}

    void from(int root) { visit(root); }
    size_t played() const { return run_.swipesPlayed(); }

    size_t compared = 0, unfollowed = 0, lucky = 0;

private:
    // Keeps the difference nearest the start; this job stops at its first.
    void differ(int at, Swipe w, const std::string& model, const std::string& game) {
        // Stops this job only; the others go on and may find a difference nearer the start.
        // Positions are numbered breadth first, so the lowest number is kept: 12 replaces 40, but
        // 40 does not replace 12.
        done_ = true;
        std::lock_guard<std::mutex> hold(p_.lock);
        if (p_.firstAt >= 0 && p_.firstAt <= at) return;
        p_.firstAt = at;
        p_.result.difference = "after " + words(lineTo(p_, at)) + " the swipe " + swipeName(w) +
                               " differs\n  model: " + model + "\n  game:  " + game;
    }

    void visit(int at) {
        const PlayGraph& g = p_.graph;
        const SolverLevel& L = p_.model;
        if (g.won[size_t(at)]) return;  // play has ended there
        for (int d = 0; d < 4 && !done_; ++d) {
            const Swipe w = Swipe(d);
            State model = g.states[size_t(at)];
            std::vector<int> taken;
            const Outcome o = applySwipe(L, model, w, taken);
            if (o == Outcome::Unsound) {
                ++unfollowed;
                continue;
            }
            if (o == Outcome::Lost) {
                // The same swipe without the hazards: if it is not lost there, only a hazard made
                // it a loss in the model, and the game may let the character live.
                State unharmed = g.states[size_t(at)];
                if (applySwipe(p_.safe, unharmed, w) != Outcome::Lost) {
                    ++lucky;
                    continue;
                }
            }
            // The game already stands at `at` only when the swipe just compared led here. After
            // one swipe from here it has moved on, so the next direction replays the whole line
            // from the start.
            if (gameAt_ != at && !run_.replay(lineTo(p_, at)))
                return differ(at, w, "a level", "the level does not load");
            gameAt_ = -1;
            run_.swipe(w);
            const bool modelLost = o == Outcome::Lost, modelWon = !modelLost && isWon(L, model);
            // A loss or a win may be decided a little after the characters rest.
            if (modelLost || modelWon) run_.awaitOutcome(1.0);
            const bool gameWon = run_.outcome() == AttemptOutcome::Won;
            const bool gameLost = run_.outcome() == AttemptOutcome::Lost || run_.characterGone();
            uint64_t coins = p_.coinsAt[size_t(at)];
            for (int c : taken) coins |= uint64_t(1) << c;
            const State seen = run_.seen();
            const uint64_t seenCoins = run_.coinsTaken();
            const State expected = canonical(L, model), shown = canonical(L, seen);
            // For a loss the outcome alone decides, and the states are not compared. Otherwise
            // win, state and coins must all match; both states go through canonical() first,
            // because seen() lists the characters in the order the engine finds them.
            const bool agree = modelLost ? gameLost && !gameWon
                                         : gameWon == modelWon && !gameLost && expected == shown && coins == seenCoins;
            if (!agree)
                return differ(at, w, modelLost ? "lost" : describe(L, expected, coins, modelWon ? "won" : ""),
                              describe(L, shown, seenCoins, gameWon ? "won" : gameLost ? "lost" : ""));
            ++compared;
            const int to = g.next[size_t(at)][size_t(d)];
            // Several swipes can lead to one position; only the tree's own edge is followed, so no
            // position is walked twice. A subtree with a job of its own is left to that job, after
            // the edge into it has been compared here.
            if (to > 0 && p_.parent[size_t(to)] == at && p_.parentSwipe[size_t(to)] == d && !p_.ownJob[size_t(to)]) {
                gameAt_ = to;
                visit(to);
            }
        }
    }

    Plan& p_;
    ExactRun run_;
    int gameAt_ = -1;
    bool done_ = false;
};

// Runs job `j` of `p`; true when it was the level's last.
bool runJob(const content::ContentLibrary& lib, Plan& p, size_t j) {
    const auto start = std::chrono::steady_clock::now();
    Walk walk(lib, p);
    walk.from(p.jobs[j]);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.result.compared += walk.compared;
        p.result.unfollowed += walk.unfollowed;
        p.result.lucky += walk.lucky;
        p.result.played += walk.played();
    }
    // Added before the count goes down, so the job that brings it to zero sees the time of all of
    // them. The sum is over jobs: two that run side by side for 3 s each give 6 s.
    p.micros += micros;
    if (--p.jobsLeft > 0) return false;
    p.result.seconds = double(p.micros.load()) / 1e6;
    return true;
}

std::vector<DeepLevel> runPlans(const content::ContentLibrary& lib, std::vector<std::unique_ptr<Plan>>& plans,
                                const DeepOptions& options) {
    std::mutex told;
    auto tell = [&](Plan& p) {
        std::lock_guard<std::mutex> hold(told);
        if (options.onLevel) options.onLevel(p.result);
    };
    struct Job {
        Plan* plan;
        size_t index;
        double cost;
    };
    std::vector<Job> jobs;
    for (auto& p : plans) {
        p->result.file = lib.scenes()[size_t(p->scene)].file;
        // A skipped level has no job to announce it, so it is told here, before the walk begins.
        if (!p->result.skipped.empty()) tell(*p);
        for (size_t j = 0; j < p->jobs.size(); ++j) jobs.push_back({p.get(), j, p->jobCost[j]});
    }
    // The longest first, so none of them is left to the end on one thread.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
    forEachInParallel(jobs.size(), options.workers, [&](size_t i) {
        if (runJob(lib, *jobs[i].plan, jobs[i].index)) tell(*jobs[i].plan);
    });
    std::vector<DeepLevel> out;
    for (auto& p : plans) out.push_back(p->result);
    return out;
}

}  // namespace

std::string deepCheckLine(const DeepLevel& l) {
    std::string line = "scene " + std::to_string(l.scene) + " " + l.file + ": ";
    if (!l.skipped.empty()) return line + "not compared: " + l.skipped;
    line += withCommas(l.positions) + " positions, " + withCommas(l.compared) + " swipes alike";
    if (l.unfollowed || l.lucky)
        line += " (" + withCommas(l.unfollowed) + " not followed by the model, " + withCommas(l.lucky) +
                " lost to a bug or a cannon uncompared)";
    char time[32];
    std::snprintf(time, sizeof time, " (%.1f s)", l.seconds);
    line += ", " + withCommas(l.played) + " played" + time;
    if (!l.difference.empty()) line += "\n  " + l.difference;
    return line;
}

std::vector<int> regularLevels(const content::ContentLibrary& lib) {
    std::vector<int> out;
    for (size_t i = 0; i < lib.scenes().size(); ++i)
        if (lib.scenes()[i].isLevel && !modelOf(lib.readLevelAt(int(i))).goals.empty()) out.push_back(int(i));
    return out;
}

std::vector<DeepLevel> deepCheck(const content::ContentLibrary& lib, const DeepOptions& options) {
    const std::vector<int> scenes = options.scenes.empty() ? regularLevels(lib) : options.scenes;
    std::vector<std::unique_ptr<Plan>> plans;
    // The graphs are built one after another on the calling thread; only the play is shared out.
    // Plans sit behind unique_ptr because a mutex and atomics cannot be moved when the vector
    // grows.
    for (int s : scenes) {
        plans.push_back(std::make_unique<Plan>());
        plan(*plans.back(), s, modelOf(lib.readLevelAt(s)), options);
    }
    return runPlans(lib, plans, options);
}

DeepLevel compareWithGame(const content::ContentLibrary& lib, int index, const SolverLevel& model,
                          const DeepOptions& options) {
    std::vector<std::unique_ptr<Plan>> plans;
    plans.push_back(std::make_unique<Plan>());
    plan(*plans.back(), index, model, options);
    return runPlans(lib, plans, options).front();
}

}  // namespace zubo::tools
