// The zubo executable's flags and script steps: a malformed value is refused
// with a message and status 2 before anything is read from the content or
// written to the disk; a script is read whole, bounds included, before its
// first step runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_run.h"
#include "hosts/headless/headless_host.h"

// POSIX leaves this variable for the program to declare; through it zubo gets the same environment
// as the tests.
extern char** environ;

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

struct Ran {
    // Stays -1 when zubo could not be started. No exit status has that value, so a failed start
    // can't pass a status check.
    int status = -1;
    std::string err;
};

// Runs zubo with `args` ("{dir}" stands for `dir`), its output kept in `dir`.
Ran runZubo(std::vector<std::string> args, const fs::path& dir) {
    // The 5 is the length of "{dir}". Each search starts again from the front, so one argument may
    // hold the mark several times; the loop ends because the folder's path does not contain the
    // mark itself.
    for (auto& a : args)
        for (size_t at; (at = a.find("{dir}")) != std::string::npos;) a.replace(at, 5, dir.string());
    args.insert(args.begin(), ZUBO_EXECUTABLE);
    // These pointers lead into the strings of `args`, so the executable's path has to be inserted
    // first: a later insertion could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The file lies in the parent, beside `dir`, because the cases compare the names in `dir`
    // before and after the run.
    const std::string errFile = (dir.parent_path() / "stderr.txt").string();
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Ran r;
    // No shell takes part, so an empty value, as in the EmptyFrames case, reaches zubo as an
    // argument of its own. The call reports failure by a nonzero return, which leaves the status
    // at -1.
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        // A run ended by a signal gives 129 or more, for example 128 + 9 = 137 when it is killed,
        // so a crash can't pass for an expected status of 0, 1 or 2.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&io);
    std::ifstream in(errFile);
    std::ostringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

// A folder of its own per case: a script, a file, a folder and a link that
// cannot be followed; nothing else appears in it unless zubo makes it.
class Workspace {
public:
    Workspace() {
        static int n = 0;
        // The process id keeps test processes that run at once apart, and the counter does the
        // same for the cases within one process.
        root_ = fs::temp_directory_path() / ("zubo-flags-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        fs::create_directories(dir());
        fs::create_directories(dir() / "folder");
        std::ofstream(dir() / "file") << "x";
        // The link points to itself, so following it fails even for a user whom file permissions
        // would not stop.
        fs::create_symlink(dir() / "loop", dir() / "loop");
    }
    // The overload with an error code reports a failed removal there instead of throwing, since an
    // exception leaving a destructor would end the whole test program.
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path dir() const { return root_ / "w"; }
    // The temporary stream is closed at the end of the statement, so the whole text is in the file
    // before zubo starts.
    void script(const std::string& text) const { std::ofstream(dir() / "script.txt") << text; }
    // A folder is listed in no particular order, so the names are sorted to let two listings be
    // compared. Only top-level names count: a change inside "folder" or in a file's text does not
    // show.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path root_;
};

struct FlagCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    std::string name;
    std::vector<std::string> args;
    std::string script;  // into {dir}/script.txt when given
    std::string message;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& o, const FlagCase& c) { return o << c.name; }

class MalformedFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(MalformedFlags, AreRefusedWithStatusTwoBeforeTouchingTheDisk) {
    const FlagCase& c = GetParam();
    Workspace w;
    if (!c.script.empty()) w.script(c.script);
    // Taken after the script is written, so script.txt is in both listings and a difference comes
    // from the run.
    const auto before = w.entries();
    Ran r = runZubo(c.args, w.dir());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(w.entries(), before) << "zubo made something on the disk";
}

// A complete run whose data folder does not exist yet. A case that adds one bad flag therefore
// also shows that the flag was refused before "data" was made.
const std::vector<std::string> kRun{"--headless", "--scene", "0", "--data-dir", "{dir}/data"};

// Appends and replaces nothing: with({"--scene", "1"}) holds --scene twice, which is what
// SceneGivenTwice needs. Cases that want another scene or data folder spell out the whole list
// instead.
std::vector<std::string> with(std::vector<std::string> more) {
    std::vector<std::string> args = kRun;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, MalformedFlags,
    ::testing::Values(
        FlagCase{"ScriptIsAFolder", with({"--script", "{dir}/folder"}), "", "--script: "},
        FlagCase{"ScriptIsMissing", with({"--script", "{dir}/none.txt"}), "", "is not a file"},
        FlagCase{"EmptyFrames", with({"--frames", ""}), "", "--frames: expected a whole number from 0 to 100000"},
        FlagCase{"FramesPastTheBound", with({"--frames", "100000000"}), "", "found \"100000000\""},
        FlagCase{"FramesNotANumber", with({"--frames", "12x"}), "", "found \"12x\""},
        FlagCase{"UnknownScene", {"--headless", "--scene", "999", "--data-dir", "{dir}/data"}, "", "no scene \"999\""},
        FlagCase{"SceneNumberPastAnInt", {"--headless", "--scene", "99999999999999", "--data-dir", "{dir}/d"}, "",
                 "no scene"},
        FlagCase{"SceneGivenTwice", with({"--scene", "1"}), "", "--scene is given twice"},
        FlagCase{"SceneWithoutARun", {"--scene", "1", "--data-dir", "{dir}/data"}, "", "--scene goes with"},
        FlagCase{"DeepWithoutTheCheck", {"--deep"}, "", "--deep goes with --check"},
        FlagCase{"EmptyDataDir", {"--headless", "--scene", "0", "--data-dir", ""}, "", "--data-dir needs a value"},
        FlagCase{"DataDirIsAFile", {"--headless", "--scene", "0", "--data-dir", "{dir}/file"}, "", "is not a folder"},
        FlagCase{"DataDirInAMissingFolder", {"--headless", "--scene", "0", "--data-dir", "{dir}/none/data"}, "",
                 "/none/data\" cannot be made: its parent folder"},
        FlagCase{"VirtualClockWithoutARun", {"--virtual-clock", "--data-dir", "{dir}/data"}, "",
                 "--virtual-clock goes with --headless or --screenshot"},
        FlagCase{"DumpIntoNoFolder", with({"--dump", "{dir}/none/out.json"}), "", "--dump: "},
        FlagCase{"UnreadableContent", with({"--content", "{dir}/loop"}), "", "--content: "},
        FlagCase{"WithoutAlone", {"--without", "holds"}, "", "--without goes with --solve"},
        FlagCase{"WithoutWhat", {"--solve", "{dir}/file", "--without", "walls"}, "",
                 "--without: expected hazards or holds, found \"walls\""},
        FlagCase{"EndlessRealWait", with({"--script", "{dir}/script.txt"}), "frames 1\nrealwait 1e9\n",
                 "script.txt:2: expected: realwait SECONDS, a number from 0 to 3600"},
        FlagCase{"WaitPastADouble", with({"--script", "{dir}/script.txt"}), "wait 1e300\n", "script.txt:1: "},
        FlagCase{"ClockNotANumber", with({"--script", "{dir}/script.txt"}), "# late\nclock +nan\n",
                 "script.txt:2: expected: clock +SECONDS"}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST(CommandLine, AWellFormedRunMakesItsDataFolderAndDump) {
    Workspace w;
    // Every value lies inside the bounds that the malformed cases overstep, so this run would
    // catch checks that refuse too much.
    w.script("frames 2\nwait 0.5\nrealwait 0.5\nclock +60\n");
    Ran r = runZubo(with({"--script", "{dir}/script.txt", "--frames", "3", "--dump", "{dir}/out.json"}), w.dir());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(w.dir() / "data" / "zubo.db"));
    EXPECT_TRUE(fs::exists(w.dir() / "out.json"));
    EXPECT_THAT(r.err, HasSubstr("zubo: made the data folder \"" + (w.dir() / "data").string() + "\""));
}

TEST(CommandLine, ADumpThatCannotBeWrittenEndsTheRunWithStatusOneAndTheReason) {
    Workspace w;
    // On Linux /dev/full can be opened but each write to it fails for lack of space. The flag
    // itself is thus acceptable, and the failure ends in status 1, not the 2 of a malformed flag.
    Ran r = runZubo(with({"--dump", "/dev/full"}), w.dir());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot write the dump \"/dev/full\": No space left on device"));
}

