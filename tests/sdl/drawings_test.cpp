// Sprites that name drawings: SVG files rasterised by SDL2_image and drawn by
// the software renderer, as screenshots are.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "harness.h"
#include "hosts/sdl/draw.h"
#include "hosts/sdl/drawings.h"
#include "hosts/sdl/text.h"
#include "platform/media.h"

namespace zubo::sdl {
namespace {

// A square drawing: its left half `left`, its right half `right`.
std::string halves(const char* left, const char* right) {
    // The viewBox is 100 x 100, so each rectangle is exactly one half and the colours meet at x =
    // 50. Sampling one point on either side is enough to tell an upright drawing from a mirrored
    // or turned one.
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)") +
           R"(<rect x="0" y="0" width="50" height="100" fill=")" + left + R"("/>)" +
           R"(<rect x="50" y="0" width="50" height="100" fill=")" + right + R"("/></svg>)";
}

// Gives each test its own folder of SVG files, a 270 x 480 surface and a scene with a camera and
// one sprite. A test changes the scene through `camera` and `box`, calls draw() and reads colours
// with pixel().
class Drawn : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        // The process id keeps test programs running side by side apart, and the static counter
        // does the same for the tests within one process.
        folder = std::filesystem::temp_directory_path() / ("zubo-art-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        write("box.svg", halves("#ff0000", "#0000ff"));
        // The same names under night/ are what a camera whose look is "night" should get. Their
        // colours differ from the plain ones, so a pixel tells which file was used.
        write("night/box.svg", halves("#00ff00", "#00ff00"));
        write("night/backdrop.svg", halves("#ff0000", "#ff0000"));
        // Sky above three quarters of the way down, ground below.
        write("backdrop.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
                              R"(<rect x="0" y="0" width="100" height="75" fill="#0000ff"/>)"
                              R"(<rect x="0" y="75" width="100" height="25" fill="#00ff00"/></svg>)");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        h.scene([this](Engine& e) {
            auto& cam = e.create("Main Camera");
            cam.setTag("MainCamera");
            camera = &cam.add<Camera>();
            camera->background = {0, 0, 0, 1};
            auto& ui = e.create("UI");
            ui.add<Canvas>();
            auto& o = e.create("Box", &ui);
            o.transform().setLocalPosition({540, 960});
            box = &o.add<Sprite>();
            box->image = "box";
            box->size = {400, 400};
            // White leaves the drawing's own colours as they are, so the tests can expect pure
            // red, blue and green.
            box->color = {1, 1, 1, 1};
        });
        h.frame();
    }
    void TearDown() override {
        // The drawer was given both `art` and the renderer, so it goes first, and the surface goes
        // last because the renderer draws into it. The null checks matter because TearDown also
        // runs when SetUp stopped at its assertion.
        drawer.reset();
        art.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void write(const std::string& file, const std::string& text) {
        // Creates the night folder on the way, since an ofstream does not make missing folders.
        std::filesystem::create_directories((folder / file).parent_path());
        std::ofstream(folder / file, std::ios::binary) << text;
    }
    void draw(SDL_Rect viewport = {0, 0, 270, 480}) {
        // Made at the first draw and kept for the rest of the test, so what has been rasterised
        // carries over from one draw to the next. Until then `art` and `drawer` are null, so a
        // test must draw once before using either.
        if (!art) {
            art = std::make_unique<Drawings>(folder.string());
            drawer = std::make_unique<SceneDrawer>(renderer, text, art.get());
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // Clears the whole surface, not just the viewport, so pixels outside a smaller viewport
        // are black and not left over from the draw before.
        SDL_RenderClear(renderer);
        drawer->draw(h.engine(), viewport);
        SDL_RenderPresent(renderer);
    }
    std::vector<int> pixel(int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(surface->pixels)[y * surface->w + x], surface->format, &r, &g, &b);
        return {r, g, b};
    }

    testing::Harness h;
    TextShaper text;
    std::filesystem::path folder;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Drawings> art;
    std::unique_ptr<SceneDrawer> drawer;
    // Both point at components living in the harness's scene; the fixture does not own them.
    Camera* camera = nullptr;
    Sprite* box = nullptr;
};

// Compared exactly, so the tests sample points away from the edges of shapes, where colours may be
// blended.
const std::vector<int> kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

TEST_F(Drawn, ASpriteShowsItsDrawingMirroredTurnedAndTintedAndALookRedrawsIt) {
    // The box is 100 x 100 pixels at the centre (135, 240) of a 270 x 480 view.
    draw();
    // The box covers columns 85 to 185, so 110 is in its left half, 160 in its right half and 70
    // outside.
    EXPECT_EQ(pixel(110, 240), kRed);
    EXPECT_EQ(pixel(160, 240), kBlue);
    EXPECT_EQ(pixel(70, 240), kBlack) << "outside the sprite";

    box->flipX = true;
    draw();
    EXPECT_EQ(pixel(110, 240), kBlue) << "mirrored";
    box->flipX = false;
    h.object("Box").transform().setLocalRotation(90);  // counter-clockwise: the left half goes down
    draw();
    // Row 265 is below the centre and row 215 above it, both inside the box's rows 190 to 290.
    EXPECT_EQ(pixel(135, 265), kRed);
    EXPECT_EQ(pixel(135, 215), kBlue);
    h.object("Box").transform().setLocalRotation(0);
    box->color = {1, 1, 1, 0};
    draw();
    EXPECT_EQ(pixel(110, 240), kBlack) << "faded out";
    box->color = {1, 1, 1, 1};

    camera->look = "night";
    draw();
    EXPECT_EQ(pixel(110, 240), kGreen) << "the look's own drawing";
    EXPECT_EQ(pixel(160, 240), kGreen);
}

