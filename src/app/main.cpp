// zubo: play in a window, run headless from a script, take a screenshot, or
// check the content. `zubo --help` lists the flags.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/quoted.h"
#include "content/content_library.h"
#include "content/sound_recipe.h"
#include "hosts/headless/headless_host.h"
#include "platform/log.h"
#include "tools/content_check.h"
#include "tools/deep_check.h"
#include "tools/device_simulators.h"
#include "tools/level_generator.h"
#include "tools/level_report.h"
#include "tools/level_solve.h"
#include "tools/parallel.h"
#include "tools/level_solver.h"
#include "tools/level_rules.h"
#include "tools/level_watch.h"

#ifdef ZUBO_HAS_SDL
#include <SDL.h>

#include "hosts/sdl/draw.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/text.h"
#endif

namespace {

// A template, not a printf format for direct use: usage() swaps the single "%s" for the
// generator's words. Because it looks for the first "%s", another one placed earlier in the text
// would take the words instead.
const char* kUsage =
    "usage: zubo [--data-dir DIR]                 play in a window (the main menu)\n"
    "       zubo --headless --scene NAME|INDEX [--data-dir DIR] [--script FILE] [--frames N] [--dump FILE]\n"
    "                                             run without a window, feed the script, dump the state as JSON\n"
    "       zubo --screenshot FILE --scene NAME|INDEX [--frames N] [--data-dir DIR] [--script FILE] [--size WxH]\n"
    "                                             render the scene (after the script) to a PNG without a display\n"
    "       zubo --check                          validate every scene, prove every level solvable, then the report\n"
    "       zubo --check --deep                   every swipe from every position of each regular level played in\n"
    "                                             the game and compared with the model's (levels of up to 20,000)\n"
    "       zubo --report [--json]                one line per level: par, positions, dead ends, greedy and random\n"
    "                                             players, the nearest other map (content/README.md); --json for tools\n"
    "       zubo --solve FILE [--json] [--without hazards|holds]\n"
    "                                             one level file by the solver: par, shortest lines, one of them,\n"
    "                                             positions, dead ends; --without: of the level with its bugs' rounds\n"
    "                                             and cannons' columns safe, or taking no swipe in which a friend\n"
    "                                             right in front holds another back (par -1: no win)\n"
    "       zubo --generate [WORD...]             candidate level files for a designer (content/README.md); words:\n"
    "                                             %s\n"
    "       zubo --level FILE [--headless ...]      play one level file (in the window, again at every save)\n"
    "  --size WxH      the screen in pixels (default: a 540x960 window, a 540x960 screenshot)\n"
    "  --touch         headless and screenshots: a touch screen, as a phone's (the notes say swipe, not keys)\n"
    "  --virtual-clock headless and screenshots: the data folder keeps the script's dates (clock +S, waits);\n"
    "                  without it a run on a data folder saves the real date and time of its end\n"
    "  --data-dir DIR  the data folder; DIR itself is made if missing, its parent must be there\n"
    "       zubo --help                           this text\n"
    "  --content DIR   the content folder (default: the one beside the executable or in the source tree)\n"
    "  --frames N      0 to 100000 frames\n"
    "script steps, one per line: frames N | wait S | realwait S | swipe right|left|up|down | key NAME |\n"
    "  tap X Y | press OBJECT | clock +S | # comment\n"
    "  (frames up to 100000, waits up to 3600 seconds, clock up to 315360000 seconds)\n";

// The most a script file may hold: far more than any line of play needs.
constexpr std::uintmax_t kMostScriptBytes = 1 << 20;

// Filled by parse() alone and read-only afterwards. An empty string means that the flag was not
// given, which holds because parse() refuses an empty value.
struct Args {
    bool headless = false, check = false, deep = false, report = false, json = false, generate = false, help = false;
    std::vector<std::string> generateWords;
    std::string scene, script, dump, screenshot, dataDir, content, level, solve, without;
    zubo::tools::SolveWithout solveWithout = zubo::tools::SolveWithout::Nothing;  // read from `without`
    // -1 stands for "not given", so that `--frames 0` stays a real request. main() then picks its
    // own default, which differs between a headless run and a screenshot.
    int frames = -1;
    int width = 540, height = 960;
    // sizeGiven tells an explicit `--size 540x960` from the same numbers by default: only the
    // default window may shrink to fit the display.
    bool sizeGiven = false, touch = false, virtualClock = false;
};

// The usage with the generator's words in their place.
std::string usage() {
    // The words may span several lines. Each line after the first is indented by 45 spaces, the
    // same column as the "%s" they replace, so the help text stays aligned.
    std::string words = zubo::tools::generatorWordsHelp();
    // The search goes on from at + 1, past the newline just handled. The inserted text holds only
    // spaces, so the loop meets each original newline once and ends.
    for (size_t at = words.find('\n'); at != std::string::npos; at = words.find('\n', at + 1))
        words.insert(at + 1, std::string(45, ' '));
    // The replace needs "%s" to be present: without it find() gives npos and replace() throws
    // std::out_of_range, so even `--help` would fail.
    std::string text = kUsage;
    text.replace(text.find("%s"), 2, words);
    return text;
}

// Returns the exit status for main() to hand back: 2 is for a command line that cannot be
// followed, while 1 is used for work that was started and failed. The text is passed through "%s",
// so a percent sign typed by the user is printed as it is.
int usageError(const std::string& what) {
    std::fprintf(stderr, "zubo: %s\n%s", what.c_str(), usage().c_str());
    return 2;
}

// Flags and their values as written; what they name is checked by checkPaths().
bool parse(int argc, char** argv, Args& a, std::string& err) {
    // Flags that take a plain string point straight at their field in `a`, so one branch below
    // serves them all. A new flag of this kind needs a field, a row here and its rules after the
    // loop.
    std::map<std::string, std::string*> values{{"--scene", &a.scene},      {"--script", &a.script},
                                               {"--dump", &a.dump},        {"--screenshot", &a.screenshot},
                                               {"--data-dir", &a.dataDir}, {"--content", &a.content},
                                               {"--level", &a.level},      {"--solve", &a.solve},
                                               {"--without", &a.without}};
    // Counts flags only: a value is skipped by the ++i that reads it, so `--scene 1 --level 1`
    // does not count "1" twice. The spelling is what is counted, so -h and --help are separate
    // entries.
    std::map<std::string, int> seen;
    for (int i = 1; i < argc; ++i) {
        std::string f = argv[i];
        // The comma form used throughout assigns the message to err first and then returns false,
        // so a refusal cannot leave without a message.
        if (seen[f]++ > 0) return err = f + " is given twice", false;
        if (f == "--headless") a.headless = true;
        else if (f == "--check") a.check = true;
        else if (f == "--deep") a.deep = true;
        else if (f == "--report") a.report = true;
        else if (f == "--json") a.json = true;
        else if (f == "--touch") a.touch = true;
        else if (f == "--virtual-clock") a.virtualClock = true;
        else if (f == "--generate") {
            // Takes every following argument up to the next one that begins with "--". With
            // `--generate a b --content C` the words are a and b. They are not judged here: main()
            // gives them to parseGeneratorWords() later.
            a.generate = true;
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) a.generateWords.push_back(argv[++i]);
        }
        else if (f == "--help" || f == "-h") a.help = true;
        else if (f == "--frames") {
            // The value is taken by ++i before it is judged, so a following flag is reported as a
            // bad number and not silently skipped.
            if (i + 1 >= argc) return err = "--frames needs a number", false;
            const std::string n = argv[++i];
            // The length test comes before std::stol, so a long run of digits cannot overflow it
            // and throw. Six digits are enough for 100000; 999999 passes the length test and is
            // stopped by the limit. Digits alone are allowed, so "-1" cannot slip in as the "not
            // given" mark.
            if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos ||
                std::stol(n) > zubo::app::kMostFrames)
                return err = "--frames: expected a whole number from 0 to " + std::to_string(zubo::app::kMostFrames) +
                             ", found " + zubo::app::quoteInput(n),
                       false;
            a.frames = int(std::stol(n));
        } else if (f == "--size") {
            // The two numbers are read in one pass, with `end` showing where each stopped.
            if (i + 1 >= argc) return err = "--size needs WxH", false;
            std::string v = argv[++i];
            char* end = nullptr;
            long w = std::strtol(v.c_str(), &end, 10);
            // For "540x960" the first strtol stops at 'x' and the second reads 960 up to the end
            // of the text. For "540" or "540x" h is 0 and falls under the minimum; for "540x960px"
            // *end is 'p'. All three are refused by the next test.
            long h = *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
            if (*end || w < 16 || h < 16 || w > 8192 || h > 8192) return err = "--size: not WxH (16 to 8192 each): " + zubo::app::quoteInput(v), false;
            // The casts cannot lose anything, since both numbers are known to lie between 16 and
            // 8192 by now.
            a.width = int(w);
            a.height = int(h);
            a.sizeGiven = true;
        } else if (values.count(f)) {
            // A value that begins with "--" is taken for the next flag, so `--scene --headless` is
            // an error and not a scene of that name. A file really named so can be given as
            // ./--name.
            if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0 || !*argv[i + 1])
                return err = f + " needs a value", false;
            *values[f] = argv[++i];
        } else {
            return err = "unknown flag " + zubo::app::quoteInput(f), false;
        }
    }
    // The rules on combinations start after the loop, so the order of the flags on the command
    // line does not matter. The first rule broken is the one reported.
    if (a.json && !a.report && a.solve.empty()) return err = "--json goes with --report or --solve", false;
    // The list leaves out --dump, --frames, --touch and --virtual-clock, because the rules further
    // down already refuse them without --headless or --screenshot.
    if (!a.solve.empty() && (a.check || a.report || a.generate || a.headless || !a.screenshot.empty() || !a.level.empty() ||
                             !a.scene.empty() || !a.script.empty() || !a.dataDir.empty()))
        return err = "--solve goes alone (with --json, --without and --content)", false;
    if (!a.without.empty() && a.solve.empty()) return err = "--without goes with --solve", false;
    // Turns the word into a.solveWithout, which main() passes to the solver. Without the flag the
    // field keeps SolveWithout::Nothing and the level is solved as it stands.
    if (!a.without.empty() && !zubo::tools::solveWithoutFromName(a.without, a.solveWithout))
        return err = "--without: expected hazards or holds, found \"" + a.without + "\"", false;
    if (a.generate && (a.check || a.report || a.headless || !a.screenshot.empty()))
        return err = "--generate goes alone (with --content)", false;
    if (a.deep && !a.check) return err = "--deep goes with --check", false;
    if (a.check && a.report) return err = "--check already ends with the report; give one of them", false;
    if (!a.level.empty() && !a.scene.empty()) return err = "--level and --scene do not go together", false;
    if (!a.level.empty() && (a.check || a.report)) return err = "--level and --check or --report do not go together", false;
    // Either flag says what to load, and the rule before has already made sure that at most one of
    // them is given.
    const bool where = !a.scene.empty() || !a.level.empty();
    if (a.headless && !where) return err = "--headless needs --scene NAME|INDEX or --level FILE", false;
    if (!a.screenshot.empty() && !where) return err = "--screenshot needs --scene NAME|INDEX or --level FILE", false;
    // True for the two uses that run a scene without a window. The script, the frame count, the
    // touch screen and the virtual clock have a meaning only there, so the rules below refuse them
    // anywhere else.
    const bool run = a.headless || !a.screenshot.empty();
    if (!a.headless && !a.dump.empty()) return err = "--dump goes with --headless", false;
    if (!run && !a.script.empty()) return err = "--script goes with --headless or --screenshot", false;
    if (!run && !a.scene.empty()) return err = "--scene goes with --headless or --screenshot", false;
    if (!run && a.frames >= 0) return err = "--frames goes with --headless or --screenshot", false;
    if (!run && a.touch) return err = "--touch goes with --headless or --screenshot", false;
    if (!run && a.virtualClock) return err = "--virtual-clock goes with --headless or --screenshot", false;
    if (a.headless && !a.screenshot.empty()) return err = "--headless and --screenshot do not go together", false;
    // --data-dir is tested by itself here because it is also allowed for the window, and so no
    // earlier rule has caught it.
    if ((a.check || a.report) && (run || !a.dataDir.empty()))
        return err = "--check and --report go with --content alone", false;
    return true;
}

