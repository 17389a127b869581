// Media and interface components: data the host draws or plays. Headless,
// they only record what happened, so tests can assert it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene_event.h"

namespace zubo {

enum class Shape { Rectangle = 0, RoundedRectangle = 1, Circle = 2, Polygon = 3, Image = 4 };
// Scene files name them ("Circle") or give the number.
template <>
struct FieldCodec<Shape> {
    static std::string read(const Value& v, Shape& out);
    static Value write(Shape s);
};

// A shape drawn at the object's transform, in world units (or in screen
// design pixels when the object is under a Canvas).
class Sprite : public Component {
public:
    Shape shape = Shape::Rectangle;
    Vec2 size{1, 1};
    Color color;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    float cornerRadius = 0.15f;  // rounded rectangles, fraction of the short side
    std::vector<Vec2> points;    // polygons, local units
    // A drawing (content/art/<image>.svg) stretched over `size`, tinted by
    // `color` (white shows it as drawn); the shape fields are then unused.
    std::string image;
    int sortingOrder = 0;        // larger draws later (on top)
    bool shown = true;
    bool flipX = false;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };
template <>
struct FieldCodec<TextAlign> {
    static std::string read(const Value& v, TextAlign& out);
    static Value write(TextAlign a);
};

class TextLabel : public Component {
public:
    std::string text;
    float fontSize = 36;  // design pixels (world units * 100 in the world)
    TextAlign align = TextAlign::Center;
    Color color{0, 0, 0, 1};
    Vec2 size{300, 60};  // the box the text is aligned in
    bool rightToLeft = false;  // Persian text: the host shapes and orders it
    int sortingOrder = 100;
};

// A screen-space root: children are laid out in design pixels, (0,0) at the
// lower-left of the design resolution.
class Canvas : public Component {
public:
    Vec2 designSize{1080, 1920};
    int sortingOrder = 0;
};

// Where an object under a Canvas (and everything under it) sits on a screen
// of another shape than the design resolution: the design rectangle is kept
// whole and centred, and the space around it grows; `anchor` says which edge
// an object keeps its distance to (0 left/bottom, 0.5 centre, 1 right/top),
// inside the safe area of a notched phone. With `fill` the object stretches
// with the design rectangle to cover the whole screen (backdrops, dimming);
// with `fillWidth` it stretches across the screen's width only and keeps to
// its edge in height (a band along the bottom).
class ScreenAnchor : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    bool fill = false;
    bool fillWidth = false;
};

class Button : public Component {
public:
    Vec2 size{300, 120};  // hit area around the object's position
    bool interactable = true;
    SceneEvent onClick;
    bool backKey = false;  // the back key presses it while it is the top-most such button on screen
    // Host side: a pointer released over the button.
    void click();
    int clicks = 0;  // clicks handled (tests)
    bool hovered = false, pressed = false;  // host feedback
};

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height, world units
    Color background{0.55f, 0.8f, 0.95f, 1};
    // A drawing that covers the whole view behind everything, kept to its
    // aspect; a view wider than it cuts mostly sky, a little ground.
    std::string backdrop;
    // A folder of content/art whose drawings replace those of the same name
    // in this view (a chapter's own tiles, backdrop and pieces).
    std::string look;
    // World units that must be seen whole (a level's board); the view then
    // scales them as large as the screen allows between the interface's bands
    // at the top and the bottom (design pixels). Zero: orthographicSize decides.
    Vec2 fitArea{0, 0};
    float fitTop = 0, fitBottom = 0;
    static Camera* main();  // the first active camera tagged "MainCamera", else the first camera
};

class AudioPlayer;

// The host's sound output, found through Services (the desktop host provides
// one; headless there is none and players only keep their record).
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Starts `clip` for `source` from `from` seconds in (a resume passes its position).
    virtual void play(AudioPlayer& source, const std::string& clip, float from) = 0;
    virtual void playOneShot(AudioPlayer& source, const std::string& clip) = 0;
    virtual void pause(AudioPlayer& source) = 0;
    // Also when the source is disabled or destroyed: forget it.
    virtual void stop(AudioPlayer& source) = 0;
};

class AudioPlayer : public Component {
public:
    std::string clip;  // a sound recipe name
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    // Seconds; 0 while unknown (the position then counts on). The host sets it
    // once it has made the sound.
    float clipLength = 0;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::string& clip);
    bool isPlaying() const { return playing_; }
    float playbackTime() const;  // seconds into the clip (resume position)

    // Record for tests and the host: every clip started, in order.
    std::vector<std::string> started;
    int pauses = 0;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    AudioSink* sink() const;
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0;
};

class VideoPlayer : public Component {
public:
    std::string clip;
    float length = 3;  // seconds; the host may show a drawn intro for it
    SceneEvent loopPointReached;  // the end of the video
    bool playing() const { return playing_; }
    void Play();
    void Stop();
    int plays = 0;
    float playedSeconds() const { return elapsed_; }  // real time since Play, for the host's drawing
    void update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0;
};

class ParticleEffect : public Component {
public:
    Color color{1, 0.85f, 0.2f, 1};
    int count = 30;
    float lifetime = 1;
    float speed = 3;
    bool playOnAwake = false;
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int plays = 0;
    double startedAt = 0;  // real time, for the host's drawing
    void awake() override;
    void update() override;  // a burst is over once its particles' lifetime has passed

private:
    bool playing_ = false;
};

}  // namespace zubo
