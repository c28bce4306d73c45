#include "framework/scene/VideoNisScene.h"

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/files/PathRegistry.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/scene/CutSceneSteps.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::VideoNisScene, "VideoNisScene", mw::Scene)

namespace {

// The screen width that has its own cut of every video.
const std::uint32_t kTabletWidth = 480;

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
    : m_View(*this), m_pPlaceholderData(nullptr), m_pPlaceholder(nullptr), m_bSkippable(true), m_bComplete(false),
      m_bVideoStarted(false) {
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
        mw::AutomationPrintf("Cannot find Intro Video\n");
    }
}

VideoNisScene::~VideoNisScene() {
    // No step may outlive what it points to.
    m_Sequencer.Empty();
    m_Engine.RemoveAnimation(m_pPlaceholder);
    delete m_pPlaceholder;
    delete m_pPlaceholderData;
    if (m_bVideoStarted) EndPlayback();
}

void VideoNisScene::FindFiles(const std::string& video, const std::string& audio) {
    // A name that is empty would find a file called ".ogg".
    if (!video.empty()) m_VideoPath = FindVideoFile(VideoFileName(video, ScreenWidth()));
    mw::AutomationPrintf("Full Video Path:%s", m_VideoPath.c_str());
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
    m_Sequencer.Update(ms);
    m_Engine.Update(ms);
    if (m_bVideoStarted && !IsPlaybackPlaying()) {
        Complete();
        mw::AutomationPrintf("Video Finished\n");
    }
}

void VideoNisScene::Enter() {}

void VideoNisScene::Leave() {}

void VideoNisScene::Play() {}

std::uint32_t VideoNisScene::GetNumViews() { return 1; }

mw::Window* VideoNisScene::GetView(std::uint32_t) { return &m_View; }

void VideoNisScene::Skip() {
    if (m_bVideoStarted) PausePlayback();
    Complete();
}

void VideoNisScene::Draw(VideoNisView&) { m_Engine.Draw(); }

bool VideoNisScene::HandleInput(VideoNisView&) {
    if (m_bSkippable && CutSceneSkipPressed()) Skip();
    return true;
}

bool VideoNisScene::IsComplete() { return m_bComplete; }

void VideoNisScene::Complete() {
    if (m_bComplete) return;
    // Spent only when the manager took the request; a refused one may be made again.
    SceneManager* manager = SceneManager::sm_pInstance;
    m_bComplete = !manager || manager->DoneScene(ExitReason::eCompleted);
}

bool VideoNisScene::IsSkippable() const { return m_bSkippable; }

void VideoNisScene::SetSkippable(bool skippable) { m_bSkippable = skippable; }

void VideoNisScene::SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, bool noWait) {
    AppendCutSceneAnim(m_Sequencer, animation, sequence, noWait);
}

void VideoNisScene::SeqWait(int ms) { AppendCutSceneWait(m_Sequencer, ms); }

void VideoNisScene::SeqSound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneSound(m_Sequencer, name, noWait, category);
}

void VideoNisScene::SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneStreamingSound(m_Sequencer, name, noWait, category);
}

void VideoNisScene::SeqMemorySound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneMemorySound(m_Sequencer, name, noWait, category);
}

void VideoNisScene::SeqComplete() { m_Sequencer.AppendItem(NewClassFuncSeqItem<&VideoNisScene::Complete>(this)); }

} // namespace mwfw
