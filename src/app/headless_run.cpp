/*
 * Drives a headless host from a text of steps and reports the resulting state as JSON. parseScript
 * turns each line into a ScriptStep and checks its form and ranges; runSteps then plays the steps
 * against the engine, advancing frames as it goes. Both return an error text that is empty on
 * success. Button names are resolved only while running, since the objects present depend on the
 * steps before.
 */
#include "app/headless_run.h"

#include "app/quoted.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "hosts/headless/scripted_swipe.h"
#include "hosts/headless/view.h"
#include "platform/log.h"
#include "platform/media.h"

namespace zubo::app {

namespace {

std::string lineName(const std::string& name, int line) { return name + ":" + std::to_string(line); }

// A whole token as a finite number from `lo` to `hi`: "1e9", "nan" and "5x" do not pass.
bool numberIn(const std::string& token, double lo, double hi, double& out) {
    // strtod converts nothing in an empty token and leaves end on the terminator, so without this
    // check it would pass as 0.
    if (token.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const double d = std::strtod(token.c_str(), &end);
    if (*end || errno == ERANGE || !std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

// Accepts digits with an optional leading minus, so "+5", "5.0" and "1e3" fail. The limit of 18
// characters keeps the value within a 64-bit long. The result goes out as a double because the
// steps keep their numbers in one.
bool wholeIn(const std::string& token, long lo, long hi, double& out) {
    if (token.empty() || token.size() > 18 ||
        token.find_first_not_of("0123456789", token[0] == '-' ? 1 : 0) != std::string::npos)
        return false;
    const long n = std::strtol(token.c_str(), nullptr, 10);
    if (n < lo || n > hi) return false;
    out = double(n);
    return true;
}

// Prints without decimals or exponent for the error texts: a stream's default format would show
// 1000000 as 1e+06.
std::string plain(double d) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(0) << d;
    return s.str();
}

// Climbs the parents and puts each name in front, giving a path such as "Canvas/Menu/Play" with
// the root first.
std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name() + "/" + path;
    return path;
}

// The one active object called `name` that carries a button (a panel and its
// button may share a name); otherwise null and why, naming the candidates.
Button* buttonNamed(Engine& e, const std::string& name, std::string& why) {
    std::vector<Button*> named;
    std::vector<std::string> others, buttons;
    for (SceneObject* o : e.allObjects()) {
        // An object under an inactive parent is skipped too, so a hidden panel's button neither
        // matches nor makes a name ambiguous.
        if (!o->activeInHierarchy()) continue;
        Button* b = o->get<Button>();
        if (o->name() == name) {
            if (b)
                named.push_back(b);
            else
                others.push_back(pathOf(*o));
        } else if (b && std::find(buttons.begin(), buttons.end(), o->name()) == buttons.end()) {
            // Buttons with other names are collected once each, only to be offered in the error
            // text.
            buttons.push_back(o->name());
        }
    }
    auto list = [](const std::vector<std::string>& names) {
        std::string out;
        for (auto& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
        return out.empty() ? std::string("none") : out;
    };
    // Two matches are an error rather than a choice of the first, as that would depend on the
    // order of the objects.
    if (named.size() == 1) return named[0];
    if (named.size() > 1) {
        std::vector<std::string> paths;
        for (Button* b : named) paths.push_back(pathOf(b->object()));
        why = quoteInput(name) + " names " + std::to_string(named.size()) + " buttons: " + list(paths);
    } else {
        std::sort(buttons.begin(), buttons.end());
        why = "no active object " + quoteInput(name) + " with a button" +
              (others.empty() ? "" : " (without one: " + list(others) + ")") + "; the buttons here: " + list(buttons);
    }
    return nullptr;
}

}  // namespace

// Appends to `steps` and stops at the first bad line; the steps read before it stay in the vector,
// so the caller must look at the returned error first.
std::string parseScript(const std::string& script, const std::string& name, std::vector<ScriptStep>& steps) {
    // A byte-order mark, as some editors write one, is no part of the first step.
    const bool mark = script.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(mark ? script.substr(3) : script);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank lines and remarks count as well, so the number agrees with the one an editor
        // shows.
        ++n;
        std::istringstream ls(line);
        std::vector<std::string> words;
        // Splitting at white space also drops indentation and the carriage return of a Windows
        // line end.
        for (std::string w; ls >> w;) words.push_back(w);
        // A remark needs its own line: in "frames 5 # pause" the extra words make the argument
        // count wrong.
        if (words.empty() || words[0][0] == '#') continue;
        auto bad = [&](const std::string& why) { return lineName(name, n) + ": " + why + " (" + quoteInput(line) + ")"; };
        ScriptStep step;
        step.line = n;
        step.text = line;
        const std::string& word = words[0];
        const size_t args = words.size() - 1;
        if (word == "frames") {
            step.kind = ScriptStep::Kind::Frames;
            if (args != 1 || !wholeIn(words[1], 0, kMostFrames, step.x))
                return bad("expected: frames N, a whole number from 0 to " + std::to_string(kMostFrames));
        } else if (word == "wait" || word == "realwait") {
            step.kind = word == "wait" ? ScriptStep::Kind::Wait : ScriptStep::Kind::RealWait;
            if (args != 1 || !numberIn(words[1], 0, kMostWaitSeconds, step.x))
                return bad("expected: " + word + " SECONDS, a number from 0 to " + plain(kMostWaitSeconds));
        } else if (word == "swipe") {
            step.kind = ScriptStep::Kind::Swipe;
            if (args != 1 || (words[1] != "right" && words[1] != "left" && words[1] != "up" && words[1] != "down"))
                return bad("expected: swipe right|left|up|down");
            step.name = words[1];
        } else if (word == "key") {
            step.kind = ScriptStep::Kind::Key;
            if (args != 1 || !keyFromName(words[1], step.key))
                return bad("expected: key right|left|up|down|w|a|s|d|escape|space|return");
        } else if (word == "tap") {
            step.kind = ScriptStep::Kind::Tap;
            if (args != 2 || !numberIn(words[1], -kMostTapPixels, kMostTapPixels, step.x) ||
                !numberIn(words[2], -kMostTapPixels, kMostTapPixels, step.y))
                return bad("expected: tap X Y (design pixels)");
        } else if (word == "press") {
            step.kind = ScriptStep::Kind::Press;
            if (args == 0) return bad("expected: press OBJECT");
            // The name is cut from the raw line, not joined from the words, so inner spaces
            // survive: "press  Level  2 " gives "Level  2". The first "press" found is the step
            // word itself, as only blanks can precede it.
            const size_t from = line.find_first_not_of(" \t", line.find("press") + 5);
            step.name = line.substr(from, line.find_last_not_of(" \t\r") + 1 - from);
        } else if (word == "clock") {
            step.kind = ScriptStep::Kind::Clock;
            // strtod reads a leading plus, so "+30" comes out as 30.
            const std::string& s = args == 1 ? words[1] : std::string();
            // Only "+S": a bare number reads like a time to set the clock to, which no step does.
            if (args != 1 || s.empty() || s[0] != '+' || !numberIn(s, 0, kMostClockSeconds, step.x))
                return bad("expected: clock +SECONDS, a number from 0 to " + plain(kMostClockSeconds));
        } else {
            return bad("unknown step " + quoteInput(word));
        }
        steps.push_back(std::move(step));
    }
    return {};
}

// Only a press can fail here; the effects of the steps before it remain. A quit ends the run early
// and counts as success.
std::string runSteps(HeadlessHost& host, const std::vector<ScriptStep>& steps, const std::string& name) {
    Engine& e = host.engine();
    // One pointer serves the whole run, shared by swipes and taps.
    PointerButtons pointer;
    for (const ScriptStep& step : steps) {
        switch (step.kind) {
            case ScriptStep::Kind::Frames: host.frames(int(step.x)); break;
            case ScriptStep::Kind::RealWait: host.run(step.x); break;
            case ScriptStep::Kind::Wait: {
                // Game time: stands still at time scale 0, so give up after ten times as long.
                double until = e.time().time + step.x;
                // With frames of 0.5 seconds, a wait of 2 allows 2 / 0.5 * 10 + 2 = 42 frames; the
                // 2 keeps a very short wait from getting none. Running out is no error, and the
                // next step follows.
                long guard = long(step.x / host.frameSeconds() * 10) + 2;
                while (e.time().time + 1e-9 < until && guard-- > 0) host.frame();
                break;
            }
            case ScriptStep::Kind::Swipe: swipeFromCentre(host, pointer, step.name); break;
            case ScriptStep::Kind::Key:
                // Press and release each get a frame of their own, so the game sees the key held
                // before it sees it let go.
                e.input().pressKey(step.key);
                host.frame();
                e.input().releaseKey(step.key);
                host.frame();
                break;
            case ScriptStep::Kind::Tap: {
                const Vec2 at{float(step.x), float(step.y)};
                pointer.press(e, at);
                host.frame();
                pointer.release(e, at);
                host.frame();
                break;
            }
            case ScriptStep::Kind::Press: {
                std::string why;
                Button* b = buttonNamed(e, step.name, why);
                if (!b) return lineName(name, step.line) + ": " + why + " (" + quoteInput(step.text) + ")";
                // A button that is not interactable ignores the press without an error, and the
                // frame below still runs.
                if (b->interactable) b->click();
                host.frame();
                break;
            }
            // The whole jump is handed to a single frame, unlike realwait, which goes through run.
            case ScriptStep::Kind::Clock: host.frame(step.x); break;
        }
        if (e.hasQuit()) break;
    }
    return {};
}

// The script is parsed to its end first, so a mistake in the last line stops it before any step
// has run.
std::string runScript(HeadlessHost& host, const std::string& script, const std::string& name) {
    std::vector<ScriptStep> steps;
    std::string err = parseScript(script, name, steps);
    return err.empty() ? runSteps(host, steps, name) : err;
}

std::string dumpJson(HeadlessHost& host) {
    Engine& e = host.engine();
    // The ordered kind keeps the keys as inserted, so dumps of two runs can be compared line by
    // line.
    nlohmann::ordered_json j;
    j["scene"] = {{"index", e.activeSceneIndex()}, {"name", e.activeSceneName()}};
    j["timeScale"] = e.time().timeScale;
    // The store gives its dump as text; parsing it nests the values as JSON instead of one escaped
    // string.
    j["saved"] = nlohmann::ordered_json::parse(host.store().dumpJson());
    auto& log = j["log"] = nlohmann::ordered_json::array();
    for (auto& l : host.log().lines())
        log.push_back({{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
    // ordered_json keeps its members in a vector, so adding this key may move the earlier ones:
    // `log` must be filled before and not used after.
    auto& objs = j["objects"] = nlohmann::ordered_json::array();
    for (SceneObject* o : e.allObjects()) {
        // Objects waiting to be destroyed are left out although the engine still lists them;
        // inactive ones stay, marked by "active".
        if (o->destroyRequested() || (o->tag() != "Player" && o->tag() != "guys")) continue;
        Vec3 p = o->transform().position();
        objs.push_back({{"name", o->name()}, {"tag", o->tag()}, {"active", o->activeInHierarchy()},
                        {"position", {p.x, p.y, p.z}}});
    }
    return j.dump(2) + "\n";
}

}  // namespace zubo::app
