// Test harness: a headless host with a scene built in a few lines, frames and
// seconds stepped by hand, and pointer, keys and clocks driven directly.
//
//   Harness h;
//   h.scene([&](Engine& e) { auto& o = e.create("Blue"); o.add<Foo>().speed = 2; });
//   h.seconds(0.2);
#pragma once

#include <functional>
#include <string>

#include "hosts/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace zubo::testing {

class Harness : public HeadlessHost {
public:
    explicit Harness(const HeadlessOptions& options = {}) : HeadlessHost(options) {}

    // Loads a scene built by `build` at once (build index -1 unless listed).
    void scene(const SceneBuilder& build, const std::string& name = "Test") {
        engine().loadSceneNow(name, build);
    }
    void seconds(double s) { run(s); }
    Input& input() { return engine().input(); }
    Time& time() { return engine().time(); }

    // A drag from `from` to `to` in screen pixels: press, one held frame at
    // `to`, release.
    void swipe(Vec2 from, Vec2 to) {
        input().pressPointer(from);
        frame();
        input().movePointer(to);
        frame();
        input().releasePointer(to);
        frame();
    }
    void tapKey(Key k) {
        input().pressKey(k);
        frame();
        input().releaseKey(k);
        frame();
    }
    SceneObject& object(const std::string& name) {
        SceneObject* o = engine().find(name);
        if (!o) throw std::runtime_error("no active object \"" + name + "\"");
        return *o;
    }
};

}  // namespace zubo::testing
