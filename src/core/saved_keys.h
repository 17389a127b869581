// Every key of the saved data store, in one place. Level keys are built from
// the level's build index n (and a coin's position i in its level's list).
#pragma once

#include <string>

namespace zubo::keys {

inline constexpr const char* kLife = "life";
inline constexpr const char* kHeartCountdown = "t";
inline constexpr const char* kTimeNeededToFill = "timeNeededToFill";
inline constexpr const char* kDateQuit = "dateQuit";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kMusic = "music";
inline constexpr const char* kVibration = "vibre";
inline constexpr const char* kNotification = "notif";
inline constexpr const char* kLanguage = "language";
inline constexpr const char* kTotalCoins = "totalCoins";
inline constexpr const char* kWheelChances = "chancesFW";
inline constexpr const char* kDailyTimer = "timer";
inline constexpr const char* kDailyQuitTime = "quitTime";
inline constexpr const char* kReview = "review";
inline constexpr const char* kChapter2Bought = "chapter2buy";
inline constexpr const char* kChapter3Bought = "chapter3buy";
inline constexpr const char* kBoss1Killed = "boss1killed";
inline constexpr const char* kBoss2Killed = "boss2killed";
// 1 once the Halloween boss was beaten (it pays nothing; its level grid tile shows it).
inline constexpr const char* kBoss3Killed = "boss3killed";

// 1 = the intro of chapter c (1 to 3) was played once: its first level now starts without it.
inline std::string chapterIntroSeen(int c) { return "chapter" + std::to_string(c) + "introSeen"; }
// 1 = level n may be started (the name says the opposite of the value).
inline std::string levelOpen(int n) { return std::to_string(n) + "isLocked"; }
// Best star count of level n, 0 to 3.
inline std::string levelStars(int n) { return std::to_string(n) + "star"; }
// 1 = the hint of level n was bought.
inline std::string levelHint(int n) { return std::to_string(n) + "help"; }
// 1 = the note of level n was shown once (it is not shown again).
inline std::string levelNoteSeen(int n) { return std::to_string(n) + "noteSeen"; }
// 1 = coin i of level n was collected. The trailing "1" is a fixed character,
// so coin 1 (5coin11) and coin 11 (5coin111) never collide.
inline std::string levelCoin(int n, int i) { return std::to_string(n) + "coin" + std::to_string(i) + "1"; }

}  // namespace zubo::keys
