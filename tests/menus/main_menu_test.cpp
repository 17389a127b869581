/*
 * Presses the buttons of a main menu and of the level menus' heart panel, then checks coins,
 * hearts, labels and the animations started. openMenu() swaps a full menu into entry 0 of the
 * scene list, so that buttons can lead on to other scenes; openPanel() builds the heart panel
 * alone. Coins live in the store and hearts in the global controller, and tests change both
 * directly, so a button has to read them afresh. A scene load takes effect at the next frame,
 * after which references into the old scene must no longer be used.
 */
#include "menus/main_menu_animations.h"

#include "menu_fixture.h"
#include "menus/chapter_star_script.h"
#include "menus/chapters_menu_ad.h"
#include "menus/notification_script.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

class MainMenu : public MenuTest {
protected:
    // The main menu at build index 0 with every panel; `need` stars open chapters 2 and 3.
    MainMenuAnimations& openMenu(int life, int need = 60) {
        // The list must exist before entry 0 of its copy is replaced. The controller is started
        // before loadSceneNow(0) because it loads a boot scene, which would otherwise take the
        // menu's place.
        useSceneList();
        startGlobal(life);
        std::vector<SceneEntry> list = h.engine().sceneList();
        // The scene list keeps this builder and can run it again after openMenu() has returned, so
        // need is captured by value.
        list[0].build = [need](Engine& e) {
            // Three layers let the chapter panel (0) and the two buy panels (1 Halloween, 2
            // Alaska) play side by side; tests pass these numbers to isPlaying().
            auto layered = controllerOf({{stateOf("Panel Open Animation", 0.5f), stateOf("Panel Close Animation", 0.5f)},
                                         {stateOf("Buy Chapters Halloween Open", 0.5f),
                                          stateOf("Buy Chapters Close Halloween", 0.5f)},
                                         {stateOf("Buy Chapters Open Alaska", 0.5f),
                                          stateOf("Buy Chapters Close Alaska", 0.5f)}});
            auto& chapters = playerOn(e, "Chapters", layered);
            auto& buttons = playerOn(e, "Buttons", controllerOf({{stateOf("MainMenuButtonsDown", 0.5f),
                                                                   stateOf("MainMenuButtonsUp", 0.5f)}}));
            auto& setting = playerOn(e, "Setting", controllerOf({{stateOf("Open Setting Panel", 0.5f),
                                                                   stateOf("Close Setting Panel", 0.5f)}}));
            auto& about = playerOn(e, "AboutUs", controllerOf({{stateOf("Open About Us Panel", 0.5f),
                                                                 stateOf("Close About Us Panel", 0.5f)}}));
            auto& shop = playerOn(e, "Shop", controllerOf({{stateOf("Shop Open Animation", 0.5f),
                                                             stateOf("Shop Close Animation", 0.5f)}}));
            auto& ad = playerOn(e, "AdPanel", controllerOf({{stateOf("HP Panel Animation open", 0.5f),
                                                              stateOf("HP Panel Animation Close", 0.5f)}}));
            auto& exit = playerOn(e, "ExitPanel", controllerOf({{stateOf("Exit open", 1), stateOf("Exit close", 1)}}));
            auto& badge = e.create("ReviewBadge");
            badge.setActive(false);

            auto& settings = e.create("Settings");
            auto& ns = settings.add<NotificationScript>();
            for (auto* tick : {&ns.musicTick, &ns.soundTick, &ns.vibreTick, &ns.notifTick})
                *tick = &e.create("Tick", &settings);

            auto& menu = e.create("Menu");
            auto& stars = menu.add<ChapterStarScript>();
            stars.chapter2Need = need;
            stars.chapter3Need = need;
            auto& m = menu.add<MainMenuAnimations>();
            m.Chapters = &chapters;
            m.Buttons = &buttons;
            m.Setting = &setting;
            m.AboutUs = &about;
            m.Shop = &shop;
            m.AdPanel = &ad;
            m.ExitPanel = &exit;
            m.reviewBonusImage = &badge;
            m.ns = &ns;
            // AlaskaBuy() charges the price of chapter 2. With two different prices, a mix-up of
            // the chapters shows in the balance.
            m.chapter2Price = 300;
            m.chapter3Price = 500;
            for (auto [field, name] : {std::pair{&m.faHPfull, "faHPfull"}, {&m.enHPfull, "enHPfull"},
                                       {&m.faCoinCount, "faCoinCount"}, {&m.enCoinCount, "enCoinCount"},
                                       {&m.faHeartCount, "faHeartCount"}, {&m.enHeartCount, "enHeartCount"},
                                       {&m.faStatusBar, "faStatusBar"}, {&m.enStatusBar, "enStatusBar"},
                                       {&m.faCoinChapters, "faCoinChapters"}, {&m.enCoinChapters, "enCoinChapters"}})
                *field = &labelOn(e, name);
        };
        h.engine().setSceneList(list);
        h.engine().loadSceneNow(0);
        h.frame();
        return *h.object("Menu").get<MainMenuAnimations>();
    }
    const std::string& text(const std::string& label) { return h.object(label).get<TextLabel>()->text; }
    AnimationPlayer& player(const std::string& name) { return *h.object(name).get<AnimationPlayer>(); }
};

