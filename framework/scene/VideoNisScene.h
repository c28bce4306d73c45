#ifndef MWFW_VIDEONISSCENE_H
#define MWFW_VIDEONISSCENE_H

#include <cstdint>
#include <string>

#include "framework/scene/CutScene.h"
#include "framework/scene/VideoNisScene_pf.h"
#include "framework/scene/VideoNisView.h"

namespace mw {
class TileAnimData;
class TileAnimation;
}

namespace mwfw {

// A cut-scene that plays a video with a sound track instead of a tile animation. The
// video starts as the scene is built, from "<video>.ogg" in the Video folders (downloaded
// content first; "<video>_TABR.ogg" on a screen exactly 480 virtual pixels wide). The
// sound track is "<audio>.ogg" from the same folders, or the video's own when the audio
// name is "NONE". The scene completes (eCompleted, once) when the video ends or is
// skipped, as a cut-scene is: A, B, a shoulder or a new touch while skippable; it takes
// all input while in front. When either file is missing nothing starts, the animation
// "VideoPlaceholder" stays on the screen and only a skip ends the scene. Its sequencer
// runs whatever a subclass queues beside the video.
class VideoNisScene : public CutScene, public VideoNisScene_pf {
    MW_DECLARE_RTTI
public:
    // The video's and the sound track's names without folder or extension.
    VideoNisScene(const char* video, const char* audio);
    ~VideoNisScene() override;

    // The script, the animations, then the end of the video.
    void Update(std::uint32_t ms) override;
    // The video runs from construction: these do nothing.
    void Enter() override;
    void Play() override;
    // The view, whatever the index.
    mw::Window* GetView(std::uint32_t index) override;

    // Pauses a started video, then completes.
    void Skip() override;
    virtual void Draw(VideoNisView& view);
    // Skips on a pressed A, B or shoulder button or a new touch while skippable; always
    // true.
    virtual bool HandleInput(VideoNisView& view);

    // The file name looked up for a video on a screen of that width in virtual pixels.
    static std::string VideoFileName(const std::string& video, std::uint32_t screenWidth);

    bool IsVideoStarted() const { return m_bVideoStarted; }
    // The full paths found; empty when not found.
    const std::string& GetVideoPath() const { return m_VideoPath; }
    const std::string& GetAudioPath() const { return m_AudioPath; }
    mw::TileAnimation* GetPlaceholder() const { return m_pPlaceholder; }

protected:
    VideoNisView m_View;
    mw::TileAnimData* m_pPlaceholderData;
    mw::TileAnimation* m_pPlaceholder;
    bool m_bVideoStarted;

private:
    void FindFiles(const std::string& video, const std::string& audio);

    std::string m_VideoPath;
    std::string m_AudioPath;
};

} // namespace mwfw

#endif
