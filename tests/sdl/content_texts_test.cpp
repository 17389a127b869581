// Every text of the built-in content, in every scene and panel, drawn with the
// faces the game finds: each line has a glyph for every character, and the
// Persian copies read right to left and write their numbers in Persian digits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"
#include "hosts/sdl/text.h"
#include "platform/media.h"
#include "platform/text_layout.h"

namespace zubo::sdl {
namespace {

std::string path(const SceneObject& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

std::string codePoints(const std::vector<char32_t>& cs) {
    std::ostringstream out;
    for (char32_t c : cs) out << " U+" << std::hex << std::uppercase << uint32_t(c);
    return out.str();
}

// Arabic script (Persian letters and digits), in UTF-8: lead bytes D8 to DB.
bool arabicScript(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xD8 && c <= 0xDB) return true;
    return false;
}

TEST(ContentTexts, EveryCharacterHasAGlyphAndPersianNumbersPersianDigits) {
    TextShaper text;
    if (!text.ready()) GTEST_SKIP() << "no fonts here: " << text.problem();
    content::ContentLibrary lib(std::string(ZUBO_SOURCE_DIR) + "/content");
    lib.load();
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    int labels = 0;
    for (size_t i = 0; i < lib.scenes().size(); ++i) {
        ASSERT_TRUE(host.engine().loadSceneNow(int(i))) << lib.scenes()[i].name;
        // Panels waiting to open are inactive: their texts count too.
        for (SceneObject* o : host.engine().allObjects())
            for (TextLabel* t : o->getAll<TextLabel>()) {
                ++labels;
                EXPECT_TRUE(t->rightToLeft || !arabicScript(t->text))
                    << lib.scenes()[i].name << ": " << path(t->object()) << ": Persian read left to right: \""
                    << t->text << "\"";
                if (t->rightToLeft) {
                    EXPECT_EQ(t->text.find_first_of("0123456789"), std::string::npos)
                        << lib.scenes()[i].name << ": " << path(t->object()) << ": Latin digits in Persian: \""
                        << t->text << "\"";
                }
                for (const std::string& line : layOutText(*t, text).lines)
                    EXPECT_EQ(codePoints(text.missingGlyphs(line)), "")
                        << lib.scenes()[i].name << ": " << path(t->object()) << ": \"" << line << "\"";
            }
    }
    EXPECT_GT(labels, 1000);
}

}  // namespace
}  // namespace zubo::sdl
