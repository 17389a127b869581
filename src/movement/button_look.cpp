/*
 * Shows a button as pressed or not by switching its first two children on and off.
 */
#include "movement/button_look.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace zubo {

void showButtonLook(Component& button, bool pressed) {
    Transform& t = button.transform();
    // Tested before either child is touched; further children are left alone.
    if (t.childCount() < 2) {
        button.engine().services().log().error(button.typeName() + " on \"" + button.object().name() +
                                               "\": needs two looks as children");
        return;
    }
    t.child(0)->object().setActive(!pressed);
    t.child(1)->object().setActive(pressed);
}

}  // namespace zubo
