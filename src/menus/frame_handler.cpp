/*
 * Sets the target frame rate once in awake() and draws the measured rate in each onGui() call. The
 * FieldCodec turns the label's style into a map and back, which lets the registry treat it as a
 * field.
 */
#include "menus/frame_handler.h"

#include "platform/engine.h"

namespace zubo {

std::string FieldCodec<GuiStyle>::read(const Value& v, GuiStyle& out) {
    if (!v.as<Value::Map>()) return "a style: {\"fontSize\": n, \"color\": [r, g, b, a]}";
    // Filled apart from `out`, so an error in either member leaves the caller's style unchanged. A
    // member left out takes GuiStyle's default, not the value `out` had.
    GuiStyle style;
    if (const Value* f = v.member("fontSize")) {
        auto err = FieldCodec<float>::read(*f, style.fontSize);
        if (!err.empty()) return "fontSize: " + err;
    }
    if (const Value* c = v.member("color")) {
        auto err = FieldCodec<Color>::read(*c, style.color);
        if (!err.empty()) return "color: " + err;
    }
    out = style;
    return {};
}

Value FieldCodec<GuiStyle>::write(const GuiStyle& s) {
    return Value::Map{{"fontSize", s.fontSize}, {"color", FieldCodec<Color>::write(s.color)}};
}

std::string FrameHandler::label(float frameSeconds) {
    // Written as a negation so that NaN is caught along with zero and negative times. A frame of
    // 0.03 seconds gives 33.3, shown as 33.
    if (!(frameSeconds > 0)) return "fps: 0";
    return "fps: " + std::to_string(static_cast<long long>(1.0f / frameSeconds));
}

void FrameHandler::awake() { engine().time().targetFrameRate = 60; }

void FrameHandler::onGui(Gui& gui) {
    // A frozen game has no game frame time; the real one still tells the rate.
    const float dt = time().deltaTime > 0 ? time().deltaTime : time().unscaledDeltaTime;
    gui.label(Rect{offset.x, offset.y, size.x, size.y}, label(dt), style);
}

}  // namespace zubo

using zubo::FrameHandler;

ZUBO_COMPONENT(FrameHandler,
               reg.field("offset", &FrameHandler::offset);
               reg.field("size", &FrameHandler::size);
               reg.field("style", &FrameHandler::style))
