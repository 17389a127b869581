// Where things are on the screen, in design pixels (y up, origin lower-left),
// shared by the hosts: the camera's view of the world, objects under a
// Canvas, and which button a pointer is over. Both hosts feed the pointer
// through PointerButtons, so a click in a window and a scripted tap agree.
//
// The design resolution follows the screen's shape: the 1080 x 1920
// reference stays whole and centred, and a taller screen gets more height, a
// wider one more width (never bars). Objects under a Canvas keep to their
// ScreenAnchor's edge; a camera with a fit area scales its board to fill the
// space between the interface's bands.
#pragma once

#include "platform/engine.h"
#include "platform/media.h"

namespace zubo {

struct View {
    static constexpr Vec2 reference{1080, 1920};
    Vec2 design{1080, 1920};    // the whole screen in design pixels
    float screenPixels = 1;     // screen pixels per design pixel
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;  // design pixels
    Vec2 camera;                // world point drawn at `centre`
    Vec2 centre{540, 960};
    float pixelsPerUnit = 192;  // design pixels per world unit
    bool drawn = false;         // places as drawn, between physics steps (Transform::drawnPosition)
    // Where things are for input: where the game has them.
    static View of(Engine& engine);
    static View of(ScreenSize screen, const Camera* camera, bool drawn = false);
    // Where things are for drawing the frame.
    static View drawnOf(Engine& engine);
    Vec2 toDesign(Vec2 world) const { return centre + (world - camera) * pixelsPerUnit; }
    // Screen pixels (y down from the top-left) to design pixels and back.
    Vec2 fromScreen(float x, float y) const { return {x / screenPixels, design.y - y / screenPixels}; }
};

// The Canvas an object is laid out in, or null for a world object.
Canvas* canvasOf(const SceneObject& o);

// Design-pixel centre and scale of an object as drawn.
Vec2 designPosition(const View& view, const SceneObject& o);
float designScale(const View& view, const SceneObject& o);  // pixels per local unit
// How much a filling object is stretched on each axis (1, 1 for the rest).
Vec2 designStretch(const View& view, const SceneObject& o);

// The top-most active, interactable button under `pos` (design pixels).
Button* buttonAt(Engine& engine, Vec2 pos);
// The top-most active, interactable button the back key presses, on screen; or null.
Button* backButton(Engine& engine);
// The back key went down: presses that button, which then takes the key
// (nothing else sees it held until it is released). False when there is none.
bool pressBack(Engine& engine);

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
