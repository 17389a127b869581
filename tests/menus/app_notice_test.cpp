/*
 * Checks a note that shows its English and Persian text while one named fact of the app status is
 * true and blanks both labels when it is not. Each test builds the scene with noteScene, then
 * changes the status and steps a frame for the note to follow. Without a status service the note
 * stays empty and logs no error.
 */
#include "menus/app_notice.h"
#include "platform/test_device.h"

#include "menu_fixture.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

// A note about `about` with its two labels, on a host that may know the app's status.
void noteScene(Harness& h, const std::string& about) {
    h.scene([about](Engine& e) {
        auto& en = labelOn(e, "Note En");
        auto& fa = labelOn(e, "Note Fa");
        auto& n = e.create("Note").add<AppNotice>();
        n.about = about;
        n.textEn = "english text";
        n.textFa = "persian text";
        n.noteEn = &en;
        n.noteFa = &fa;
    });
    h.frames(2);
}

// Joins both labels so that one comparison covers them; a bare "|" means both are blank.
std::string shown(Harness& h) {
    return h.object("Note En").get<TextLabel>()->text + "|" + h.object("Note Fa").get<TextLabel>()->text;
}

TEST(AppNotice, FollowsItsFactOfTheAppStatusAsItChanges) {
    for (std::string about : {"update", "storage"}) {
        Harness h;
        SettableAppStatus app;
        h.engine().services().provide<AppStatus>(app);
        noteScene(h, about);
        EXPECT_EQ(shown(h), "|") << about;
        // the other fact leaves the note alone
        (about == "update" ? app.mayClear : app.update) = true;
        h.frames(1);
        EXPECT_EQ(shown(h), "|") << about;
        (about == "update" ? app.update : app.mayClear) = true;
        h.frames(1);
        EXPECT_EQ(shown(h), "english text|persian text") << about;
        (about == "update" ? app.update : app.mayClear) = false;
        h.frames(1);
        EXPECT_EQ(shown(h), "|") << about;
        EXPECT_EQ(errorLines(h.log()), 0);
    }
}

TEST(AppNotice, StaysEmptyWithoutTheAppStatusAndReportsAnUnknownFact) {
    Harness h;
    noteScene(h, "update");
    EXPECT_EQ(shown(h), "|");
    EXPECT_EQ(errorLines(h.log()), 0);

    // Both facts are true, so a note that took "updates" for "update" would show its text. The
    // scene runs two frames but logs a single error.
    Harness bad;
    SettableAppStatus app;
    app.update = app.mayClear = true;
    bad.engine().services().provide<AppStatus>(app);
    noteScene(bad, "updates");
    EXPECT_EQ(shown(bad), "|");
    ASSERT_EQ(errorLines(bad.log()), 1);
    EXPECT_NE(bad.log().lines().back().text.find("about is \"updates\""), std::string::npos);
}

}  // namespace
