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
#include <set>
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
    std::vector<Keyframe> keys;  // in time order; linear between keys; Active steps (value > 0.5 is shown)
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

    // Controllers the content loaded, shared by every player that names them
    // (the "controller" field takes a name or a whole controller).
    static void define(std::shared_ptr<const AnimationController> controller);
    static std::shared_ptr<const AnimationController> named(const std::string& name);
};

enum class AnimationUpdateMode { GameTime = 0, RealTime = 1 };

class AnimationPlayer : public Component {
public:
    std::shared_ptr<const AnimationController> controller;
    AnimationUpdateMode updateMode = AnimationUpdateMode::GameTime;
    float speed = 1;

    AnimationPlayer() = default;
    // A copy plays from its controller's defaults, as a new player does.
    AnimationPlayer(const AnimationPlayer& o);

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
        size_t nextEvent = 0;            // into eventOrder, within the current pass
        std::vector<size_t> eventOrder;  // the state's events by time
        long pass = 0;                   // loops: passes completed
        unsigned entries = 0;            // changes when a state is entered
    };
    void enter(size_t layer, const AnimationState* state, const std::string& name, bool record = true);
    void applyTracks(const LayerState& ls);
    void checkTransitions(size_t layer);
    void ensureLayers();
    void fireEvents(size_t layer);
    void fire(const AnimationEvent& event, const std::string& state);
    bool holds(const Condition& c);
    std::string self() const;
    void reportOnce(const std::string& text);
    std::vector<LayerState> layers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::vector<std::string> played_;
    std::shared_ptr<const AnimationController> built_;  // what layers_ were set up for
    std::set<std::string> reported_;
};

// Content codecs. Enumerations read by name ("RealTime", "PositionX",
// "Greater") or number; a condition's "op" is one of "true", "false", "==",
// "!=", ">", "<" or the enumerator's name.
template <>
struct FieldCodec<TrackProperty> {
    static std::string read(const Value& v, TrackProperty& out);
    static Value write(TrackProperty p);
};
template <>
struct FieldCodec<Condition::Op> {
    static std::string read(const Value& v, Condition::Op& out);
    static Value write(Condition::Op op);
};
template <>
struct FieldCodec<AnimationUpdateMode> {
    static std::string read(const Value& v, AnimationUpdateMode& out);
    static Value write(AnimationUpdateMode m);
};
// [time, value]
template <>
struct FieldCodec<Keyframe> {
    static std::string read(const Value& v, Keyframe& out);
    static Value write(const Keyframe& k);
};
// {"path", "property", "keys": [[t, v], ...]}
template <>
struct FieldCodec<AnimationTrack> {
    static std::string read(const Value& v, AnimationTrack& out);
    static Value write(const AnimationTrack& t);
};
// {"time", "component", "op", "args"}
template <>
struct FieldCodec<AnimationEvent> {
    static std::string read(const Value& v, AnimationEvent& out);
    static Value write(const AnimationEvent& e);
};
// {"parameter", "op", "value"}
template <>
struct FieldCodec<Condition> {
    static std::string read(const Value& v, Condition& out);
    static Value write(const Condition& c);
};
// {"from", "to", "conditions", "atEnd"}
template <>
struct FieldCodec<Transition> {
    static std::string read(const Value& v, Transition& out);
    static Value write(const Transition& t);
};
// {"name", "length", "loop", "speed", "tracks", "events"}
template <>
struct FieldCodec<AnimationState> {
    static std::string read(const Value& v, AnimationState& out);
    static Value write(const AnimationState& s);
};
// {"defaultState", "states", "transitions"}; "defaultState" defaults to the first state
template <>
struct FieldCodec<AnimationLayer> {
    static std::string read(const Value& v, AnimationLayer& out);
    static Value write(const AnimationLayer& l);
};
// {"name", "layers", "bools": {name: default}, "ints": {name: default}}
template <>
struct FieldCodec<AnimationController> {
    static std::string read(const Value& v, AnimationController& out);
    static Value write(const AnimationController& c);
};
// A controller's name (see AnimationController::define) or a whole controller.
template <>
struct FieldCodec<std::shared_ptr<const AnimationController>> {
    static std::string read(const Value& v, std::shared_ptr<const AnimationController>& out);
    static Value write(const std::shared_ptr<const AnimationController>& c);
};

}  // namespace zubo