TEST_F(Drawn, ADrawingIsRasterisedOncePerSizeNotForEveryFrameOfABlink) {
    draw();
    draw();
    // Two equal frames need one rasterising; the second reuses the result.
    EXPECT_EQ(art->rasterised(), 1);
    h.object("Box").transform().setLocalScale({1, 0.1f});  // an eye half way through its blink
    draw();
    EXPECT_EQ(art->rasterised(), 1);
    EXPECT_EQ(pixel(110, 240), kRed);
    // At a tenth of its height the box covers only rows 235 to 245. Row 200 was inside it before
    // and is now background, which shows that the kept drawing was squashed.
    EXPECT_EQ(pixel(110, 200), kBlack) << "squashed";
    h.object("Box").transform().setLocalScale({1, 1});
    box->size = {800, 800};  // a level whose tiles are shown larger
    draw();
    EXPECT_EQ(art->rasterised(), 2);
    // At 800 units the box is 200 pixels wide, from column 35 to 235. Column 40 is therefore red
    // only at the new size.
    EXPECT_EQ(pixel(40, 240), kRed);
}

TEST_F(Drawn, TheBackdropCoversAnyViewCuttingMostlySky) {
    camera->backdrop = "backdrop";
    box->image.clear();
    // The box sits in the middle of the view and would cover part of the backdrop.
    box->shown = false;
    draw();  // portrait: as tall as the view, the sides cut
    // The square backdrop grows to 480 x 480 and loses 105 columns on each side. Its ground begins
    // at 0.75 * 480 = row 360, between the samples at 300 and 380.
    EXPECT_EQ(pixel(0, 10), kBlue);
    EXPECT_EQ(pixel(269, 470), kGreen);
    EXPECT_EQ(pixel(135, 300), kBlue);
    EXPECT_EQ(pixel(135, 380), kGreen);
    // Landscape: as wide as the view (270 pixels tall), 120 rows cut, 90 of
    // them from the top; the ground begins 202 rows down the drawing.
    draw({0, 0, 270, 150});
    EXPECT_EQ(pixel(135, 5), kBlue);
    // 202.5 - 90 puts the start of the ground near row 112, so rows 108 and 116 lie just either
    // side of it.
    EXPECT_EQ(pixel(135, 108), kBlue);
    EXPECT_EQ(pixel(135, 116), kGreen) << "the ground stays in view";
    EXPECT_EQ(pixel(135, 200), kBlack) << "nothing beyond the view";
}

TEST_F(Drawn, AWindowsFirstFrameLeavesOutLargeDrawingsNotRasterisedYet) {
    camera->backdrop = "backdrop";  // 480 x 480 pixels: large
    draw();                          // the box alone, to create the drawer
    // Switched on only after a full draw, which has already rasterised the plain backdrop. The
    // check after the look is cleared depends on that.
    drawer->quickStart(true);
    camera->look = "night";          // a new look: nothing of it rasterised yet
    draw();
    EXPECT_EQ(pixel(135, 10), kBlack) << "the backdrop waits, the camera's colour shows";
    EXPECT_EQ(pixel(110, 240), kGreen) << "a small drawing is rasterised at once";
    camera->look.clear();
    draw();
    EXPECT_EQ(pixel(135, 10), kBlue) << "a backdrop rasterised before still shows";
    // With quick start off, the same look that left the backdrop out before must now rasterise and
    // show it.
    drawer->quickStart(false);
    camera->look = "night";
    draw();
    EXPECT_EQ(pixel(60, 10), kRed) << "rasterised once the first frame is out";
}

TEST_F(Drawn, AMissingDrawingIsOneErrorNamingItsFile) {
    box->image = "nowhere/none";
    draw();
    // The second draw asks for the missing file again. Without it, an error repeated on every
    // frame would go unnoticed.
    draw();
    int errors = 0;
    for (auto& line : h.log().lines())
        if (line.text.find("none.svg") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    // Nothing is drawn in place of the missing picture, so the background shows where the box
    // would be.
    EXPECT_EQ(pixel(110, 240), kBlack);
}

TEST_F(Drawn, ADrawingOutsideTheArtFolderIsNeverOpened) {
    // A red drawing beside the art folder, reached by "..", an absolute path,
    // a link in place of a drawing and a link in place of a look's folder.
    const std::filesystem::path outside = folder.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "evil.svg", std::ios::binary) << halves("#ff0000", "#ff0000");
    std::filesystem::create_symlink(outside / "evil.svg", folder / "linked.svg");
    std::filesystem::create_symlink(outside, folder / "dark");
    const std::string fromOutside = (outside / "evil").string();
    struct Case {
        std::string look, image;
    };
    for (const Case& c : {Case{"", "../" + outside.filename().string() + "/evil"}, Case{"", fromOutside},
                          Case{"", "linked"}, Case{"dark", "evil"}}) {
        SCOPED_TRACE(c.look + "|" + c.image);
        camera->look = c.look;
        box->image = c.image;
        const size_t before = h.log().lines().size();
        draw();
        EXPECT_EQ(pixel(110, 240), kBlack);
        ASSERT_GT(h.log().lines().size(), before);
        EXPECT_NE(h.log().lines()[before].text.find("the content folder"), std::string::npos)
            << h.log().lines()[before].text;
    }
    std::error_code ec;
    std::filesystem::remove_all(outside, ec);
}

}  // namespace
}  // namespace zubo::sdl
