/*
 * Dresses a level menu from the saved data once, as the component awakes. The first pass over
 * Levels sets the open or locked look, the second the stars. Both turn a list position into a
 * build index with currentChapter and read the saved entry for it. A missing button, an unexpected
 * value or too few children skips that button in that pass only.
 */
#include "menus/lvl_lock_handler.h"

#include "core/saved_keys.h"
#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

namespace {

// Tests the upper bound only, so index must not be negative.
SceneObject* child(const Transform& t, int index) {
    return index < t.childCount() ? &t.child(index)->object() : nullptr;
}

}  // namespace

void LvlLockHandler::awake() {
    engine().setTimeScale(1);
    const SavedData& store = engine().services().store();
    Log& log = engine().services().log();
    const int count = int(Levels.size());
    auto button = [&](int i) -> SceneObject* {
        if (!Levels[size_t(i)]) {
            menus::reportMissing(*this, "Levels[" + std::to_string(i) + "]");
            return nullptr;
        }
        return Levels[size_t(i)].get();
    };

    // The first button is the chapter's first level, open whenever its menu
    // can be reached: the lock pass leaves it alone.
    for (int k = 1; k < count; ++k) {
        // With currentChapter 22, k = 3 reads the entry of build index 25.
        p = currentChapter + k;
        SceneObject* b = button(k);
        if (!b) continue;
        const int open = store.getInt(keys::levelOpen(p), 0);
        if (open != 0 && open != 1) continue;
        if (b->transform().childCount() < 5) {
            log.error("LvlLockHandler: level button \"" + b->name() + "\" needs 5 children (open look, stars, lock, "
                      "open look, open look)");
            continue;
        }
        const bool isOpen = open == 1;
        // The count test above guarantees children 0 to 4, so no result is null here.
        for (int i : {0, 3, 4}) child(b->transform(), i)->setActive(isOpen);
        child(b->transform(), 2)->setActive(!isOpen);
    }

    for (int i = 0; i < count; ++i) {
        c = currentChapter + i + 1;
        SceneObject* b = button(i);
        if (!b) continue;
        // c runs one ahead of the build index: with currentChapter 1 the first button has c = 2
        // and reads entry 1.
        const int stars = store.getInt(keys::levelStars(c - 1), 0);
        if (stars < 0 || stars > 3) continue;  // not a star count: the button stays as placed
        SceneObject* holder = child(b->transform(), 1);
        if (!holder || holder->transform().childCount() < 3) {
            log.error("LvlLockHandler: level button \"" + b->name() + "\" needs a star holder (child 1) with 3 stars");
            continue;
        }
        // With 2 stars saved, stars 0 and 1 show and star 2 is hidden.
        for (int s = 0; s < 3; ++s) child(holder->transform(), s)->setActive(s < stars);
    }
}

}  // namespace zubo

using zubo::LvlLockHandler;

ZUBO_COMPONENT(LvlLockHandler,
               reg.field("Levels", &LvlLockHandler::Levels);
               reg.field("currentChapter", &LvlLockHandler::currentChapter).range(0, 1000000))
