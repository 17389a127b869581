// Small level scenes for the level-play tests: the game's scene list, where
// every level carries the result pop-up, the timer, the coin manager, the
// banner and an in-level menu, plus whatever a test adds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/camera_shake.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "harness.h"
#include "level/coin_savin_manager.h"
#include "level/in_level_ui.h"
#include "level/level_ender.h"
#include "level/level_time_script.h"
#include "level/pop_up_script.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/physics.h"

namespace zubo::testing {

inline std::shared_ptr<AnimationController> controllerWith(const std::vector<std::string>& states,
                                                           const std::vector<std::string>& ints = {}) {
    auto c = std::make_shared<AnimationController>();
    AnimationLayer layer;
    layer.defaultState = "Idle";
    layer.states.push_back({"Idle", 0, false, 1, {}, {}});
    for (auto& s : states) layer.states.push_back({s, 0.5f, false, 1, {}, {}});
    c->layers.push_back(std::move(layer));
    for (auto& i : ints) c->ints[i] = -1;  // -1: never set by the game
    return c;
}

inline AnimationPlayer& animated(SceneObject& o, const std::vector<std::string>& states,
                                 const std::vector<std::string>& ints = {}) {
    auto& p = o.add<AnimationPlayer>();
    p.controller = controllerWith(states, ints);
    return p;
}

inline int errorsMentioning(const Log& log, const std::string& word) {
    int n = 0;
    for (auto& l : log.lines()) n += l.level == LogLevel::Error && l.text.find(word) != std::string::npos;
    return n;
}

inline int errors(const Log& log) { return errorsMentioning(log, ""); }

// The global controller is one per process: keep one rig playing at a time
// (a table of cases makes a fresh rig per case and leaves the fixture's idle).
class LevelRig {
public:
    static HeadlessOptions options() {
        HeadlessOptions o;
        o.frameSeconds = 0.01;  // a physics step every other frame
        return o;
    }
    LevelRig() : h(options()) {
        std::vector<SceneEntry> list;
        list.push_back({"MainMenu", [](Engine&) {}});
        for (int i = 1; i <= 64; ++i) list.push_back({"Level" + std::to_string(i), [this](Engine& e) { level(e); }});
        for (const char* menu : {"Chapter1LevelsMenu", "Chapter2LevelsMenu", "Chapter3LevelsMenu"})
            list.push_back({menu, [](Engine&) {}});
        h.engine().setSceneList(std::move(list));
    }

    // Loads level `n` with `life` hearts; `extra` adds the test's own objects
    // (and runs again at every reload). Unless `clockWaits`, an arrow key in
    // the first frame starts the timer there, as the player's first move.
    void play(int n, std::function<void(Engine&)> extra = {}, int life = 5) {
        h.store().setInt(keys::kLife, life);
        extra_ = std::move(extra);
        ASSERT_TRUE(h.engine().loadSceneNow(n));
        if (!clockWaits) h.engine().input().pressKey(Key::Up);
        h.frame(firstFrame > 0 ? firstFrame : h.frameSeconds());
        if (!clockWaits) h.engine().input().releaseKey(Key::Up);
    }

    void level(Engine& e) {
        if (!GlobalControl::Instance) e.create("GlobalControl").add<GlobalControl>();
        ++loads;
        if (withPopUp) {
            auto& popUpObject = e.create("PopUp");
            auto& pop = popUpObject.add<PopUpScript>();
            auto& panel = e.create("Panel", &popUpObject);
            animated(panel, {"Pop-Up Animation"}, {"star"});
            panel.setActive(false);
            pop.popupPanel = &panel;
            pop.CoinText = &e.create("CoinText", &popUpObject).add<TextLabel>();
            pop.farsiCoin = &e.create("farsiCoin", &popUpObject).add<TextLabel>();
            pop.TimeText = &e.create("TimeText", &popUpObject).add<TextLabel>();
            pop.farsiTime = &e.create("farsiTime", &popUpObject).add<TextLabel>();
            pop.TitleText = &e.create("TitleText", &popUpObject).add<TextLabel>();
            pop.farsiTitle = &e.create("farsiTitle", &popUpObject).add<TextLabel>();
            pop.titles = {"Level complete", "Good", "Great!", "Perfect!"};
            pop.farsiTitles = {"مرحله تمام شد", "خوب", "عالی!", "بی‌نقص!"};
            pop.EarnedText = &e.create("EarnedText", &popUpObject).add<TextLabel>();
            pop.farsiEarned = &e.create("farsiEarned", &popUpObject).add<TextLabel>();
            auto& again = e.create("PlayAgain", &popUpObject);
            again.setActive(false);
            pop.playAgain = &again;
            if (withTimer) pop.timeIcon = &timerObject(e);
        } else if (withTimer) {
            timerObject(e);
        }
        coinManager = withCoinManager ? &e.create("Coins").add<coinSavinManager>() : nullptr;
        if (withBanner) e.create("Banner").setTag("Banner");
        if (withCameraShake) e.create("Main Camera").add<CameraShake>();
        auto& menu = e.create("InLevelMenu").add<InLevelUI>();
        menu.pausePanelAnimator = &animated(e.create("PausePanel"), {"Puse Open Animation", "Puse Close Animation"});
        menu.refreshPanel = &animated(e.create("RefreshPanel"), {"Refresh Panel Open", "Refresh Panel Close"});
        for (auto [field, name] : {std::pair{&menu.QuitPanel, "QuitPanel"}, {&menu.HelpPanel, "HelpPanel"},
                                   {&menu.HintPanel, "HintPanel"}}) {
            auto& o = e.create(name);
            o.setActive(false);
            *field = &o;
        }
        menu.notEnoughCoins = &e.create("NotEnoughCoins");
        animated(*menu.notEnoughCoins, {"Not Enough Animation"});
        animated(e.create("Panel Not Enough (Heart)"), {"Not Enough Animation"});
        menu.playAgainNote = &e.create("PlayAgainNote");
        animated(*menu.playAgainNote, {"Not Enough Animation"});
        menu.vibre = &e.create("VibreMark");
        menu.sound = &e.create("SoundMark");
        menu.coinsEnglish = &e.create("coinsEnglish").add<TextLabel>();
        menu.coinsFarsi = &e.create("coinsFarsi").add<TextLabel>();
        if (extra_) extra_(e);
    }

