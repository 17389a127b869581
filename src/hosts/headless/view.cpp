/*
 * Places world and canvas objects in one design rectangle, the reference size extended along one
 * axis to the screen's shape, and finds the buttons there. View::of works out the rectangle, the
 * safe insets and the camera scale; designPosition, designScale and designStretch apply them to an
 * object. buttonAt and backButton build on these, so a button is hit where the layout puts it.
 * PointerButtons turns press, move and release into button states and clicks, with positions in
 * design coordinates.
 */
#include "hosts/headless/view.h"

#include <algorithm>

namespace zubo {

View View::of(Engine& engine) { return of(engine.screen(), Camera::main()); }

// The drawn flag makes both the camera and designPosition use drawnPosition(); the button searches
// use the plain view instead.
View View::drawnOf(Engine& engine) { return of(engine.screen(), Camera::main(), true); }

View View::of(ScreenSize s, const Camera* cam, bool drawn) {
    View v;
    v.drawn = drawn;
    // An empty screen skips this, leaving the view's default size and insets and avoiding a
    // division by zero.
    if (s.width > 0 && s.height > 0) {
        const float w = float(s.width), h = float(s.height);
        // Compares the aspect ratios without dividing. If the reference were 1000 by 2000, a 500
        // by 1500 screen would compare 1000000 with 1500000 and get a design of 1000 by 3000.
        if (w * reference.y < h * reference.x)
            v.design = {reference.x, reference.x * h / w};  // taller than the reference
        else
            v.design = {reference.y * w / h, reference.y};  // wider
        // One factor serves both axes because the design has the screen's shape. At 0.5, a 60
        // pixel notch takes 120 design units; negative insets count as 0.
        v.screenPixels = w / v.design.x;
        v.safeLeft = float(std::max(0, s.safeLeft)) / v.screenPixels;
        v.safeTop = float(std::max(0, s.safeTop)) / v.screenPixels;
        v.safeRight = float(std::max(0, s.safeRight)) / v.screenPixels;
        v.safeBottom = float(std::max(0, s.safeBottom)) / v.screenPixels;
    }
    v.centre = v.design / 2;
    if (!cam) return v;
    Vec3 p = drawn ? cam->transform().drawnPosition() : cam->transform().position();
    v.camera = {p.x, p.y};
    // A size near zero or below would blow up or flip the scale, so 5 stands in.
    const float size = cam->orthographicSize > 0.01f ? cam->orthographicSize : 5;
    // World and canvas share the reference scale, so what lines up in the
    // design rectangle lines up on every screen.
    v.pixelsPerUnit = reference.y / (2 * size);
    if (cam->fitArea.x > 0 && cam->fitArea.y > 0) {
        const float bottom = v.safeBottom + std::max(0.0f, cam->fitBottom);
        const float top = v.safeTop + std::max(0.0f, cam->fitTop);
        const float width = std::max(1.0f, v.design.x - v.safeLeft - v.safeRight);
        const float height = std::max(1.0f, v.design.y - top - bottom);
        // The smaller ratio keeps the whole area visible: 1000 by 1600 free for an area of 10 by
        // 20 gives min(100, 80) = 80. The centre then moves to the middle of the free space, not
        // of the screen.
        v.pixelsPerUnit = std::min(width / cam->fitArea.x, height / cam->fitArea.y);
        v.centre = {v.safeLeft + width / 2, bottom + height / 2};
    }
    return v;
}

// The object itself counts, and the nearest canvas above it wins. Null means the object lives in
// the world and is placed by the camera.
Canvas* canvasOf(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().get<Canvas>()) return c;
    return nullptr;
}

namespace {

const ScreenAnchor* anchorOf(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        // Tested before the canvas, so an anchor on the canvas object itself applies, while one
        // above the canvas does not.
        if (auto* a = t->object().get<ScreenAnchor>()) return a;
        if (t->object().get<Canvas>()) return nullptr;
    }
    return nullptr;
}

Vec2 stretchOf(const View& view) { return {view.design.x / View::reference.x, view.design.y / View::reference.y}; }

// The sorting key of a button: later canvases and higher drawing orders are on top.
int buttonOrder(const SceneObject& o) {
    int order = 0;
    // The base lifts canvas buttons over world ones, and each canvas order outweighs sprite orders
    // below 1000: canvas order 2 with sprite order 5 gives 102005.
    if (Canvas* cv = canvasOf(o)) order = 100000 + cv->sortingOrder * 1000;
    if (auto* sp = o.get<Sprite>()) order += sp->sortingOrder;
    return order;
}

}  // namespace

