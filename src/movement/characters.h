// Who counts as a character for buttons, escalators and contact checks: the
// players ("Player") and the guys they lead ("guys").
#pragma once

#include "platform/object.h"

namespace zubo {

inline bool isCharacter(const SceneObject& o) { return o.compareTag("Player") || o.compareTag("guys"); }

}  // namespace zubo
