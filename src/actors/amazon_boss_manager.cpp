/*
 * Runs a boss fight in which two guns fire volleys on a timer until the boss is beaten. start()
 * launches FireManager, which alternates BossFire with a wait of spawnTime for as long as shoot
 * holds. BossStatus acts on secondPhase, so whoever calls it must set that value first: 1 brings
 * the angry phase, 2 settles the reward and starts BossPopUp, and other values do nothing.
 * BossPopUp then calls TurnOffTheBoss, which clears shoot and so ends the firing loop. Absent
 * scene references are mostly reported and stepped over, so a half-filled scene still plays on.
 */
#include "actors/amazon_boss_manager.h"

#include "actors/actor_support.h"
#include "actors/camera_shake.h"
#include "core/coins.h"
#include "core/saved_keys.h"
#include "movement/moveable_cell.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

namespace {
// Null both for an empty reference and for an object without an AnimationPlayer, so callers handle
// the two cases alike.
AnimationPlayer* playerOf(const Ref<SceneObject>& o) { return o ? o->get<AnimationPlayer>() : nullptr; }

void playOn(const Component& self, AnimationPlayer* player, const char* what, const std::string& state) {
    if (player)
        player->Play(state);
    else
        actors::reportMissing(self, what);
}

AnimationPlayer* mainCameraPlayer() {
    Camera* cam = Camera::main();
    return cam ? cam->object().get<AnimationPlayer>() : nullptr;
}
}  // namespace

// shoot must be true before FireManager starts, because its loop tests the flag before the first
// volley; left false, the routine would end without firing.
void AmazonBossManager::start() {
    shoot = true;
    engine().setTimeScale(1);
    sound = get<AudioPlayer>();
    startRoutine(FireManager());
}

Routine AmazonBossManager::FireManager() {
    while (shoot) {
        BossFire();
        // Read at each wait: the angry phase shortens the waits after the current one.
        co_await waitSeconds(spawnTime);
    }
}

// Fires one volley, or nothing at all unless the template and both guns are set. With both guns
// absent only gunL is reported; gunR gets its turn once gunL is filled in.
void AmazonBossManager::BossFire() {
    if (!Bullet) return actors::reportMissing(*this, "Bullet");
    if (!gunL || !gunR) return actors::reportMissing(*this, gunL ? "gunR" : "gunL");
    const Transform& l = gunL->transform();
    const Transform& r = gunR->transform();
    SceneObject& left = actors::spawn(engine(), *Bullet, l.position(), l.rotation());
    SceneObject& right = actors::spawn(engine(), *Bullet, r.position(), r.rotation());
    // The left gun's copy is pushed towards negative x and the right one's towards positive x. A
    // template without a Body still appears, but gets no push.
    if (Body* b = left.get<Body>()) b->addForce({-bulletSpeed, 0}, ForceMode::Force);
    if (Body* b = right.get<Body>()) b->addForce({bulletSpeed, 0}, ForceMode::Force);
    // Each copy is given 1.2 seconds here; the lifeTime of a BulletScript on the template is not
    // consulted.
    engine().destroy(left, 1.2f);
    engine().destroy(right, 1.2f);
}

