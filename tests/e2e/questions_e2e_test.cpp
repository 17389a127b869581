// Every button of the built-in content, tapped as a player taps it (at its
// middle, through whatever lies over it), on every scene of the list and in
// every panel a tap opens there: no tap erases the save, spends coins or
// hearts, or leaves a level that has been played and not won, unless it is
// the answer of a question that asked first. Starting a level from a menu
// costs its heart by design.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "core/global_control.h"
#include "core/level_attempt.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/view.h"
#include "level/in_level_ui.h"
#include "platform/media.h"
#include "real_content.h"

using namespace zubo;

namespace {

using e2e::library;

constexpr int kLastLevel = 63;
constexpr int kCoins = 1000;
constexpr int kHearts = 5;
constexpr size_t kDeepest = 4;  // taps in a row from a scene's start

// What a tap may cost, and which answers may cost it.
enum Harm { Erases = 1, SpendsCoins = 2, SpendsHearts = 4, LeavesPlayedLevel = 8 };
const std::map<std::string, int> kAnswers = {
    {"Erase Yes", Erases},
    {"Quit Yes", LeavesPlayedLevel},
    {"Retry Yes", SpendsHearts | LeavesPlayedLevel},
    {"Hint Buy", SpendsCoins},
    {"Heart Buy", SpendsCoins},
    {"Shop Buy Heart", SpendsCoins},
    {"Alaska Buy", SpendsCoins},
    {"Halloween Buy", SpendsCoins},
    // A step back loads the level again a swipe earlier and withdraws a coin
    // that swipe took (the undo tests hold it to exactly that); it asks nothing.
    {"Undo", SpendsCoins | LeavesPlayedLevel},
};

std::string pathOf(const SceneObject& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

bool doesSomething(const Button& b) {
    for (const EventCall& c : b.onClick.calls())
        if (c.operation != "PlaySound") return true;
    return false;
}

// Where to tap each button a player can tap now: on the screen, and the
// top-most under its middle.
std::map<std::string, Vec2> tappable(Engine& e) {
    const View view = View::of(e);
    std::map<std::string, Vec2> out;
    for (Component* c : e.components()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->interactable || !b->isActiveAndEnabled() || !doesSomething(*b)) continue;
        // A panel shrunk away is closed, though its buttons' empty boxes still meet their middles.
        const Vec2 scale = b->object().transform().lossyScale();
        if (std::abs(scale.x) < 0.05f || std::abs(scale.y) < 0.05f) continue;
        const Vec2 at = designPosition(view, b->object());
        if (at.x < 0 || at.y < 0 || at.x > view.design.x || at.y > view.design.y) continue;
        if (buttonAt(e, at) == b) out.emplace(pathOf(b->object()), at);
    }
    return out;
}

size_t savedKeys(const SavedData& store) { return nlohmann::json::parse(store.dumpJson()).size(); }

bool isLevel(int index) { return index >= 1 && index <= kLastLevel; }

// A player well on: every level open with three stars, both chapters bought,
// coins and hearts to spend.
void writeProgress(SavedData& store) {
    for (int n = 1; n <= kLastLevel; ++n) {
        store.setInt(keys::levelOpen(n), 1);
        store.setInt(keys::levelStars(n), 3);
    }
    store.setInt(keys::kChapter2Bought, 1);
    store.setInt(keys::kChapter3Bought, 1);
    store.setInt(keys::kTotalCoins, kCoins);
}

struct Walk {
    int scene;
    HeadlessHost host;

    explicit Walk(int index) : scene(index) {
        writeProgress(host.store());
        host.engine().setSceneList(library().sceneEntries());
        EXPECT_TRUE(host.engine().loadSceneNow(0));
        host.frames(3);
        GlobalControl::Instance->life = kHearts;
    }