Vec2 designPosition(const View& view, const SceneObject& o) {
    Vec3 p = view.drawn ? o.transform().drawnPosition() : o.transform().position();
    if (!canvasOf(o)) return view.toDesign({p.x, p.y});
    const ScreenAnchor* a = anchorOf(o);
    // Without an anchor the reference layout stays centred, with the extra space split evenly on
    // both sides.
    if (!a) return Vec2{p.x, p.y} + (view.design - View::reference) / 2;
    // Filling objects cover the whole design, so they ignore the anchor point and the safe insets.
    if (a->fill) {
        Vec2 k = stretchOf(view);
        return {p.x * k.x, p.y * k.y};
    }
    const Vec2 slack = view.design - View::reference;
    const float ax = std::clamp(a->anchor.x, 0.0f, 1.0f), ay = std::clamp(a->anchor.y, 0.0f, 1.0f);
    // Kept clear of the notch by as much as the object leans to that edge.
    const float pushX = view.safeLeft * std::max(0.0f, 1 - 2 * ax) - view.safeRight * std::max(0.0f, 2 * ax - 1);
    // At anchor 0 the whole bottom inset pushes up, at 0.5 nothing moves, and at 0.75 half the top
    // inset pushes down.
    const float pushY = view.safeBottom * std::max(0.0f, 1 - 2 * ay) - view.safeTop * std::max(0.0f, 2 * ay - 1);
    const float y = p.y + slack.y * ay + pushY;
    // The width is stretched from edge to edge, so only the vertical anchor and push apply.
    if (a->fillWidth) return {p.x * stretchOf(view).x, y};
    return {p.x + slack.x * ax + pushX, y};
}

// Canvas sizes are in design units already; only world sizes need the camera's scale.
float designScale(const View& view, const SceneObject& o) { return canvasOf(o) ? 1.0f : view.pixelsPerUnit; }

// Has to follow the same fill rules as designPosition, or a button's hit area would part from its
// place.
Vec2 designStretch(const View& view, const SceneObject& o) {
    if (!canvasOf(o)) return {1, 1};
    const ScreenAnchor* a = anchorOf(o);
    if (a && a->fill) return stretchOf(view);
    if (a && a->fillWidth) return {stretchOf(view).x, 1};
    return {1, 1};
}

Button* buttonAt(Engine& engine, Vec2 pos) {
    View view = View::of(engine);
    Button* best = nullptr;
    int bestOrder = -1000000;
    size_t bestIndex = 0, index = 0;
    for (Component* c : engine.components()) {
        ++index;
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->interactable || !b->isActiveAndEnabled()) continue;
        const SceneObject& o = b->object();
        Vec2 centre = designPosition(view, o);
        Vec2 s = o.transform().lossyScale();
        Vec2 st = designStretch(view, o);
        float k = designScale(view, o);
        // A mirrored object has a negative scale; abs keeps its hit area from turning inside out.
        Vec2 half{std::abs(b->size.x * s.x * st.x * k) / 2, std::abs(b->size.y * s.y * st.y * k) / 2};
        if (pos.x < centre.x - half.x || pos.x > centre.x + half.x || pos.y < centre.y - half.y ||
            pos.y > centre.y + half.y)
            continue;
        int order = buttonOrder(o);
        // On equal orders the component later in the engine's list wins.
        if (!best || order > bestOrder || (order == bestOrder && index > bestIndex)) {
            best = b;
            bestOrder = order;
            bestIndex = index;
        }
    }
    return best;
}

Button* backButton(Engine& engine) {
    View view = View::of(engine);
    Button* best = nullptr;
    int bestOrder = -1000000;
    size_t bestIndex = 0, index = 0;
    for (Component* c : engine.components()) {
        ++index;
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->backKey || !b->interactable || !b->isActiveAndEnabled()) continue;
        // A panel waiting off the screen, or shrunk away, is not open.
        const SceneObject& o = b->object();
        Vec2 centre = designPosition(view, o);
        Vec2 s = o.transform().lossyScale();
        // Only the centre is tested, so a panel partly off the screen still counts as open.
        if (centre.x < 0 || centre.y < 0 || centre.x > view.design.x || centre.y > view.design.y) continue;
        if (std::abs(s.x) < 0.05f || std::abs(s.y) < 0.05f) continue;
        int order = buttonOrder(o);
        if (!best || order > bestOrder || (order == bestOrder && index > bestIndex)) {
            best = b;
            bestOrder = order;
            bestIndex = index;
        }
    }
    return best;
}

bool pressBack(Engine& engine) {
    Button* b = backButton(engine);
    if (!b) return false;
    // Reached only when a button answers; otherwise the input is left alone and the caller gets
    // false.
    engine.input().takeBack();
    b->click();
    return true;
}

void PointerButtons::press(Engine& engine, Vec2 pos) {
    engine.input().pressPointer(pos);
    // A second press without a release must not leave the earlier button looking held.
    if (pressed_) pressed_->pressed = false;
    pressed_ = buttonAt(engine, pos);
    if (pressed_) pressed_->pressed = true;
}

void PointerButtons::move(Engine& engine, Vec2 pos) {
    engine.input().movePointer(pos);
    Button* over = buttonAt(engine, pos);
    // Flags change only when the pointer crosses to another button, or to none.
    if (hovered_.get() != over) {
        if (hovered_) hovered_->hovered = false;
        hovered_ = over;
        if (over) over->hovered = true;
    }
}

void PointerButtons::release(Engine& engine, Vec2 pos) {
    engine.input().releasePointer(pos);
    Button* was = pressed_.get();
    if (was) was->pressed = false;
    // Cleared before the click, so whatever the click sets off finds no button still held.
    pressed_ = nullptr;
    // Sliding off before letting go cancels the click, as does a button that was disabled or
    // covered by another in the meantime.
    if (was && buttonAt(engine, pos) == was) was->click();
}

}  // namespace zubo