struct StepCase {
    std::string name;
    std::string script;
    std::string message;
};

std::ostream& operator<<(std::ostream& o, const StepCase& c) { return o << c.name; }

class MalformedSteps : public ::testing::TestWithParam<StepCase> {};

// The whole script is read first: a bad line stops it before its first step.
TEST_P(MalformedSteps, StopTheScriptBeforeItsFirstStepNamingTheLine) {
    const StepCase& c = GetParam();
    zubo::HeadlessHost host;
    const std::string err = zubo::app::runScript(host, "frames 3\n" + c.script, "s.txt");
    EXPECT_THAT(err, HasSubstr("s.txt:2: " + c.message));
    EXPECT_EQ(host.engine().time().frameCount, 0);
}

// The bounds are tried close by where it matters: 100001 frames is one too many, while
// ReadsEveryStepWithItsValues accepts 100000. The clock's limit of 315360000 seconds is 3650 days
// of 86400 seconds.
INSTANTIATE_TEST_SUITE_P(
    Script, MalformedSteps,
    ::testing::Values(StepCase{"FramesWithAnExponent", "frames 1e9", "expected: frames N"},
                      StepCase{"FramesPastTheBound", "frames 100001", "expected: frames N, a whole number from 0 to 100000"},
                      StepCase{"NegativeFrames", "frames -1", "expected: frames N"},
                      StepCase{"WaitPastADouble", "wait 1e300", "expected: wait SECONDS, a number from 0 to 3600"},
                      StepCase{"NegativeWait", "wait -1", "expected: wait SECONDS"},
                      StepCase{"EndlessRealWait", "realwait 1e9", "expected: realwait SECONDS"},
                      StepCase{"RealWaitNotANumber", "realwait nan", "expected: realwait SECONDS"},
                      StepCase{"ClockNotANumber", "clock +nan", "expected: clock +SECONDS"},
                      StepCase{"ClockWithoutPlus", "clock 5", "expected: clock +SECONDS"},
                      StepCase{"ClockInfinite", "clock +inf", "expected: clock +SECONDS"},
                      StepCase{"ClockPastTenYears", "clock +1e10", "expected: clock +SECONDS, a number from 0 to 315360000"},
                      StepCase{"TapNotANumber", "tap 10 nan", "expected: tap X Y"},
                      StepCase{"StepWithTooManyWords", "frames 2 3", "expected: frames N"},
                      StepCase{"UnknownSwipe", "swipe sideways", "expected: swipe right|left|up|down"},
                      StepCase{"UnknownKey", "key f13", "expected: key right"},
                      StepCase{"PressOfNothing", "press   ", "expected: press OBJECT"},
                      StepCase{"UnknownStep", "jump", "unknown step \"jump\""}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// A message quotes a little of any input, and never a control byte of it.
TEST(Script, MessagesQuoteAShortPlainPartOfTheInput) {
    struct Case {
        const char* name;
        std::string script;
        std::string quote;  // what the message shows of the line
    };
    const std::string longName(900000, 'x');
    // The first quote keeps 200 bytes of the line, the 6 of "press " and 194 of the name, then
    // gives the full length, 6 + 900000 = 900006. In the second, each unprintable byte becomes \x
    // and two capital hex digits, while "[2J" stays as it is.
    const Case cases[] = {
        {"a press of a long name", "press " + longName, "\"press " + std::string(194, 'x') + "…\" (900006 bytes)"},
        {"a binary line", std::string("\x01\x02zz\xff\x1b[2J"), "\"\\x01\\x02zz\\xFF\\x1B[2J\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zubo::HeadlessHost host;
        const std::string err = zubo::app::runScript(host, c.script, "s.txt");
        EXPECT_THAT(err, HasSubstr("(" + c.quote + ")"));
        EXPECT_LT(err.size(), 1000u);
        // The test for ch >= 0 leaves out the bytes of the "…", which are negative where char is
        // signed. A line break counts as a control byte too, so the message has to be a single
        // line.
        EXPECT_EQ(std::count_if(err.begin(), err.end(), [](char ch) { return ch >= 0 && ch < 0x20; }), 0) << err;
    }
}

TEST(Script, AByteOrderMarkBeforeTheFirstStepIsSkipped) {
    std::vector<zubo::app::ScriptStep> steps;
    // The literal is split after the mark because "f" is a hex digit: joined, "\xBFf" would be
    // read as one escape.
    ASSERT_EQ(zubo::app::parseScript("\xEF\xBB\xBF" "frames 2\n", "s.txt", steps), "");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].x, 2);
}

TEST(Script, ReadsEveryStepWithItsValues) {
    std::vector<zubo::app::ScriptStep> steps;
    ASSERT_EQ(zubo::app::parseScript("# a comment\nframes 100000\r\nwait 3600\nrealwait 0.25\nclock +86400\n"
                                     "tap 540 -20.5\npress  Level 1 \r\nswipe up\nkey escape\n",
                                     "s.txt", steps),
              "");
    using Kind = zubo::app::ScriptStep::Kind;
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].kind, Kind::Frames);
    EXPECT_EQ(steps[0].x, 100000);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].x, 3600);
    EXPECT_EQ(steps[2].kind, Kind::RealWait);
    EXPECT_EQ(steps[3].x, 86400);
    EXPECT_EQ(steps[4].y, -20.5);
    // The spaces around the name are dropped, and the one inside it is kept.
    EXPECT_EQ(steps[5].name, "Level 1");
    EXPECT_EQ(steps[6].name, "up");
    EXPECT_EQ(steps[7].key, zubo::Key::Escape);
}

}  // namespace
