// The settings panel: sound, music, vibration and notification toggles and
// the choice of language.
#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class MusicHandler;

class NotificationScript : public Component {
public:
    Ref<SceneObject> notifTick, soundTick, musicTick, vibreTick;
    Ref<MusicHandler> mh;
    Ref<SceneObject> englishButton;  // hidden while English is chosen
    Ref<SceneObject> persianButton;  // hidden while Persian is chosen

    void start() override;

    void English();
    void Persian();
    void SoundButton();
    void MusicButton();
    void VibrateButton();
    void NotifHandler();

private:
    void EnglishOrPersianCheck();
};

}  // namespace zubo
