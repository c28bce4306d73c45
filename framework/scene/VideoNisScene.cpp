/*
 * Plays a video with sound as a cut-scene. The constructor looks up both files and either starts
 * playback or leaves the placeholder animation showing; m_bVideoStarted records which, and the
 * update, skip and destructor paths consult it before touching the playback. From then on Update
 * polls the player and completes the scene once it has stopped. The view sends drawing and input
 * back here.
 */
#include "framework/scene/VideoNisScene.h"

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/files/PathRegistry.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::VideoNisScene, "VideoNisScene", mw::Scene)

namespace {

// The screen width that has its own cut of every video.
const std::uint32_t kTabletWidth = 480;

// With no screen the width is 0, which selects the plain file name. The difference is made
// positive, so a mapping from 480 to 0 still gives 480.
std::uint32_t ScreenWidth() {
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (!screen) return 0;
    const mw::FixedPoint width = screen->m_VirtualPixelMapping.right - screen->m_VirtualPixelMapping.left;
    return static_cast<std::uint32_t>((width < mw::FixedPoint() ? -width : width).ToInt());
}

// The full path of name in the Video folders; empty when there is none.
std::string FindVideoFile(const std::string& name) {
    std::string found;
    const mw::PathRegistry* paths = mw::PathRegistry::sm_pInstance;
    if (paths) paths->FindFile(paths->m_VideoPaths, name, found);
    return found;
}

} // namespace

VideoNisScene::VideoNisScene(const char* video, const char* audio)
    : m_View(*this), m_pPlaceholderData(nullptr), m_pPlaceholder(nullptr), m_bVideoStarted(false) {
    m_View.SetScreen(mw::ScreenManager::Get());
    m_pPlaceholderData = new mw::TileAnimData("VideoPlaceholder", false, false);
    m_pPlaceholder = m_pPlaceholderData->CreateCellAnimation();
    m_Engine.AddAnimation(m_pPlaceholder);

    FindFiles(video ? video : "", audio ? audio : "");
    if (!m_VideoPath.empty() && !m_AudioPath.empty()) {
        m_bVideoStarted = true;
        m_pPlaceholder->SetVisible(false);
        StartPlayback(m_VideoPath, m_AudioPath);
        mw::AutomationPrintf("Video Started\n");
    } else {
        // Named, so that a missing clip is told from a missing sound track.
        const std::string videoName = video && *video ? VideoFileName(video, ScreenWidth()) : std::string();
        // A "NONE" track adds no name of its own, since the video stands for both. With "Intro"
        // and "Theme" both missing at width 960, the message lists Intro.ogg, Theme.ogg.
        const std::string audioName = audio && *audio && std::string(audio) != "NONE" ? std::string(audio) + ".ogg" : "";
        std::string missing = m_VideoPath.empty() ? videoName : std::string();
        if (m_AudioPath.empty() && !audioName.empty()) missing += (missing.empty() ? "" : ", ") + audioName;
        mw::AutomationPrintf("Cannot find Intro Video [%s]\n", missing.c_str());
    }
}

VideoNisScene::~VideoNisScene() {
    // No step may outlive what it points to.
    m_Sequencer.Empty();
    // The engine lets go of the animation before it is deleted, and the animation goes before the
    // data that created it.
    m_Engine.RemoveAnimation(m_pPlaceholder);
    delete m_pPlaceholder;
    delete m_pPlaceholderData;
    if (m_bVideoStarted) EndPlayback();
}

void VideoNisScene::FindFiles(const std::string& video, const std::string& audio) {
    // A name that is empty would find a file called ".ogg".
    if (!video.empty()) m_VideoPath = FindVideoFile(VideoFileName(video, ScreenWidth()));
    mw::AutomationPrintf("Full Video Path:%s", m_VideoPath.c_str());
    // Must follow the video lookup, because "NONE" copies its result: a video not found leaves
    // both paths empty and nothing starts.
    if (audio == "NONE")
        m_AudioPath = m_VideoPath;
    else if (!audio.empty())
        m_AudioPath = FindVideoFile(audio + ".ogg");
    mw::AutomationPrintf("Full Audio Path:%s", m_AudioPath.c_str());
}

std::string VideoNisScene::VideoFileName(const std::string& video, std::uint32_t screenWidth) {
    return video + (screenWidth == kTabletWidth ? "_TABR" : "") + ".ogg";
}

void VideoNisScene::Update(std::uint32_t ms) {
    CutScene::Update(ms);
    // The flag keeps a scene with missing files waiting for a skip; a start that failed completes
    // on the first update.
    if (m_bVideoStarted && !IsPlaybackPlaying()) {
        Complete();
        mw::AutomationPrintf("Video Finished\n");
    }
}

void VideoNisScene::Enter() {}

void VideoNisScene::Play() {}

mw::Window* VideoNisScene::GetView(std::uint32_t) { return &m_View; }

void VideoNisScene::Skip() {
    if (m_bVideoStarted) PausePlayback();
    CutScene::Skip();
}

void VideoNisScene::Draw(VideoNisView&) { m_Engine.Draw(); }

bool VideoNisScene::HandleInput(VideoNisView&) { return TakeSkipInput(); }

} // namespace mwfw
