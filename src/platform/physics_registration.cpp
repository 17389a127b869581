// Scene-file names of the physics components and their fields.
#include <array>

#include "platform/content_codec.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace zubo {

namespace {
// Two entries, in step with the 0 to 1 range that the Body registration below sets on bodyType.
constexpr std::array<const char*, 2> kBodyTypes{"Dynamic", "Kinematic"};
}

// Replaces the generic enum codec, which reads whole numbers only. It must stand before the Body
// registration, whose field() call instantiates the codec for BodyType.
template <>
struct FieldCodec<BodyType> {
    static std::string read(const Value& v, BodyType& out) { return readNamedEnum(v, out, kBodyTypes); }
    static Value write(BodyType t) { return writeNamedEnum(t, kBodyTypes); }
};

}  // namespace zubo

using zubo::Body;
using zubo::BoxCollider;
using zubo::CircleCollider;

// range() wraps the setter of the field declared last, so it directly follows its field. Texts
// pass it: a bodyType of "Kinematic" goes on to the codec, while the number 2 is refused.
ZUBO_COMPONENT(BoxCollider,
               reg.field("isTrigger", &BoxCollider::isTrigger);
               reg.field("offset", &BoxCollider::offset);
               reg.field("size", &BoxCollider::size))

ZUBO_COMPONENT(CircleCollider,
               reg.field("isTrigger", &CircleCollider::isTrigger);
               reg.field("offset", &CircleCollider::offset);
               reg.field("radius", &CircleCollider::radius).range(0, 1000000))

ZUBO_COMPONENT(Body,
               reg.field("bodyType", &Body::bodyType).range(0, 1);
               reg.field("mass", &Body::mass).range(0, 1000000);
               reg.field("gravityScale", &Body::gravityScale).range(-1000, 1000);
               reg.field("linearDrag", &Body::linearDrag).range(0, 1000000);
               reg.field("angularDrag", &Body::angularDrag).range(0, 1000000);
               reg.field("fixedRotation", &Body::fixedRotation))
