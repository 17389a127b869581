/*
 * Handles the taps of the settings panel. The four toggles flip a flag in GlobalControl through
 * one helper, which also shows or hides the tick; the music toggle then tells MusicHandler to play
 * or pause. The language buttons save their choice and load scene 0, so that components read the
 * new language as they start again. Until GlobalControl has read its saved state, the toggles do
 * nothing.
 */
#include "menus/notification_script.h"

#include "core/global_control.h"
#include "core/saved_keys.h"
#include "menus/language_script.h"
#include "menus/menu_content.h"
#include "menus/music_handler.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

using menus::setShown;

void NotificationScript::start() { EnglishOrPersianCheck(); }

// Hides one button and leaves the other as the scene has it, so both must start out shown.
void NotificationScript::EnglishOrPersianCheck() {
    // The same rule as the language switch: "persian" is Persian, anything else English.
    const std::string language = engine().services().store().getString(keys::kLanguage, "english");
    if (LanguageScript::isPersian(language))
        setShown(*this, persianButton, "persianButton", false);
    else
        setShown(*this, englishButton, "englishButton", false);
}

void NotificationScript::English() {
    setShown(*this, englishButton, "englishButton", false);
    setShown(*this, persianButton, "persianButton", true);
    // Has to be stored before the scene loads, because start() reads the language from there.
    engine().services().store().setString(keys::kLanguage, "english");
    engine().loadScene(0);
}

void NotificationScript::Persian() {
    setShown(*this, englishButton, "englishButton", true);
    setShown(*this, persianButton, "persianButton", false);
    engine().services().store().setString(keys::kLanguage, "persian");
    engine().loadScene(0);
}

namespace {

// Flips a setting (0 on, 1 off) and its tick mark; returns whether it is now on.
bool toggle(const NotificationScript& self, int32_t& flag, const Ref<SceneObject>& tick, const char* tickName) {
    // The old flag decides the new state: 0 gives nowOn false, flag 1 and a hidden tick, while any
    // other value goes back to 0. The flag is a reference into GlobalControl, so the change is
    // visible there at once.
    const bool nowOn = flag != 0;
    flag = nowOn ? 0 : 1;
    setShown(self, tick, tickName, nowOn);
    return nowOn;
}

}  // namespace

void NotificationScript::SoundButton() {
    if (GlobalControl* g = menus::globalControl(*this)) toggle(*this, g->sound, soundTick, "soundTick");
}

void NotificationScript::MusicButton() {
    GlobalControl* g = menus::globalControl(*this);
    if (!g) return;
    // Flips the setting before checking mh, so the choice holds even when no music handler is
    // there to act on it.
    const bool on = toggle(*this, g->music, musicTick, "musicTick");
    if (!mh) {
        menus::reportMissing(*this, "mh");
        return;
    }
    if (on)
        mh->Play();
    else
        mh->Pause();
}

void NotificationScript::VibrateButton() {
    if (GlobalControl* g = menus::globalControl(*this)) toggle(*this, g->vibration, vibreTick, "vibreTick");
}

void NotificationScript::NotifHandler() {
    if (GlobalControl* g = menus::globalControl(*this)) toggle(*this, g->notification, notifTick, "notifTick");
}

}  // namespace zubo

using zubo::NotificationScript;

ZUBO_COMPONENT(NotificationScript,
               reg.field("notifTick", &NotificationScript::notifTick);
               reg.field("soundTick", &NotificationScript::soundTick);
               reg.field("musicTick", &NotificationScript::musicTick);
               reg.field("vibreTick", &NotificationScript::vibreTick);
               reg.field("mh", &NotificationScript::mh);
               reg.field("englishButton", &NotificationScript::englishButton);
               reg.field("persianButton", &NotificationScript::persianButton);
               reg.op("English", &NotificationScript::English);
               reg.op("Persian", &NotificationScript::Persian);
               reg.op("SoundButton", &NotificationScript::SoundButton);
               reg.op("MusicButton", &NotificationScript::MusicButton);
               reg.op("VibrateButton", &NotificationScript::VibrateButton);
               reg.op("NotifHandler", &NotificationScript::NotifHandler))
