// The fortune wheel as a rewarded ad sees it. The wheel lives in the menus,
// above this folder, so the ad reward reaches it through this interface:
// FortuneWheel derives from Component and WheelSpins and hands out its parts.
//
//   class FortuneWheel : public Component, public WheelSpins {
//       Parts wheelParts() override {
//           return {chances, chancesTextFa.get(), chancesTextEn.get(), statusFa.get(), statusEn.get()};
//       }
//   };
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

namespace zubo {

class WheelSpins {
public:
    struct Parts {
        int32_t& chances;
        TextLabel* chancesTextFa;  // labels may be null (missing content)
        TextLabel* chancesTextEn;
        TextLabel* statusFa;
        TextLabel* statusEn;
    };
    virtual ~WheelSpins() = default;
    virtual Parts wheelParts() = 0;
};

// A content reference to the wheel: the scene names the wheel's object, and
// the link holds the component of that object that is a WheelSpins.
class WheelLink {
public:
    WheelLink() = default;
    WheelLink(std::nullptr_t) {}  // NOLINT
    // `component` must also be a WheelSpins (else the link stays empty).
    WheelLink(Component* component);  // NOLINT
    // Null when unset or once the wheel was destroyed.
    WheelSpins* get() const;
    Component* component() const { return component_.get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The first component of `object` that is a WheelSpins, or null.
    static Component* findOn(const SceneObject& object);

private:
    Ref<Component> component_;
};

template <>
struct FieldCodec<WheelLink> {
    static std::string read(const Value& v, WheelLink& out);
    static Value write(const WheelLink& link) {
        return link.component() ? &link.component()->object() : static_cast<SceneObject*>(nullptr);
    }
};
template <>
inline constexpr bool kHoldsReference<WheelLink> = true;  // one definition for every unit (wasm-ld rejects copies)

}  // namespace zubo
