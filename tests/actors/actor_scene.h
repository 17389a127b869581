// Small scenes for the creature, hazard, boss and camera tests: one physics
// step per frame, the game's scene list with a level builder the test sets,
// the hearts' keeper, and characters that move by code into triggers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/global_control.h"
#include "core/saved_keys.h"
#include "harness.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/physics.h"

namespace zubo::testing {

class ActorScene : public ::testing::Test {
protected:
    ActorScene() : h(options()) {
        // 0 main menu, 1-63 levels, 64-66 the chapters' level menus.
        std::vector<SceneEntry> list;
        list.push_back({"MainMenu", [](Engine&) {}});
        for (int i = 1; i <= 63; ++i)
            list.push_back({"Level" + std::to_string(i), [this](Engine& e) {
                                ++levelLoads;
                                if (level) level(e);
                            }});
        for (const char* menu : {"Chapter1LevelsMenu", "Chapter2LevelsMenu", "Chapter3LevelsMenu"})
            list.push_back({menu, [](Engine&) {}});
        h.engine().setSceneList(std::move(list));
    }
    static HeadlessOptions options() {
        HeadlessOptions o;
        o.frameSeconds = 0.02;  // one physics step per frame
        return o;
    }

    Engine& engine() { return h.engine(); }
    Log& log() { return h.log(); }

    // Loads the main menu with the hearts' keeper (it survives loads) holding `hearts`.
    GlobalControl& hearts(int hearts) {
        h.store().setInt(keys::kLife, hearts);
        engine().loadSceneNow(0);
        if (!GlobalControl::Instance) engine().create("GlobalControl").add<GlobalControl>();
        h.frame();
        GlobalControl::Instance->life = hearts;
        return *GlobalControl::Instance;
    }
    // Loads level `buildIndex` built by `build`.
    void playLevel(int buildIndex, std::function<void(Engine&)> build) {
        level = std::move(build);
        engine().setTimeScale(1);  // as every level start does
        engine().loadSceneNow(buildIndex);
    }

    static SceneObject& box(Engine& e, const std::string& name, Vec2 at, bool trigger, const std::string& tag = "Untagged",
                            SceneObject* parent = nullptr) {
        auto& o = e.create(name, parent);
        o.transform().setPosition(at);
        o.setTag(tag);
        auto& c = o.add<BoxCollider>();
        c.isTrigger = trigger;
        c.size = {0.8f, 0.8f};
        return o;
    }
    // An animation player that knows `states` and the four facing booleans.
    static AnimationPlayer& animator(SceneObject& o, std::vector<std::string> states) {
        auto c = std::make_shared<AnimationController>();
        AnimationLayer layer;
        for (auto& s : states) {
            AnimationState st;
            st.name = s;
            layer.states.push_back(st);
        }
        if (!states.empty()) layer.defaultState = states.front();
        c->layers.push_back(layer);
        for (const char* b : {"right", "left", "up", "down"}) c->bools[b] = false;
        auto& a = o.add<AnimationPlayer>();
        a.controller = c;
        return a;
    }
    // Moves `o` by `step` per frame for `frames` frames.
    void walk(SceneObject& o, Vec2 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            o.transform().translate(step);
            h.frame();
        }
    }
    bool logged(const std::string& text) { return h.log().contains(text); }
    bool anyError() {
        for (auto& l : h.log().lines())
            if (l.level == LogLevel::Error) return true;
        return false;
    }

    Harness h;
    std::function<void(Engine&)> level;
    int levelLoads = 0;
};

}  // namespace zubo::testing