// The folder a data folder is made in ("." for a bare name; a trailing slash
// names the same folder).
std::filesystem::path dataDirParent(const std::string& dataDir) {
    // "a/saves/" has no file name, so it first becomes "a/saves" and then gives "a". Without that
    // step the answer would be "a/saves" itself, the folder that is yet to be made. A bare "saves"
    // has an empty parent, which is returned as ".".
    std::filesystem::path p(dataDir);
    if (!p.has_filename()) p = p.parent_path();
    const std::filesystem::path parent = p.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Writes the dump whole, or says why not: a full disk or /dev/full is found
// at the flush, not at the write.
bool writeDump(const std::string& path, const std::string& text, std::string& why) {
    // Opening with "wb" empties an existing file at once, so after a failure further down the
    // earlier dump is gone.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return why = std::strerror(errno), false;
    // The flush is tried only when all bytes were accepted, so errno still belongs to the first
    // step that failed.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    // Kept now because fclose() may overwrite errno. The file is closed on both outcomes, and the
    // message takes the kept value when writing failed, or the fresh one when only the close did.
    const int error = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) return why = std::strerror(written ? errno : error), false;
    return true;
}

// What the flags name, before anything is read or written: the content
// folder, the level file, the script (read into `script`), and where the
// dump, the screenshot and the data folder go.
bool checkPaths(const Args& a, std::string& script, std::string& err) {
    namespace fs = std::filesystem;
    using zubo::app::quoteInput;
    // With an error_code the filesystem calls report failure by their result and do not throw, so
    // a path that cannot be examined ends as a plain message.
    std::error_code ec;
    if (!a.content.empty() && !fs::is_directory(a.content, ec))
        return err = "--content: " + quoteInput(a.content) + " is not a folder that can be read" +
                     (ec ? " (" + ec.message() + ")" : ""),
               false;
    // Only the file's existence and kind are tested here. Its contents are read by LevelWatch in
    // main(), once the library is loaded.
    if (!a.level.empty() && !fs::is_regular_file(a.level, ec))
        return err = "--level: " + quoteInput(a.level) + " is not a file", false;
    if (!a.dataDir.empty()) {
        // An existing path must be a folder; a path that does not exist yet goes on to the test of
        // its parent.
        if (fs::exists(a.dataDir, ec) && !fs::is_directory(a.dataDir, ec))
            return err = "--data-dir: " + quoteInput(a.dataDir) + " is not a folder", false;
        // Only the folder itself is made: a mistyped parent is a mistake to point out, not a tree to make.
        const fs::path parent = dataDirParent(a.dataDir);
        // `runs/one` passes when it exists already or when `runs` does. Nothing is created at this
        // point: main() makes the folder after it knows that the scene exists too.
        if (!fs::is_directory(a.dataDir, ec) && !fs::is_directory(parent, ec))
            return err = "--data-dir: " + quoteInput(a.dataDir) + " cannot be made: its parent folder " +
                         quoteInput(parent.string()) + " is not there",
                   false;
    }
    // Both outputs follow the same rule, and the first entry spells out the pair type that the
    // second one takes. An empty parent means the current folder, so a bare file name needs no
    // folder test.
    for (auto [flag, file] : {std::pair{"--dump", &a.dump}, {"--screenshot", &a.screenshot}}) {
        if (file->empty()) continue;
        const fs::path parent = fs::path(*file).parent_path();
        if (fs::is_directory(*file, ec) || (!parent.empty() && !fs::is_directory(parent, ec)))
            return err = std::string(flag) + ": " + quoteInput(*file) + " cannot be written (a folder, or in no folder)",
                   false;
    }
    // The script comes last, so every other path has been checked by the time this returns early.
    // `script` is then left empty.
    if (a.script.empty()) return true;
    if (!fs::is_regular_file(a.script, ec)) return err = "--script: " + quoteInput(a.script) + " is not a file", false;
    // The size is asked before the file is opened, so an oversized file is never read into memory.
    if (fs::file_size(a.script, ec) > kMostScriptBytes)
        return err = "--script: " + quoteInput(a.script) + " is larger than 1 MB", false;
    std::ifstream in(a.script, std::ios::binary);
    std::ostringstream text;
    // For an empty file this marks `text` as failed, not `in`, so the test below lets an empty
    // script through as one with no steps.
    text << in.rdbuf();
    if (!in) return err = "--script: " + quoteInput(a.script) + " cannot be read", false;
    script = text.str();
    // The steps are dropped again: parsing here serves only to find faults before any folder is
    // made or scene loaded. runScript() parses the same text once more when the run begins.
    std::vector<zubo::app::ScriptStep> steps;
    err = zubo::app::parseScript(script, a.script, steps);
    return err.empty();
}

