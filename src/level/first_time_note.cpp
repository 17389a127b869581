/*
 * Hides its object when the active scene's saved flag is already 1, and otherwise sets the flag
 * and leaves the note showing.
 */
#include "level/first_time_note.h"

#include <string>

#include "core/saved_keys.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void FirstTimeNote::awake() {
    SavedData& store = engine().services().store();
    const std::string key = keys::levelNoteSeen(engine().activeSceneIndex());
    if (store.getInt(key, 0) == 1) {
        object().setActive(false);
        return;
    }
    // Saved on opening, not on closing, so a retry right away already finds the note seen.
    store.setInt(key, 1);
}

}  // namespace zubo

using zubo::FirstTimeNote;
ZUBO_COMPONENT(FirstTimeNote)
