// Physics over Box2D 2.4.1.
//
// Where each collider lives:
// - never moved, no Body: a fixture of the one shared ground body (static
//   bodies are not free: every step walks every body);
// - moved by code, no Body: a fixture of a kinematic body of its own, created
//   the first time its world pose changes;
// - on an object (or under an ancestor) with a Body: a fixture of that body.
// Code-set transforms are found by Transform::version() and pushed before each
// step and each query; after a step, dynamic and kinematic poses are written
// back and the versions that write caused are taken as pushed.
//
// Triggers are ours: after each step every collider not on the ground body
// looks up what it overlaps through the broad phase and an exact shape test,
// pairs with a trigger on either side are diffed against the previous step,
// and the events are queued and dispatched afterwards, checking before each
// call that both sides still exist. Box2D asserts are compiled in, so nothing
// here changes the world inside a Box2D callback, and degenerate input (zero
// rays, non-finite poses, empty shapes) never reaches Box2D.
#include "platform/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/swept_overlap.h"

namespace zubo {

namespace {

constexpr float kMinHalfExtent = 0.005f;  // Box2D needs an area to give a shape mass
// Overlap tests use shapes without Box2D's polygon skin, inset by this much, so
// that two tiles that only touch (a character beside a coin) do not overlap.
constexpr float kTouchInset = 0.001f;
constexpr float kSame = 1e-5f;  // relative geometry closer than this needs no new fixture
constexpr float kRadToDeg = 1.0f / kDegToRad;

enum class Home : uint8_t { Ground, Own, Body };

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool near(float a, float b) { return std::fabs(a - b) <= kSame; }
bool near(Vec2 a, Vec2 b) { return near(a.x, b.x) && near(a.y, b.y); }
b2Vec2 b2(Vec2 v) { return {v.x, v.y}; }
Vec2 vec(b2Vec2 v) { return {v.x, v.y}; }
uint32_t bitOf(const Collider& c) { return layerBit(c.object().layer() & 31); }

// A collider's shape in its body's space.
struct Geometry {
    bool circle = false;
    Vec2 centre;
    float hx = 0, hy = 0, angle = 0;  // box: half extents, radians
    float radius = 0;
    bool same(const Geometry& o) const {
        return circle == o.circle && near(centre, o.centre) && near(hx, o.hx) && near(hy, o.hy) &&
               near(angle, o.angle) && near(radius, o.radius);
    }
};

}  // namespace

struct Physics::Impl {
    struct ColliderRec {
        Collider* c = nullptr;  // null: a free slot
        Transform* t = nullptr;
        b2Fixture* fixture = nullptr;
        b2Body* body = nullptr;
        int bodyId = -1;  // when home is Body
        Home home = Home::Ground;
        bool circle = false;
        bool trigger = false;
        uint32_t version = 0;
        uint32_t generation = 0;
        // What was last pushed: the world pose and the collider's own fields.
        Vec2 pos, scale{1, 1};
        float rot = 0;
        Vec2 offset, size;
        float radius = 0;
        Geometry geo;
        b2PolygonShape testBox;
        b2CircleShape testCircle;
        float testHx = 0, testHy = 0, testRadius = 0;  // the test shape's extents
        // The world pose at the last trigger pass (or since it was added), so
        // a step can test the path in between; `motion` is this step's part.
        Vec2 lastCentre;
        float lastAngle = 0;
        float lastHx = 0, lastHy = 0, lastRadius = 0;
        Vec2 motion;
        bool swept = false;
        bool teleported = false;  // no path behind it this step
        const b2Shape* testShape() const {
            return circle ? static_cast<const b2Shape*>(&testCircle) : static_cast<const b2Shape*>(&testBox);
        }
    };
    struct BodyRec {
        Body* b = nullptr;  // null: a free slot
        Transform* t = nullptr;
        b2Body* body = nullptr;
        uint32_t version = 0;
        b2Vec2 pos{0, 0};
        float angle = 0;  // radians, as last pushed or written back
        BodyType type = BodyType::Dynamic;
        float mass = 1, gravityScale = 1, linearDrag = 0, angularDrag = 0;
        bool fixedRotation = false;
        bool massDirty = true;
        bool hasMove = false;
        bool wrote = false;
        Vec2 move;
        b2Vec2 savedVelocity{0, 0};
    };
    enum class Kind : uint8_t { Exit, Enter, Stay, Dropped };
    struct Event {
        Kind kind;
        int a, b;  // collider slots; a is the trigger side when only one is
        uint32_t genA, genB;
        Ref<Collider> ca, cb;
        uint32_t crossing = 0;  // a pair entered and left within one step: its enter and exit share this
    };

