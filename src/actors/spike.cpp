#include "actors/spike.h"

#include "actors/actor_support.h"
#include "actors/dead_boss.h"
#include "core/coins.h"
#include "core/level_attempt.h"
#include "core/saved_keys.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void Spike::start() {
    health = 4;
    // Out, unless the boss already opened this eye: a boss that starts on a
    // resting place opens its eyes in its own start, which may run first.
    spike = !eye;
    hitPermit = true;
    sound = get<AudioPlayer>();
}

void Spike::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (!o.compareTag("Player")) return;
    // A beaten boss neither kills nor takes hits.
    if (health < 1) return;
    if (spike) {
        if (o.destroyRequested()) return;
        const Vec3 at = o.transform().position();
        const float rotation = o.transform().rotation();
        engine().destroy(o);
        if (ps)
            actors::spawn(engine(), *ps, at, rotation);
        else
            actors::reportMissing(*this, "ps");
        startRoutine(Lose());
        if (actors::soundOn() && sound) sound->Play();
        return;
    }
    if (!eye || !hitPermit) return;
    actors::play(*this, anim, "anim", "Damage_Eye_Close");
    actors::play(*this, Damage, "Damage", "Damage Boss");
    if (redEye) redEye->setActive(true);
    health -= 1;
    if (actors::soundOn())
        if (auto* s = object().getInParent<AudioPlayer>()) s->Play();
    if (health >= 1) {
        hitPermit = false;
        startRoutine(Timer());
        return;
    }
    if (db)
        db->DestroyBoss();
    else
        actors::reportMissing(*this, "db");
    SavedData& store = engine().services().store();
    if (store.getInt(keys::kBoss2Killed, 0) != 0) {
        if (en) en->text = "+ 0";
        if (fa) fa->text = "+ " + numberText(0, Language::Persian);
    } else {
        store.setInt(keys::kBoss2Killed, 1);
        coins::add(store, 100);
    }
}

Routine Spike::Timer() {
    co_await waitSeconds(3);
    hitPermit = true;
}

Routine Spike::Lose() {
    co_await waitSeconds(1);
    // The first death of the attempt decides it; a later one loads nothing.
    if (attempt::decide(*this, AttemptOutcome::Lost)) engine().loadScene("Chapter2LevelsMenu");
}

}  // namespace zubo

using zubo::Spike;
ZUBO_COMPONENT(Spike,
               reg.field("spike", &Spike::spike);
               reg.field("eye", &Spike::eye);
               reg.field("anim", &Spike::anim);
               reg.field("Damage", &Spike::Damage);
               reg.field("redEye", &Spike::redEye);
               reg.field("fa", &Spike::fa);
               reg.field("en", &Spike::en);
               reg.field("db", &Spike::db);
               reg.field("ps", &Spike::ps))
