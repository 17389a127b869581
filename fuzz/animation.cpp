// An animation file: every controller read as the game reads them at start.
#include "built_in_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zubo::content;
    try {
        readControllers(parseJson(zubo::fuzz::textOf(data, size), "animations/a.json"), "animations/a.json");
    } catch (const ContentError&) {
    }
    return 0;
}
