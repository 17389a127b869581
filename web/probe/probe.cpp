// A page that runs the engine alone on the headless host, one frame per
// browser animation frame, with a store on the page's file system: a check of
// the browser toolchain that needs no window or content.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "hosts/headless/headless_host.h"

namespace {
std::unique_ptr<zubo::HeadlessHost> host;
int frames = 0;

void step() {
    host->frame();
    if (++frames == 120) {
        host->store().setInt("probe.frames", frames);
        host->store().commit();
        std::printf("probe: %d frames, store %s\n", host->store().getInt("probe.frames"),
                    host->store().dumpJson().c_str());
        EM_ASM(if (Module.zuboFirstFrame) Module.zuboFirstFrame(); window.zuboProbeDone = true;);
        emscripten_cancel_main_loop();
    }
}
}  // namespace

int main() {
    zubo::HeadlessOptions options;
    options.storePath = "/tmp/probe.db";
    host = std::make_unique<zubo::HeadlessHost>(options);
    emscripten_set_main_loop(step, 0, false);
    return 0;
}
