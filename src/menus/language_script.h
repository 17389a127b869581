// Hides the copies of the language not chosen: every text and picture exists
// twice, tagged "english" or "persian". Only active objects are touched, so a
// panel opened later runs the rule again through SetLanguageStatic.
#pragma once

#include <string>

#include "platform/object.h"

namespace zubo {

class Engine;

class LanguageScript : public Component {
public:
    void start() override;
    void SetLanguage();
    // The same rule on the running engine, for panels shown later.
    static void SetLanguageStatic();

    static bool isPersian(const std::string& language) { return language == "persian"; }
    static void apply(Engine& engine);
};

}  // namespace zubo
