#include "level/pop_up_script.h"

#include <string>

#include "actors/camera_shake.h"
#include "core/coins.h"
#include "core/level_attempt.h"
#include "core/saved_keys.h"
#include "level/coin_savin_manager.h"
#include "level/level_support.h"
#include "level/level_time_script.h"
#include "menus/language_script.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void PopUpScript::PopUp() {
    if (!attempt::decide(*this, AttemptOutcome::Won)) return;
    Engine& e = engine();
    SavedData& store = e.services().store();

    e.setTimeScale(0);

    // Every shake, not only the first found: the result must not tremble.
    if (e.findObjectOfType<CameraShake>())
        CameraShake::StopAll(e);
    else
        level::reportMissing(*this, "no CameraShake in the scene to stop");

    AnimationPlayer* panelAnim = nullptr;
    if (popupPanel) {
        popupPanel->setActive(true);
        panelAnim = popupPanel->get<AnimationPlayer>();
    } else {
        level::reportMissing(*this, "popupPanel is not set; the result is not shown");
    }
    LanguageScript::SetLanguageStatic();
    if (panelAnim) {
        // The game is frozen from here on: only real time moves the pop-up.
        panelAnim->updateMode = AnimationUpdateMode::RealTime;
        panelAnim->Play("Pop-Up Animation");
    } else if (popupPanel) {
        level::reportMissing(*this, "popupPanel has no animation player");
    }

    LevelTimeScript* timer = timeIcon ? timeIcon->get<LevelTimeScript>() : nullptr;
    if (!timer) level::reportMissing(*this, "timeIcon is not an object with a LevelTimeScript; no time or stars recorded");

    const std::string coinsText = std::to_string(coins::balance(store));
    if (farsiCoin) farsiCoin->text = coinsText;
    if (CoinText) CoinText->text = coinsText;

    int stars = 0;
    if (timer) {
        const std::string used = std::to_string(timer->fullTime - timer->LevelTime);
        if (farsiTime) farsiTime->text = used;
        if (TimeText) TimeText->text = used;
        stars = timer->Stars;
        if (panelAnim && stars >= 1 && stars <= 3) panelAnim->SetInteger("star", stars);
    }

    if (SceneObject* banner = e.findWithTag("Banner"))
        banner->setActive(false);
    else
        level::reportMissing(*this, "no scene object tagged \"Banner\" to hide");

    if (auto* manager = e.findObjectOfType<coinSavinManager>())
        manager->CoinDestroyCheck();
    else
        level::reportMissing(*this, "no coinSavinManager in the scene; the coins collected are not recorded");

    const int n = e.activeSceneIndex();
    store.setInt(keys::levelOpen(n + 1), 1);
    if (timer && stars >= store.getInt(keys::levelStars(n), 0)) store.setInt(keys::levelStars(n), stars);
}

void PopUpScript::FreezePlayers() { level::setSpeedOfTagged(*this, "Player", "Blue(GridManager)", "Blue Ray", 0); }

void PopUpScript::FreezeGuys() { level::setSpeedOfTagged(*this, "guys", "Guys", "Ray Guys", 0); }

}  // namespace zubo

using zubo::PopUpScript;

ZUBO_COMPONENT(PopUpScript, reg.field("popupPanel", &PopUpScript::popupPanel);
               reg.field("timeIcon", &PopUpScript::timeIcon); reg.field("CoinText", &PopUpScript::CoinText);
               reg.field("TimeText", &PopUpScript::TimeText); reg.field("farsiCoin", &PopUpScript::farsiCoin);
               reg.field("farsiTime", &PopUpScript::farsiTime); reg.op("PopUp", &PopUpScript::PopUp);
               reg.op("FreezePlayers", &PopUpScript::FreezePlayers);
               reg.op("FreezeGuys", &PopUpScript::FreezeGuys))