TEST_F(MainMenu, HeartPurchaseForFiveCoins) {
    struct Case {
        int coins, hearts;
        int wantCoins, wantHearts;
        const char* en;
        const char* fa;
    };
    // Full hearts are tested before coins: 4 coins with 10 hearts reports full hearts, not missing
    // coins. Only the first row buys, ending at 5 - 5 = 0 coins and 9 + 1 = 10 hearts.
    const Case cases[] = {
        {5, 9, 0, 10, "You Got One Heart", "یک قلب اضافه شد"},
        {4, 10, 4, 10, "Hearts Are Full", "قلب ها پر شده اند"},
        {5, 10, 5, 10, "Hearts Are Full", "قلب ها پر شده اند"},
        {4, 9, 4, 9, "Not Enough Coin", "سکه کافی نداری"},
    };
    auto& m = openMenu(10);
    for (const auto& c : cases) {
        global().life = c.hearts;
        setCoins(c.coins);
        m.HeartPurchaseCheck();
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.hearts) + " hearts");
        EXPECT_EQ(coins(), c.wantCoins);
        EXPECT_EQ(global().life, c.wantHearts);
        EXPECT_EQ(text("enStatusBar"), c.en);
        EXPECT_EQ(text("faStatusBar"), c.fa);
        // The expected labels are fixed to the one row that buys; another buying row would need
        // texts of its own.
        if (c.wantHearts > c.hearts) {
            EXPECT_EQ(text("enCoinCount"), "0");
            EXPECT_EQ(text("faHeartCount"), "۱۰");
        }
    }
}

TEST_F(MainMenu, HeartPanelOpensOnlyBelowFullHearts) {
    auto& m = openMenu(10);
    m.OpenAdPanel();
    EXPECT_FALSE(player("AdPanel").hasPlayed("HP Panel Animation open"));
    EXPECT_EQ(text("enHPfull"), "Hearts are full!");
    EXPECT_EQ(text("faHPfull"), "قلب ها پر شده اند");
    global().life = 9;
    m.OpenAdPanel();
    EXPECT_TRUE(player("AdPanel").isPlaying("HP Panel Animation open"));
}

TEST_F(MainMenu, BuyingAChapterWithExactlyItsPrice) {
    auto& m = openMenu(10);
    setCoins(299);
    m.AlaskaBuy();
    // A load would wait for the next frame, so one must pass before the scene check means
    // anything.
    h.frame();
    EXPECT_EQ(activeScene(), 0) << "too few coins: nothing happens";
    EXPECT_EQ(coins(), 299);
    EXPECT_EQ(h.store().getInt(keys::kChapter2Bought, 0), 0);

    setCoins(300);
    // Looked up afresh, since m would dangle if the first press had loaded a scene.
    h.object("Menu").get<MainMenuAnimations>()->AlaskaBuy();
    // The price goes and the chapter is marked as bought within the press; the scene change waits
    // for a frame.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(h.store().getInt(keys::kChapter2Bought, 0), 1);
    h.frame();
    EXPECT_EQ(activeName(), "Chapter2LevelsMenu");
}

