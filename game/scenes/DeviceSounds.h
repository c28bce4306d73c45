#ifndef GAME_DEVICESOUNDS_H
#define GAME_DEVICESOUNDS_H

namespace game {

// The device's shared interface sounds the game plays, by their names on the device (the
// platform finds them among its shared sounds). One list, so that a name is spelt once.
namespace sounds {
constexpr const char* kMenuSelect = "h_TROM_MenuSelectSfx_6";
constexpr const char* kBack = "h_TROM_BackSfx_6";
constexpr const char* kHome = "h_TROM_HomeSfx_6";
constexpr const char* kHintButton = "h_TROM_HintButtonSfx_6";
constexpr const char* kDefaultClick = "h_TROM_DefaultClickSfx_6";
constexpr const char* kPrompt = "h_TROM_PromptSfx_6";
constexpr const char* kAchievement = "h_TROM_AchievementNtfctnSfx_6";
constexpr const char* kBadge = "h_TROM_BadgeSfx_6";
constexpr const char* kLevelUp = "h_TROM_Level_Up_6";
constexpr const char* kDeadClick = "h_TROM_DeadClickSfx_6";
} // namespace sounds

} // namespace game

#endif
