#include "hosts/headless/view.h"

#include <algorithm>

namespace zubo {

View View::of(Engine& engine) {
    View v;
    v.design = {float(engine.screen().width), float(engine.screen().height)};
    if (Camera* cam = Camera::main()) {
        Vec3 p = cam->transform().position();
        v.camera = {p.x, p.y};
        float size = cam->orthographicSize > 0.01f ? cam->orthographicSize : 5;
        v.pixelsPerUnit = v.design.y / (2 * size);
    }
    return v;
}

Canvas* canvasOf(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().get<Canvas>()) return c;
    return nullptr;
}

Vec2 designPosition(const View& view, const SceneObject& o) {
    Vec3 p = o.transform().position();
    if (canvasOf(o)) return {p.x, p.y};
    return view.toDesign({p.x, p.y});
}

float designScale(const View& view, const SceneObject& o) { return canvasOf(o) ? 1.0f : view.pixelsPerUnit; }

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
        float k = designScale(view, o);
        Vec2 half{std::abs(b->size.x * s.x * k) / 2, std::abs(b->size.y * s.y * k) / 2};
        if (pos.x < centre.x - half.x || pos.x > centre.x + half.x || pos.y < centre.y - half.y ||
            pos.y > centre.y + half.y)
            continue;
        // Later canvases and higher drawing orders are on top; then creation order.
        int order = 0;
        if (Canvas* cv = canvasOf(o)) order = 100000 + cv->sortingOrder * 1000;
        if (auto* sp = o.get<Sprite>()) order += sp->sortingOrder;
        if (!best || order > bestOrder || (order == bestOrder && index > bestIndex)) {
            best = b;
            bestOrder = order;
            bestIndex = index;
        }
    }
    return best;
}

void PointerButtons::press(Engine& engine, Vec2 pos) {
    engine.input().pressPointer(pos);
    if (pressed_) pressed_->pressed = false;
    pressed_ = buttonAt(engine, pos);
    if (pressed_) pressed_->pressed = true;
}

void PointerButtons::move(Engine& engine, Vec2 pos) {
    engine.input().movePointer(pos);
    Button* over = buttonAt(engine, pos);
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
    pressed_ = nullptr;
    if (was && buttonAt(engine, pos) == was) was->click();
}

}  // namespace zubo