TEST_F(MainMenu, TheTwoBuyPanelsExcludeEachOther) {
    auto& m = openMenu(10);
    AnimationPlayer& chapters = player("Chapters");
    // No frame runs in this test, so the checks see what each call started. PlayButton() sets the
    // play flag, and opening a buy panel clears it.
    m.PlayButton();
    m.AlaskaButton();
    EXPECT_TRUE(m.AlaskaOpen);
    EXPECT_TRUE(chapters.isPlaying("Buy Chapters Open Alaska", 2));
    EXPECT_FALSE(chapters.GetBool("play"));

    m.HalloweenButton();
    EXPECT_TRUE(m.halloweenOpen);
    EXPECT_FALSE(m.AlaskaOpen);
    EXPECT_TRUE(chapters.isPlaying("Buy Chapters Halloween Open", 1));
    // Opening one buy panel closes the other in the same call; both states can play at once
    // because each panel has a layer to itself.
    EXPECT_TRUE(chapters.isPlaying("Buy Chapters Close Alaska", 2));

    m.ChaptersReturnButton();
    EXPECT_FALSE(chapters.hasPlayed("Panel Close Animation")) << "return is ignored while a buy panel shows";

    // Leaving the buy panel sets play again, and the return button works from then on.
    m.HalloweenExit();
    EXPECT_FALSE(m.halloweenOpen);
    EXPECT_TRUE(chapters.GetBool("play"));
    m.ChaptersReturnButton();
    EXPECT_TRUE(chapters.isPlaying("Panel Close Animation", 0));
    EXPECT_TRUE(player("Buttons").isPlaying("MainMenuButtonsUp"));
}

TEST_F(MainMenu, AnOpenChapterLoadsItsLevelMenu) {
    // Level 1's 3 stars meet chapter 2's need of 3. Chapter 3 looks at chapter 2's stars, which
    // are 0, and stays closed.
    h.store().setInt(keys::levelStars(1), 3);
    auto& m = openMenu(10, 3);
    m.HalloweenButton();  // chapter 2 has no stars yet: its buy panel
    EXPECT_TRUE(m.halloweenOpen);
    m.AlaskaButton();
    EXPECT_FALSE(m.AlaskaOpen) << "an open chapter shows no buy panel";
    EXPECT_FALSE(m.halloweenOpen) << "and still closes the other one";
    h.frame();
    EXPECT_EQ(activeName(), "Chapter2LevelsMenu");
}

TEST_F(MainMenu, MailAndProfileLinksAreEscaped) {
    auto& m = openMenu(10);
    m.SendEmail();
    ASSERT_EQ(h.urls().opened.size(), 1u);
    const std::string& mail = h.urls().opened[0];
    EXPECT_EQ(mail, std::string("mailto:") + menus::kDefaultContactAddress +
                        "?subject=Hey%20Talvo%21&body=Talvo%20Games%20is%20Cool%21");
    // A plus sign in a mailto link stays a plus, so spaces must be sent as %20. The whole link is
    // searched, so the contact address must hold neither character.
    EXPECT_EQ(mail.find('+'), std::string::npos);
    EXPECT_EQ(mail.find(' '), std::string::npos);

    m.profileUserName = "zubo fan+1/é";
    m.OpenInstagram();
    // In UTF-8 é is two bytes, C3 A9, and each byte is escaped on its own; + becomes %2B and /
    // becomes %2F.
    EXPECT_EQ(h.urls().opened.back(), "instagram://user?username=zubo%20fan%2B1%2F%C3%A9");
}

TEST_F(MainMenu, HeldBackKeyOpensTheExitPanelOncePerAnimation) {
    openMenu(10);
    AnimationPlayer& exit = player("ExitPanel");
    h.input().pressKey(Key::Escape);
    // The held key opens the panel at about 0, 1 and 2 s: while the state runs nothing new starts,
    // and after its end the key starts it again.
    h.seconds(2.5);  // "Exit open" lasts 1 s
    EXPECT_EQ(countOf(exit.played(), "Exit open"), 3);
    h.input().releaseKey(Key::Escape);
    h.seconds(2);
    EXPECT_EQ(countOf(exit.played(), "Exit open"), 3);
}

TEST_F(MainMenu, SettingsPanelHidesTheTicksOfSettingsThatAreOff) {
    auto& m = openMenu(10);
    // A value of 1 means off. It is set after the menu was built, so SettingButton() has to
    // refresh the ticks itself.
    global().music = 1;
    global().notification = 1;
    m.SettingButton();
    auto& ns = *m.ns;
    EXPECT_FALSE(ns.musicTick->activeSelf());
    EXPECT_FALSE(ns.notifTick->activeSelf());
    EXPECT_TRUE(ns.soundTick->activeSelf());
    EXPECT_TRUE(ns.vibreTick->activeSelf());
    EXPECT_TRUE(player("Setting").isPlaying("Open Setting Panel"));
}

TEST_F(MainMenu, ReviewBadgeShowsUntilTheReviewBonusWasPaid) {
    auto& m = openMenu(10);
    m.AboutUsButton();
    EXPECT_TRUE(m.reviewBonusImage->activeSelf());
    // Hidden by hand, because the test asks only that a paid bonus does not show the badge again,
    // not that the button hides it.
    m.reviewBonusImage->setActive(false);
    h.store().setInt(keys::kReview, 1);
    m.AboutUsButton();
    EXPECT_FALSE(m.reviewBonusImage->activeSelf());
}

