/*
 * Runs the main menu: its operations move panels by playing named animation states, and its
 * purchases take coins from the saved data. Opening the chapters, shop, about or settings panel
 * also sends the shared Buttons group down, and the matching return handler brings it up again.
 * AlaskaOpen and halloweenOpen record which buy panel is shown; they block leaving the chapters
 * panel, and opening one buy panel closes the other. Hearts and settings come from the global
 * controller, and steps that need it are skipped while it is unavailable. update() watches the
 * back key for the quit question.
 */
#include "menus/main_menu_animations.h"

#include <cstdio>

#include "core/coins.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "menus/chapter_star_script.h"
#include "menus/menu_content.h"
#include "menus/notification_script.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

using menus::play;
using menus::setBool;
using menus::setShown;
using menus::setTexts;

namespace {

// Relies on the device's opener service; where there is none, the request is logged and dropped.
void openUrl(const Component& self, const std::string& url) {
    if (auto* opener = self.engine().services().get<UrlOpener>())
        opener->open(url);
    else
        self.engine().services().log().error("No URL opener on this device: cannot open " + url);
}

}  // namespace

// Works in two passes over the bytes: "Hey Talvo!" first becomes "Hey+Talvo%21" and then
// "Hey%20Talvo%21".
std::string MainMenuAnimations::MyEscapeURL(const std::string& URL) const {
    // Query-component escaping writes a space as "+"; mail programs read "+"
    // literally, so it becomes "%20" afterwards. A "+" of the text itself was
    // already escaped as "%2B" and is not touched.
    std::string escaped;
    // The unsigned type keeps bytes above 127 positive, so each byte of a UTF-8 character prints
    // as two hex digits. A negative char would widen to a longer number and be cut off by the
    // buffer.
    for (unsigned char ch : URL) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~') {
            escaped += char(ch);
        } else if (ch == ' ') {
            escaped += '+';
        } else {
            // Percent sign, two hex digits and the closing zero fill the four bytes exactly.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            escaped += buf;
        }
    }
    std::string out;
    for (char ch : escaped) {
        if (ch == '+')
            out += "%20";
        else
            out += ch;
    }
    return out;
}

void MainMenuAnimations::OpenInstagram() {
    openUrl(*this, "instagram://user?username=" + MyEscapeURL(profileUserName));
}

void MainMenuAnimations::SendEmail() {
    const std::string subject = MyEscapeURL("Hey Talvo!");
    const std::string body = MyEscapeURL("Talvo Games is Cool!");
    // Subject and body are escaped so that their spaces and signs cannot break up the query.
    // contactAddress goes in as it is, so it has to be written in a form a mail link accepts.
    openUrl(*this, "mailto:" + contactAddress + "?subject=" + subject + "&body=" + body);
}

// Sets the animator's "play" flag, which the chapter buttons clear while a buy panel is shown and
// the exit buttons set again. The balance is read anew at each opening, so coins spent or earned
// since the last one show.
void MainMenuAnimations::PlayButton() {
    play(*this, Chapters, "Chapters", "Panel Open Animation");
    setBool(*this, Chapters, "Chapters", "play", true);
    play(*this, Buttons, "Buttons", "MainMenuButtonsDown");
    const int32_t coins = coins::balance(engine().services().store());
    setTexts(*this, faCoinChapters, "faCoinChapters", numberText(coins, Language::Persian), enCoinChapters,
             "enCoinChapters", numberText(coins, Language::English));
}

void MainMenuAnimations::ChaptersReturnButton() {
    // A buy panel has to be closed first, through its exit button. Otherwise the chapters panel
    // would close while a flag still says that its buy panel is shown.
    if (AlaskaOpen || halloweenOpen) return;
    play(*this, Chapters, "Chapters", "Panel Close Animation");
    play(*this, Buttons, "Buttons", "MainMenuButtonsUp");
}

// Reads both values anew, so call it after a change and not before. Without the global controller
// the coin labels are still written and the heart labels keep their old text.
void MainMenuAnimations::showCoinsAndHearts() {
    const int32_t coins = coins::balance(engine().services().store());
    setTexts(*this, faCoinCount, "faCoinCount", numberText(coins, Language::Persian), enCoinCount, "enCoinCount",
             numberText(coins, Language::English));
    if (GlobalControl* g = menus::globalControl(*this))
        setTexts(*this, faHeartCount, "faHeartCount", numberText(g->life, Language::Persian), enHeartCount,
                 "enHeartCount", numberText(g->life, Language::English));
}

