// Moving between scenes: level starts for a heart, chapter intros, next level,
// retry, level menus, the main menu, erasing all progress and quitting.
//
// Scene list: 0 main menu; 1-21 chapter 1, 22-42 chapter 2, 43-63 chapter 3
// (the first of each is behind the chapter's intro, which plays the first
// time only; the level menu's own button shows it again); the level menus are
// loaded by name.
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class UImanager : public Component {
public:
    Ref<VideoPlayer> vp1, vp2, vp3;  // chapter intros
    Ref<SceneObject> panel;          // shown while an intro plays; carries the skip button

    static constexpr int kChapterFirst[3] = {1, 22, 43};
    static constexpr int kChapterLast[3] = {21, 42, 63};
    static constexpr const char* kLevelMenus[3] = {"Chapter1LevelsMenu", "Chapter2LevelsMenu", "Chapter3LevelsMenu"};

    void start() override;

    void ResetDataButton();
    void NextLevelButton();
    void MainMenu();
    void QuitGame();
    void Chapter1LevelsMenu();
    void Chapter2LevelsMenu();
    void Chapter3LevelsMenu();
    void ResetButton();
    void LoadScene1();
    void LoadScene22();
    void LoadScene43();
    void OnChapter1VideoFinished(Ref<VideoPlayer> vp);
    void OnChapter2VideoFinished(Ref<VideoPlayer> vp);
    void OnChapter3VideoFinished(Ref<VideoPlayer> vp);
    void OnChapter1VideoSkipped();
    void OnChapter2VideoSkipped();
    void OnChapter3VideoSkipped();
    void LoadScene(int32_t t);

private:
    void startIntro(int chapter, const Ref<VideoPlayer>& vp, const char* field);
    void endIntro(int chapter, VideoPlayer* ended);
    void levelMenu(int chapter);
    bool nextChapterOpen(int chapter) const;  // chapter 2 or 3
    bool introSpent_ = false;  // the intro's heart was spent: a later end or skip does nothing
};

}  // namespace zubo
