/*
 * Draws a sector, stores its prize at once and leaves the showing to handlers that run later. A
 * spin goes from SpinTheWheel(), which takes the chance, through Spin() and payOut() to the
 * wheel's animation, or straight to a handler when there is no animation player. pendingShow_
 * links the two halves: while it holds a handler's own sector, that handler only updates the
 * labels, and otherwise AddCoin, AddHeart and AddChance grant the prize themselves. The saved
 * store holds the true chance and coin counts, so these are read again before use.
 */
#include "menus/fortune_wheel.h"

#include "core/coins.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/numerals.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

using menus::setTexts;

namespace {

// Coins of the three coin sectors (draws 6, 7 and 8).
int sectorCoins(int sector) { return sector == 6 ? 5 : sector == 7 ? 10 : sector == 8 ? 15 : 0; }

}  // namespace

void FortuneWheel::start() {
    anim = get<AnimationPlayer>();
    if (!anim) menus::reportMissing(*this, "an AnimationPlayer on its own object (the wheel)");
}

void FortuneWheel::showChances() {
    setTexts(*this, chancesTextFa, "chancesTextFa", numberText(chances, Language::Persian), chancesTextEn,
             "chancesTextEn", numberText(chances, Language::English));
}

void FortuneWheel::showCoins(int32_t coins) {
    setTexts(*this, coinTextFa, "coinTextFa", numberText(coins, Language::Persian), coinTextEn, "coinTextEn",
             numberText(coins, Language::English));
}

void FortuneWheel::showHearts() {
    if (GlobalControl* g = menus::globalControl(*this)) {
        setTexts(*this, heartTextFa, "heartTextFa", numberText(g->life, Language::Persian), heartTextEn,
                 "heartTextEn", numberText(g->life, Language::English));
    }
}

void FortuneWheel::FortuneWheelButton() {
    menus::play(*this, FWanim, "FWanim", "Open Furtune Panle");
    // A player with no saved count starts with one chance.
    chances = engine().services().store().getInt(keys::kWheelChances, 1);
    showChances();
    showHearts();
    showCoins(coins::balance(engine().services().store()));
}

// A state counts as turning until its normalized time passes 1. Without a player the wheel is
// never turning, so neither spinning nor closing is held back.
bool FortuneWheel::turning() const { return anim && anim->normalizedTime(0) <= 1; }

void FortuneWheel::SpinTheWheel() {
    SavedData& store = engine().services().store();
    // The stored count is the truth: the daily reward and rewarded ads add to it too.
    chances = store.getInt(keys::kWheelChances, 1);
    if (chances <= 0) return;
    if (turning()) return;
    chances -= 1;
    // The lowered count must be stored before Spin(), because payOut() reads it back for sector 1:
    // a last chance goes from 1 to 0 and then to 1 again. In the other order the won chance would
    // be overwritten.
    store.setInt(keys::kWheelChances, chances);
    showChances();
    Spin();
}

void FortuneWheel::Spin() {
    // Before the first spin this is 0, which is no sector, so the first draw is accepted whatever
    // it is. Later draws repeat until they differ from the last one.
    const int32_t previous = selected;
    Random& random = engine().services().random();
    Log& log = engine().services().log();
    do {
        selected = random.range(1, 9);
        log.info(std::to_string(selected));
    } while (selected == previous);
    // The prize is stored at the draw; the wheel's animation only shows it,
    // so leaving the scene mid-spin loses nothing.
    payOut(selected);
    // Must be set before the animation or a handler runs; otherwise the handler would take the
    // prize as not yet stored and grant it a second time.
    pendingShow_ = selected;
    if (anim) {
        anim->Play(kSectorStates[selected - 1]);
        return;
    }
    // No wheel to turn: show the outcome at once.
    switch (selected) {
        // These direct calls take the same path as the handlers do after an animation: they find
        // pendingShow_ set, clear it and only show the result.
        case 1: AddChance(); break;
        case 2: AddHeart(); break;
        case 3:
        case 4:
        case 5: Empty(); break;
        default: AddCoin(sectorCoins(selected)); break;
    }
}

// Stores without touching a label, so the panel does not give the result away while the wheel
// still turns. Sectors 3 to 5 match no branch and pay nothing.
void FortuneWheel::payOut(int sector) {
    SavedData& store = engine().services().store();
    if (sector == 1) {
        chances = store.getInt(keys::kWheelChances, 1) + 1;
        store.setInt(keys::kWheelChances, chances);
    } else if (sector == 2) {
        if (GlobalControl* g = menus::globalControl(*this)) g->GetHeart();
    } else if (sectorCoins(sector) > 0) {
        coins::add(store, sectorCoins(sector));
    }
}