    // Opens the scene afresh (a level with its first swipe taken) and taps `path`.
    void reach(const std::vector<std::pair<std::string, Vec2>>& path) {
        host.store().deleteAll();
        writeProgress(host.store());
        GlobalControl::Instance->life = kHearts;
        ASSERT_TRUE(host.engine().loadSceneNow(scene));
        host.frames(3);
        if (isLevel(scene)) play("swipe " + library().readLevelAt(scene).solution.at(0) + "\nrealwait 0.6");
        for (const auto& [name, at] : path) tap(at);
    }

    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "walk"), ""); }
    void tap(Vec2 at) { play("tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nrealwait 0.45"); }

    InLevelUI* menu() { return host.engine().findObjectOfType<InLevelUI>(); }
    bool atStake() {
        InLevelUI* ui = menu();
        return ui && attempt::played(*ui) && attempt::outcome(*ui) == AttemptOutcome::None;
    }
};

std::string describe(int harm) {
    std::string out;
    if (harm & Erases) out += " erases the saved progress;";
    if (harm & SpendsCoins) out += " spends coins;";
    if (harm & SpendsHearts) out += " spends a heart;";
    if (harm & LeavesPlayedLevel) out += " leaves the played level;";
    return out;
}

// Taps every button reachable from scene `index`; returns each tap that costs
// something no question asked for, as "scene: taps: what it costs".
std::vector<std::string> walkScene(int index) {
    std::vector<std::string> faults;
    Walk w(index);
    const std::string sceneName = library().sceneEntries().at(size_t(index)).name;
    // Breadth first, so each panel is met by its shortest way in.
    std::deque<std::vector<std::pair<std::string, Vec2>>> todo{{}};
    std::set<std::set<std::string>> seen;
    while (!todo.empty()) {
        const auto path = todo.front();
        todo.pop_front();
        w.reach(path);
        std::set<std::string> names;
        const auto buttons = tappable(w.host.engine());
        for (const auto& [name, at] : buttons) names.insert(name);
        if (!seen.insert(names).second) continue;
        bool fresh = true;
        for (const auto& [name, at] : buttons) {
            if (!fresh) w.reach(path);
            fresh = false;
            Engine& e = w.host.engine();
            const size_t keysBefore = savedKeys(w.host.store());
            const int coinsBefore = w.host.store().getInt(keys::kTotalCoins);
            const int heartsBefore = GlobalControl::Instance->life;
            const int sceneBefore = e.activeSceneIndex();
            const bool stake = w.atStake();
            // Gone once the scene is unloaded, left or started again.
            const Ref<SceneObject> sceneMark(buttonAt(e, at) ? &buttonAt(e, at)->object() : nullptr);
            // Frame by frame, so a loss that comes of its own (a bug's round, a
            // cannon) is told apart from what the tap did.
            bool lostMeanwhile = false;
            w.play("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
            for (int f = 0; f < 27; ++f) {
                if (sceneMark && w.menu() && attempt::outcome(*w.menu()) == AttemptOutcome::Lost) lostMeanwhile = true;
                w.host.frame();
            }
            if (lostMeanwhile) continue;
            const bool left = !sceneMark;
            int harm = 0;
            if (savedKeys(w.host.store()) < keysBefore) harm |= Erases;
            // Coins gone with everything else are the erasing's own loss.
            else if (w.host.store().getInt(keys::kTotalCoins) < coinsBefore) harm |= SpendsCoins;
            const bool startedALevel = !isLevel(sceneBefore) && isLevel(e.activeSceneIndex());
            if (GlobalControl::Instance->life < heartsBefore && !startedALevel) harm |= SpendsHearts;
            if (stake && left) harm |= LeavesPlayedLevel;
            const std::string button = name.substr(name.rfind('/') + 1);
            const auto answer = kAnswers.find(button);
            const int allowed = answer == kAnswers.end() ? 0 : answer->second;
            if (harm & ~allowed) {
                std::string taps;
                for (const auto& step : path) taps += step.first + " > ";
                faults.push_back(sceneName + ": " + taps + name + ":" + describe(harm & ~allowed));
            }
            if (!left && path.size() + 1 < kDeepest) {
                auto next = path;
                next.emplace_back(name, at);
                todo.push_back(next);
            }
        }
    }
    return faults;
}

TEST(Questions, NoTapCostsProgressCoinsOrHeartsWithoutAQuestion) {
    const int scenes = int(library().sceneEntries().size());
    for (int index = 0; index < scenes; ++index)
        for (const std::string& fault : walkScene(index)) ADD_FAILURE() << fault;
}

}  // namespace
