// Small helpers the menu components share: bilingual labels, panels and
// references set in the scene content. A reference the content left empty is
// reported on the log, naming the component, its object and the field, and
// the step that needed it is skipped.
#pragma once

#include <string>

#include "core/global_control.h"
#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo::menus {

// Logs that `field` of `self` is not set in the scene.
void reportMissing(const Component& self, const std::string& field);

// Writes one text to the Persian and the English copy of a label.
void setTexts(const Component& self, const Ref<TextLabel>& fa, const char* faField, const std::string& faText,
              const Ref<TextLabel>& en, const char* enField, const std::string& enText);

// Plays `state` on `player` (layer -1: the layer that has it).
void play(const Component& self, const Ref<AnimationPlayer>& player, const char* field, const std::string& state,
          int layer = -1);

void setBool(const Component& self, const Ref<AnimationPlayer>& player, const char* field, const std::string& name,
             bool value);

// Shows or hides a scene object.
void setShown(const Component& self, const Ref<SceneObject>& object, const char* field, bool shown);

// The live global controller once it has read the saved hearts and settings;
// null before that, and null after logging when there is none.
GlobalControl* globalControl(const Component& self);

// The menus' "hearts are full": 10, or the refill's maximum when that is lower,
// so that a purchase never takes coins for a heart that cannot be added.
bool heartsFull(const GlobalControl& g);

// Whether a settings flag of the global controller is on (0). Without a
// controller the settings read as a new installation has them: all on.
bool soundOn();
bool musicOn();

// A purchase with coins went through: `sound` rings once (with sound on), and
// goes on ringing over a scene the purchase opens.
void ringPurchase(const Component& self, const Ref<AudioPlayer>& sound);

}  // namespace zubo::menus