    struct QueryAll : b2QueryCallback {
        Impl* impl = nullptr;
        bool (*visit)(Impl&, int, void*) = nullptr;
        void* ctx = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            return visit(*impl, int(f->GetUserData().pointer) - 1, ctx);
        }
    };
    struct RayAll : b2RayCastCallback {
        Impl* impl = nullptr;
        uint32_t mask = 0;
        float length = 0;
        std::vector<RayHit>* out = nullptr;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            const ColliderRec& r = impl->colliders[size_t(f->GetUserData().pointer - 1)];
            if (!(bitOf(*r.c) & mask) || gone(r)) return -1;
            out->push_back(RayHit{vec(point), vec(normal), fraction * length, r.c});
            return 1;  // keep the full length: every hit is wanted
        }
    };
    // Box2D makes no contacts for triggers: their overlaps are ours.
    struct NoTriggerContacts : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
        }
    };

    explicit Impl(Engine& e) : engine(e), world(b2Vec2(0, -9.81f)) {
        b2BodyDef def;
        ground = world.CreateBody(&def);
        world.SetContactFilter(&filter);
        colliders.reserve(256);
        bodies.reserve(16);
        pairs.reserve(64);
        current.reserve(64);
        spans.reserve(32);
        moved.reserve(32);
        path.reserve(64);
        events.reserve(64);
    }

    Engine& engine;
    NoTriggerContacts filter;
    b2World world;
    b2Body* ground = nullptr;
    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    std::vector<uint64_t> pairs;    // overlapping pairs of the last step, sorted (lo << 32 | hi)
    std::vector<uint64_t> current;  // scratch for this step's pairs
    std::vector<Event> events;
    struct PathSpan {
        uint64_t key;  // the pair, as in `pairs`
        float enter, exit;  // parts of the step
    };
    struct PathEvent {
        float at;
        Event event;
    };
    struct Moved {
        int self;
        SweptShape shape;
    };
    std::vector<PathSpan> spans;  // this step's overlaps along the movers' paths, sorted
    std::vector<Moved> moved;     // scratch: the colliders that moved this step
    std::vector<PathEvent> path;  // scratch for the order of events
    std::vector<Event> stays;
    uint32_t crossings = 0;
    std::vector<uint32_t> crossed;  // crossings whose enter was delivered in this dispatch
    uint32_t seenChanges = 0;  // Transform::changeCount() at the last push
    size_t dispatchAt = 0;
    bool dispatching = false;

    // ---- lookups ----

    int colliderSlot(const Collider& c) const {
        int id = c.physicsId;
        return id >= 0 && size_t(id) < colliders.size() && colliders[size_t(id)].c == &c ? id : -1;
    }
    int bodySlot(const Body& b) const {
        int id = b.physicsId;
        return id >= 0 && size_t(id) < bodies.size() && bodies[size_t(id)].b == &b ? id : -1;
    }
    // The nearest registered Body on the collider's object or an ancestor.
    int attachmentOf(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (auto& comp : t->object().components())
                if (auto* b = dynamic_cast<Body*>(comp.get()))
                    if (int id = bodySlot(*b); id >= 0) return id;
        return -1;
    }

    // An object whose destroy was asked is gone for every later lookup, though
    // its colliders stay until the end of the frame.
    static bool gone(const ColliderRec& r) {
        for (const Transform* t = r.t; t; t = t->parent())
            if (t->object().destroyRequested()) return true;
        return false;
    }

    // ---- shapes ----

    Geometry geometryOf(const ColliderRec& r, b2Vec2 bodyPos, float bodyAngle) const {
        Geometry g;
        g.circle = r.circle;
        Vec2 centre = r.t->transformPoint(r.offset);
        g.centre = rotate(centre - vec(bodyPos), -bodyAngle * kRadToDeg);
        if (r.circle) {
            float s = std::max(std::fabs(r.scale.x), std::fabs(r.scale.y));
            g.radius = std::max(std::fabs(r.radius) * s, kMinHalfExtent);
        } else {
            g.hx = std::max(std::fabs(r.size.x * r.scale.x) * 0.5f, kMinHalfExtent);
            g.hy = std::max(std::fabs(r.size.y * r.scale.y) * 0.5f, kMinHalfExtent);
            g.angle = r.rot * kDegToRad - bodyAngle;
        }
        return g;
    }

    void readFields(ColliderRec& r) {
        r.offset = r.c->offset;
        r.trigger = r.c->isTrigger;
        if (r.circle)
            r.radius = static_cast<CircleCollider*>(r.c)->radius;
        else
            r.size = static_cast<BoxCollider*>(r.c)->size;
    }
    bool fieldsChanged(const ColliderRec& r) const {
        if (r.c->offset != r.offset || r.c->isTrigger != r.trigger) return true;
        return r.circle ? static_cast<CircleCollider*>(r.c)->radius != r.radius
                        : static_cast<BoxCollider*>(r.c)->size != r.size;
    }
    // Reads the world pose; false when it is not finite (kept out of Box2D).
    bool readPose(ColliderRec& r) {
        Vec2 p = r.t->position().xy();
        float rot = r.t->rotation();
        Vec2 s = r.t->lossyScale();
        if (!finite(p) || !std::isfinite(rot) || !finite(s)) return false;
        r.pos = p;
        r.rot = rot;
        r.scale = s;
        return true;
    }

    void buildFixture(int id) {
        ColliderRec& r = colliders[size_t(id)];
        if (r.fixture) {
            r.fixture->GetBody()->DestroyFixture(r.fixture);
            r.fixture = nullptr;
        }
        r.geo = geometryOf(r, r.body->GetPosition(), r.body->GetAngle());
        const Geometry& g = r.geo;
        b2PolygonShape box;
        b2CircleShape circle;
        if (g.circle) {
            circle.m_p = b2(g.centre);
            circle.m_radius = g.radius;
            r.testCircle.m_p = circle.m_p;
            r.testCircle.m_radius = std::max(g.radius - kTouchInset, kTouchInset);
            r.testRadius = r.testCircle.m_radius;
            r.testHx = r.testHy = 0;
        } else {
            box.SetAsBox(g.hx, g.hy, b2(g.centre), g.angle);
            r.testBox.SetAsBox(std::max(g.hx - kTouchInset, kTouchInset), std::max(g.hy - kTouchInset, kTouchInset),
                               b2(g.centre), g.angle);
            r.testBox.m_radius = 0;
            r.testHx = std::max(g.hx - kTouchInset, kTouchInset);
            r.testHy = std::max(g.hy - kTouchInset, kTouchInset);
            r.testRadius = 0;
        }
        b2FixtureDef def;
        def.shape = g.circle ? static_cast<const b2Shape*>(&circle) : static_cast<const b2Shape*>(&box);
        def.isSensor = r.trigger;
        def.density = r.trigger ? 0.0f : 1.0f;
        def.userData.pointer = uintptr_t(id) + 1;
        r.fixture = r.body->CreateFixture(&def);
        if (r.home == Home::Body) bodies[size_t(r.bodyId)].massDirty = true;
    }

    void dropOwnBody(ColliderRec& r) {
        if (r.home != Home::Own || !r.body) return;
        world.DestroyBody(r.body);  // takes the fixture with it
        r.fixture = nullptr;
        r.body = nullptr;
    }

    // Moves a collider onto the ground, its own kinematic body, or a Body.
    void placeOn(int id, Home home, int bodyId) {
        ColliderRec& r = colliders[size_t(id)];
        if (r.home == Home::Own && home != Home::Own) {
            dropOwnBody(r);
        } else if (r.fixture) {
            if (r.home == Home::Body) bodies[size_t(r.bodyId)].massDirty = true;
            r.fixture->GetBody()->DestroyFixture(r.fixture);
            r.fixture = nullptr;
        }
        if (home == Home::Ground) {
            r.body = ground;
        } else if (home == Home::Body) {
            r.body = bodies[size_t(bodyId)].body;
        } else if (r.home != Home::Own || !r.body) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position = b2(r.pos);
            def.angle = r.rot * kDegToRad;
            r.body = world.CreateBody(&def);
        }
        r.home = home;
        r.bodyId = home == Home::Body ? bodyId : -1;
        buildFixture(id);
    }

    void applyMass(BodyRec& br) {
        br.massDirty = false;
        if (br.type != BodyType::Dynamic) return;
        float area = 0;
        for (b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, 1.0f);
            area += md.mass;
        }
        float mass = std::isfinite(br.mass) && br.mass > 1e-4f ? br.mass : 1e-4f;
        if (area > 0) {
            for (b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext())
                f->SetDensity(f->IsSensor() ? 0.0f : mass / area);
            br.body->ResetMassData();
        } else {
            b2MassData md;
            md.mass = mass;
            md.center.SetZero();
            md.I = 0;  // no solid shape: nothing to turn about
            br.body->SetMassData(&md);
        }
    }

    void readBodyFields(BodyRec& br) {
        const Body& b = *br.b;
        if (b.bodyType != br.type) {
            br.type = b.bodyType;
            br.body->SetType(br.type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody);
            br.massDirty = true;
        }
        if (b.mass != br.mass) {
            br.mass = b.mass;
            br.massDirty = true;
        }
        if (b.gravityScale != br.gravityScale) br.body->SetGravityScale(br.gravityScale = b.gravityScale);
        if (b.linearDrag != br.linearDrag) br.body->SetLinearDamping(br.linearDrag = std::max(0.0f, b.linearDrag));
        if (b.angularDrag != br.angularDrag)
            br.body->SetAngularDamping(br.angularDrag = std::max(0.0f, b.angularDrag));
        if (b.fixedRotation != br.fixedRotation) {
            br.body->SetFixedRotation(br.fixedRotation = b.fixedRotation);
            br.massDirty = true;
        }
    }

    // ---- sync ----

    // Queries push only what moved; a step also takes edited fields (sizes,
    // offsets, trigger flags, body settings), which no version signals.
    void sync(bool withFields) {
        if (!withFields && Transform::changeCount() == seenChanges) return;
        seenChanges = Transform::changeCount();
        for (auto& br : bodies) {
            if (!br.b) continue;
            if (withFields) readBodyFields(br);
            if (br.t->version() == br.version) continue;
            br.version = br.t->version();
            Vec2 p = br.t->position().xy();
            float angle = br.t->rotation() * kDegToRad;
            if (!finite(p) || !std::isfinite(angle)) continue;
            if (p.x == br.pos.x && p.y == br.pos.y && angle == br.angle) continue;
            br.pos = b2(p);
            br.angle = angle;
            br.body->SetTransform(br.pos, angle);  // code set it: a teleport
            br.body->SetAwake(true);
        }
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& r = colliders[i];
            if (!r.c) continue;
            bool moved = r.t->version() != r.version;
            bool edited = withFields && fieldsChanged(r);
            if (moved || edited) syncCollider(int(i), moved, edited);
        }
        for (auto& br : bodies)
            if (br.b && br.massDirty) applyMass(br);
    }

    void syncCollider(int id, bool moved, bool edited) {
        ColliderRec& r = colliders[size_t(id)];
        r.version = r.t->version();
        Vec2 oldPos = r.pos, oldScale = r.scale;
        float oldRot = r.rot;
        if (!readPose(r)) return;
        bool trigger = r.trigger;
        if (edited) readFields(r);
        bool posed = r.pos != oldPos || r.rot != oldRot || r.scale != oldScale;
        if (moved) {
            // A reparent may have put it under another Body, or out from under one.
            int attach = attachmentOf(*r.c);
            if (attach >= 0 && (r.home != Home::Body || r.bodyId != attach)) return placeOn(id, Home::Body, attach);
            if (attach < 0 && r.home == Home::Body) return placeOn(id, Home::Own, -1);
        }
        switch (r.home) {
            case Home::Ground:
                if (posed) return placeOn(id, Home::Own, -1);
                break;
            case Home::Own:
                if (posed) r.body->SetTransform(b2(r.pos), r.rot * kDegToRad);
                break;
            case Home::Body:
                break;
        }
        if (edited || posed) {
            Geometry g = geometryOf(r, r.body->GetPosition(), r.body->GetAngle());
            if (!g.same(r.geo) || trigger != r.trigger) buildFixture(id);
        }
    }

    void writeBack() {
        for (auto& br : bodies) {
            br.wrote = false;
            if (!br.b) continue;
            if (br.hasMove) {
                br.hasMove = false;
                br.body->SetLinearVelocity(br.savedVelocity);
            }
            b2Vec2 p = br.body->GetPosition();
            float angle = br.body->GetAngle();
            if (p.x == br.pos.x && p.y == br.pos.y && angle == br.angle) continue;
            Vec3 old = br.t->position();
            br.t->setPosition({p.x, p.y, old.z});
            if (angle != br.angle) br.t->setRotation(angle * kRadToDeg);
            br.pos = p;
            br.angle = angle;
            br.version = br.t->version();
            br.wrote = true;
        }
        // The write moved the body's colliders with it; nothing to push back.
        for (auto& r : colliders)
            if (r.c && r.home == Home::Body && bodies[size_t(r.bodyId)].wrote) r.version = r.t->version();
    }

    // ---- triggers ----

    struct PairSearch {
        int self;
        b2Transform xf;
        const b2Shape* shape;
    };
    static bool visitPair(Impl& im, int other, void* ctx) {
        auto& s = *static_cast<PairSearch*>(ctx);
        if (other == s.self) return true;
        const ColliderRec& a = im.colliders[size_t(s.self)];
        const ColliderRec& o = im.colliders[size_t(other)];
        if (!a.trigger && !o.trigger) return true;
        if (o.home != Home::Ground && other < s.self) return true;  // found from the other side
        if (gone(o)) return true;
        if (!b2TestOverlap(s.shape, 0, o.testShape(), 0, s.xf, o.body->GetTransform())) return true;
        uint64_t lo = uint64_t(std::min(s.self, other)), hi = uint64_t(std::max(s.self, other));
        im.current.push_back(lo << 32 | hi);
        return true;
    }

    // The collider's test shape in world axes now, or false for a box turned
    // off the axes (such a collider is only tested where it is at each step).
    bool worldShape(const ColliderRec& r, SweptShape& out) const {
        const b2Transform xf = r.body->GetTransform();
        out.circle = r.circle;
        out.centre = vec(b2Mul(xf, b2(r.geo.centre)));
        out.radius = r.testRadius;
        out.hx = r.testHx;
        out.hy = r.testHy;
        out.motion = {};
        if (r.circle) return true;
        const float quarter = 3.14159265358979f / 2;
        const float turns = (xf.q.GetAngle() + r.geo.angle) / quarter;
        const float nearest = std::round(turns);
        if (std::fabs(turns - nearest) > 1e-4f) return false;
        if (int(nearest) % 2 != 0) std::swap(out.hx, out.hy);
        return true;
    }

    // Whether the collider moved since the last trigger pass without turning
    // or changing size (then its path over the step is tested, not only its
    // end); and its pose is remembered for the next step.
    bool takeMotion(ColliderRec& r, SweptShape& shape) {
        r.swept = false;
        const bool axial = worldShape(r, shape);
        const float angle = r.body->GetAngle() + r.geo.angle;
        if (axial && !r.teleported && shape.centre != r.lastCentre && angle == r.lastAngle && shape.hx == r.lastHx &&
            shape.hy == r.lastHy && shape.radius == r.lastRadius) {
            r.motion = shape.centre - r.lastCentre;
            shape.motion = r.motion;
            r.swept = true;
        }
        r.teleported = false;
        r.lastCentre = shape.centre;
        r.lastAngle = angle;
        r.lastHx = shape.hx;
        r.lastHy = shape.hy;
        r.lastRadius = shape.radius;
        return r.swept;
    }

    void rememberPose(ColliderRec& r) {
        SweptShape shape;
        takeMotion(r, shape);
        r.swept = false;
    }

    // A moving collider's search: what it overlaps now (as visitPair) and
    // what it overlapped on the way, in one query of the box its path covers.
    struct PathSearch {
        int self;
        b2Transform xf;
        const b2Shape* shape;
        SweptShape path;
    };
    static bool visitPath(Impl& im, int other, void* ctx) {
        auto& s = *static_cast<PathSearch*>(ctx);
        if (other == s.self) return true;
        const ColliderRec& a = im.colliders[size_t(s.self)];
        const ColliderRec& o = im.colliders[size_t(other)];
        if (!a.trigger && !o.trigger) return true;
        if (gone(o)) return true;
        if ((o.home == Home::Ground || other > s.self) &&
            b2TestOverlap(s.shape, 0, o.testShape(), 0, s.xf, o.body->GetTransform())) {
            uint64_t lo = uint64_t(std::min(s.self, other)), hi = uint64_t(std::max(s.self, other));
            im.current.push_back(lo << 32 | hi);
        }
        SweptShape os;
        if (!o.swept && im.worldShape(o, os)) im.addSpan(s.self, other, s.path, os);  // two moving ones are paired apart
        return true;
    }

    void addSpan(int a, int b, const SweptShape& sa, const SweptShape& sb) {
        float enter, exit;
        if (!overlapSpan(sa, sb, enter, exit)) return;
        uint64_t lo = uint64_t(std::min(a, b)), hi = uint64_t(std::max(a, b));
        spans.push_back({lo << 32 | hi, enter, exit});
    }

    static b2AABB sweptBox(const ColliderRec& r, const SweptShape& s) {
        b2AABB box;
        r.testShape()->ComputeAABB(&box, r.body->GetTransform(), 0);
        b2AABB before = box;
        before.lowerBound -= b2(s.motion);
        before.upperBound -= b2(s.motion);
        box.Combine(before);
        return box;
    }

    void findPairs() {
        current.clear();
        spans.clear();
        moved.clear();
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& r = colliders[i];
            if (!r.c || r.home == Home::Ground) continue;
            SweptShape shape;
            if (takeMotion(r, shape) && !gone(r)) moved.push_back({int(i), shape});
        }
        QueryAll q;
        q.impl = this;
        size_t nextMoved = 0;
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& r = colliders[i];
            if (!r.c || r.home == Home::Ground || gone(r)) continue;  // two never-moved statics report nothing
            const b2Transform xf = r.body->GetTransform();
            if (nextMoved < moved.size() && moved[nextMoved].self == int(i)) {
                PathSearch s{int(i), xf, r.testShape(), moved[nextMoved++].shape};
                q.visit = &visitPath;
                q.ctx = &s;
                world.QueryAABB(&q, sweptBox(r, s.path));
                continue;
            }
            PairSearch s{int(i), xf, r.testShape()};
            b2AABB box;
            s.shape->ComputeAABB(&box, s.xf, 0);
            q.visit = &visitPair;
            q.ctx = &s;
            world.QueryAABB(&q, box);
        }
        std::sort(current.begin(), current.end());
        for (size_t i = 0; i < moved.size(); ++i)
            for (size_t j = i + 1; j < moved.size(); ++j) {
                const ColliderRec& a = colliders[size_t(moved[i].self)];
                const ColliderRec& b = colliders[size_t(moved[j].self)];
                if (!a.trigger && !b.trigger) continue;
                if (!b2TestOverlap(sweptBox(a, moved[i].shape), sweptBox(b, moved[j].shape))) continue;
                addSpan(moved[i].self, moved[j].self, moved[i].shape, moved[j].shape);
            }
        std::sort(spans.begin(), spans.end(), [](const PathSpan& x, const PathSpan& y) { return x.key < y.key; });
    }

    Event makeEvent(Kind kind, uint64_t key) {
        int lo = int(key >> 32), hi = int(key & 0xffffffffu);
        // The trigger goes first, so the other side's components get it.
        if (!colliders[size_t(lo)].trigger) std::swap(lo, hi);
        const ColliderRec& a = colliders[size_t(lo)];
        const ColliderRec& b = colliders[size_t(hi)];
        return Event{kind, lo, hi, a.generation, b.generation, Ref<Collider>(a.c), Ref<Collider>(b.c)};
    }

    // Where a pair overlapped during the step, when a moving side's path was tested.
    const PathSpan* spanOf(uint64_t key) const {
        auto it = std::lower_bound(spans.begin(), spans.end(), key,
                                   [](const PathSpan& s, uint64_t k) { return s.key < k; });
        return it != spans.end() && it->key == key ? &*it : nullptr;
    }

    // Enters and exits in the order the movers met them along their paths (a
    // tile crossed within the step is entered and left there, with no stay);
    // where no path tells, exits come before enters. Then a stay for every
    // pair overlapping now.
    void diffPairs() {
        path.clear();
        stays.clear();
        size_t i = 0, j = 0, k = 0;
        while (i < pairs.size() || j < current.size() || k < spans.size()) {
            uint64_t key = ~uint64_t(0);
            if (i < pairs.size()) key = std::min(key, pairs[i]);
            if (j < current.size()) key = std::min(key, current[j]);
            if (k < spans.size()) key = std::min(key, spans[k].key);
            const bool was = i < pairs.size() && pairs[i] == key;
            const bool now = j < current.size() && current[j] == key;
            const PathSpan* span = spanOf(key);
            if (was) ++i;
            if (now) ++j;
            while (k < spans.size() && spans[k].key == key) ++k;
            if (was && now) {
                stays.push_back(makeEvent(Kind::Stay, key));
            } else if (was) {
                path.push_back({span ? span->exit : 0, makeEvent(Kind::Exit, key)});
            } else if (now) {
                path.push_back({span ? span->enter : 0, makeEvent(Kind::Enter, key)});
                stays.push_back(makeEvent(Kind::Stay, key));
            } else if (span) {
                Event enter = makeEvent(Kind::Enter, key), exit = makeEvent(Kind::Exit, key);
                enter.crossing = exit.crossing = ++crossings;
                path.push_back({span->enter, std::move(enter)});
                path.push_back({span->exit, std::move(exit)});
            }
        }
        std::stable_sort(path.begin(), path.end(), [](const PathEvent& a, const PathEvent& b) {
            if (a.at != b.at) return a.at < b.at;
            return a.event.kind == Kind::Exit && b.event.kind != Kind::Exit;
        });
        for (auto& p : path) events.push_back(std::move(p.event));
        events.insert(events.end(), stays.begin(), stays.end());
        pairs.swap(current);
    }

    // Exits for every pair of a collider that is going away. A pair whose
    // enter is still queued (not yet begun) reports nothing at all: no exit
    // ever comes without its enter.
    void dropPairsOf(int id) {
        size_t keep = 0;
        for (size_t i = 0; i < pairs.size(); ++i) {
            int lo = int(pairs[i] >> 32), hi = int(pairs[i] & 0xffffffffu);
            if (lo != id && hi != id) {
                pairs[keep++] = pairs[i];
                continue;
            }
            Event exit = makeEvent(Kind::Exit, pairs[i]);
            bool enterPending = false;
            for (size_t k = dispatching ? dispatchAt + 1 : 0; k < events.size(); ++k) {
                Event& e = events[k];
                if (e.kind == Kind::Enter && e.a == exit.a && e.b == exit.b && e.genA == exit.genA &&
                    e.genB == exit.genB) {
                    e.kind = Kind::Dropped;
                    enterPending = true;
                }
            }
            if (!enterPending) events.push_back(std::move(exit));
        }
        pairs.resize(keep);
    }

    bool stillPaired(const Event& e) const {
        const ColliderRec& a = colliders[size_t(e.a)];
        const ColliderRec& b = colliders[size_t(e.b)];
        return a.c && b.c && a.generation == e.genA && b.generation == e.genB;
    }

    static void deliver(Impl::Kind kind, SceneObject& to, const Ref<Collider>& other) {
        Ref<SceneObject> guard(&to);
        size_t n = to.components().size();
        for (size_t i = 0; i < n; ++i) {
            if (!guard || !other || to.destroyRequested() || i >= to.components().size()) return;
            Component& c = *to.components()[i];
            if (!c.isActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::Enter: c.onTriggerEnter(*other); break;
                case Kind::Stay: c.onTriggerStay(*other); break;
                case Kind::Exit: c.onTriggerExit(*other); break;
                case Kind::Dropped: return;
            }
        }
    }

    // Runs the queued events; events queued by the callbacks themselves (a
    // collider disabled in a callback) run in the same loop.
    void dispatch() {
        if (dispatching) return;
        dispatching = true;
        for (; dispatchAt < events.size(); ++dispatchAt) {
            Event e = events[dispatchAt];
            // An enter or stay whose collider went away since is stale: its exit was reported.
            if (e.kind == Kind::Dropped || (e.kind != Kind::Exit && !stillPaired(e))) continue;
            // A crossing's exit only follows its own enter.
            if (e.crossing && e.kind == Kind::Exit &&
                std::find(crossed.begin(), crossed.end(), e.crossing) == crossed.end())
                continue;
            if (e.crossing && e.kind == Kind::Enter) crossed.push_back(e.crossing);
            // Once begun, an event reaches both sides, even if the first side's
            // callbacks disabled a collider (its exit is queued behind).
            if (Collider* a = e.ca.get(); a && e.cb) deliver(e.kind, a->object(), e.cb);
            if (Collider* b = e.cb.get(); b && e.ca) deliver(e.kind, b->object(), e.ca);
        }
        events.clear();
        crossed.clear();
        dispatchAt = 0;
        dispatching = false;
    }

    // ---- queries ----

    bool validRay(Vec2 origin, Vec2 direction, float length, b2Vec2& p1, b2Vec2& p2) const {
        if (!finite(origin) || !finite(direction) || !std::isfinite(length) || length <= 0) return false;
        Vec2 d = direction.normalized();
        if (d.x == 0 && d.y == 0) return false;
        p1 = b2(origin);
        p2 = b2(origin + d * length);
        return finite(vec(p2)) && (p2 - p1).LengthSquared() > 0;
    }
};

