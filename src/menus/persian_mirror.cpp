/*
 * Moves its object once, at creation, to the mirrored place when the saved language is Persian.
 */
#include "menus/persian_mirror.h"

#include "core/saved_keys.h"
#include "menus/language_script.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void PersianMirror::awake() {
    if (!LanguageScript::isPersian(engine().services().store().getString(keys::kLanguage, ""))) return;
    Vec3 p = transform().localPosition();
    // Reflects x about middle: with middle 540, 100 becomes 980 and 540 stays.
    p.x = 2 * middle - p.x;
    transform().setLocalPosition(p);
}

}  // namespace zubo

using zubo::PersianMirror;

ZUBO_COMPONENT(PersianMirror, reg.field("middle", &PersianMirror::middle).range(-1000000, 1000000))
