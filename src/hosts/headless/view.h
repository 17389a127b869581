// Where things are on the screen, in design pixels (y up, origin lower-left),
// shared by the hosts: the camera's view of the world, objects under a
// Canvas, and which button a pointer is over. Both hosts feed the pointer
// through PointerButtons, so a click in a window and a scripted tap agree.
#pragma once

#include "platform/engine.h"
#include "platform/media.h"

namespace zubo {

struct View {
    Vec2 design{1080, 1920};
    Vec2 camera;                // world point at the screen centre
    float pixelsPerUnit = 192;  // design pixels per world unit
    static View of(Engine& engine);
    Vec2 toDesign(Vec2 world) const {
        return {design.x / 2 + (world.x - camera.x) * pixelsPerUnit, design.y / 2 + (world.y - camera.y) * pixelsPerUnit};
    }
};

// The Canvas an object is laid out in, or null for a world object.
Canvas* canvasOf(const SceneObject& o);

// Design-pixel centre and scale of an object as drawn.
Vec2 designPosition(const View& view, const SceneObject& o);
float designScale(const View& view, const SceneObject& o);  // pixels per local unit

// The top-most active, interactable button under `pos` (design pixels).
Button* buttonAt(Engine& engine, Vec2 pos);

class PointerButtons {
public:
    // Feed the engine's input and the buttons' hover/press state.
    void press(Engine& engine, Vec2 pos);
    void move(Engine& engine, Vec2 pos);
    void release(Engine& engine, Vec2 pos);

private:
    Ref<Button> pressed_;
    Ref<Button> hovered_;
};

}  // namespace zubo
