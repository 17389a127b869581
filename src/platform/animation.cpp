/*
 * Plays keyframed states on a scene object and its children, and reads and writes the controllers
 * that describe them. Each frame lateUpdate passes the elapsed time to advance, which takes layer
 * after layer: it moves the time on, fires the events that came due, writes the tracks and then
 * tests the transitions. Play, SetBool and SetInteger can change a state at once. Every state
 * change goes through enter, which also counts the entry so that a loop already running notices
 * it. Controllers are shared and constant, while time and parameters belong to the player. The
 * codecs sort keys and check names for the playing code.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

#include "platform/content_codec.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"

namespace zubo {

namespace {

// Built on first use, so it exists however early a controller is defined. Hold catalogueLock
// around each access, as define and named do.
std::map<std::string, std::shared_ptr<const AnimationController>>& catalogue() {
    static std::map<std::string, std::shared_ptr<const AnimationController>> controllers;
    return controllers;
}

// The tools play several levels at once on threads of their own, each its own engine, over one catalogue.
std::mutex& catalogueLock() {
    static std::mutex lock;
    return lock;
}

// currentState returns a reference, so its answer for a layer that does not exist needs a string
// that outlives the call.
const std::string kNoState;

// A step that spans more passes of a loop than this skips their events: a
// long stall must not replay an event hundreds of times.
constexpr int kMaxPassesPerAdvance = 16;

// Needs at least one key, in ascending time. Keys (0, 0) and (2, 10) give 2.5 at time 0.5, or 0
// with step. Outside the keys the first or last value holds. Of two keys at the same time the
// later one wins from that moment on, which makes a jump.
float sample(const std::vector<Keyframe>& keys, float t, bool step) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (t >= b.time) continue;
        if (step) return a.value;
        float span = b.time - a.time;
        return span > 0 ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
    return keys.back().value;
}

// Walks one path segment at a time: "Arm/Hand" looks for "Arm" under the root and then for "Hand"
// under that. The first missing segment ends the walk with null.
SceneObject* childAt(SceneObject& root, const std::string& path) {
    Transform* t = &root.transform();
    size_t start = 0;
    while (t) {
        size_t slash = path.find('/', start);
        t = t->findChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return t ? &t->object() : nullptr;
}

void setChannel(Color& c, TrackProperty p, float v) {
    switch (p) {
        case TrackProperty::Alpha: c.a = v; break;
        case TrackProperty::ColorR: c.r = v; break;
        case TrackProperty::ColorG: c.g = v; break;
        case TrackProperty::ColorB: c.b = v; break;
        default: break;
    }
}

}  // namespace

// ---- controller ----

const AnimationState* AnimationController::state(int layer, const std::string& n) const {
    // The result points into the controller's own list, so it is valid only as long as the
    // controller is. That is why a player keeps built_.
    if (layer < 0 || size_t(layer) >= layers.size()) return nullptr;
    for (const auto& s : layers[size_t(layer)].states)
        if (s.name == n) return &s;
    return nullptr;
}

// A controller without a name is ignored, and a second one of the same name replaces the first.
// Players already built on the first go on with it, since they share its ownership.
void AnimationController::define(std::shared_ptr<const AnimationController> controller) {
    if (!controller || controller->name.empty()) return;
    std::lock_guard<std::mutex> hold(catalogueLock());
    catalogue()[controller->name] = std::move(controller);
}

// Returns a shared pointer, so the controller stays alive after the lock is released even if its
// catalogue entry is replaced.
std::shared_ptr<const AnimationController> AnimationController::named(const std::string& name) {
    std::lock_guard<std::mutex> hold(catalogueLock());
    auto it = catalogue().find(name);
    return it == catalogue().end() ? nullptr : it->second;
}

// ---- player ----

AnimationPlayer::AnimationPlayer(const AnimationPlayer& o)
    : Component(o), controller(o.controller), updateMode(o.updateMode), speed(o.speed) {}

std::string AnimationPlayer::self() const { return "AnimationPlayer on \"" + object().name() + "\""; }

void AnimationPlayer::reportOnce(const std::string& text) {
    // The whole text is the key. Tracks and conditions are evaluated frame after frame, so a
    // missing child would otherwise fill the log.
    if (reported_.insert(text).second) engine().services().log().error(text);
}

void AnimationPlayer::ensureLayers() {
    // Cheap when nothing changed, so the entry points call it freely. Assigning another controller
    // takes effect at the next such call and puts each layer back into its first state.
    if (built_ == controller && layers_.size() == (controller ? controller->layers.size() : 0)) return;
    // Shares ownership: the state pointers in layers_ lead into this controller, even after the
    // public field has been given another one.
    built_ = controller;
    const AnimationController* c = built_.get();
    layers_.assign(c ? c->layers.size() : 0, LayerState{});
    if (!c) return;
    // try_emplace leaves existing values alone, so a parameter set under a former controller keeps
    // its value and only new names take the defaults.
    for (const auto& [name, value] : c->bools) bools_.try_emplace(name, value);
    for (const auto& [name, value] : c->ints) ints_.try_emplace(name, value);
    for (size_t i = 0; i < c->layers.size(); ++i) {
        const AnimationLayer& layer = c->layers[i];
        std::string first = layer.defaultState;
        // Without a named default the first listed state starts. A layer with no states keeps a
        // null state, and advance passes over it.
        if (first.empty() && !layer.states.empty()) first = layer.states.front().name;
        if (const AnimationState* s = c->state(int(i), first)) enter(i, s, first, false);
    }
}

// Restarts the layer in the given state and writes its pose at once. Events are not fired here, so
// one at time 0 waits for the next advance. The entry counter rises even when the same state is
// entered again, which the state pointer alone would not show.
void AnimationPlayer::enter(size_t layer, const AnimationState* state, const std::string& name, bool record) {
    LayerState& ls = layers_[layer];
    ls.state = state;
    ls.name = name;
    ls.time = 0;
    ls.nextEvent = 0;
    ls.pass = 0;
    ++ls.entries;
    // The shared controller is constant, so its events are ordered through indices. Times 0.5,
    // 0.2, 0.5 give the order 1, 0, 2, and events at the same time keep their written sequence.
    ls.eventOrder.resize(state->events.size());
    std::iota(ls.eventOrder.begin(), ls.eventOrder.end(), size_t(0));
    std::stable_sort(ls.eventOrder.begin(), ls.eventOrder.end(),
                     [state](size_t a, size_t b) { return state->events[a].time < state->events[b].time; });
    // Default states are entered with record off, so hasPlayed does not count them.
    if (record) played_.push_back(name);
    applyTracks(ls);
}

// A negative layer means the first layer that has such a state. An unknown state is reported and
// leaves the running one as it is.
void AnimationPlayer::Play(const std::string& state, int layer) {
    ensureLayers();
    const AnimationController* c = built_.get();
    const AnimationState* s = nullptr;
    int at = layer < 0 ? 0 : layer;
    if (c && layer < 0) {
        for (size_t i = 0; i < c->layers.size() && !s; ++i)
            if ((s = c->state(int(i), state))) at = int(i);
    } else if (c) {
        s = c->state(layer, state);
    }
    if (!s) {
        std::string where = layer >= 0 ? " on layer " + std::to_string(layer) : "";
        reportOnce(self() + ": no state \"" + state + "\"" + where);
        return;
    }
    // Unlike a transition, this restarts the state even if the layer is already in it.
    enter(size_t(at), s, state);
}

void AnimationPlayer::SetBool(const std::string& name, bool value) {
    ensureLayers();
    // An undeclared name is reported but still stored, so GetBool and the conditions see the
    // value.
    if (built_ && !built_->bools.count(name)) reportOnce(self() + ": no bool parameter \"" + name + "\"");
    bools_[name] = value;
    // Transitions are tested right away. When two parameters are set in a row, the first call can
    // already change the state before the second value is in place.
    for (size_t i = 0; i < layers_.size(); ++i) checkTransitions(i);
}

// Being const, this cannot build the layers. Before they are built it therefore falls back on the
// controller's declared default, and an unknown name reads as false.
bool AnimationPlayer::GetBool(const std::string& name) const {
    if (auto it = bools_.find(name); it != bools_.end()) return it->second;
    if (controller)
        if (auto it = controller->bools.find(name); it != controller->bools.end()) return it->second;
    return false;
}

void AnimationPlayer::SetInteger(const std::string& name, int value) {
    ensureLayers();
    if (built_ && !built_->ints.count(name)) reportOnce(self() + ": no integer parameter \"" + name + "\"");
    ints_[name] = value;
    // As in SetBool, the new value can change the state of each layer before this call returns.
    for (size_t i = 0; i < layers_.size(); ++i) checkTransitions(i);
}

int AnimationPlayer::GetInteger(const std::string& name) const {
    if (auto it = ints_.find(name); it != ints_.end()) return it->second;
    if (controller)
        if (auto it = controller->ints.find(name); it != controller->ints.end()) return it->second;
    return 0;
}

// Counts whole passes of a loop as well: length 2 at time 5 gives 2.5. A layer that does not exist
// or has no state gives 0.
float AnimationPlayer::normalizedTime(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) return 0;
    const LayerState& ls = layers_[size_t(layer)];
    if (!ls.state) return 0;
    // A state without length is at its end as soon as it starts.
    return ls.state->length > 0 ? ls.time / ls.state->length : 1 + ls.time;
}

// The reference leads to the player's own string, which changes with the next state entered. Copy
// it to compare later.
const std::string& AnimationPlayer::currentState(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) return kNoState;
    return layers_[size_t(layer)].name;
}

bool AnimationPlayer::hasPlayed(const std::string& state) const {
    return std::find(played_.begin(), played_.end(), state) != played_.end();
}

void AnimationPlayer::advance(float seconds) {
    ensureLayers();
    auto keep = built_;  // an event may swap the controller; its states stay valid until we return
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i].state) continue;
        // The player's and the state's speed multiply: 0.02 seconds at speeds 2 and 0.5 advance
        // the state by 0.02.
        float step = seconds * speed * layers_[i].state->speed;
        if (!(step > 0)) step = 0;  // no playing backwards; NaN stands still
        layers_[i].time += step;
        const AnimationController* built = built_.get();
        // Taken before the events run, so that a change made by one of them can be told apart from
        // normal progress.
        unsigned entries = layers_[i].entries;
        fireEvents(i);
        // An event may have played another state (or swapped the controller):
        // that state was set up when it was entered.
        if (built_.get() != built || i >= layers_.size() || layers_[i].entries != entries) continue;
        // Tracks come before transitions, so a state that has just ended writes its last pose
        // before the next state is entered over it.
        applyTracks(layers_[i]);
        checkTransitions(i);
    }
}

// Time is never wrapped in a loop; pass counts the finished rounds instead. With length 1 and an
// event at 0.25, a step from 0.9 to 2.3 fires it twice, at 1.25 and at 2.25.
void AnimationPlayer::fireEvents(size_t layer) {
    const AnimationState* s = layers_[layer].state;
    if (s->events.empty()) return;
    const AnimationController* built = built_.get();
    const unsigned entries = layers_[layer].entries;
    // Each event can run code that enters a state or swaps the controller. After that the local s
    // no longer describes the layer, and firing has to stop.
    auto changed = [&] { return built_.get() != built || layer >= layers_.size() || layers_[layer].entries != entries; };
    const double length = s->length;
    const bool loops = s->loop && length > 0;
    for (int passes = 0; passes < kMaxPassesPerAdvance; ++passes) {
        double base = loops ? double(layers_[layer].pass) * length : 0;
        while (layers_[layer].nextEvent < layers_[layer].eventOrder.size()) {
            const AnimationEvent& ev = s->events[layers_[layer].eventOrder[layers_[layer].nextEvent]];
            if (base + ev.time > double(layers_[layer].time)) break;
            // Counted before the call: an event that enters a state sets nextEvent to 0, and
            // counting afterwards would skip the first event of that state.
            ++layers_[layer].nextEvent;
            fire(ev, s->name);
            if (changed()) return;
        }
        LayerState& ls = layers_[layer];
        // A state that does not loop is done here. A loop goes on to its next pass as soon as the
        // time reaches the end, so an event at 0 also fires at exactly one length.
        if (!loops || double(ls.time) < base + length) return;
        ++ls.pass;
        ls.nextEvent = 0;
    }
    LayerState& ls = layers_[layer];
    // Only a loop that used up all its passes gets here. With length 0.1 and time 5.05, pass
    // becomes 50 and 0.05 seconds lie within it. Events up to that point are passed over, and
    // later ones fire as usual.
    ls.pass = long(std::floor(double(ls.time) / length));
    double into = double(ls.time) - double(ls.pass) * length;
    ls.nextEvent = 0;
    while (ls.nextEvent < ls.eventOrder.size() && s->events[ls.eventOrder[ls.nextEvent]].time <= into) ++ls.nextEvent;
}

void AnimationPlayer::fire(const AnimationEvent& event, const std::string& state) {
    Component* target = nullptr;
    for (const auto& c : object().components()) {
        const TypeInfo* t = c->type();
        if (!t) continue;
        // With a component name the first component of that type is taken, otherwise the first one
        // that offers the operation. The order of the object's components therefore matters.
        bool match = event.component.empty() ? t->operation(event.operation) != nullptr : t->name == event.component;
        if (match) {
            target = c.get();
            break;
        }
    }
    std::string what = "event \"" + event.operation + "\" of \"" + state + "\"";
    if (!target) {
        reportOnce(self() + ": " + what + ": no " +
                   (event.component.empty() ? "component with that operation" : "\"" + event.component + "\""));
        return;
    }
    // An empty text means success, here as in the codecs below.
    auto err = engine().call(*target, event.operation, event.args);
    if (!err.empty()) reportOnce(self() + ": " + what + ": " + err);
}

void AnimationPlayer::applyTracks(const LayerState& ls) {
    const AnimationState* s = ls.state;
    if (!s || s->tracks.empty()) return;
    float t = ls.time;
    // A loop at time 5 with length 2 is sampled at 1. A state that does not loop keeps its growing
    // time, and sample then holds the last key.
    if (s->loop && s->length > 0) t = std::fmod(t, s->length);
    for (const AnimationTrack& track : s->tracks) {
        if (track.keys.empty()) continue;
        SceneObject* o = track.path.empty() ? &object() : childAt(object(), track.path);
        // A missing child costs only its own track; the others are still written.
        if (!o) {
            reportOnce(self() + ": no child \"" + track.path + "\" for a track of \"" + s->name + "\"");
            continue;
        }
        // Active is stepped, because a blend between 0 and 1 would switch the object halfway
        // between two keys instead of at the key.
        float v = sample(track.keys, t, track.property == TrackProperty::Active);
        Transform& tr = o->transform();
        // Only real changes are written: a write marks the transform as moved.
        switch (track.property) {
            case TrackProperty::Active:
                if (o->activeSelf() != (v > 0.5f)) o->setActive(v > 0.5f);
                break;
            case TrackProperty::PositionX:
            case TrackProperty::PositionY: {
                // The whole position is read and one axis replaced, so separate X and Y tracks do
                // not undo each other and z is kept.
                Vec3 p = tr.localPosition();
                float& axis = track.property == TrackProperty::PositionX ? p.x : p.y;
                if (axis != v) {
                    axis = v;
                    tr.setLocalPosition(p);
                }
                break;
            }
            case TrackProperty::ScaleX:
            case TrackProperty::ScaleY: {
                Vec2 sc = tr.localScale();
                float& axis = track.property == TrackProperty::ScaleX ? sc.x : sc.y;
                if (axis != v) {
                    axis = v;
                    tr.setLocalScale(sc);
                }
                break;
            }
            case TrackProperty::Rotation:
                if (tr.localRotation() != v) tr.setLocalRotation(v);
                break;
            case TrackProperty::Alpha:
            case TrackProperty::ColorR:
            case TrackProperty::ColorG:
            case TrackProperty::ColorB:
                // An object with both a sprite and a label has both coloured by the same track.
                if (auto* sprite = o->get<Sprite>()) setChannel(sprite->color, track.property, v);
                if (auto* label = o->get<TextLabel>()) setChannel(label->color, track.property, v);
                break;
        }
    }
}

// Bools count as 1 or 0, so one set of comparisons serves both kinds: IsTrue holds for an integer
// 3 as well. An unknown parameter is reported and never holds, not even with IsFalse.
bool AnimationPlayer::holds(const Condition& c) {
    int value = 0;
    if (auto b = bools_.find(c.parameter); b != bools_.end()) {
        value = b->second ? 1 : 0;
    } else if (auto i = ints_.find(c.parameter); i != ints_.end()) {
        value = i->second;
    } else {
        reportOnce(self() + ": no parameter \"" + c.parameter + "\"");
        return false;
    }
    switch (c.op) {
        case Condition::Op::IsTrue: return value != 0;
        case Condition::Op::IsFalse: return value == 0;
        case Condition::Op::Equals: return value == c.value;
        case Condition::Op::NotEquals: return value != c.value;
        case Condition::Op::Greater: return value > c.value;
        case Condition::Op::Less: return value < c.value;
    }
    return false;
}

void AnimationPlayer::checkTransitions(size_t layer) {
    const AnimationController* c = built_.get();
    if (!c || layer >= layers_.size() || layer >= c->layers.size()) return;
    // The first transition that holds wins, and one call makes at most one change. A chain from A
    // over B to C thus needs two calls.
    for (const Transition& tr : c->layers[layer].transitions) {
        const LayerState& ls = layers_[layer];
        bool from = tr.from.empty() || tr.from == "*" || (ls.state && tr.from == ls.name);
        if (!from) continue;
        // An empty list of conditions holds, so a transition with neither conditions nor atEnd is
        // taken at the first test.
        bool hold = std::all_of(tr.conditions.begin(), tr.conditions.end(),
                                [this](const Condition& cond) { return holds(cond); });
        // Since time is not wrapped, this is also true of a looping state once its first pass is
        // over.
        if (hold && tr.atEnd) hold = ls.state && normalizedTime(int(layer)) >= 1;
        if (!hold) continue;
        // This also ends the search: while a transition to the current state holds, those listed
        // after it are not considered.
        if (ls.state && tr.to == ls.name) return;  // already there: it does not restart
        const AnimationState* s = c->state(int(layer), tr.to);
        // Controllers read from content have passed checkLayer, so this concerns those put
        // together in code.
        if (!s) {
            reportOnce(self() + ": no state \"" + tr.to + "\" for a transition");
            return;
        }
        enter(layer, s, tr.to);
        return;
    }
}

// Enters the default states, so the starting pose is written before the first lateUpdate.
void AnimationPlayer::awake() { ensureLayers(); }

// RealTime uses the unscaled frame time, so such a player keeps running while game time is slowed
// or stopped.
void AnimationPlayer::lateUpdate() {
    advance(updateMode == AnimationUpdateMode::RealTime ? time().unscaledDeltaTime : time().deltaTime);
}

// ---- content codecs ----

namespace {

constexpr std::array<const char*, 10> kTrackProperties = {"Active", "PositionX", "PositionY", "ScaleX", "ScaleY",
                                                          "Rotation", "Alpha", "ColorR", "ColorG", "ColorB"};
constexpr std::array<const char*, 6> kOpNames = {"IsTrue", "IsFalse", "Equals", "NotEquals", "Greater", "Less"};
// The index in this table is the value of Condition::Op, so the order must follow that enum and
// match kOpNames.
constexpr std::array<const char*, 6> kOpSymbols = {"true", "false", "==", "!=", ">", "<"};
constexpr std::array<const char*, 2> kUpdateModes = {"GameTime", "RealTime"};

// Returns an empty text on success, otherwise what was expected, led by the key at fault. The
// items are gathered aside, so a failure leaves out as it was.
template <class T>
std::string readNamedMap(const Value& v, std::map<std::string, T>& out, const char* what) {
    auto* m = v.as<Value::Map>();
    if (!m) return what;
    std::map<std::string, T> items;
    for (const auto& [key, value] : *m) {
        T item{};
        auto e = FieldCodec<T>::read(value, item);
        if (!e.empty()) return key + ": " + e;
        items[key] = item;
    }
    out = std::move(items);
    return {};
}

template <class T>
Value writeNamedMap(const std::map<std::string, T>& in) {
    Value::Map m;
    for (const auto& [key, value] : in) m.emplace_back(key, FieldCodec<T>::write(value));
    return m;
}

// Missing args are no error and leave the list empty. The values are kept as written, because only
// the called operation knows their types.
std::string readArgs(const Value* v, std::vector<Value>& out) {
    if (!v) return {};
    auto* l = v->as<Value::List>();
    if (!l) return "args: a list";
    out = *l;
    return {};
}

// Checks the names that refer to each other, which is possible only once the whole layer and the
// controller's parameters have been read.
std::string checkLayer(const AnimationLayer& layer, const AnimationController& c) {
    auto has = [&](const std::string& n) {
        return std::any_of(layer.states.begin(), layer.states.end(), [&](const AnimationState& s) { return s.name == n; });
    };
    for (size_t i = 0; i < layer.states.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (layer.states[i].name == layer.states[j].name)
                return "states with different names (\"" + layer.states[i].name + "\" twice)";
    if (!layer.defaultState.empty() && !has(layer.defaultState))
        return "defaultState: one of the layer's states (\"" + layer.defaultState + "\" is not one)";
    for (size_t i = 0; i < layer.transitions.size(); ++i) {
        const Transition& t = layer.transitions[i];
        // Builds the path to the fault: a wrong target in the second transition is reported under
        // "transitions: [1]: to:".
        std::string at = "transitions: [" + std::to_string(i) + "]: ";
        if (!has(t.to)) return at + "to: one of the layer's states (\"" + t.to + "\" is not one)";
        if (!t.from.empty() && t.from != "*" && !has(t.from))
            return at + "from: one of the layer's states or \"*\" (\"" + t.from + "\" is not one)";
        for (const Condition& cond : t.conditions)
            if (!c.bools.count(cond.parameter) && !c.ints.count(cond.parameter))
                return at + "conditions: a declared parameter (\"" + cond.parameter + "\" is not one)";
    }
    return {};
}

}  // namespace

std::string FieldCodec<TrackProperty>::read(const Value& v, TrackProperty& out) {
    return readNamedEnum(v, out, kTrackProperties);
}
Value FieldCodec<TrackProperty>::write(TrackProperty p) { return writeNamedEnum(p, kTrackProperties); }

std::string FieldCodec<Condition::Op>::read(const Value& v, Condition::Op& out) {
    // Symbols are tried first, then the names. If both fail, the message lists the symbols, which
    // are also the form that write uses, so "Equals" is written back as "==".
    if (auto* s = v.as<std::string>())
        for (size_t i = 0; i < kOpSymbols.size(); ++i)
            if (*s == kOpSymbols[i]) {
                out = Condition::Op(i);
                return {};
            }
    auto e = readNamedEnum(v, out, kOpNames);
    return e.empty() ? e : "\"true\", \"false\", \"==\", \"!=\", \">\" or \"<\"";
}
Value FieldCodec<Condition::Op>::write(Condition::Op op) { return writeNamedEnum(op, kOpSymbols); }

std::string FieldCodec<AnimationUpdateMode>::read(const Value& v, AnimationUpdateMode& out) {
    return readNamedEnum(v, out, kUpdateModes);
}
Value FieldCodec<AnimationUpdateMode>::write(AnimationUpdateMode m) { return writeNamedEnum(m, kUpdateModes); }

std::string FieldCodec<Keyframe>::read(const Value& v, Keyframe& out) {
    auto* l = v.as<Value::List>();
    // Both pointers stay null unless the value is a list of exactly two, so the one test below
    // also covers a wrong type or size.
    const double* t = l && l->size() == 2 ? (*l)[0].as<double>() : nullptr;
    const double* x = l && l->size() == 2 ? (*l)[1].as<double>() : nullptr;
    Keyframe k;
    if (!t || !x || !numberFits(*t, k.time) || !numberFits(*x, k.value)) return "a key [time, value] of numbers";
    out = k;
    return {};
}
Value FieldCodec<Keyframe>::write(const Keyframe& k) { return Value::List{k.time, k.value}; }

std::string FieldCodec<AnimationTrack>::read(const Value& v, AnimationTrack& out) {
    ValueMapReader r;
    AnimationTrack t;
    // The chain stops at the first key that fails, and error() then tells about that one. The
    // codecs below use the same pattern, and each fills out only after everything has passed.
    if (!(r.open(v, "a track {path, property, keys}", {"path", "property", "keys"}) && r.opt("path", t.path) &&
          r.req("property", t.property) && r.req("keys", t.keys)))
        return r.error();
    // sample depends on this order. The sort is stable, so two keys at one time keep their written
    // sequence and with it the direction of the jump.
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    out = std::move(t);
    return {};
}
Value FieldCodec<AnimationTrack>::write(const AnimationTrack& t) {
    return Value::Map{{"path", t.path},
                      {"property", FieldCodec<TrackProperty>::write(t.property)},
                      {"keys", FieldCodec<std::vector<Keyframe>>::write(t.keys)}};
}

std::string FieldCodec<AnimationEvent>::read(const Value& v, AnimationEvent& out) {
    ValueMapReader r;
    AnimationEvent e;
    if (!(r.open(v, "an event {time, component, op, args}", {"time", "component", "op", "args"}) &&
          r.opt("time", e.time) && r.opt("component", e.component) && r.req("op", e.operation)))
        return r.error();
    if (auto err = readArgs(r.find("args"), e.args); !err.empty()) return err;
    out = std::move(e);
    return {};
}
Value FieldCodec<AnimationEvent>::write(const AnimationEvent& e) {
    Value::Map m{{"time", e.time}};
    // Left out when empty, which on reading again means the first component that has the
    // operation.
    if (!e.component.empty()) m.emplace_back("component", e.component);
    m.emplace_back("op", e.operation);
    m.emplace_back("args", Value::List(e.args));
    return m;
}

std::string FieldCodec<Condition>::read(const Value& v, Condition& out) {
    ValueMapReader r;
    Condition c;
    if (!(r.open(v, "a condition {parameter, op, value}", {"parameter", "op", "value"}) &&
          r.req("parameter", c.parameter) && r.opt("op", c.op) && r.opt("value", c.value)))
        return r.error();
    out = std::move(c);
    return {};
}
Value FieldCodec<Condition>::write(const Condition& c) {
    return Value::Map{{"parameter", c.parameter}, {"op", FieldCodec<Condition::Op>::write(c.op)}, {"value", c.value}};
}

std::string FieldCodec<Transition>::read(const Value& v, Transition& out) {
    ValueMapReader r;
    Transition t;
    if (!(r.open(v, "a transition {from, to, conditions, atEnd}", {"from", "to", "conditions", "atEnd"}) &&
          r.opt("from", t.from) && r.req("to", t.to) && r.opt("conditions", t.conditions) && r.opt("atEnd", t.atEnd)))
        return r.error();
    out = std::move(t);
    return {};
}
Value FieldCodec<Transition>::write(const Transition& t) {
    return Value::Map{{"from", t.from},
                      {"to", t.to},
                      {"conditions", FieldCodec<std::vector<Condition>>::write(t.conditions)},
                      {"atEnd", t.atEnd}};
}

std::string FieldCodec<AnimationState>::read(const Value& v, AnimationState& out) {
    ValueMapReader r;
    AnimationState s;
    if (!(r.open(v, "a state {name, length, loop, speed, tracks, events}",
                 {"name", "length", "loop", "speed", "tracks", "events"}) &&
          r.req("name", s.name) && r.opt("length", s.length) && r.opt("loop", s.loop) && r.opt("speed", s.speed) &&
          r.opt("tracks", s.tracks) && r.opt("events", s.events)))
        return r.error();
    if (s.name.empty()) return "name: a state name that is not empty";
    // Written as a negated comparison so that NaN is refused too. A length of 0 is allowed: such a
    // state is at its end as soon as it starts.
    if (!(s.length >= 0)) return "length: a length of 0 seconds or more";
    if (!(s.speed >= 0)) return "speed: a speed of 0 or more";
    out = std::move(s);
    return {};
}
Value FieldCodec<AnimationState>::write(const AnimationState& s) {
    return Value::Map{{"name", s.name},
                      {"length", s.length},
                      {"loop", s.loop},
                      {"speed", s.speed},
                      {"tracks", FieldCodec<std::vector<AnimationTrack>>::write(s.tracks)},
                      {"events", FieldCodec<std::vector<AnimationEvent>>::write(s.events)}};
}

std::string FieldCodec<AnimationLayer>::read(const Value& v, AnimationLayer& out) {
    ValueMapReader r;
    AnimationLayer l;
    if (!(r.open(v, "a layer {defaultState, states, transitions}", {"defaultState", "states", "transitions"}) &&
          r.opt("defaultState", l.defaultState) && r.req("states", l.states) && r.opt("transitions", l.transitions)))
        return r.error();
    out = std::move(l);
    return {};
}
Value FieldCodec<AnimationLayer>::write(const AnimationLayer& l) {
    return Value::Map{{"defaultState", l.defaultState},
                      {"states", FieldCodec<std::vector<AnimationState>>::write(l.states)},
                      {"transitions", FieldCodec<std::vector<Transition>>::write(l.transitions)}};
}

// A controller of one layer may give that layer's keys at its top level.
std::string FieldCodec<AnimationController>::read(const Value& v, AnimationController& out) {
    ValueMapReader r;
    AnimationController c;
    if (!(r.open(v, "an animation controller {name, layers or states, bools, ints}",
                 {"name", "layers", "defaultState", "states", "transitions", "bools", "ints"}) &&
          r.opt("name", c.name)))
        return r.error();
    // Parameters are read ahead of the layer checks, because checkLayer looks up each condition's
    // parameter in them.
    if (const Value* b = r.find("bools"))
        if (auto e = readNamedMap(*b, c.bools, "an object of true or false defaults"); !e.empty()) return "bools: " + e;
    if (const Value* i = r.find("ints"))
        if (auto e = readNamedMap(*i, c.ints, "an object of whole-number defaults"); !e.empty()) return "ints: " + e;
    // One name in both maps would be ambiguous: holds looks among the bools first and would never
    // reach the integer.
    for (const auto& [name, value] : c.ints)
        if (c.bools.count(name)) return "parameters with different names (\"" + name + "\" is both bool and int)";
    // One of these keys is enough to choose the short form, which then requires "states".
    bool single = r.find("states") || r.find("defaultState") || r.find("transitions");
    if (single && r.find("layers")) return "either \"layers\" or the keys of one layer, not both";
    if (single) {
        AnimationLayer l;
        if (!(r.req("states", l.states) && r.opt("defaultState", l.defaultState) && r.opt("transitions", l.transitions)))
            return r.error();
        c.layers.push_back(std::move(l));
    } else if (!r.req("layers", c.layers)) {
        return r.error();
    }
    // In the short form there is no "layers" key in the content, so the message leaves that part
    // of the path out.
    for (size_t i = 0; i < c.layers.size(); ++i)
        if (auto e = checkLayer(c.layers[i], c); !e.empty())
            return (single ? "" : "layers: [" + std::to_string(i) + "]: ") + e;
    out = std::move(c);
    return {};
}
// Writes the long form in each case: a controller read from the short form comes back as a list of
// one layer.
Value FieldCodec<AnimationController>::write(const AnimationController& c) {
    return Value::Map{{"name", c.name},
                      {"layers", FieldCodec<std::vector<AnimationLayer>>::write(c.layers)},
                      {"bools", writeNamedMap(c.bools)},
                      {"ints", writeNamedMap(c.ints)}};
}

std::string FieldCodec<std::shared_ptr<const AnimationController>>::read(
    const Value& v, std::shared_ptr<const AnimationController>& out) {
    if (v.isNull()) {
        out = nullptr;
        return {};
    }
    if (auto* name = v.as<std::string>()) {
        // The name is looked up now, so the controller must be defined before content that refers
        // to it is read.
        auto c = AnimationController::named(*name);
        if (!c) return "the name of a loaded animation controller (\"" + *name + "\" is not one)";
        out = std::move(c);
        return {};
    }
    // A controller written in place belongs to this field and is not added to the catalogue, even
    // if it has a name.
    auto c = std::make_shared<AnimationController>();
    auto e = FieldCodec<AnimationController>::read(v, *c);
    if (!e.empty()) return v.as<Value::Map>() ? e : "an animation controller's name or the controller itself";
    out = std::move(c);
    return {};
}
Value FieldCodec<std::shared_ptr<const AnimationController>>::write(
    const std::shared_ptr<const AnimationController>& c) {
    if (!c) return {};
    // The name is enough only if the catalogue still holds this very object. Otherwise reading it
    // back would give another controller or none, so the whole content is written.
    if (!c->name.empty() && AnimationController::named(c->name) == c) return c->name;
    return FieldCodec<AnimationController>::write(*c);
}

}  // namespace zubo

using zubo::AnimationPlayer;

ZUBO_COMPONENT(AnimationPlayer,
    reg.field("controller", &AnimationPlayer::controller);
    reg.field("updateMode", &AnimationPlayer::updateMode).range(0, 1);
    reg.field("speed", &AnimationPlayer::speed).range(0, 1000);
    reg.op("Play", 1, [](AnimationPlayer& p, const std::vector<zubo::Value>& args) {
        std::string state, err;
        if (!zubo::detail::readArg<std::string>(args, 0, state, err)) return err;
        // Without a second argument the layer stays -1, and Play searches all layers. That
        // optional argument is why the operation is spelled out here, unlike the two below.
        int layer = -1;
        if (args.size() > 1 && !zubo::detail::readArg<int>(args, 1, layer, err)) return err;
        p.Play(state, layer);
        return std::string();
    });
    reg.op("SetBool", &AnimationPlayer::SetBool);
    reg.op("SetInteger", &AnimationPlayer::SetInteger))
