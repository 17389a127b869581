/*
 * Looks up the movement controller of the entering object, maps its status string to one of three
 * animation states and plays that state on the lever.
 */
#include "movement/lever.h"

#include "movement/animation_controller.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zubo {

void swingLever(Component& owner, AnimationPlayer* lever, const SceneObject& entering) {
    Log& log = owner.engine().services().log();
    const auto* facing = entering.getInParent<movement::AnimationController>();
    if (!facing) {
        log.error(owner.typeName() + " on \"" + owner.object().name() + "\": \"" + entering.name() +
                  "\" has no AnimationController");
        return;
    }
    const std::string& s = facing->status;
    const char* state = nullptr;
    if (s == "goingLeft" || s == "goingUp") state = "SwitchLeft";
    else if (s == "goingRight" || s == "goingDown") state = "SwitchRight";
    else if (s == "standing") state = "SwitchIdle";
    // A status outside the five strings above leaves the lever as it is, with no log entry.
    if (!state) return;
    if (lever) lever->Play(state);
    else log.error(owner.typeName() + " on \"" + owner.object().name() + "\": no animation player");
}

}  // namespace zubo
