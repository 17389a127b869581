/*
 * Does the guarded work behind the menu components: each setter checks its reference, acts if it
 * is set and otherwise logs through reportMissing, so a gap in the scene costs one step. The
 * queries read GlobalControl::Instance anew on each call. Nothing here keeps state of its own
 * between calls.
 */
#include "menus/menu_content.h"

#include <algorithm>

#include "menus/studio_settings.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zubo::menus {

void reportMissing(const Component& self, const std::string& field) {
    self.engine().services().log().error(self.typeName() + " on \"" + self.object().name() + "\": " + field +
                                         " is not set in the scene");
}

// The halves are independent: a missing Persian label is logged and the English one is still
// written.
void setTexts(const Component& self, const Ref<TextLabel>& fa, const char* faField, const std::string& faText,
              const Ref<TextLabel>& en, const char* enField, const std::string& enText) {
    if (fa)
        fa->text = faText;
    else
        reportMissing(self, faField);
    if (en)
        en->text = enText;
    else
        reportMissing(self, enField);
}

void play(const Component& self, const Ref<AnimationPlayer>& player, const char* field, const std::string& state,
          int layer) {
    if (player)
        player->Play(state, layer);
    else
        reportMissing(self, field);
}

void setBool(const Component& self, const Ref<AnimationPlayer>& player, const char* field, const std::string& name,
             bool value) {
    if (player)
        player->SetBool(name, value);
    else
        reportMissing(self, field);
}

void setShown(const Component& self, const Ref<SceneObject>& object, const char* field, bool shown) {
    if (object)
        object->setActive(shown);
    else
        reportMissing(self, field);
}

GlobalControl* globalControl(const Component& self) {
    GlobalControl* g = GlobalControl::Instance.get();
    if (!g)
        self.engine().services().log().error(self.typeName() + " on \"" + self.object().name() +
                                             "\": there is no GlobalControl in the game");
    // A tap before the first frame would act on the hearts it has not read yet.
    return g && g->savedStateRead() ? g : nullptr;
}

// With maxLife 8 the bound is 8, with 12 it is 10; a count above the bound is full as well.
bool heartsFull(const GlobalControl& g) { return g.life >= std::min(kMenuHeartBound, g.maxLife); }

// Reads the instance directly, so unlike globalControl it neither logs a missing controller nor
// waits for the saved state.
bool soundOn() {
    GlobalControl* g = GlobalControl::Instance.get();
    return !g || g->sound == 0;
}

bool musicOn() {
    GlobalControl* g = GlobalControl::Instance.get();
    return !g || g->music == 0;
}

void ringPurchase(const Component& self, const Ref<AudioPlayer>& sound) {
    if (!sound)
        reportMissing(self, "purchaseSound");
    else if (soundOn())
        sound->PlayOneShot(sound->clip);
}

}  // namespace zubo::menus