// An environment variable that is set but empty counts as unset. The choice goes from
// XDG_DATA_HOME to HOME, and with neither to a folder relative to the current one.
std::string defaultDataDir() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path p = xdg && *xdg ? fs::path(xdg) / "zubo" : home && *home ? fs::path(home) / ".local/share/zubo" : fs::path("zubo-data");
    return p.string();
}

// A new player's first minute, without a window: the main menu, the chapter
// 1 level menu, the intro, then level 1 from its solver's solution.
int headlessDemo(const zubo::content::ContentLibrary& lib, const std::string& why) {
    // Needs a library that is already loaded, since the scene list and level 1 are read from it
    // straight away.
    zubo::HeadlessHost host;
    zubo::tools::DeviceSimulators device("", host.log());
    device.provide(host.engine().services());
    // The simulated device moves on by the same time step as each frame. It is captured by
    // reference, so it has to live as long as the host runs frames.
    host.onFrame = [&device](double dt) { device.advance(dt); };
    host.engine().setSceneList(lib.sceneEntries());
    // Stands as the result unless a later step replaces it, so each way of falling short of level
    // 1 without an error message still prints something true.
    std::string outcome = "level 1 not reached";
    int index = lib.indexOf("1");
    // Scene 0 has to be the menu that holds the Play button, because the script below starts by
    // pressing it.
    if (index >= 0 && lib.scenes()[size_t(index)].isLevel && host.engine().loadSceneNow(0)) {
        host.frames(10);
        std::string err = zubo::app::runScript(
            host, "press Play\nrealwait 0.5\npress Chapter 1\nframes 3\npress Level 1\nrealwait 1\npress Skip\nframes 10\n",
            "demo");
        // A script that ran without complaint is not enough: the active scene must be the level's
        // own index, or the swipes would go to another scene.
        if (err.empty() && host.engine().activeSceneIndex() == index) {
            // The solution is worked out from the level file at run time, so the demo follows an
            // edited level 1 with no change here.
            auto sol = zubo::tools::solve(zubo::tools::modelOf(lib.readLevelAt(index)));
            std::string script;
            // Each swipe is followed by a wait, so a solution of right, up becomes "swipe right",
            // "realwait 0.6", "swipe up", "realwait 0.6", and no swipe comes straight after the
            // one before.
            for (auto s : sol.swipes) script += std::string("swipe ") + zubo::tools::swipeName(s) + "\nrealwait 0.6\n";
            zubo::app::runScript(host, script, "demo");
            host.run(3);
            // The win is read from the store and not from the solver: level 1 counts as won when
            // the key for level 2 holds 1, and the stars come from level 1's own key.
            outcome = "main menu, level menu, intro, level 1 in " + std::to_string(sol.swipes.size()) + " swipes: " +
                      (host.store().getInt("2isLocked") == 1 ? "won, " + std::to_string(host.store().getInt("1star")) + " stars"
                                                              : "not won");
        } else if (!err.empty()) {
            outcome = err;
        }
    }
    // The demo gives status 0 whatever the outcome; the result is told only in this line.
    std::printf("zubo: no display (%s); ran the headless demo instead: %s\n", why.c_str(), outcome.c_str());
    return 0;
}

}  // namespace