TEST_F(MainMenu, ShopAndChapterPanelShowTheBalance) {
    auto& m = openMenu(7);
    setCoins(42);
    m.ShopButton();
    EXPECT_EQ(text("enCoinCount"), "42");
    EXPECT_EQ(text("faHeartCount"), "۷");
    m.PlayButton();
    EXPECT_EQ(text("faCoinChapters"), "۴۲");
    EXPECT_TRUE(player("Chapters").GetBool("play"));
}

TEST_F(MainMenu, AcceptingTheExitPanelQuits) {
    auto& m = openMenu(10);
    m.ExitPanelAccept();
    EXPECT_EQ(h.app().quits, 1);
}

// ---- the level menus' heart panel ----

class LevelMenuHearts : public MenuTest {
protected:
    ChaptersMenuAd& openPanel(int life) {
        startGlobal(life);
        h.scene([](Engine& e) {
            auto& ad = e.create("Ad").add<ChaptersMenuAd>();
            ad.AdPanel = &playerOn(e, "AdPanel", controllerOf({{stateOf("HP Panel Animation open", 0.5f),
                                                                 stateOf("HP Panel Animation Close", 0.5f)}}));
            ad.HeartAddedTextFa = &labelOn(e, "fa");
            ad.HeartAddedTextEn = &labelOn(e, "en");
            ad.faCoinCount = &labelOn(e, "faCoins");
            ad.enCoinCount = &labelOn(e, "enCoins");
            ad.faHeartCount = &labelOn(e, "faHearts");
            ad.enHeartCount = &labelOn(e, "enHearts");
        });
        h.frame();
        return *h.object("Ad").get<ChaptersMenuAd>();
    }
};

TEST_F(LevelMenuHearts, HeartPurchaseForTwentyCoins) {
    struct Case {
        int coins, hearts;
        int wantCoins, wantHearts;
        const char* en;
        const char* fa;
    };
    // Here coins are tested before hearts, the reverse of the main menu: 19 coins with 10 hearts
    // reports missing coins. A heart costs 20, so the last row ends at 0 coins and 1 heart.
    const Case cases[] = {
        {19, 0, 19, 0, "Not Enough Coin!", "سکه کافی نداری"},
        {19, 10, 19, 10, "Not Enough Coin!", "سکه کافی نداری"},
        {20, 10, 20, 10, "Hearts Are Full!", "قلب ها پر شده"},
        {20, 0, 0, 1, "You Got One Heart", "یه قلب اضافه شد"},
    };
    auto& ad = openPanel(0);
    for (const auto& c : cases) {
        global().life = c.hearts;
        setCoins(c.coins);
        ad.HeartPurchaseCheck();
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.hearts) + " hearts");
        EXPECT_EQ(coins(), c.wantCoins);
        EXPECT_EQ(global().life, c.wantHearts);
        EXPECT_EQ(ad.HeartAddedTextEn->text, c.en);
        EXPECT_EQ(ad.HeartAddedTextFa->text, c.fa);
        if (c.wantHearts > c.hearts) {
            EXPECT_EQ(ad.enHeartCount->text, "1");
        }
    }
}

TEST_F(LevelMenuHearts, PanelOpensOnlyWithNoHeartLeft) {
    auto& ad = openPanel(1);
    ad.OpenAdPanel();
    EXPECT_FALSE(ad.AdPanel->hasPlayed("HP Panel Animation open"));
    global().life = 0;
    // Changed after the panel was built, so OpenAdPanel() has to fill the labels on opening.
    setCoins(33);
    ad.OpenAdPanel();
    EXPECT_TRUE(ad.AdPanel->isPlaying("HP Panel Animation open"));
    EXPECT_EQ(ad.faCoinCount->text, "۳۳");
    EXPECT_EQ(ad.enHeartCount->text, "0");
}

TEST_F(LevelMenuHearts, ARefillMaximumBelowTenNeverTakesCoinsForNothing) {
    auto& ad = openPanel(8);
    // Full must be judged by maxLife. Against a fixed 10, 8 hearts would look short and 20 of the
    // 40 coins would go.
    global().maxLife = 8;
    setCoins(40);
    ad.HeartPurchaseCheck();
    EXPECT_EQ(coins(), 40);
    EXPECT_EQ(ad.HeartAddedTextEn->text, "Hearts Are Full!");
}

}  // namespace
