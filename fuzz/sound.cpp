// A sound file: every recipe read, then synthesised (at a low rate, so a
// minute-long recipe stays quick).
#include "built_in_content.h"
#include "content/sound_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zubo::content;
    try {
        for (auto& [name, recipe] : readSounds(parseJson(zubo::fuzz::textOf(data, size), "sounds.json"), "sounds.json"))
            synthesize(recipe, 2000);
    } catch (const ContentError&) {
    }
    return 0;
}