void MainMenuAnimations::ShopButton() {
    play(*this, Shop, "Shop", "Shop Open Animation");
    play(*this, Buttons, "Buttons", "MainMenuButtonsDown");
    showCoinsAndHearts();
}

void MainMenuAnimations::ShopReturnButton() {
    play(*this, Shop, "Shop", "Shop Close Animation");
    play(*this, Buttons, "Buttons", "MainMenuButtonsUp");
}

void MainMenuAnimations::AboutUsButton() {
    play(*this, AboutUs, "AboutUs", "Open About Us Panel");
    play(*this, Buttons, "Buttons", "MainMenuButtonsDown");
    // The default of 0 means that a player with no saved entry sees the bonus image.
    if (engine().services().store().getInt(keys::kReview, 0) == 0)
        setShown(*this, reviewBonusImage, "reviewBonusImage", true);
}

void MainMenuAnimations::AboutUsReturnButton() {
    play(*this, AboutUs, "AboutUs", "Close About Us Panel");
    play(*this, Buttons, "Buttons", "MainMenuButtonsUp");
}

// The panel animations come first, so the panel opens even when the controller or ns is missing
// and the ticks cannot be adjusted.
void MainMenuAnimations::SettingButton() {
    play(*this, Setting, "Setting", "Open Setting Panel");
    play(*this, Buttons, "Buttons", "MainMenuButtonsDown");
    GlobalControl* g = menus::globalControl(*this);
    if (!g) return;
    if (!ns) {
        menus::reportMissing(*this, "ns");
        return;
    }
    // The flags count 0 as on and 1 as off, so a 1 takes the tick away. This step only hides; a
    // tick whose flag is 0 is left as it stands. Passing *ns as the component makes a report about
    // an empty tick name the settings panel, where that reference is set.
    if (g->music == 1) setShown(*ns, ns->musicTick, "musicTick", false);
    if (g->sound == 1) setShown(*ns, ns->soundTick, "soundTick", false);
    if (g->vibration == 1) setShown(*ns, ns->vibreTick, "vibreTick", false);
    if (g->notification == 1) setShown(*ns, ns->notifTick, "notifTick", false);
}

void MainMenuAnimations::SettingReturnButton() {
    play(*this, Setting, "Setting", "Close Setting Panel");
    play(*this, Buttons, "Buttons", "MainMenuButtonsUp");
}

// Enters chapter 2 when it is open and otherwise offers to sell it. A missing ChapterStarScript
// counts as locked: it is logged and the buy panel opens.
void MainMenuAnimations::AlaskaButton() {
    ChapterStarScript* stars = get<ChapterStarScript>();
    if (!stars) menus::reportMissing(*this, "ChapterStarScript beside it");
    if (stars && stars->is2Open) {
        engine().loadScene("Chapter2LevelsMenu");
    } else {
        // Alaska's buy states play on layer 2 and Halloween's on layer 1 of the same player, so
        // one panel can close while the other opens.
        play(*this, Chapters, "Chapters", "Buy Chapters Open Alaska", 2);
        setBool(*this, Chapters, "Chapters", "play", false);
        AlaskaOpen = true;
    }
    // Clearing the other flag here keeps both from being set at once after a switch between the
    // two buy panels.
    if (halloweenOpen) {
        play(*this, Chapters, "Chapters", "Buy Chapters Close Halloween", 1);
        halloweenOpen = false;
    }
}

// Works as AlaskaButton does, for chapter 3: is3Open decides, and Alaska's buy panel is the one to
// close.
void MainMenuAnimations::HalloweenButton() {
    ChapterStarScript* stars = get<ChapterStarScript>();
    if (!stars) menus::reportMissing(*this, "ChapterStarScript beside it");
    if (stars && stars->is3Open) {
        engine().loadScene("Chapter3LevelsMenu");
    } else {
        play(*this, Chapters, "Chapters", "Buy Chapters Halloween Open", 1);
        setBool(*this, Chapters, "Chapters", "play", false);
        halloweenOpen = true;
    }
    if (AlaskaOpen) {
        play(*this, Chapters, "Chapters", "Buy Chapters Close Alaska", 2);
        AlaskaOpen = false;
    }
}

