/*
 * Pays for a coin at the player's first touch, then hides it. The touch lowers isActive, credits
 * the balance, plays the effects and has the coinSavinManager save the coin; a routine later
 * switches the whole object off.
 */
#include "level/coin_script.h"

#include "core/coins.h"
#include "level/coin_savin_manager.h"
#include "actors/actor_support.h"
#include "level/level_support.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void coinScript::start() {
    totalCoins = coins::balance(engine().services().store());
    if (transform().childCount() > 3)
        ps = transform().child(3)->object().get<ParticleEffect>();
    else
        level::reportMissing(*this, "a coin needs four children (three pictures and the burst), it has " +
                                        std::to_string(transform().childCount()));
    coinSound = object().getInChildren<AudioPlayer>(true);
}

void coinScript::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // A second touch before the coin is hidden counts nothing: a coin pays once.
    if (!isActive) return;
    // Must be lowered before CoinDestroyCheck runs, as that saves only coins whose flag is false.
    isActive = false;
    totalCoins = coins::add(engine().services().store(), 1);
    if (actors::soundOn() && coinSound) coinSound->Play();
    if (ps) ps->Play();
    if (auto* manager = engine().findObjectOfType<coinSavinManager>())
        manager->CoinDestroyCheck();
    else
        level::reportMissing(*this, "no coinSavinManager in the scene; the coin is not remembered");
    // Only the three pictures go now. The coin object and its fourth child stay active, so the
    // burst can play until SetCoinOff switches the object off.
    for (int i = 0; i < 3 && i < transform().childCount(); ++i) transform().child(i)->object().setActive(false);
    startRoutine(SetCoinOff());
}

Routine coinScript::SetCoinOff() {
    co_await waitSeconds(0.75f);
    object().setActive(false);
}

}  // namespace zubo

using zubo::coinScript;

ZUBO_COMPONENT(coinScript, reg.field("isActive", &coinScript::isActive);
               reg.field("totalCoins", &coinScript::totalCoins).range(0, 1000000))