void FortuneWheel::AddCoin(int32_t number) {
    SavedData& store = engine().services().store();
    int32_t won = number;
    // While a coin sector is pending, the draw decides the amount and the argument is ignored:
    // sector 7 shows 10 whatever number was passed. Clearing the field makes a further call an
    // ordinary gain that is stored here.
    if (sectorCoins(pendingShow_) > 0) {
        won = sectorCoins(pendingShow_);  // stored at the draw
        pendingShow_ = 0;
        showCoins(coins::balance(store));
    } else {
        showCoins(coins::add(store, number));
    }
    // Only 5, 10 and 15 have words; any other amount updates the balance and leaves the status as
    // it was.
    if (won == 5) setTexts(*this, statusFa, "statusFa", "پنج تا سکه بردی", statusEn, "statusEn", "You Won 5 Coins");
    if (won == 10) setTexts(*this, statusFa, "statusFa", "ده تا سکه بردی", statusEn, "statusEn", "You Won 10 Coins");
    if (won == 15)
        setTexts(*this, statusFa, "statusFa", "پونزده تا سکه بردی", statusEn, "statusEn", "You Won 15 Coins");
}

void FortuneWheel::AddHeart() {
    setTexts(*this, statusFa, "statusFa", "یه قلب بردی", statusEn, "statusEn", "You Won One Heart");
    // Sector 2 already gave its heart in payOut(), so only a call without that pending draw grants
    // one. The label is refreshed after either path.
    if (pendingShow_ == 2) {
        pendingShow_ = 0;
    } else if (GlobalControl* g = menus::globalControl(*this)) {
        g->GetHeart();
    }
    showHearts();
}

void FortuneWheel::AddChance() {
    setTexts(*this, statusFa, "statusFa", "یه بار دیگه امتحان کن", statusEn, "statusEn", "Try One More Time");
    if (pendingShow_ == 1) {
        pendingShow_ = 0;
        // payOut() has already raised the stored count, so it is read back without adding again.
        chances = engine().services().store().getInt(keys::kWheelChances, 1);
    } else {
        // addChances() stores and shows the new count itself, hence the early return.
        addChances(1);
        return;
    }
    showChances();
}

void FortuneWheel::addChances(int32_t n) {
    SavedData& store = engine().services().store();
    // Adds to the stored count, not to the member, which may be behind after a change made
    // elsewhere.
    chances = store.getInt(keys::kWheelChances, 1) + n;
    store.setInt(keys::kWheelChances, chances);
    showChances();
}

void FortuneWheel::Empty() {
    // Only an empty sector is cleared; a pending prize of another kind stays for its own handler.
    if (pendingShow_ >= 3 && pendingShow_ <= 5) pendingShow_ = 0;
    setTexts(*this, statusFa, "statusFa", "ای بابا پوچ بود", statusEn, "statusEn", "Empty!");
}

void FortuneWheel::CloseFW() {
    // The panel stays open until the wheel has stopped, so the result can still be seen.
    if (turning()) return;
    menus::play(*this, FWanim, "FWanim", "Close Furtune Panle");
}

}  // namespace zubo

using zubo::FortuneWheel;

ZUBO_COMPONENT(FortuneWheel,
               reg.field("chances", &FortuneWheel::chances).range(0, 1000000);
               reg.field("FWanim", &FortuneWheel::FWanim);
               reg.field("chancesTextFa", &FortuneWheel::chancesTextFa);
               reg.field("chancesTextEn", &FortuneWheel::chancesTextEn);
               reg.field("coinTextFa", &FortuneWheel::coinTextFa);
               reg.field("coinTextEn", &FortuneWheel::coinTextEn);
               reg.field("heartTextFa", &FortuneWheel::heartTextFa);
               reg.field("heartTextEn", &FortuneWheel::heartTextEn);
               reg.field("statusFa", &FortuneWheel::statusFa);
               reg.field("statusEn", &FortuneWheel::statusEn);
               reg.field("spinButton", &FortuneWheel::spinButton);
               reg.op("FortuneWheelButton", &FortuneWheel::FortuneWheelButton);
               reg.op("SpinTheWheel", &FortuneWheel::SpinTheWheel);
               reg.op("AddCoin", &FortuneWheel::AddCoin);
               reg.op("AddHeart", &FortuneWheel::AddHeart);
               reg.op("AddChance", &FortuneWheel::AddChance);
               reg.op("Empty", &FortuneWheel::Empty);
               reg.op("CloseFW", &FortuneWheel::CloseFW))