// Goes from cheap checks to lasting effects: flags, paths, content, then one block for each tool
// that returns by itself, and only then the data folder and a scene. A new mode belongs before the
// data folder if it keeps no player data. The content library is declared here, so it outlives the
// hosts and callbacks that refer to it.
int main(int argc, char** argv) {
    Args a;
    std::string err;
    if (!parse(argc, argv, a, err)) return usageError(err);
    // Help is answered after the rules on combinations have passed but before any path is looked
    // at, so it needs no content folder.
    if (a.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    std::string script;
    if (!checkPaths(a, script, err)) {
        std::fprintf(stderr, "zubo: %s\n", err.c_str());
        return 2;
    }
    std::string root = a.content.empty() ? zubo::content::defaultContentRoot(argv[0]) : a.content;
    zubo::content::ContentLibrary lib(root);
    // Puts the content root in front of each problem: with a slash when the problem belongs to a
    // file, so that root and file read as one path, and with a colon when it does not.
    auto report = [&root](const zubo::content::ContentError& e) {
        for (auto& p : e.problems())
            std::fprintf(stderr, "%s%s%s\n", root.c_str(), p.where.file.empty() ? ": " : "/", p.text().c_str());
    };
#ifdef ZUBO_HAS_SDL
    // A window reads the content while it opens (in its start, below).
    std::string noDisplay;
    // The display is asked for last in the chain, so a tool or a headless run never touches it.
    // noDisplay is therefore filled only when a window was wanted.
    const bool inWindow =
        !a.check && !a.report && !a.generate && a.solve.empty() && !a.headless && a.screenshot.empty() && zubo::sdl::displayAvailable(noDisplay);
#else
    // With no window the content is loaded just below in every case, and the end of main() falls
    // back to the demo.
    const bool inWindow = false;
#endif
    // A level file is read before anything opens, so a broken one is reported plainly.
    if (!inWindow || !a.level.empty()) {
        // Skipped only for a window without a level file, where o.start loads the content instead.
        // The two conditions mirror each other: change one alone and the content is loaded twice
        // or not at all.
        try {
            lib.load();
        } catch (const zubo::content::ContentError& e) {
            report(e);
            return 1;
        }
    }

    // Stays null without --level, and the code below uses that as its test for whether scenes come
    // from the level file or from the library. It is made after the load because it works on the
    // library's content.
    std::unique_ptr<zubo::tools::LevelWatch> watch;
    if (!a.level.empty()) {
        watch = std::make_unique<zubo::tools::LevelWatch>(lib, a.level);
        if (!watch->reread()) {
            std::fprintf(stderr, "%s\n", watch->error().c_str());
            return 1;
        }
    }

    // Must come before the plain check, since a.check is set for both and the block below would
    // otherwise take a deep run.
    if (a.check && a.deep) {
        zubo::tools::DeepOptions options;
        options.workers = zubo::tools::usableCores();
        int differ = 0;
        // A line per level as it finishes, flushed, so a log written to a file shows the progress.
        options.onLevel = [&differ](const zubo::tools::DeepLevel& level) {
            std::printf("%s\n", zubo::tools::deepCheckLine(level).c_str());
            std::fflush(stdout);
            // `differ` is counted as the levels finish, and it decides both the summary line and
            // the exit status.
            if (!level.difference.empty()) ++differ;
        };
        auto levels = zubo::tools::deepCheck(lib, options);
        std::printf("zubo --check --deep: %zu regular levels, %d where the game and the model differ\n", levels.size(),
                    differ);
        return differ ? 1 : 0;
    }
    if (a.check) {
        zubo::tools::CheckOptions options;
        options.workers = zubo::tools::usableCores();
        // A line per level as it finishes, flushed, so a log written to a file shows the progress.
        options.onLevel = [](const zubo::tools::LevelCheck& level) {
            std::printf("%s\n", zubo::tools::levelCheckLine(level).c_str());
            std::fflush(stdout);
        };
        // The lines printed by onLevel appear during this call; the problems it returns are
        // printed together afterwards.
        auto problems = zubo::tools::checkContent(lib, options);
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        if (problems.empty()) std::printf("zubo --check: %zu scenes, no problems\n", lib.scenes().size());
        // The report is made only for content without problems, so a failed check ends with its
        // list of problems. The options inside this block are also called `report` and hide the
        // lambda of that name there.
        if (problems.empty()) {
            zubo::tools::ReportOptions report;
            report.workers = options.workers;
            auto levels = zubo::tools::reportLevels(lib, report);
            std::printf("\nLevel report (content/README.md explains it):\n%s\nTargets:\n%s",
                        zubo::tools::reportTable(levels).c_str(), zubo::tools::reportTargets(levels).c_str());
        }
        return problems.empty() ? 0 : 1;
    }
    // The library is loaded by now, and the level file itself is read inside the call, so a broken
    // file arrives as a ContentError and gives status 1.
    if (!a.solve.empty()) {
        try {
            auto figures = zubo::tools::solveLevelFile(lib, a.solve, a.solveWithout);
            std::fputs((a.json ? zubo::tools::solveJson(figures) : zubo::tools::solveText(figures)).c_str(), stdout);
            return 0;
        } catch (const zubo::content::ContentError& e) {
            for (auto& p : e.problems()) std::fprintf(stderr, "zubo: %s\n", p.text().c_str());
            return 1;
        }
    }
    if (a.generate) {
        zubo::tools::GeneratorOptions options;
        // Bad words are a fault in the command line, so they get the usage text and status 2,
        // unlike a failure while generating.
        if (!zubo::tools::parseGeneratorWords(a.generateWords, options, err)) return usageError(err);
        try {
            auto levels = zubo::tools::generateLevels(lib, options);
            for (auto& g : levels) std::printf("%s\n", g.reportLine.c_str());
            std::printf("zubo --generate: %zu level files in %s\n", levels.size(), options.out.c_str());
            // A run that found no level counts as failed, so a calling script can tell it from one
            // that wrote files.
            return levels.empty() ? 1 : 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zubo: %s\n", e.what());
            return 1;
        }
    }
    if (a.report) {
        try {
            zubo::tools::ReportOptions options;
            options.workers = zubo::tools::usableCores();
            auto levels = zubo::tools::reportLevels(lib, options);
            // The strings are temporaries, yet their c_str() stays valid because they live until
            // the whole fputs statement ends. Moving the pointer into a variable first would leave
            // it dangling.
            std::fputs(a.json ? zubo::tools::reportJson(levels).c_str()
                              : (zubo::tools::reportTable(levels) + "\nTargets:\n" + zubo::tools::reportTargets(levels)).c_str(),
                       stdout);
        } catch (const zubo::content::ContentError& e) {
            report(e);
            return 1;
        }
        return 0;
    }

    // A scene that is not there is a wrong flag: found out before the data folder is made.
    const bool run = a.headless || !a.screenshot.empty();
    // A level file has its own index in the watch's scene list, and a named scene has one in the
    // library's. The window has no use for an index here, so it keeps -1 and the next test lets it
    // pass.
    const int index = !run ? -1 : watch ? watch->index() : lib.indexOf(a.scene);
    if (run && index < 0) return usageError("no scene " + zubo::app::quoteInput(a.scene) + " in " + root + "/scenes.json");

    std::string dataDir = a.dataDir;
    // A headless run or screenshot without --data-dir skips this block: dataDir stays empty, and
    // neither a store path nor a consent file is set from it.
    if (!dataDir.empty() || !run) {
        std::error_code ec;
        if (dataDir.empty()) {
            dataDir = defaultDataDir();
            // The default path may lack several levels on a first start, so the whole chain is
            // made. A folder given by flag gets the single-level call below, in line with
            // checkPaths().
            std::filesystem::create_directories(dataDir, ec);
        } else if (!std::filesystem::is_directory(dataDir, ec) && std::filesystem::create_directory(dataDir, ec)) {
            std::fprintf(stderr, "zubo: made the data folder %s\n", zubo::app::quoteInput(dataDir).c_str());
        }
        // ec holds the result of the last call made above. A successful create_directory() clears
        // the error that the search for a missing folder may have left.
        if (ec) {
            std::fprintf(stderr, "zubo: cannot use the data folder %s: %s\n", zubo::app::quoteInput(dataDir).c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    if (run) {
        zubo::HeadlessOptions o;
        if (!dataDir.empty()) o.storePath = dataDir + "/zubo.db";
        // Today's date, so that a run on a player's own folder writes no date from another moment.
        o.start = zubo::SystemClock().now();
        // Only a screenshot takes its screen from the width and height; a headless run keeps the
        // host's own size. This assignment replaces the whole screen value, so the touch setting
        // has to come after it.
        if (!a.screenshot.empty()) o.screen = {a.width, a.height};
        o.screen.touch = a.touch;
        zubo::HeadlessHost host(o);
        const auto tell = [](zubo::SaveTrouble t) {
            if (t != zubo::SaveTrouble::None) std::fprintf(stderr, "zubo: %s\n", zubo::saveTroubleText(t, false).c_str());
        };
        // Asked once by hand because trouble met while the host was being built came before any
        // listener was set. None is filtered out, so a healthy store prints nothing.
        tell(host.store().trouble());
        host.store().setTroubleListener(tell);
        // The desktop's own ad, consent and review services, as in the window.
        zubo::tools::DeviceSimulators device(dataDir.empty() ? "" : dataDir + "/consent.txt", host.log());
        device.provide(host.engine().services());
        // A designer's level file is not the scene list's: its advice would come from another map.
        zubo::tools::LevelRules rules(lib);
        if (!watch) host.engine().services().provide<zubo::tools::LevelRules>(rules);
        host.onFrame = [&device](double dt) { device.advance(dt); };
        // The list has to come from the same source as `index`, or the number would name a
        // different scene.
        host.engine().setSceneList(watch ? watch->sceneEntries() : lib.sceneEntries());
        // The reason for a failed load is taken from the newest log line, with a general message
        // when the log is empty.
        if (!host.engine().loadSceneNow(index)) {
            std::fprintf(stderr, "zubo: %s\n", host.log().lines().empty() ? "the scene failed to load" : host.log().lines().back().text.c_str());
            return 1;
        }
        if (!a.script.empty()) {
            // `script` is the text that checkPaths() read; a.script is only the name used in
            // messages. The steps run before the frames below, so --frames adds time after the
            // script.
            std::string e = zubo::app::runScript(host, script, a.script);
            if (!e.empty()) {
                std::fprintf(stderr, "zubo: %s\n", e.c_str());
                return 1;
            }
        }
        // `--frames 0` is kept as given, so the state can be seen right after the last step.
        // Without the flag a headless run gets 1 frame and a screenshot 40.
        int frames = a.frames >= 0 ? a.frames : (a.screenshot.empty() ? 1 : 40);
        // The frame run here is taken off the total, so the default 40 becomes 1 and then 39, and
        // the result is the same with or without the variable. With 0 frames the line is not
        // printed.
        if (std::getenv("ZUBO_FRAMES") && frames > 0) {  // benchmarks time a start to this line, as the window's
            host.frames(1);
            std::fputs("zubo: first frame\n", stdout);
            std::fflush(stdout);
            --frames;
        }
        host.frames(frames);
        if (!a.screenshot.empty()) {
#ifdef ZUBO_HAS_SDL
            zubo::sdl::TextShaper text;
            std::string why;
            // Gets the same width and height as o.screen above, so the picture has the size the
            // scene was laid out for.
            if (!zubo::sdl::saveScreenshot(host.engine(), text, root + "/art", a.screenshot, a.width, a.height, why)) {
                std::fprintf(stderr, "zubo: %s\n", why.c_str());
                return 1;
            }
#else
            std::fprintf(stderr, "zubo: this build has no SDL2 host, so no screenshots\n");
            return 1;
#endif
        }
        if (!a.dump.empty()) {
            std::string why;
            // Written before host.quit(), so the dump shows the state at the end of play without
            // what quitting saves.
            if (!writeDump(a.dump, zubo::app::dumpJson(host), why)) {
                std::fprintf(stderr, "zubo: cannot write the dump %s: %s\n", zubo::app::quoteInput(a.dump).c_str(),
                             why.c_str());
                return 1;
            }
        }
        if (!dataDir.empty() && !a.virtualClock) {
            // A player's folder gets the real end of the run, whatever the script did with the clock: the
            // quit's own saves take it from the clock, and a date saved earlier in the run (a scene left
            // after `clock +S`) that lies past it is brought back to it.
            const zubo::DateTime end = zubo::SystemClock().now();
            // Must come before quit(), whose saves read this clock; set afterwards, they would
            // carry the script's date.
            host.clock().set(end);
            host.quit();
            for (const char* key : {"dateQuit", "quitTime"}) {
                // After `clock +86400` a scene that was left may have saved tomorrow's date, which
                // is later than `end` and is put back to it. An earlier date is kept, and a value
                // that does not parse as a date is left alone.
                const auto saved = zubo::parseCultureText(host.store().getString(key));
                if (saved && *saved > end) host.store().setString(key, zubo::toCultureText(end));
            }
            return 0;
        }
        host.quit();
        return 0;
    }

#ifdef ZUBO_HAS_SDL
    // The demo below plays the library's level 1 and not the given file, so a level that cannot be
    // shown ends with an error.
    if (!inWindow && watch) {
        std::fprintf(stderr, "zubo: no display (%s) to play the level in; --headless --level FILE runs it\n",
                     noDisplay.c_str());
        return 1;
    }
    if (!inWindow) return headlessDemo(lib, noDisplay);
    if (zubo::SavedData::inUseByAnotherGame(dataDir + "/zubo.db")) {
        std::fprintf(stderr, "zubo: another Zubo is already open on the data folder %s\n", dataDir.c_str());
        return 1;
    }
    zubo::sdl::SdlOptions o;
    o.dataDir = dataDir;
    o.artFolder = root + "/art";
    o.windowWidth = a.width;
    o.windowHeight = a.height;
    // A size asked for by flag is kept as given, even if the display is smaller.
    o.shrinkToDisplay = !a.sizeGiven;
    // The recipe is looked up when a clip is wanted and not now, since the library may still be
    // unloaded at this point. An unknown clip gives no samples and is not an error.
    o.synthesize = [&lib](const std::string& clip) {
        auto it = lib.sounds().find(clip);
        return it == lib.sounds().end() ? std::vector<float>{} : zubo::content::synthesize(it->second, 44100);
    };
    o.loops = [&lib](const std::string& clip) {
        auto it = lib.sounds().find(clip);
        return it != lib.sounds().end() && it->second.loop;
    };
    zubo::tools::LevelRules rules(lib);
    // Called with the engine while the window opens. The order matters: the scene entries come
    // from the loaded library, and the list must be set before a scene is loaded by its index. A
    // ContentError thrown by the load is caught at the end of main().
    o.start = [&lib, &watch, &a, &rules, inWindow](zubo::Engine& e) {
        if (inWindow && a.level.empty()) lib.load();
        if (!watch) e.services().provide<zubo::tools::LevelRules>(rules);
        e.setSceneList(watch ? watch->sceneEntries() : lib.sceneEntries());
        e.loadSceneNow(watch ? watch->index() : 0);
    };
    // Here the value is read as a number of frames, whereas the headless run only looks at whether
    // the variable is set.
    if (const char* f = std::getenv("ZUBO_FRAMES")) o.frames = std::atoi(f);
    try {
        // Without a level file nothing has to happen between frames, so the host runs its own loop
        // and its result becomes the exit status.
        if (a.level.empty()) return zubo::sdl::runWindow(o);
        // The designer's loop: the level is read again whenever it is saved.
        zubo::sdl::WindowRun run(o);
        if (!run.ok()) return 1;
        auto last = std::chrono::steady_clock::now();
        // Each pass is one turn of the window followed by one look at the file, so a changed level
        // is handed over between turns. The loop ends when turn() returns false.
        while (run.turn()) {
            auto now = std::chrono::steady_clock::now();
            // Passes the seconds since the previous look. The steady clock is used because it
            // never runs backwards when the system's date is changed.
            watch->poll(run.engine(), std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return 0;
    } catch (const zubo::content::ContentError& e) {
        // Covers the window that loads its content in o.start, where the earlier catch around
        // lib.load() was not in play.
        report(e);
        return 1;
    }
#else
    // The library was loaded further up, because inWindow is always false in a build without SDL.
    return headlessDemo(lib, "this build has no window");
#endif
}
