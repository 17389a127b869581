// Settings of the studio that the menus link to. Scenes may override them on
// the main menu's component; these are the values a build ships with.
#pragma once

namespace zubo::menus {

inline constexpr const char* kDefaultContactAddress = "hello@zubo.game";
inline constexpr const char* kDefaultProfileUserName = "zubo.game";

// The hearts the menus treat as full, whatever the refill's own maximum.
inline constexpr int kMenuHeartBound = 10;

}  // namespace zubo::menus