    SceneObject& timerObject(Engine& e) {
        auto& o = e.create("TimeIcon");
        auto& t = o.add<LevelTimeScript>();
        t.LevelTime = budget;
        t.ThreeStars = 40;
        t.TwoStars = 25;
        t.OneStar = 10;
        t.NoStar = 0;
        auto& stars = e.create("StarDisplay", &o);
        animated(stars, {"Third Star Lose", "Secend Star Lose", "First Star Lose"});
        t.stars = &stars;
        t.timeEnglish = &e.create("timeEnglish", &o).add<TextLabel>();
        t.timeFarsi = &e.create("timeFarsi", &o).add<TextLabel>();
        return o;
    }

    // A character (tagged `tag`) that carries a box collider, moved by code.
    static SceneObject& character(Engine& e, const std::string& name, Vec2 at, const std::string& tag = "Player") {
        auto& o = e.create(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.add<BoxCollider>().size = {0.8f, 0.8f};
        return o;
    }
    // A trigger area of one tile.
    static SceneObject& area(Engine& e, const std::string& name, Vec2 at, const std::string& tag = "Untagged") {
        auto& o = e.create(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& c = o.add<BoxCollider>();
        c.isTrigger = true;
        c.size = {0.8f, 0.8f};
        return o;
    }

    // Straight there, passing through nothing on the way.
    void moveTo(const std::string& name, Vec2 at) { h.engine().physics().teleport(h.object(name), at); }
    // Frames until `pred` holds (at most `limit` seconds); the real time it took.
    double until(const std::function<bool()>& pred, double limit = 2) {
        double t = 0;
        while (!pred() && t < limit) {
            h.frame();
            t += h.frameSeconds();
        }
        return t;
    }

    bool won() {
        auto* pop = h.engine().find("PopUp");
        return pop && pop->transform().child(0)->object().activeSelf();
    }
    AnimationPlayer& panelAnim() { return *h.object("PopUp").transform().child(0)->object().get<AnimationPlayer>(); }
    LevelTimeScript& timer() { return *h.object("TimeIcon").get<LevelTimeScript>(); }
    InLevelUI& menu() { return *h.object("InLevelMenu").get<InLevelUI>(); }
    GlobalControl& global() { return *GlobalControl::Instance; }
    int stored(const std::string& key, int fallback = -99) { return h.store().getInt(key, fallback); }

    // One character carrying the pairing's LevelEnder, its goal tagged
    // "lvlEnder" two tiles to the right.
    void oneCharacterLevel(int n) {
        play(n, [](Engine& e) {
            character(e, "Blue", {0, 0}).add<LevelEnder>().OneTarget = true;
            area(e, "Goal", {2, 0}, "lvlEnder");
        });
    }
    LevelEnder& ender(const std::string& name) { return *h.object(name).get<LevelEnder>(); }
    // Puts `name` on its goal and steps to the physics step that sees it.
    void arrive(const std::string& name, Vec2 goal) {
        moveTo(name, goal);
        until([&] { return ender(name).InLevelEnder; });
        ASSERT_TRUE(ender(name).InLevelEnder);
    }

    Harness h;
    std::function<void(Engine&)> extra_;
    int loads = 0;
    coinSavinManager* coinManager = nullptr;  // of the scene being built
    int budget = 60;
    double firstFrame = 0;  // real seconds of the level's first frame (a slow load)
    bool clockWaits = false;  // the timer waits for the test's own first move
    bool withPopUp = true;
    bool withTimer = true;
    bool withCoinManager = true;
    bool withBanner = true;
    bool withCameraShake = true;
};

class LevelTest : public ::testing::Test, public LevelRig {};

}  // namespace zubo::testing