void AmazonBossManager::BossStatus() {
    if (secondPhase == 1) {
        if (actors::soundOn() && sound) sound->Play();
        if (normalBoss)
            normalBoss->sortingOrder = 9;
        else
            actors::reportMissing(*this, "normalBoss");
        // The shake sits on the angry picture's object, not on the camera. CameraShake counts the
        // 400 down by dampingSpeed per second, so at a dampingSpeed of 4 it would last 100
        // seconds.
        if (CameraShake* shake = angryBoss ? angryBoss->object().get<CameraShake>() : nullptr)
            shake->shakeDuration = 400;
        else
            actors::reportMissing(*this, "the CameraShake of angryBoss");
        playOn(*this, mainCameraPlayer(), "the main camera's animation player", "CameraAnimation");
        playOn(*this, playerOf(alarmPanel), "alarmPanel", "AlarmAnimation");
        // Despite its name, angryBulletSpeed sets the playback speed of the guns' animations; the
        // push on the bullets stays bulletSpeed.
        if (AnimationPlayer* g = playerOf(gunR)) g->speed = angryBulletSpeed;
        if (AnimationPlayer* g = playerOf(gunL)) g->speed = angryBulletSpeed;
        // angrySpeed is a wait in seconds, so a smaller value means faster fire. The wait already
        // running keeps its old length.
        spawnTime = angrySpeed;
    } else if (secondPhase == 2) {
        SavedData& store = engine().services().store();
        // The reward is paid once per saved game. On a later win the flag is already set, so the
        // labels are changed to zero and no coins are added; on the first win the labels keep the
        // text the scene gave them.
        if (store.getInt(keys::kBoss1Killed, 0) != 0) {
            if (textFa) textFa->text = "+ " + numberText(0, Language::Persian);
            if (textEn) textEn->text = "+ 0";
        } else {
            // Stored at once, before the pop-up: leaving now keeps the reward.
            store.setInt(keys::kBoss1Killed, 1);
            coins::add(store, bossReward);
        }
        if (ps) ps->Play();
        if (actors::soundOn() && sound) sound->Play();
        startRoutine(BossPopUp());
    }
}

// The boss goes dark 0.5 seconds after the win and the panel opens 0.7 seconds later, 1.2 seconds
// in all.
Routine AmazonBossManager::BossPopUp() {
    co_await waitSeconds(0.5f);
    TurnOffTheBoss();
    co_await waitSeconds(0.7f);
    playOn(*this, playerOf(popUpPanel), "popUpPanel", "Boss Pop up");
}

void AmazonBossManager::TurnOffTheBoss() {
    Transform& t = transform();
    // Hides children 0 to 6, so their order in the scene matters. With five children, numbers 4
    // and below are hidden and 5 and 6 are each reported.
    for (int i = 0; i < 7; ++i) {
        if (i < t.childCount())
            t.child(i)->object().setActive(false);
        else
            actors::reportMissing(*this, "child " + std::to_string(i));
    }
    playOn(*this, mainCameraPlayer(), "the main camera's animation player", "CameraIdle");
    playOn(*this, playerOf(alarmPanel), "alarmPanel", "AlarmIdle");
    // FireManager sees this when its current wait ends, and then leaves its loop without another
    // volley.
    shoot = false;
    for (SceneObject* p : engine().findAllWithTag("Player"))
        if (auto* cell = p->get<Grid::MoveableCell>()) cell->moveSpeed = 0;
}

}  // namespace zubo

using zubo::AmazonBossManager;
ZUBO_COMPONENT(AmazonBossManager,
               reg.field("Bullet", &AmazonBossManager::Bullet);
               reg.field("gunR", &AmazonBossManager::gunR);
               reg.field("gunL", &AmazonBossManager::gunL);
               reg.field("alarmPanel", &AmazonBossManager::alarmPanel);
               reg.field("popUpPanel", &AmazonBossManager::popUpPanel);
               reg.field("normalBoss", &AmazonBossManager::normalBoss);
               reg.field("angryBoss", &AmazonBossManager::angryBoss);
               reg.field("textFa", &AmazonBossManager::textFa);
               reg.field("textEn", &AmazonBossManager::textEn);
               reg.field("bulletSpeed", &AmazonBossManager::bulletSpeed).range(0, 10000);
               reg.field("spawnTime", &AmazonBossManager::spawnTime).range(0.01, 86400);
               reg.field("angryBulletSpeed", &AmazonBossManager::angryBulletSpeed).range(0, 10000);
               reg.field("angrySpeed", &AmazonBossManager::angrySpeed).range(0, 10000);
               reg.field("bossReward", &AmazonBossManager::bossReward).range(0, 1000000);
               reg.field("ps", &AmazonBossManager::ps);
               reg.op("BossStatus", &AmazonBossManager::BossStatus);
               reg.op("BossFire", &AmazonBossManager::BossFire);
               reg.op("TurnOffTheBoss", &AmazonBossManager::TurnOffTheBoss))
