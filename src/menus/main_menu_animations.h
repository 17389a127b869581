// The main menu's button handlers: panels in and out, chapter and heart
// purchases, the mail and profile links and the quit question on the back key.
#pragma once

#include <cstdint>
#include <string>

#include "menus/studio_settings.h"
#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class NotificationScript;

class MainMenuAnimations : public Component {
public:
    Ref<AnimationPlayer> Chapters;
    Ref<AnimationPlayer> Shop;
    Ref<AnimationPlayer> Setting;
    Ref<AnimationPlayer> AboutUs;
    Ref<AnimationPlayer> Buttons;
    Ref<AnimationPlayer> AdPanel;
    Ref<AnimationPlayer> ExitPanel;
    Ref<TextLabel> faHPfull, enHPfull;
    Ref<TextLabel> faCoinCount, enCoinCount;
    Ref<TextLabel> faHeartCount, enHeartCount;
    Ref<TextLabel> enStatusBar, faStatusBar;
    Ref<TextLabel> faCoinChapters, enCoinChapters;
    Ref<SceneObject> reviewBonusImage;
    Ref<NotificationScript> ns;
    Ref<AudioPlayer> purchaseSound;  // hearts and chapters bought with coins
    int32_t chapter2Price = 0;
    int32_t chapter3Price = 0;
    bool halloweenOpen = false;  // the chapter 3 buy panel is shown
    bool AlaskaOpen = false;     // the chapter 2 buy panel is shown

    // Settings: where the mail goes and whose profile the link opens.
    std::string contactAddress = menus::kDefaultContactAddress;
    std::string profileUserName = menus::kDefaultProfileUserName;

    void OpenInstagram();
    void SendEmail();
    void PlayButton();
    void ChaptersReturnButton();
    void ShopButton();
    void ShopReturnButton();
    void AboutUsButton();
    void AboutUsReturnButton();
    void SettingButton();
    void SettingReturnButton();
    void AlaskaButton();
    void HalloweenButton();
    void AlaskaBuy();
    void HalloweenBuy();
    void AlaskaExit();
    void HalloweenExit();
    void OpenAdPanel();
    void CloseAdPanel();
    void HeartPurchaseCheck();
    void ExitPanelAccept();
    void ExitPanelCancel();

    void update() override;

private:
    // Percent-encodes for a query component, with "%20" for a space.
    std::string MyEscapeURL(const std::string& URL) const;
    void showCoinsAndHearts();
    bool exitPanelReported_ = false;
};

}  // namespace zubo
