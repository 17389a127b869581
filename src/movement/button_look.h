// A button's two looks: child 0 unpressed, child 1 pressed.
#pragma once

#include "platform/object.h"

namespace zubo {

// Shows one look and hides the other; without two children it logs one error
// line naming the button and changes nothing.
void showButtonLook(Component& button, bool pressed);

}  // namespace zubo
