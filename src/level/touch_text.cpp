/*
 * Swaps the label's words once, on waking, and only where the engine reports a touch screen;
 * elsewhere even a missing label goes unreported.
 */
#include "level/touch_text.h"

#include "level/level_support.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/registry.h"

namespace zubo {

void TouchText::awake() {
    if (!engine().screen().touch) return;
    if (auto* label = object().get<TextLabel>())
        label->text = text;
    else
        level::reportMissing(*this, "no TextLabel on its object to give the touch screen's words");
}

}  // namespace zubo

using zubo::TouchText;

ZUBO_COMPONENT(TouchText, reg.field("text", &TouchText::text))
