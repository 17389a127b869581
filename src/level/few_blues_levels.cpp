#include "level/few_blues_levels.h"

#include <string>

#include "level/level_ender.h"
#include "level/level_support.h"
#include "level/pop_up_script.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void fewBluesLevels::start() {
    if (SceneObject* p = engine().find("PopUp")) popUp = p->get<PopUpScript>();
}

void fewBluesLevels::targetsMethod(int characters) {
    // One line per broken list: the check runs every few frames while a
    // character waits on its goal.
    auto fault = [&](const std::string& what) {
        if (!reported_) level::reportMissing(*this, what);
        reported_ = true;
    };
    if (int(LevelEndersObj.size()) < characters) {
        fault("LevelEndersObj lists " + std::to_string(LevelEndersObj.size()) + " objects, a level of " +
              std::to_string(characters) + " characters needs " + std::to_string(characters));
        return;
    }
    for (int i = 0; i < characters; ++i) {
        SceneObject* o = LevelEndersObj[size_t(i)].get();
        LevelEnder* ender = o ? o->get<LevelEnder>() : nullptr;
        if (!ender) {
            fault("LevelEndersObj[" + std::to_string(i) + "] is not an object with a LevelEnder");
            return;
        }
        // Every pairing made and held: one still being made (a character
        // gliding onto its goal, or only across it) waits for its own check.
        if (!ender->InLevelEnder || !ender->held()) return;
    }
    if (!popUp) {
        fault("no scene object named \"PopUp\" with a PopUpScript; the level cannot be won");
        return;
    }
    popUp->PopUp();
}

}  // namespace zubo

using zubo::fewBluesLevels;

ZUBO_COMPONENT(fewBluesLevels, reg.field("LevelEndersObj", &fewBluesLevels::LevelEndersObj);
               reg.op("TwoTargetsMethod", &fewBluesLevels::TwoTargetsMethod);
               reg.op("ThreeTargetsMethod", &fewBluesLevels::ThreeTargetsMethod);
               reg.op("FourTargetsMethod", &fewBluesLevels::FourTargetsMethod);
               reg.op("FiveTargetsMethod", &fewBluesLevels::FiveTargetsMethod))
