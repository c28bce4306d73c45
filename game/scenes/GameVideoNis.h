#ifndef GAME_GAMEVIDEONIS_H
#define GAME_GAMEVIDEONIS_H

#include "framework/scene/VideoNisScene.h"

namespace game {

// Scene 12, the opening video with the theme song as its sound track. It runs from the
// scene's construction and can always be skipped; a skip hides the placeholder first.
class GameVideoNis : public mwfw::VideoNisScene {
public:
    static constexpr const char* kVideo = "pkol_open_hd";
    static constexpr const char* kSoundTrack = "PKOL_ThemeSong_Audio";

    GameVideoNis();
    ~GameVideoNis() override;

    // The video needs no script.
    void Play() override;
    void Skip() override;
};

} // namespace game

#endif
