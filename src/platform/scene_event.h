// A scene event: a list of callbacks a component raises. Listeners come from
// code or from the scene content (an object's operation by name).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace zubo {

struct EventCall {
    Ref<Component> target;
    std::string operation;
    std::vector<Value> args;
};

class SceneEvent {
public:
    SceneEvent() = default;
    // A copy (a copied template object) keeps the content's calls, which the
    // copy remaps; code listeners stay with the original, whose objects they
    // captured.
    SceneEvent(const SceneEvent& o) : calls_(o.calls_) {}
    SceneEvent& operator=(const SceneEvent& o) {
        if (this != &o) {
            listeners_.clear();
            calls_ = o.calls_;
        }
        return *this;
    }
    SceneEvent(SceneEvent&&) = default;
    SceneEvent& operator=(SceneEvent&&) = default;

    void add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void addCall(EventCall call) { calls_.push_back(std::move(call)); }
    // Replaces the content's calls; code listeners stay.
    void setCalls(std::vector<EventCall> calls) { calls_ = std::move(calls); }
    void clear() {
        listeners_.clear();
        calls_.clear();
    }
    bool empty() const { return listeners_.empty() && calls_.empty(); }
    // Calls every content call, then every code listener, in order; calls on
    // destroyed targets are skipped, and a call that fails is logged.
    void invoke();

    const std::vector<EventCall>& calls() const { return calls_; }

private:
    std::vector<std::function<void()>> listeners_;
    std::vector<EventCall> calls_;
};

template <>
struct FieldCodec<EventCall> {
    // {"target": <object>, "component": "TypeName", "op": "Name", "args": [...]}
    static std::string read(const Value& v, EventCall& out);
    static Value write(const EventCall& c);
};
template <>
struct FieldCodec<SceneEvent> {
    static std::string read(const Value& v, SceneEvent& out);  // a list of calls
    static Value write(const SceneEvent& e);
};
template <>
inline constexpr bool kHoldsReference<SceneEvent> = true;  // one definition for every unit (wasm-ld rejects copies)

}  // namespace zubo
