// The game on the built-in content in a headless host, started at the main
// menu, for the end-to-end tests that play it through its scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/headless_run.h"
#include "hosts/headless/headless_host.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "real_content.h"

namespace zubo::e2e {

struct RealGame {
    HeadlessHost host;
    RealGame() {
        host.engine().setSceneList(library().sceneEntries());
        EXPECT_TRUE(host.engine().loadSceneNow(0));
        host.frames(3);
    }
    void open(int index) {
        EXPECT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
    }
    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "script"), ""); }
    // The animation state of `object`'s player, or why there is none.
    std::string state(const std::string& object) {
        SceneObject* o = host.engine().find(object);
        if (!o || !o->get<AnimationPlayer>()) return "no " + object;
        return o->get<AnimationPlayer>()->currentState();
    }
};

}  // namespace zubo::e2e
