// The desktop host's drawing, without a display: the software renderer draws
// into a surface, as screenshots do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "harness.h"
#include "hosts/sdl/draw.h"
#include "hosts/sdl/late_libraries.h"
#include "hosts/sdl/text.h"
#include "platform/media.h"

namespace zubo::sdl {
namespace {

// Builds a small UI scene through the test harness, draws it with SceneDrawer into an SDL surface
// in memory, and checks the result by reading pixels back. The fixture's scene, a coloured card
// with an English and a Persian label over it, and its one TextShaper serve the drawing tests,
// while each test makes its own surface and renderer. Sizes are given in the canvas's units and
// shrink with the surface, so expected pixels are worked out from that ratio. The last test stands
// apart from the fixture and covers the mixer and the PNG writer.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also leaves out the test body, so no test of this fixture runs against
        // missing fonts.
        if (!text.ready()) GTEST_SKIP() << "no fonts here: " << text.problem();
        h.scene([](Engine& e) {
            auto& ui = e.create("UI");
            ui.add<Canvas>();
            auto& card = e.create("Card", &ui);
            card.transform().setLocalPosition({540, 960});
            auto& shape = card.add<Sprite>();
            shape.shape = Shape::RoundedRectangle;
            shape.size = {700, 400};
            shape.color = {1, 0.8f, 0.2f, 1};
            auto& title = e.create("Title", &ui);
            title.transform().setLocalPosition({540, 1000});
            auto& en = title.add<TextLabel>();
            en.text = "Level 12";
            en.fontSize = 90;
            en.size = {700, 120};
            auto& line = e.create("Persian", &ui);
            line.transform().setLocalPosition({540, 880});
            auto& fa = line.add<TextLabel>();
            fa.text = "مرحله ۱۲";
            fa.rightToLeft = true;
            fa.fontSize = 70;
            fa.size = {700, 100};
        });
        h.frame();
    }

    // The picture `drawer` makes of the scene, with `renderer` drawing into `surface`.
    std::vector<Uint32> picture(SceneDrawer& drawer, SDL_Renderer* renderer, SDL_Surface* surface) {
        // The renderer keeps its draw colour between calls, so it is set to opaque black before
        // every clear. Two pictures can be compared only if both start from the same background.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawer.draw(h.engine(), {0, 0, surface->w, surface->h});
        // SDL may hold draw calls in a queue, and presenting carries them out. It has to come
        // before the pixels are read.
        SDL_RenderPresent(renderer);
        auto* p = static_cast<Uint32*>(surface->pixels);
        // Returns a copy, so a later clear of the surface leaves an earlier picture intact. Taking
        // w * h values in one run relies on rows without padding, which holds for 32-bit surfaces
        // like the ones made here.
        return {p, p + surface->w * surface->h};
    }

    testing::Harness h;
    TextShaper text;
};