// ---- Physics ----

Physics::Physics(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Components are gone by now (the engine drops them first): only Box2D is freed.
Physics::~Physics() = default;

Vec2 Physics::gravity() const { return vec(impl_->world.GetGravity()); }
void Physics::setGravity(Vec2 g) {
    if (finite(g)) impl_->world.SetGravity(b2(g));
}

void Physics::add(Collider& c) {
    Impl& im = *impl_;
    if (im.colliderSlot(c) >= 0) return;
    int id;
    if (!im.freeColliders.empty()) {
        id = im.freeColliders.back();
        im.freeColliders.pop_back();
    } else {
        id = int(im.colliders.size());
        im.colliders.emplace_back();
    }
    auto& r = im.colliders[size_t(id)];
    r.c = &c;
    r.t = &c.transform();
    r.circle = dynamic_cast<CircleCollider*>(&c) != nullptr;
    r.home = Home::Ground;
    r.body = nullptr;
    r.fixture = nullptr;
    r.version = r.t->version();
    r.swept = false;
    r.teleported = false;
    r.pos = {};
    r.rot = 0;
    r.scale = {1, 1};
    im.readPose(r);
    im.readFields(r);
    c.physicsId = id;
    int attach = im.attachmentOf(c);
    im.placeOn(id, attach >= 0 ? Home::Body : Home::Ground, attach);
    im.rememberPose(r);  // a collider's first step has no path behind it
}

void Physics::remove(Collider& c) {
    Impl& im = *impl_;
    int id = im.colliderSlot(c);
    if (id < 0) return;
    im.dropPairsOf(id);
    auto& r = im.colliders[size_t(id)];
    if (r.home == Home::Own) {
        im.dropOwnBody(r);
    } else if (r.fixture) {
        if (r.home == Home::Body) im.bodies[size_t(r.bodyId)].massDirty = true;
        r.fixture->GetBody()->DestroyFixture(r.fixture);
    }
    r.c = nullptr;
    r.t = nullptr;
    r.fixture = nullptr;
    r.body = nullptr;
    r.bodyId = -1;
    r.home = Home::Ground;
    ++r.generation;  // stale events about it are dropped
    im.freeColliders.push_back(id);
    c.physicsId = -1;
    // A scene unloading or the game quitting reports no exits: nothing
    // that is being torn down should react to its neighbours going.
    if (im.engine.tearingDown())
        im.events.clear();
    else
        im.dispatch();
}

void Physics::add(Body& b) {
    Impl& im = *impl_;
    if (im.bodySlot(b) >= 0) return;
    int id;
    if (!im.freeBodies.empty()) {
        id = im.freeBodies.back();
        im.freeBodies.pop_back();
    } else {
        id = int(im.bodies.size());
        im.bodies.emplace_back();
    }
    auto& br = im.bodies[size_t(id)];
    br = Impl::BodyRec{};
    br.b = &b;
    br.t = &b.transform();
    br.version = br.t->version();
    Vec2 p = br.t->position().xy();
    float angle = br.t->rotation() * kDegToRad;
    if (finite(p) && std::isfinite(angle)) {
        br.pos = b2(p);
        br.angle = angle;
    }
    b2BodyDef def;
    def.type = b.bodyType == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = br.pos;
    def.angle = br.angle;
    br.body = im.world.CreateBody(&def);
    br.type = b.bodyType;
    br.mass = b.mass;
    br.gravityScale = b.gravityScale;
    br.linearDrag = b.linearDrag;
    br.angularDrag = b.angularDrag;
    br.fixedRotation = b.fixedRotation;
    br.body->SetGravityScale(b.gravityScale);
    br.body->SetLinearDamping(std::max(0.0f, b.linearDrag));
    br.body->SetAngularDamping(std::max(0.0f, b.angularDrag));
    br.body->SetFixedRotation(b.fixedRotation);
    b.physicsId = id;
    for (size_t i = 0; i < im.colliders.size(); ++i) {
        auto& r = im.colliders[i];
        if (r.c && (r.t == br.t || r.t->isChildOf(*br.t)) && im.attachmentOf(*r.c) == id)
            im.placeOn(int(i), Home::Body, id);
    }
    im.applyMass(im.bodies[size_t(id)]);
}

void Physics::remove(Body& b) {
    Impl& im = *impl_;
    int id = im.bodySlot(b);
    if (id < 0) return;
    b.physicsId = -1;  // so that its colliders look past it
    for (size_t i = 0; i < im.colliders.size(); ++i) {
        auto& r = im.colliders[i];
        if (!r.c || r.home != Home::Body || r.bodyId != id) continue;
        int attach = im.attachmentOf(*r.c);
        im.readPose(r);
        im.placeOn(int(i), attach >= 0 ? Home::Body : Home::Own, attach);
    }
    for (auto& other : im.bodies)
        if (other.b && other.massDirty) im.applyMass(other);
    im.world.DestroyBody(im.bodies[size_t(id)].body);
    im.bodies[size_t(id)] = Impl::BodyRec{};
    im.freeBodies.push_back(id);
}

void Physics::syncTransforms() { impl_->sync(true); }

void Physics::step(float dt) {
    Impl& im = *impl_;
    if (!(dt > 0) || !std::isfinite(dt)) return;
    im.sync(true);
    for (auto& br : im.bodies) {
        if (!br.b || !br.hasMove) continue;
        br.savedVelocity = br.body->GetLinearVelocity();
        br.body->SetLinearVelocity(b2((br.move - vec(br.body->GetPosition())) / dt));
        br.body->SetAwake(true);
    }
    im.world.Step(dt, 8, 3);
    im.writeBack();
    dispatchTriggers();
}

void Physics::dispatchTriggers() {
    Impl& im = *impl_;
    im.findPairs();
    im.diffPairs();
    im.dispatch();
}

void Physics::rayCastAll(Vec2 origin, Vec2 direction, float length, uint32_t layerMask, std::vector<RayHit>& out) {
    Impl& im = *impl_;
    out.clear();
    b2Vec2 p1, p2;
    if (!im.validRay(origin, direction, length, p1, p2)) return;
    im.sync(false);
    Impl::RayAll cb;
    cb.impl = &im;
    cb.mask = layerMask;
    cb.length = length;
    cb.out = &out;
    im.world.RayCast(&cb, p1, p2);
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

std::vector<RayHit> Physics::rayCastAll(Vec2 origin, Vec2 direction, float length, uint32_t layerMask) {
    std::vector<RayHit> out;
    rayCastAll(origin, direction, length, layerMask, out);
    return out;
}

namespace {
struct PointSearch {
    b2Vec2 p;
    uint32_t mask;
    std::vector<Collider*>* out;
};
struct BoxSearch {
    const b2Shape* shape;
    uint32_t mask;
    std::vector<Collider*>* out;
};
}  // namespace

std::vector<Collider*> Physics::overlapPoint(Vec2 point, uint32_t layerMask) {
    Impl& im = *impl_;
    std::vector<Collider*> out;
    if (!finite(point)) return out;
    im.sync(false);
    PointSearch s{b2(point), layerMask, &out};
    Impl::QueryAll q;
    q.impl = &im;
    q.ctx = &s;
    q.visit = [](Impl& im, int id, void* ctx) {
        auto& s = *static_cast<PointSearch*>(ctx);
        const auto& r = im.colliders[size_t(id)];
        if ((bitOf(*r.c) & s.mask) && !Impl::gone(r) && r.fixture->TestPoint(s.p)) s.out->push_back(r.c);
        return true;
    };
    b2AABB box;
    box.lowerBound = s.p;
    box.upperBound = s.p;
    im.world.QueryAABB(&q, box);
    return out;
}

std::vector<Collider*> Physics::overlapBox(Vec2 centre, Vec2 size, uint32_t layerMask) {
    Impl& im = *impl_;
    std::vector<Collider*> out;
    if (!finite(centre) || !finite(size)) return out;
    im.sync(false);
    b2PolygonShape shape;
    float hx = std::max(std::fabs(size.x) * 0.5f - kTouchInset, kTouchInset);
    float hy = std::max(std::fabs(size.y) * 0.5f - kTouchInset, kTouchInset);
    shape.SetAsBox(hx, hy, b2(centre), 0);
    shape.m_radius = 0;
    BoxSearch s{&shape, layerMask, &out};
    Impl::QueryAll q;
    q.impl = &im;
    q.ctx = &s;
    q.visit = [](Impl& im, int id, void* ctx) {
        auto& s = *static_cast<BoxSearch*>(ctx);
        const auto& r = im.colliders[size_t(id)];
        if ((bitOf(*r.c) & s.mask) && !Impl::gone(r) &&
            b2TestOverlap(s.shape, 0, r.testShape(), 0, b2Transform(b2Vec2(0, 0), b2Rot(0)), r.body->GetTransform()))
            s.out->push_back(r.c);
        return true;
    };
    b2AABB box;
    shape.ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    im.world.QueryAABB(&q, box);
    return out;
}

void Physics::teleport(SceneObject& object, Vec3 position) {
    Transform& t = object.transform();
    t.place();
    t.setPosition(position);
    for (auto& r : impl_->colliders)
        if (r.c && (r.t == &t || r.t->isChildOf(t))) r.teleported = true;
}

bool Physics::overlapping(Collider& a, Collider& b) {
    Impl& im = *impl_;
    int ia = im.colliderSlot(a), ib = im.colliderSlot(b);
    if (ia < 0 || ib < 0 || ia == ib) return false;
    im.sync(false);
    const auto& ra = im.colliders[size_t(ia)];
    const auto& rb = im.colliders[size_t(ib)];
    return b2TestOverlap(ra.testShape(), 0, rb.testShape(), 0, ra.body->GetTransform(), rb.body->GetTransform());
}

// ---- Collider ----

Body* Collider::attachedBody() const {
    int id = engine().physics().impl().attachmentOf(*this);
    return id >= 0 ? engine().physics().impl().bodies[size_t(id)].b : nullptr;
}
void Collider::onEnable() { engine().physics().add(*this); }
void Collider::onDisable() { engine().physics().remove(*this); }
void Collider::onDestroy() { engine().physics().remove(*this); }

// ---- Body ----

namespace {
b2Body* b2BodyOf(const Body& b) {
    auto& im = b.engine().physics().impl();
    int id = im.bodySlot(b);
    return id >= 0 ? im.bodies[size_t(id)].body : nullptr;
}
}  // namespace

Vec2 Body::velocity() const {
    b2Body* body = b2BodyOf(*this);
    return body ? vec(body->GetLinearVelocity()) : Vec2{};
}
void Body::setVelocity(Vec2 v) {
    if (b2Body* body = b2BodyOf(*this); body && finite(v)) {
        body->SetLinearVelocity(b2(v));
        body->SetAwake(true);
    }
}
float Body::angularVelocity() const {
    b2Body* body = b2BodyOf(*this);
    return body ? body->GetAngularVelocity() * kRadToDeg : 0;
}
void Body::setAngularVelocity(float degreesPerSecond) {
    if (b2Body* body = b2BodyOf(*this); body && std::isfinite(degreesPerSecond)) {
        body->SetAngularVelocity(degreesPerSecond * kDegToRad);
        body->SetAwake(true);
    }
}
void Body::addForce(Vec2 force, ForceMode mode) {
    b2Body* body = b2BodyOf(*this);
    if (!body || !finite(force)) return;
    // Box2D keeps a force until the end of its next step, then clears it.
    if (mode == ForceMode::Force)
        body->ApplyForceToCenter(b2(force), true);
    else
        body->ApplyLinearImpulseToCenter(b2(force), true);
}
void Body::addRelativeForce(Vec2 force, ForceMode mode) { addForce(rotate(force, transform().rotation()), mode); }
void Body::movePosition(Vec2 position) {
    auto& im = engine().physics().impl();
    int id = im.bodySlot(*this);
    if (id < 0 || !finite(position)) return;
    im.bodies[size_t(id)].hasMove = true;
    im.bodies[size_t(id)].move = position;
}
void Body::onEnable() { engine().physics().add(*this); }
void Body::onDisable() { engine().physics().remove(*this); }
void Body::onDestroy() { engine().physics().remove(*this); }

}  // namespace zubo