// A balance equal to the price is enough: at a price of 100, 100 coins buy the chapter and 99
// change nothing. The coins and the purchase are written before the scene load, so the new scene
// finds both in the saved data.
void MainMenuAnimations::AlaskaBuy() {
    SavedData& store = engine().services().store();
    if (coins::balance(store) < chapter2Price) return;
    coins::add(store, -chapter2Price);
    // UImanager::nextChapterOpen reads this same entry to decide where the last level of chapter 1
    // leads, and expects exactly 1.
    store.setInt(keys::kChapter2Bought, 1);
    menus::ringPurchase(*this, purchaseSound);
    engine().loadScene("Chapter2LevelsMenu");
}

// Takes the same steps in the same order as AlaskaBuy, with chapter 3's price, entry and level
// menu.
void MainMenuAnimations::HalloweenBuy() {
    SavedData& store = engine().services().store();
    if (coins::balance(store) < chapter3Price) return;
    coins::add(store, -chapter3Price);
    store.setInt(keys::kChapter3Bought, 1);
    menus::ringPurchase(*this, purchaseSound);
    engine().loadScene("Chapter3LevelsMenu");
}

// Undoes the locked branch of AlaskaButton: the panel closes, "play" returns to true and the
// cleared flag lets ChaptersReturnButton work again.
void MainMenuAnimations::AlaskaExit() {
    play(*this, Chapters, "Chapters", "Buy Chapters Close Alaska", 2);
    setBool(*this, Chapters, "Chapters", "play", true);
    AlaskaOpen = false;
}

// The counterpart for HalloweenButton, on layer 1.
void MainMenuAnimations::HalloweenExit() {
    play(*this, Chapters, "Chapters", "Buy Chapters Close Halloween", 1);
    setBool(*this, Chapters, "Chapters", "play", true);
    halloweenOpen = false;
}

// Opens the panel only while there is room for another heart; with full hearts a message is
// written instead. Without the controller nothing happens, since fullness cannot be judged.
void MainMenuAnimations::OpenAdPanel() {
    GlobalControl* g = menus::globalControl(*this);
    if (!g) return;
    if (!menus::heartsFull(*g)) {
        play(*this, AdPanel, "AdPanel", "HP Panel Animation open");
    } else {
        setTexts(*this, faHPfull, "faHPfull", "قلب ها پر شده اند", enHPfull, "enHPfull", "Hearts are full!");
    }
}

void MainMenuAnimations::CloseAdPanel() { play(*this, AdPanel, "AdPanel", "HP Panel Animation Close"); }

// Sells one heart for coins and writes the outcome to the status bar. Both conditions are read
// before anything changes, so the branches below judge the state as it was when the button was
// pressed.
void MainMenuAnimations::HeartPurchaseCheck() {
    constexpr int kPrice = 5;
    GlobalControl* g = menus::globalControl(*this);
    if (!g) return;
    SavedData& store = engine().services().store();
    const int coins = coins::balance(store);
    const bool full = menus::heartsFull(*g);
    if (coins >= kPrice && !full) {
        g->GetHeart();
        // Computed from the balance read above, not from a second reading: 12 coins become 7.
        store.setInt(keys::kTotalCoins, coins - kPrice);
        menus::ringPurchase(*this, purchaseSound);
        // Has to follow both the added heart and the stored coins, because it reads the two again
        // for the labels.
        showCoinsAndHearts();
        setTexts(*this, faStatusBar, "faStatusBar", "یک قلب اضافه شد", enStatusBar, "enStatusBar",
                 "You Got One Heart");
    } else if (full) {
        // Full hearts are named before a lack of coins: with full hearts and 2 coins the player
        // reads this message, not the one about coins.
        setTexts(*this, faStatusBar, "faStatusBar", "قلب ها پر شده اند", enStatusBar, "enStatusBar",
                 "Hearts Are Full");
    } else {
        setTexts(*this, faStatusBar, "faStatusBar", "سکه کافی نداری", enStatusBar, "enStatusBar",
                 "Not Enough Coin");
    }
}

// Quitting needs the device's application control; without it the game keeps running and the log
// says why.
void MainMenuAnimations::ExitPanelAccept() {
    if (auto* app = engine().services().get<AppControl>())
        app->quit();
    else
        engine().services().log().error("No application control on this device: cannot quit");
}

void MainMenuAnimations::ExitPanelCancel() { play(*this, ExitPanel, "ExitPanel", "Exit close"); }

// Asks for the key's held state, not for a single press, so the code below has to cope with the
// same press over many frames.
void MainMenuAnimations::update() {
    if (!input().backHeld()) return;
    if (!ExitPanel) {
        // The flag limits this to one report; a held key would otherwise log it again on every
        // frame.
        if (!exitPanelReported_) menus::reportMissing(*this, "ExitPanel");
        exitPanelReported_ = true;
        return;
    }
    // Only once the panel's last animation has run out, so a held key does
    // not restart it every frame.
    if (ExitPanel->normalizedTime(0) > 1) ExitPanel->Play("Exit open");
}

}  // namespace zubo

