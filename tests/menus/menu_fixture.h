// Small scenes for the menu tests: the game's scene list as stub scenes that
// each carry a UImanager, a global controller, labels and animation players
// with the states the menus play.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_control.h"
#include "core/saved_keys.h"
#include "harness.h"
#include "menus/chapter_star_script.h"
#include "menus/ui_manager.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"

namespace zubo::testing {

// A state of `length` seconds; with `op`, an event at its end calls it.
inline AnimationState stateOf(std::string name, float length, std::string op = {}, std::vector<Value> args = {}) {
    AnimationState s;
    s.name = std::move(name);
    s.length = length;
    if (!op.empty()) s.events.push_back({length, "", std::move(op), std::move(args)});
    return s;
}

// Layers of states; each layer starts in a zero-length "Idle" state, which is
// past its end as soon as it has run for a moment.
inline std::shared_ptr<AnimationController> controllerOf(std::vector<std::vector<AnimationState>> layers) {
    auto c = std::make_shared<AnimationController>();
    c->name = "Test";
    for (auto& states : layers) {
        AnimationLayer layer;
        layer.defaultState = "Idle";
        layer.states.push_back(stateOf("Idle", 0));
        for (auto& s : states) layer.states.push_back(std::move(s));
        c->layers.push_back(std::move(layer));
    }
    c->bools["play"] = false;
    return c;
}

inline AnimationPlayer& playerOn(Engine& e, const std::string& name, std::shared_ptr<AnimationController> c) {
    auto& p = e.create(name).add<AnimationPlayer>();
    p.controller = std::move(c);
    return p;
}

inline TextLabel& labelOn(Engine& e, const std::string& name) { return e.create(name).add<TextLabel>(); }

inline int countOf(const std::vector<std::string>& played, const std::string& state) {
    int n = 0;
    for (auto& s : played) n += s == state;
    return n;
}

inline int errorLines(Log& log) {
    int n = 0;
    for (auto& l : log.lines()) n += l.level == LogLevel::Error;
    return n;
}

class MenuTest : public ::testing::Test {
protected:
    // What an earlier main menu found open belongs to its own run.
    MenuTest() { ChapterStarScript::forgetOpenChapters(); }

    // The game's scene list: 0 main menu, 1-63 levels, then the three level
    // menus; each stub carries a "UI" object with a UImanager.
    void useSceneList() {
        std::vector<SceneEntry> list;
        auto stub = [](Engine& e) { e.create("UI").add<UImanager>(); };
        list.push_back({"MainMenu", stub});
        for (int i = 1; i <= 63; ++i) list.push_back({"Level" + std::to_string(i), stub});
        for (const char* menu : UImanager::kLevelMenus) list.push_back({menu, stub});
        h.engine().setSceneList(std::move(list));
    }
    // Starts the global controller (it survives every later load) with `life` hearts.
    GlobalControl& startGlobal(int life) {
        h.scene([](Engine& e) { e.create("GlobalControl").add<GlobalControl>(); }, "Boot");
        h.engine().frame(0);
        GlobalControl& g = *GlobalControl::Instance;
        g.life = life;
        return g;
    }
    GlobalControl& global() { return *GlobalControl::Instance; }
    int coins() { return h.store().getInt(keys::kTotalCoins, 0); }
    void setCoins(int n) { h.store().setInt(keys::kTotalCoins, n); }
    int activeScene() { return h.engine().activeSceneIndex(); }
    const std::string& activeName() { return h.engine().activeSceneName(); }

    Harness h;
};

}  // namespace zubo::testing
