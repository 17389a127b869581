// Small ray-level scenes for the movement tests and the benchmark: walls of
// one tile on the blocking layer, characters with one-tile colliders and
// their four ray markers at their centres, escalator tiles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "movement/animation_controller.h"
#include "movement/raycast_manager.h"
#include "movement/ray_powered_move.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace zubo::testing {

constexpr int kWallLayer = 10;
constexpr int kCharacterLayer = 8;
constexpr int kEscalatorLayer = 9;
constexpr uint32_t kRayMask = layerBit(kWallLayer) | layerBit(kCharacterLayer) | layerBit(kEscalatorLayer);

// An animation player whose controller knows `states` and the bool parameters `bools`.
inline AnimationPlayer& animator(SceneObject& o, const std::vector<std::string>& states,
                                 const std::vector<std::string>& bools = {}) {
    auto c = std::make_shared<zubo::AnimationController>();
    c->name = o.name();
    c->layers.emplace_back();
    for (auto& s : states) {
        AnimationState st;
        st.name = s;
        c->layers[0].states.push_back(st);
    }
    c->layers[0].defaultState = states.empty() ? "" : states.front();
    for (auto& b : bools) c->bools[b] = false;
    auto& a = o.add<AnimationPlayer>();
    a.controller = c;
    return a;
}

inline SceneObject& tile(Engine& e, const std::string& name, Vec2 at, int layer, bool trigger = false) {
    auto& o = e.create(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    o.add<BoxCollider>().isTrigger = trigger;
    return o;
}

inline SceneObject& wall(Engine& e, Vec2 at) {
    return tile(e, "Wall " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)), at, kWallLayer);
}

// A row of walls around the box [x0, x1] x [y0, y1] (the walls stand outside it).
inline void enclose(Engine& e, int x0, int x1, int y0, int y1) {
    for (int x = x0 - 1; x <= x1 + 1; ++x) {
        wall(e, {float(x), float(y0 - 1)});
        wall(e, {float(x), float(y1 + 1)});
    }
    for (int y = y0; y <= y1; ++y) {
        wall(e, {float(x0 - 1), float(y)});
        wall(e, {float(x1 + 1), float(y)});
    }
}

inline RayPoweredMove& character(Engine& e, const std::string& name, Vec2 at, RaycastManager* director = nullptr,
                                 const std::string& tag = "Player", bool facing = false) {
    auto& o = e.create(name);
    o.setTag(tag);
    o.setLayer(kCharacterLayer);
    o.transform().setPosition(at);
    o.add<BoxCollider>();
    auto& m = o.add<RayPoweredMove>();
    m.lm = kRayMask;
    m.RayLenght = 40;
    m.speed = 35;
    Ref<SceneObject>* markers[] = {&m.right, &m.left, &m.up, &m.down};
    const char* names[] = {"right", "left", "up", "down"};
    for (int i = 0; i < 4; ++i) *markers[i] = &e.create(names[i], &o);
    if (facing) o.add<movement::AnimationController>();
    if (director) director->players.push_back(&m);
    return m;
}

inline SceneObject& escalatorTile(Engine& e, Vec2 at) {
    auto& o = tile(e, "Escalator", at, kEscalatorLayer, true);
    o.setTag("escalator");
    return o;
}

}  // namespace zubo::testing
