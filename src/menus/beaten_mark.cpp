/*
 * Sets the mark's visibility once, on waking: any nonzero stored value shows it, a key never saved
 * hides it, and an unset field is reported instead.
 */
#include "menus/beaten_mark.h"

#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void BeatenMark::awake() {
    if (!mark) return menus::reportMissing(*this, "mark");
    if (beatenKey.empty()) return menus::reportMissing(*this, "beatenKey");
    mark->setActive(engine().services().store().getInt(beatenKey, 0) != 0);
}

}  // namespace zubo

using zubo::BeatenMark;

ZUBO_COMPONENT(BeatenMark,
               reg.field("beatenKey", &BeatenMark::beatenKey);
               reg.field("mark", &BeatenMark::mark))
