/*
 * Implements the behaviour of the media and interface components and registers their fields and
 * operations. Buttons pass clicks to a scene event, and the camera lookup picks the view to use.
 * The players keep their own playback state, which Play and Stop change and update advances in
 * real time until the clip, video or burst ends. AudioPlayer also forwards its changes to an
 * AudioSink if one is available, but its state and records never depend on it.
 */
#include "platform/media.h"

#include <cmath>

#include "platform/content_codec.h"
#include "platform/engine.h"

namespace zubo {

namespace {
// The order must follow the numbers of the enum: "Circle" sits at index 2 because Shape::Circle is
// 2. A new shape needs its name here and a wider range on the registered shape field.
constexpr std::array<const char*, 5> kShapes = {"Rectangle", "RoundedRectangle", "Circle", "Polygon", "Image"};
constexpr std::array<const char*, 3> kAligns = {"Left", "Center", "Right"};
}  // namespace

std::string FieldCodec<Shape>::read(const Value& v, Shape& out) { return readNamedEnum(v, out, kShapes); }
Value FieldCodec<Shape>::write(Shape s) { return writeNamedEnum(s, kShapes); }
std::string FieldCodec<TextAlign>::read(const Value& v, TextAlign& out) { return readNamedEnum(v, out, kAligns); }
Value FieldCodec<TextAlign>::write(TextAlign a) { return writeNamedEnum(a, kAligns); }

// ---- button, camera ----

void Button::click() {
    // A refused click leaves no trace: it is not counted and the event does not fire.
    if (!interactable || !isActiveAndEnabled()) return;
    // Counted before the event fires, so a handler that reads clicks finds this one included.
    ++clicks;
    onClick.invoke();
}

// Disabled cameras are skipped even when tagged. With an enabled untagged camera found first and
// an enabled tagged one after it, the loop goes on and returns the tagged one. The result is null
// without a current engine or an enabled camera, so callers must check it.
Camera* Camera::main() {
    if (!Engine::hasCurrent()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Engine::current().findObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// ---- audio ----

// Frames run ahead by a replay are silent, but a loop started in them (the
// level's music) goes on sounding after them.
AudioSink* AudioPlayer::sink() const {
    // Null here silences the output alone; callers test for it after they have updated their own
    // state.
    if (engine().runningAhead() && !loop) return nullptr;
    return engine().services().get<AudioSink>();
}

void AudioPlayer::Play() {
    if (clip.empty()) return;  // nothing to play, as with no clip assigned
    playing_ = true;
    paused_ = false;
    // Playing again restarts from the beginning, also from a paused state.
    position_ = 0;
    started.push_back(clip);
    if (auto* s = sink()) s->play(*this, clip, 0);
}

void AudioPlayer::Pause() {
    // Pausing an idle or already paused player does nothing, so pauses counts real pauses.
    // position_ is kept for UnPause.
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    ++pauses;
    if (auto* s = sink()) s->pause(*this);
}

void AudioPlayer::UnPause() {
    // Resumes only after Pause; a stopped or finished player stays silent. The resume is not added
    // to started, since no new clip begins.
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    if (auto* s = sink()) s->play(*this, clip, position_);
}

void AudioPlayer::Stop() {
    // Read before the flags are cleared, because a paused sound must also be ended at the sink.
    bool sounding = playing_ || paused_;
    playing_ = false;
    paused_ = false;
    position_ = 0;
    if (sounding)
        if (auto* s = sink()) s->stop(*this);
}

void AudioPlayer::PlayOneShot(const std::string& oneShot) {
    if (oneShot.empty()) return;
    started.push_back(oneShot);
    // Leaves playing_ and position_ alone, so a one-shot does not disturb the progress of the main
    // clip.
    if (auto* s = sink()) s->playOneShot(*this, oneShot);
}

float AudioPlayer::playbackTime() const { return position_; }

void AudioPlayer::awake() {}  // playOnAwake is honoured in onEnable, which follows

void AudioPlayer::onEnable() {
    // With playOnAwake set, each enabling starts the clip from zero again, as onDisable has
    // stopped it and reset the position.
    if (playOnAwake) Play();
}

void AudioPlayer::update() {
    if (!playing_) return;
    // Sound plays on in real time, also while the game is frozen.
    position_ += time().unscaledDeltaTime;
    // With an unknown length no end can be detected, so the player counts as playing until it is
    // paused or stopped.
    if (clipLength <= 0 || position_ < clipLength) return;
    if (loop) {
        // Keeps the overshoot rather than resetting to zero: with a 2 second clip, position 2.5
        // becomes 0.5, and a long frame that reaches 4.5 also gives 0.5.
        position_ = std::fmod(position_, clipLength);
    } else {
        playing_ = false;
        position_ = 0;
    }
}

void AudioPlayer::onDisable() { Stop(); }

// ---- video ----

void VideoPlayer::Play() {
    playing_ = true;
    elapsed_ = 0;
    ++plays;
}

// Stopping early does not fire loopPointReached; that event is left to update.
void VideoPlayer::Stop() {
    playing_ = false;
    elapsed_ = 0;
}

void VideoPlayer::update() {
    if (!playing_) return;
    elapsed_ += time().unscaledDeltaTime;
    if (elapsed_ < length) return;
    // Cleared before the event fires, so a handler may call Play to start over without having its
    // playing state overwritten.
    playing_ = false;
    loopPointReached.invoke();
}

// ---- particles ----

void ParticleEffect::Play() {
    playing_ = true;
    ++plays;
    // The end is measured from this moment, so playing again during a burst restarts its full
    // lifetime.
    startedAt = time().realtimeSinceStartup;
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::update() {
    // With lifetime 1 and a start at 10.0, the burst ends in the first update at 11.0 or later; a
    // lifetime of 0 ends it in the first update.
    if (playing_ && time().realtimeSinceStartup - startedAt >= double(lifetime)) playing_ = false;
}

}  // namespace zubo

using zubo::AudioPlayer;
using zubo::Button;
using zubo::Camera;
using zubo::Canvas;
using zubo::ScreenAnchor;
using zubo::ParticleEffect;
using zubo::Sprite;
using zubo::TextLabel;
using zubo::VideoPlayer;

// The quoted names are separate from the C++ member names, so renaming a member does not rename
// its field. Runtime state such as clicks, hovered, plays and startedAt is left unregistered. The
// ranges of shape (0 to 4) and align (0 to 2) have to match their enums.
ZUBO_COMPONENT(Sprite,
    reg.field("shape", &Sprite::shape).range(0, 4);
    reg.field("size", &Sprite::size);
    reg.field("color", &Sprite::color);
    reg.field("outlineColor", &Sprite::outlineColor);
    reg.field("outlineWidth", &Sprite::outlineWidth).range(0, 1000000);
    reg.field("cornerRadius", &Sprite::cornerRadius).range(0, 0.5);
    reg.field("points", &Sprite::points);
    reg.field("image", &Sprite::image);
    reg.field("sortingOrder", &Sprite::sortingOrder).range(zubo::kInt32Low, zubo::kInt32High);
    reg.field("shown", &Sprite::shown);
    reg.field("flipX", &Sprite::flipX))

ZUBO_COMPONENT(TextLabel,
    reg.field("text", &TextLabel::text);
    reg.field("fontSize", &TextLabel::fontSize).range(1, 1000);
    reg.field("align", &TextLabel::align).range(0, 2);
    reg.field("color", &TextLabel::color);
    reg.field("size", &TextLabel::size);
    reg.field("rightToLeft", &TextLabel::rightToLeft);
    reg.field("sortingOrder", &TextLabel::sortingOrder).range(zubo::kInt32Low, zubo::kInt32High))

ZUBO_COMPONENT(Canvas,
    reg.field("designSize", &Canvas::designSize);
    reg.field("sortingOrder", &Canvas::sortingOrder).range(zubo::kInt32Low, zubo::kInt32High))

ZUBO_COMPONENT(ScreenAnchor,
    reg.field("anchor", &ScreenAnchor::anchor);
    reg.field("fill", &ScreenAnchor::fill);
    reg.field("fillWidth", &ScreenAnchor::fillWidth))

ZUBO_COMPONENT(Button,
    reg.field("size", &Button::size);
    reg.field("interactable", &Button::interactable);
    reg.field("onClick", &Button::onClick);
    reg.field("backKey", &Button::backKey))

ZUBO_COMPONENT(Camera,
    reg.field("orthographicSize", &Camera::orthographicSize).range(0.01, 1000000);
    reg.field("backdrop", &Camera::backdrop);
    reg.field("look", &Camera::look);
    reg.field("background", &Camera::background);
    reg.field("fitArea", &Camera::fitArea);
    reg.field("fitTop", &Camera::fitTop).range(0, 1920);
    reg.field("fitBottom", &Camera::fitBottom).range(0, 1920))

ZUBO_COMPONENT(AudioPlayer,
    reg.field("clip", &AudioPlayer::clip);
    reg.field("loop", &AudioPlayer::loop);
    reg.field("playOnAwake", &AudioPlayer::playOnAwake);
    reg.field("volume", &AudioPlayer::volume).range(0, 1);
    reg.field("clipLength", &AudioPlayer::clipLength).range(0, 3600);
    reg.op("Play", &AudioPlayer::Play);
    reg.op("Pause", &AudioPlayer::Pause);
    reg.op("UnPause", &AudioPlayer::UnPause);
    reg.op("Stop", &AudioPlayer::Stop);
    reg.op("PlayOneShot", &AudioPlayer::PlayOneShot))

ZUBO_COMPONENT(VideoPlayer,
    reg.field("clip", &VideoPlayer::clip);
    reg.field("length", &VideoPlayer::length).range(0, 3600);
    reg.field("loopPointReached", &VideoPlayer::loopPointReached);
    reg.op("Play", &VideoPlayer::Play);
    reg.op("Stop", &VideoPlayer::Stop))

ZUBO_COMPONENT(ParticleEffect,
    reg.field("color", &ParticleEffect::color);
    reg.field("count", &ParticleEffect::count).range(0, 1000);
    reg.field("lifetime", &ParticleEffect::lifetime).range(0, 60);
    reg.field("speed", &ParticleEffect::speed).range(0, 10000);
    reg.field("playOnAwake", &ParticleEffect::playOnAwake);
    reg.op("Play", &ParticleEffect::Play);
    reg.op("Stop", &ParticleEffect::Stop))
