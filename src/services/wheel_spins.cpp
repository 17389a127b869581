/*
 * Finds the WheelSpins side of a component by dynamic_cast, since Component and WheelSpins are
 * unrelated types; the link stores the Component and casts again at each get().
 */
#include "services/wheel_spins.h"

namespace zubo {

WheelLink::WheelLink(Component* component) {
    if (component && dynamic_cast<WheelSpins*>(component)) component_ = component;
}

WheelSpins* WheelLink::get() const {
    Component* c = component_.get();
    return c ? dynamic_cast<WheelSpins*>(c) : nullptr;
}

Component* WheelLink::findOn(const SceneObject& object) {
    for (auto& c : object.components())
        if (dynamic_cast<WheelSpins*>(c.get())) return c.get();
    return nullptr;
}

std::string FieldCodec<WheelLink>::read(const Value& v, WheelLink& out) {
    SceneObject* o = nullptr;
    if (auto err = readObject(v, o); !err.empty()) return err;
    // No object is valid and clears the link; an object without a wheel is an error and leaves
    // `out` unchanged.
    if (!o) {
        out = nullptr;
        return {};
    }
    Component* c = WheelLink::findOn(*o);
    if (!c) return "an object with a fortune wheel";
    out = c;
    return {};
}

}  // namespace zubo