using zubo::MainMenuAnimations;

// The quoted names are given apart from the members, so a member can be renamed here without
// changing the name it is registered under. Both buy panel flags are registered too, so their
// starting values can come from outside the class; exitPanelReported_ is not, as it only serves
// the running component.
ZUBO_COMPONENT(MainMenuAnimations,
               reg.field("Chapters", &MainMenuAnimations::Chapters);
               reg.field("purchaseSound", &MainMenuAnimations::purchaseSound);
               reg.field("Shop", &MainMenuAnimations::Shop);
               reg.field("Setting", &MainMenuAnimations::Setting);
               reg.field("AboutUs", &MainMenuAnimations::AboutUs);
               reg.field("Buttons", &MainMenuAnimations::Buttons);
               reg.field("AdPanel", &MainMenuAnimations::AdPanel);
               reg.field("ExitPanel", &MainMenuAnimations::ExitPanel);
               reg.field("faHPfull", &MainMenuAnimations::faHPfull);
               reg.field("enHPfull", &MainMenuAnimations::enHPfull);
               reg.field("faCoinCount", &MainMenuAnimations::faCoinCount);
               reg.field("enCoinCount", &MainMenuAnimations::enCoinCount);
               reg.field("faHeartCount", &MainMenuAnimations::faHeartCount);
               reg.field("enHeartCount", &MainMenuAnimations::enHeartCount);
               reg.field("enStatusBar", &MainMenuAnimations::enStatusBar);
               reg.field("faStatusBar", &MainMenuAnimations::faStatusBar);
               reg.field("faCoinChapters", &MainMenuAnimations::faCoinChapters);
               reg.field("enCoinChapters", &MainMenuAnimations::enCoinChapters);
               reg.field("reviewBonusImage", &MainMenuAnimations::reviewBonusImage);
               reg.field("ns", &MainMenuAnimations::ns);
               reg.field("chapter2Price", &MainMenuAnimations::chapter2Price).range(0, 1000000);
               reg.field("chapter3Price", &MainMenuAnimations::chapter3Price).range(0, 1000000);
               reg.field("halloweenOpen", &MainMenuAnimations::halloweenOpen);
               reg.field("AlaskaOpen", &MainMenuAnimations::AlaskaOpen);
               reg.field("contactAddress", &MainMenuAnimations::contactAddress);
               reg.field("profileUserName", &MainMenuAnimations::profileUserName);
               reg.op("OpenInstagram", &MainMenuAnimations::OpenInstagram);
               reg.op("SendEmail", &MainMenuAnimations::SendEmail);
               reg.op("PlayButton", &MainMenuAnimations::PlayButton);
               reg.op("ChaptersReturnButton", &MainMenuAnimations::ChaptersReturnButton);
               reg.op("ShopButton", &MainMenuAnimations::ShopButton);
               reg.op("ShopReturnButton", &MainMenuAnimations::ShopReturnButton);
               reg.op("AboutUsButton", &MainMenuAnimations::AboutUsButton);
               reg.op("AboutUsReturnButton", &MainMenuAnimations::AboutUsReturnButton);
               reg.op("SettingButton", &MainMenuAnimations::SettingButton);
               reg.op("SettingReturnButton", &MainMenuAnimations::SettingReturnButton);
               reg.op("AlaskaButton", &MainMenuAnimations::AlaskaButton);
               reg.op("HalloweenButton", &MainMenuAnimations::HalloweenButton);
               reg.op("AlaskaBuy", &MainMenuAnimations::AlaskaBuy);
               reg.op("HalloweenBuy", &MainMenuAnimations::HalloweenBuy);
               reg.op("AlaskaExit", &MainMenuAnimations::AlaskaExit);
               reg.op("HalloweenExit", &MainMenuAnimations::HalloweenExit);
               reg.op("OpenAdPanel", &MainMenuAnimations::OpenAdPanel);
               reg.op("CloseAdPanel", &MainMenuAnimations::CloseAdPanel);
               reg.op("HeartPurchaseCheck", &MainMenuAnimations::HeartPurchaseCheck);
               reg.op("ExitPanelAccept", &MainMenuAnimations::ExitPanelAccept);
               reg.op("ExitPanelCancel", &MainMenuAnimations::ExitPanelCancel))
