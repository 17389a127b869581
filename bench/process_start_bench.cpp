// The whole process, as a player starts it: from exec to the first frame of
// the main menu, and its peak resident memory.
//  - ColdStartHeadless/0: `zubo --headless --scene 0 --frames 1`, /1 the same
//    with a data folder, timed to the line it prints after that frame under
//    ZUBO_FRAMES (targets: under 30 ms, under 40 MB).
//  - WindowStart: side by side in one run, a bare SDL2 program that presents
//    one frame and the game presenting the first frame of its main menu, each
//    timed to the line it prints right after that frame (and to its exit),
//    medians of 30 starts each (needs a display, e.g. under Xvfb; targets: at
//    most 1.25 times the bare start, at most 40 MB above its memory).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string besideMe(const std::string& name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

struct Run {
    double seconds = 0;      // to the line "...: first frame" on standard output, else to the exit
    double exitSeconds = 0;  // to the exit
    double peakMB = 0;
    int status = -1;
};

Run spawnAndWait(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (auto& e : extraEnv) envStore.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    Run r;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        posix_spawn_file_actions_destroy(&fa);
        return r;
    }
    // The line "...: first frame" marks it (the game may log lines before it).
    char c = 0;
    bool line = false;
    std::string text;
    while (!line && read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            text += c;
            continue;
        }
        line = text.size() >= 11 && text.compare(text.size() - 11, 11, "first frame") == 0;
        text.clear();
    }
    auto tFirst = std::chrono::steady_clock::now();
    while (read(out[0], &c, 1) == 1) {
    }
    close(out[0]);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    auto tExit = std::chrono::steady_clock::now();
    r.exitSeconds = std::chrono::duration<double>(tExit - t0).count();
    r.seconds = line ? std::chrono::duration<double>(tFirst - t0).count() : r.exitSeconds;
    r.peakMB = double(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&fa);
    return r;
}

std::string freshDataDir() {
    auto d = std::filesystem::temp_directory_path() / ("zubo-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

void report(benchmark::State& state, const std::vector<Run>& runs) {
    double peak = 0;
    for (auto& r : runs) peak = std::max(peak, r.peakMB);
    state.counters["peak_MB"] = peak;
}

}  // namespace

// state.range(0): 0 the headless run's own store in memory (its default), 1 a
// data folder on disk (the saved data store opened, checked and committed).
static void ColdStartHeadless(benchmark::State& state) {
    const std::string zubo = besideMe("zubo"), data = freshDataDir();
    std::vector<std::string> args{zubo, "--headless", "--scene", "0", "--frames", "1"};
    if (state.range(0) == 1) args.insert(args.end(), {"--data-dir", data});
    std::vector<Run> runs;
    for (auto _ : state) {
        Run r = spawnAndWait(args, {"ZUBO_FRAMES=1"});
        if (r.status != 0) {
            state.SkipWithError("zubo --headless failed");
            break;
        }
        state.SetIterationTime(r.seconds);
        runs.push_back(r);
    }
    report(state, runs);
    std::filesystem::remove_all(data);
}
BENCHMARK(ColdStartHeadless)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Both programs alternate in one run, each going first every other time, so
// the machine's state is the same for both; medians, since a shared machine
// throws the odd start far out.
static void WindowStart(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (xvfb-run -a ...)");
        return;
    }
    const std::string zubo = besideMe("zubo"), bare = besideMe("bare_sdl_window"), data = freshDataDir();
    std::vector<double> bareTimes, zuboTimes, bareExits, zuboExits;
    double bareMB = 0, zuboMB = 0;
    for (auto _ : state) {
        Run b, z;
        auto runBare = [&] { b = spawnAndWait({bare}); };
        auto runZubo = [&] { z = spawnAndWait({zubo, "--data-dir", data}, {"ZUBO_FRAMES=1"}); };
        if (bareTimes.size() % 2 == 0) runBare(), runZubo();
        else runZubo(), runBare();
        if (b.status != 0 || z.status != 0) {
            state.SkipWithError(b.status != 0 ? "the bare SDL2 program failed" : "zubo failed to show its first frame");
            break;
        }
        state.SetIterationTime(z.seconds);
        bareTimes.push_back(b.seconds), zuboTimes.push_back(z.seconds);
        bareExits.push_back(b.exitSeconds), zuboExits.push_back(z.exitSeconds);
        bareMB = std::max(bareMB, b.peakMB), zuboMB = std::max(zuboMB, z.peakMB);
    }
    if (!bareTimes.empty()) {
        state.counters["bare_ms"] = median(bareTimes) * 1000;
        state.counters["zubo_ms"] = median(zuboTimes) * 1000;
        state.counters["time_ratio"] = median(zuboTimes) / median(bareTimes);
        state.counters["bare_exit_ms"] = median(bareExits) * 1000;
        state.counters["zubo_exit_ms"] = median(zuboExits) * 1000;
        state.counters["bare_MB"] = bareMB;
        state.counters["zubo_MB"] = zuboMB;
        state.counters["extra_MB"] = zuboMB - bareMB;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(WindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
