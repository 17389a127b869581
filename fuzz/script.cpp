// A headless script: every line read, with its bounds, before any step runs.
#include "app/headless_run.h"
#include "built_in_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<zubo::app::ScriptStep> steps;
    zubo::app::parseScript(zubo::fuzz::textOf(data, size), "s.txt", steps);
    return 0;
}
