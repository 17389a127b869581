// The fixture the ray-level tests share: a fresh harness, a scene with the
// swipe director plus whatever a test builds, and lookups by object name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "harness.h"
#include "movement/raycast_manager.h"
#include "movement/ray_powered_move.h"
#include "platform/engine.h"

namespace zubo {
inline void PrintTo(Vec3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace zubo

namespace zubo::testing {

class RayLevelTest : public ::testing::Test {
protected:
    Harness h;
    RaycastManager* director = nullptr;

    // A director and whatever `build` adds; the level is the row y = 0 unless said.
    void level(const std::function<void(Engine&)>& build) {
        h.scene([&](Engine& e) {
            director = &e.create("Director").add<RaycastManager>();
            build(e);
        });
        h.frame();
    }
    Vec3 pos(const std::string& name) { return h.object(name).transform().position(); }
    RayPoweredMove& mover(const std::string& name) { return *h.object(name).get<RayPoweredMove>(); }
};

}  // namespace zubo::testing