TEST_F(Drawing, TextsShapedBeforeTheRendererComeOutAsTextsShapedWhileDrawing) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    // The reference picture: this drawer has its renderer from the start and shapes each text as
    // it draws.
    SceneDrawer direct(renderer, text);
    std::vector<Uint32> expected = picture(direct, renderer, surface);

    // Wipes the reference picture off the surface, so that anything found there after the next
    // draw would have come from the drawer without a renderer.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SceneDrawer ahead(nullptr, text);
    ahead.draw(h.engine(), {0, 0, 270, 480});  // shapes the texts, draws nothing
    auto* p = static_cast<Uint32*>(surface->pixels);
    // All 129600 pixels must equal the first one, which means the surface is still one flat
    // colour.
    EXPECT_EQ(std::count(p, p + 270 * 480, p[0]), 270 * 480) << "drawn without a renderer";
    EXPECT_TRUE(ahead.hasShaped());
    // The texts shaped above must survive the attach: the next picture has to match pixel for
    // pixel and use up every one of them.
    ahead.attach(renderer);
    EXPECT_EQ(picture(ahead, renderer, surface), expected);
    EXPECT_FALSE(ahead.hasShaped()) << "every text shaped ahead was drawn";
    // Two blank pictures would also be equal, so the reference must hold at least two colours for
    // the comparison to mean anything.
    EXPECT_NE(std::count(expected.begin(), expected.end(), expected[0]), long(expected.size()))
        << "nothing drawn";

    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(Drawing, ShapesTakeTheirColourAndTheWorldStopsAtTheLetterbox) {
    // A field wider than the screen: in a window wider than the design, the
    // bars beside the letterbox stay clear.
    auto& wide = h.engine().create("Wide");
    wide.transform().setPosition({0, 0});
    auto& field = wide.add<Sprite>();
    field.size = {40, 2};
    field.color = {0.2f, 0.6f, 0.2f, 1};
    h.frame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SceneDrawer drawer(renderer, text);
    // The 270 x 480 view is centred in 480 columns: (480 - 270) / 2 = 105, so the bars are columns
    // 0 to 104 and 375 to 479.
    const SDL_Rect letterbox{105, 0, 270, 480};
    drawer.draw(h.engine(), letterbox);
    SDL_RenderPresent(renderer);
    auto pixel = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(surface->pixels)[y * surface->w + x], surface->format, &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    // The card's centre falls on (105 + 135, 240) and its 400 units of height become 100 pixels,
    // rows 190 to 290. Row 215 is inside it, above the middle of the title. The colour 1, 0.8, 0.2
    // times 255 gives 255, 204, 51.
    EXPECT_EQ(pixel(240, 215), (std::vector<int>{255, 204, 51})) << "inside the card";
    // Columns 20 and 460 lie well inside the bars. They must keep the black of the clear, even at
    // the middle row.
    for (int y : {10, 240, 470}) {
        EXPECT_EQ(pixel(20, y), (std::vector<int>{0, 0, 0})) << "left bar at " << y;
        EXPECT_EQ(pixel(460, y), (std::vector<int>{0, 0, 0})) << "right bar at " << y;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(Drawing, ANoteOfTwoLinesDrawsTwoRowsOfTextInsideItsBox) {
    h.scene([](Engine& e) {
        auto& ui = e.create("UI");
        ui.add<Canvas>();
        auto& note = e.create("Note", &ui);
        note.transform().setLocalPosition({540, 960});
        auto& t = note.add<TextLabel>();
        t.text = "Every level costs one heart.\nA heart comes back every 5 minutes.";
        t.fontSize = 40;
        t.size = {800, 150};
        t.color = {1, 1, 1, 1};
    });
    h.frame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SceneDrawer drawer(renderer, text);
    std::vector<Uint32> p = picture(drawer, renderer, surface);
    // The top left corner is far outside the note's box, so its colour stands for the background.
    // Whatever differs from it counts as ink, so any other object in the scene would upset the
    // counts below.
    const Uint32 sky = p[0];
    // Rows with ink, and where they stand; the box is 400 x 75 around (270, 480).
    std::vector<bool> inked(960, false);
    // Both start at the wrong extreme so that the first inked pixel replaces them. With no ink at
    // all the two edge checks would still pass, and it is the band count that catches a blank
    // picture.
    int left = 540, right = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x)
            if (p[size_t(y * 540 + x)] != sky) {
                inked[size_t(y)] = true;
                left = std::min(left, x), right = std::max(right, x);
            }
    int bands = 0;
    // Counts the rows where ink starts after an empty row. The gap under the dot of an i does not
    // split a line, because taller letters in the same line fill those rows.
    for (int y = 1; y < 960; ++y) bands += inked[size_t(y)] && !inked[size_t(y - 1)];
    EXPECT_EQ(bands, 2) << "one band of ink per line";
    // The box is 400 pixels wide around column 270, so its edges are 270 - 200 = 70 and 270 + 200
    // = 470.
    EXPECT_GE(left, 70);
    EXPECT_LE(right, 470);
    for (int y = 0; y < 960; ++y) {
        if (inked[size_t(y)]) {
            // Half of 75 is 37.5, rounded up to 38, which allows rows 443 to 517.
            EXPECT_TRUE(y > 480 - 38 && y < 480 + 38) << "ink outside the box at row " << y;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A plain TEST without the fixture, so it also runs on a machine that has no fonts.
TEST(LateLibraries, MixerAndPngWriterAreFoundWhenFirstNeeded) {
    MixerLibrary mixer;
    std::string why;
    ASSERT_TRUE(mixer.load(why)) << why;
    EXPECT_NE(mixer.playChannelTimed, nullptr);
    EXPECT_NE(mixer.quickLoadRaw, nullptr);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto file = std::filesystem::temp_directory_path() / "zubo-late-libraries.png";
    ASSERT_TRUE(savePng(s, file.string(), why)) << why;
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    // A PNG file opens with one non-letter byte followed by the letters PNG, so the comparison
    // starts at the second byte.
    EXPECT_EQ(std::string(head + 1, 3), "PNG");
    std::filesystem::remove(file);

    // The failing save must return false and name the path in its message, so that whoever reads
    // it knows which file could not be written.
    EXPECT_FALSE(savePng(s, "/no/such/folder/shot.png", why));
    EXPECT_NE(why.find("/no/such/folder/shot.png"), std::string::npos) << why;
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace zubo::sdl
