// Animation players and the controllers they play.
//
// A controller (content) has layers of named states, each with a length in
// seconds, a loop flag and a speed; boolean and integer parameters;
// transitions that switch state when parameters match; events that call an
// operation by name at a time of a state; and tracks that animate child
// objects. Playing a state restarts it. Tests read which states were played.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace zubo {

enum class TrackProperty { Active, PositionX, PositionY, ScaleX, ScaleY, Rotation, Alpha, ColorR, ColorG, ColorB };

struct Keyframe {
    float time = 0;  // seconds into the state
    float value = 0;
};

struct AnimationTrack {
    std::string path;  // child by names, "Panel/Title"; empty: the player's own object
    TrackProperty property = TrackProperty::Active;
    std::vector<Keyframe> keys;  // linear between keys; Active steps (value > 0.5 is shown)
};

struct AnimationEvent {
    float time = 0;
    std::string component;  // type name on the player's object; empty: the first that has the operation
    std::string operation;
    std::vector<Value> args;
};

struct Condition {
    std::string parameter;
    enum class Op { IsTrue, IsFalse, Equals, NotEquals, Greater, Less } op = Op::IsTrue;
    int value = 0;
};

struct Transition {
    std::string from;  // "" or "*": any state of the layer
    std::string to;
    std::vector<Condition> conditions;  // all must hold
    bool atEnd = false;                 // also waits for the state to reach its end
};

struct AnimationState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimationLayer {
    std::string defaultState;
    std::vector<AnimationState> states;
    std::vector<Transition> transitions;
};

struct AnimationController {
    std::string name;
    std::vector<AnimationLayer> layers;
    std::map<std::string, bool> bools;  // parameters and their defaults
    std::map<std::string, int> ints;

    const AnimationState* state(int layer, const std::string& name) const;
};

enum class AnimationUpdateMode { GameTime = 0, RealTime = 1 };

class AnimationPlayer : public Component {
public:
    std::shared_ptr<const AnimationController> controller;
    AnimationUpdateMode updateMode = AnimationUpdateMode::GameTime;
    float speed = 1;

    // Restarts `state` on `layer` (-1: the layer that has it, else 0).
    void Play(const std::string& state, int layer = -1);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Time played in the current state of `layer` over its length: 1 at its
    // end, past 1 once it played longer (loops count on).
    float normalizedTime(int layer = 0) const;
    const std::string& currentState(int layer = 0) const;
    bool isPlaying(const std::string& state, int layer = 0) const { return currentState(layer) == state; }

    // Every state entered, in order (by Play or a transition).
    const std::vector<std::string>& played() const { return played_; }
    bool hasPlayed(const std::string& state) const;
    void clearPlayed() { played_.clear(); }

    // Advances by `seconds` (the engine calls it each frame with game or real
    // time per updateMode; tests may call it).
    void advance(float seconds);

    void awake() override;
    void lateUpdate() override;

private:
    struct LayerState {
        const AnimationState* state = nullptr;
        std::string name;
        float time = 0;
        size_t nextEvent = 0;
    };
    void enter(size_t layer, const AnimationState* state, const std::string& name);
    void applyTracks(const LayerState& ls);
    void checkTransitions(size_t layer);
    void ensureLayers();
    std::vector<LayerState> layers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::vector<std::string> played_;
};

}  // namespace zubo
