/*
 * Plays generated Ogg files through the video cut-scene and checks which files it picks, what it
 * shows and how it ends. VideoRig builds a scene kit with the video as scene 40 and a grey scene
 * 41 after it; a test writes its files first, then calls Start, pumps frames of 33 ms and reads
 * pixels, the clip log, the debug text and the recorded exit reasons. The files must exist before
 * Start, because the lookup results are checked right after it. Whether the video ends, is
 * skipped, is damaged or is cut short by a script, the scene must report its completion once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/files/DownloadManager.h"
#include "engine/input/Buttons.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/Window.h"
#include "engine/screen/WindowManager.h"
#include "framework/scene/VideoNisScene.h"
#include "platform/DeviceProfile.h"
#include "platform/audio/Audio.h"
#include "platform/audio/CAudioKiv.h"
#include "platform/display/Display.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/PackFolder.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"
#include "tests/support/OggWriter.h"
#include "tests/support/TheoraWriter.h"
#include "tests/support/WavWriter.h"

namespace {

using mwfw::ExitReason;
using mwfw::VideoNisScene;
using testsupport::Image;
using testsupport::Rgba;
using testsupport::SceneKit;
using testsupport::VideoRgb;
using Reasons = std::vector<ExitReason::eExitReason>;

const VideoRgb kRed{220, 30, 30};
const VideoRgb kGreen{30, 200, 40};
const VideoRgb kBlue{40, 50, 210};
const VideoRgb kWhite{235, 235, 235};
const std::uint32_t kPlaceholder = 0xFF00FFFFu; // magenta
const std::uint32_t kStartMs = 10000;            // the kit's clock when the scene is built

// Theora keeps colour at a quarter of the resolution and loses a little: a flat colour
// comes back within a few steps.
bool Near(Rgba got, VideoRgb want) {
    // Alpha is not compared. Each pair of the four test colours differs by 150 or more in some
    // channel, so a tolerance of 10 cannot take one for another.
    return std::abs(got.r - want.r) <= 10 && std::abs(got.g - want.g) <= 10 && std::abs(got.b - want.b) <= 10;
}

std::string Describe(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

testsupport::SceneKitOptions Screen(std::uint16_t width, std::uint16_t height) {
    testsupport::SceneKitOptions options;
    options.width = width;
    options.height = height;
    return options;
}

// A video scene as scene 40, which leads to a grey scene 41 when it completes; the
// placeholder animation is a magenta screen.
class VideoRig {
public:
    explicit VideoRig(const testsupport::SceneKitOptions& options = testsupport::SceneKitOptions()) : kit(options) {
        // The placeholder is made as large as the screen, so a sample at the centre hits it
        // whenever it is visible.
        kit.WriteAnim("VideoPlaceholder", testsupport::MakeSpriteSpec(options.width, options.height, {{"Idle", 1}},
                                                                      {kPlaceholder}));
        kit.AddScene({41, "After", {}, 0}, [] { return new testsupport::ProbeScene(nullptr, "After", 0x808080FFu); });
    }

    // Scene 40 built by make (a plain video scene of the names by default), and started.
    void Start(const char* video, const char* audio, std::function<VideoNisScene*()> make = nullptr) {
        // The names and make are copied into the factory, while scene is written through the
        // captured rig, so the rig must still exist when the factory runs.
        kit.AddScene({40, "Video", {0, 0, 41}, 0}, [=]() -> mw::Scene* {
            // With a make function the video and audio arguments are ignored; the made scene
            // carries its own names.
            scene = make ? make() : new VideoNisScene(video, audio);
            return scene;
        });
        kit.Start(40);
    }
    // One frame, and what was presented.
    Image Frame() {
        // The capture has to be requested during the pump, after drawing, so that TakeCapture
        // returns this frame's picture. The hook is cleared afterwards so that plain pumps request
        // nothing.
        kit.afterDraw = [] { platform::display::RequestCapture(); };
        kit.Pump();
        kit.afterDraw = nullptr;
        Image image;
        platform::display::TakeCapture(image.rgba, image.width, image.height);
        return image;
    }
    std::uint32_t VideoMs() const { return kit.Now() - kStartMs; }
    bool ChangedTo41() {
        // Waits for the pending flag as well as the id, so that the caller looks at the manager
        // only after the change has finished.
        return kit.PumpUntil([&] { return kit.Manager().GetSceneId() == 41 && !kit.Manager().IsChangePending(); });
    }
    // The streamed clips the audio service started, by full path.
    static std::vector<std::string> StartedPaths() {
        std::vector<std::string> paths;
        // Clips without a path are left out, as are log entries of other kinds, such as stops.
        for (const platform::audio::ClipEvent& e : platform::audio::ClipLog())
            if (e.kind == platform::audio::ClipEvent::kStarted && !e.path.empty()) paths.push_back(e.path);
        return paths;
    }

    // Declared before the kit, so it is built first and destroyed last and also catches what the
    // kit prints while starting and closing down.
    testsupport::DebugCapture debug;
    SceneKit kit;
    // Borrowed from the kit. The tests read it only before ChangedTo41, since the scene has been
    // left after that.
    VideoNisScene* scene = nullptr;
};

// Four colours at 10 frames a second: 400 ms.
std::vector<unsigned char> FourColours(std::uint32_t width = 480, std::uint32_t height = 272) {
    return testsupport::MakeColourVideo({kRed, kGreen, kBlue, kWhite}, width, height, 10);
}

// One red picture with a repeat count of 4, plus half a second of tone: 11025 samples at 22050 a
// second.
std::vector<unsigned char> WithOwnSound() {
    testsupport::TheoraVideoSpec spec;
    spec.frames.push_back(testsupport::VideoPicture::Solid(32, 32, kRed));
    spec.frames.back().repeats = 4;
    spec.sound = testsupport::SineWave(22050 / 2, 1, 22050, 440.0);
    return testsupport::MakeOggTheora(spec);
}

TEST(VideoNisSceneTest, VideoNameDependsOnTheScreenWidth) {
    // The suffix belongs to a width of exactly 480: both 479 and 960 get the plain name.
    EXPECT_EQ("pkol_open_hd_TABR.ogg", VideoNisScene::VideoFileName("pkol_open_hd", 480));
    EXPECT_EQ("pkol_open_hd.ogg", VideoNisScene::VideoFileName("pkol_open_hd", 479));
    EXPECT_EQ("pkol_open_hd.ogg", VideoNisScene::VideoFileName("pkol_open_hd", 320));
    EXPECT_EQ("pkol_open_hd.ogg", VideoNisScene::VideoFileName("pkol_open_hd", 960));
    EXPECT_STREQ("VideoNisScene", VideoNisScene::typeInfo.name);
    EXPECT_EQ(mw::HashString("VideoNisScene"), VideoNisScene::typeInfo.id);
    EXPECT_EQ(&mw::Scene::typeInfo, VideoNisScene::typeInfo.parent);
}

// The files looked up, found and started for each screen, name and folder.
TEST(VideoNisSceneTest, LooksUpVideoAndSoundTrackInTheVideoFolders) {
    struct Case {
        const char* name;
        std::uint16_t width, height;
        std::vector<const char*> files; // "Title/..." or "Pack/..." (a downloaded pack's Files)
        const char* audio;
        const char* videoPath; // found, relative to the kit's folder; "" for none
        const char* audioPath;
    };
    // Three rules show here. A 480 wide screen does not fall back to the plain cut when the _TABR
    // one is missing. NONE makes the video file its own sound track. A downloaded pack wins over
    // the title's folder for picture and sound alike.
    const Case cases[] = {
        {"480 wide: the _TABR cut", 480, 272, {"Title/Video/Intro_TABR.ogg", "Title/Video/Intro.ogg", "Title/Video/Song.ogg"},
         "Song", "Title/Video/Intro_TABR.ogg", "Title/Video/Song.ogg"},
        {"480 wide without a _TABR cut", 480, 272, {"Title/Video/Intro.ogg", "Title/Video/Song.ogg"}, "Song", "",
         "Title/Video/Song.ogg"},
        {"320 wide: the plain cut", 320, 240, {"Title/Video/Intro_TABR.ogg", "Title/Video/Intro.ogg", "Title/Video/Song.ogg"},
         "Song", "Title/Video/Intro.ogg", "Title/Video/Song.ogg"},
        {"NONE: the video's own track", 480, 272, {"Title/Video/Intro_TABR.ogg"}, "NONE", "Title/Video/Intro_TABR.ogg",
         "Title/Video/Intro_TABR.ogg"},
        {"missing sound track", 480, 272, {"Title/Video/Intro_TABR.ogg"}, "Song", "Title/Video/Intro_TABR.ogg", ""},
        {"nothing at all", 480, 272, {}, "NONE", "", ""},
        {"downloaded pack first", 480, 272,
         {"Title/Video/Intro_TABR.ogg", "Pack/Intro_TABR.ogg", "Title/Video/Song.ogg", "Pack/Song.ogg"}, "Song",
         "Downloads/Extra/Files/Intro_TABR.ogg", "Downloads/Extra/Files/Song.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoRig rig(Screen(c.width, c.height));
        // Drops the 6 characters of "/Title" to get the folder that holds both Title and
        // Downloads.
        const std::string root = rig.kit.TitlePath().substr(0, rig.kit.TitlePath().size() - 6);
        std::unique_ptr<testsupport::PackFolder> pack;
        for (const std::string file : c.files) {
            // Cuts the first folder off, since the kit writes relative to Title:
            // "Title/Video/Song.ogg" becomes "Video/Song.ogg", and "Pack/Song.ogg" becomes
            // "Song.ogg" before it gets its pack folder below.
            std::string path = file.substr(file.find('/') + 1);
            if (file.compare(0, 5, "Pack/") == 0) {
                // The pack is made once, at the first file that needs it, and is registered in the
                // profile before the download manager is created.
                if (!pack) {
                    pack.reset(new testsupport::PackFolder(
                        testsupport::PackFolder::WithKey(root + "/Downloads", "Extra", "000003")));
                    platform::Profile().contentPacks.push_back(pack->Path());
                }
                // Climbs out of Title, because the pack lies beside it and not in it.
                path = "../Downloads/Extra/Files/" + path;
            }
            // Every video has its own sound track, so the clip log shows which was played.
            const bool song = file.find("Song") != std::string::npos;
            rig.kit.Write(path, song ? testsupport::MakeOggVorbis(testsupport::SineWave(11025, 1, 22050, 440.0), 1, 22050)
                                     : WithOwnSound());
        }
        // Must come before Start, which does the lookup. Cases without a pack run with no manager
        // created by this test.
        if (pack) mw::DownloadManager::Create();
        rig.Start("Intro", c.audio);
        const std::string video = *c.videoPath ? root + "/" + c.videoPath : "";
        const std::string audio = *c.audioPath ? root + "/" + c.audioPath : "";
        EXPECT_EQ(video, rig.scene->GetVideoPath());
        EXPECT_EQ(audio, rig.scene->GetAudioPath());
        EXPECT_TRUE(rig.debug.Contains("Full Video Path:" + video));
        EXPECT_TRUE(rig.debug.Contains("Full Audio Path:" + audio));
        // Both files are needed. A sound track without a video, or a video whose named sound track
        // is missing, starts nothing and leaves the placeholder visible.
        const bool started = !video.empty() && !audio.empty();
        EXPECT_EQ(started, rig.scene->IsVideoStarted());
        EXPECT_EQ(started, rig.debug.Contains("Video Started"));
        EXPECT_EQ(!started, rig.debug.Contains("Cannot find Intro Video"));
        EXPECT_EQ(!started, rig.scene->GetPlaceholder()->GetVisible());
        // Comparing the whole list also proves that one clip at most is started. For NONE that
        // clip is the video file itself.
        EXPECT_EQ(started ? std::vector<std::string>{audio} : std::vector<std::string>{}, VideoRig::StartedPaths());
        mw::DownloadManager::Destroy();
    }
}

// The frames presented are the video's pictures at the clock's time; at the video's end
// the scene completes once, and the next scene shows without the video.
TEST(VideoNisSceneTest, PlaysTheVideoFrameByFrameAndCompletesAtItsEnd) {
    VideoRig rig;
    rig.kit.Write("Video/Intro_TABR.ogg", FourColours());
    rig.kit.WriteOgg("Video/IntroSong", 400);
    // The count is taken before Start, so the test can show that playback invalidates the display
    // once when it starts and once more by the time the next scene is in.
    const std::uint32_t invalidates = platform::display::InvalidateCount();
    rig.Start("Intro", "IntroSong");
    ASSERT_TRUE(rig.scene->IsVideoStarted());
    EXPECT_EQ(invalidates + 1, platform::display::InvalidateCount());
    EXPECT_EQ(std::vector<std::string>{"IntroSong"}, rig.kit.StartedClips());

    const VideoRgb colours[] = {kRed, kGreen, kBlue, kWhite};
    int completedAt = 0;
    // The limit of 30 frames ends the loop if the scene never completes; completedAt then stays 0
    // and the check below fails.
    while (rig.kit.Frame() < 30 && completedAt == 0) {
        const Image image = rig.Frame();
        const std::uint32_t ms = rig.VideoMs();
        ASSERT_FALSE(image.Empty());
        // Each picture lasts 100 ms: frame 4 is at 132 ms, so 132 / 100 = 1 expects green. From
        // 400 ms on the last picture, white, is expected to stay.
        EXPECT_TRUE(Near(image.At(240, 136), colours[ms < 400 ? ms / 100 : 3]))
            << ms << " ms: " << Describe(image.At(240, 136));
        if (!rig.kit.DoneSceneReasons().empty()) completedAt = rig.kit.Frame();
    }
    // 12 frames of 33 ms are 396 ms; the 13th is past the end.
    EXPECT_EQ(13, completedAt);
    EXPECT_TRUE(rig.scene->IsComplete());
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.kit.DoneSceneReasons());

    ASSERT_TRUE(rig.ChangedTo41());
    // Checked again after the change, because later updates of the finished video must not add a
    // second reason.
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.kit.DoneSceneReasons());
    EXPECT_EQ(invalidates + 2, platform::display::InvalidateCount());
    EXPECT_FALSE(Vornak::Tavi::CAudioKiv().IsAudioPlaying(rig.kit.Clips().front().id));
    rig.kit.Pump();
    // Grey comes from scene 41, so no video picture is left on top of it.
    EXPECT_EQ((Rgba{128, 128, 128, 255}), rig.kit.Pixel(240, 136));
}

// A skip pauses picture and sound at once and completes; the stopped video that every
// later update sees does not complete the scene again.
TEST(VideoNisSceneTest, SkipPausesTheVideoAndCompletesOnce) {
    VideoRig rig;
    rig.kit.Write("Video/Intro_TABR.ogg", FourColours());
    rig.kit.WriteOgg("Video/IntroSong", 400);
    rig.Start("Intro", "IntroSong");
    rig.kit.Pump(4); // 132 ms: green
    rig.kit.TapButtons(mw::BUTTON_A);
    // This frame takes the tap at 165 ms, still inside green's 100 to 199 ms.
    Image image = rig.Frame();
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.kit.DoneSceneReasons());
    EXPECT_TRUE(rig.scene->IsComplete());
    // Picture and sound stay where the pause left them while the scene fades out.
    Vornak::Tavi::CAudioKiv audio;
    const std::uint32_t song = rig.kit.Clips().front().id;
    const std::uint32_t pausedAt = audio.GetAudioTime(song);
    // The sound had really been running, and the pause did not set it back to zero.
    EXPECT_GT(pausedAt, 100u);
    // Five more frames bring the clock to 330 ms, where a running video would have gone through
    // blue to white. Green on each of them shows that the picture is frozen.
    for (int i = 0; i < 5; ++i) {
        image = rig.Frame();
        EXPECT_TRUE(Near(image.At(240, 136), kGreen)) << Describe(image.At(240, 136));
    }
    EXPECT_EQ(pausedAt, audio.GetAudioTime(song));
    // The message comes again as later updates see the stopped video, while the list of reasons
    // still holds one entry.
    EXPECT_GE(rig.debug.Count("Video Finished"), 5u);
    ASSERT_TRUE(rig.ChangedTo41());
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.kit.DoneSceneReasons());
    // Ending the playback stops its sound.
    EXPECT_FALSE(audio.IsAudioPlaying(song));
    EXPECT_EQ(std::vector<std::string>{"IntroSong"}, rig.kit.StoppedClips());
}

// A window under the scene that would count the input it is offered.
class CountingWindow : public mw::Window {
public:
    void Draw() override {}
    bool HandleInput() override {
        ++offered;
        return true;
    }
    int offered = 0;
};

TEST(VideoNisSceneTest, SkipsOnTheCutSceneButtonsAndTouchesOnlyWhileSkippable) {
    struct Case {
        const char* name;
        std::uint32_t buttons;
        bool touch;
        bool skippable;
        bool skips;
    };
    // The buttons of a refused case are tapped together, so one of them skipping would be enough
    // to fail it.
    const Case cases[] = {
        {"A", mw::BUTTON_A, false, true, true},
        {"B", mw::BUTTON_B, false, true, true},
        {"left shoulder", mw::BUTTON_LEFT_SHOULDER, false, true, true},
        {"right shoulder", mw::BUTTON_RIGHT_SHOULDER, false, true, true},
        {"new touch", 0, true, true, true},
        {"d-pad, home, hint, pause",
         mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_LEFT | mw::BUTTON_DPAD_RIGHT | mw::BUTTON_HOME |
             mw::BUTTON_HINT | mw::BUTTON_PAUSE,
         false, true, false},
        {"A, not skippable", mw::BUTTON_A, false, false, false},
        {"shoulders, not skippable", mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER, false, false, false},
        {"touch, not skippable", 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoRig rig;
        rig.kit.Write("Video/Intro_TABR.ogg", FourColours(64, 48));
        CountingWindow under;
        under.SetScreen(mw::ScreenManager::Get());
        // Opened before Start, so the scene's window comes to lie above it.
        mw::WindowManager::sm_pInstance->OpenWindow(&under, false);
        rig.Start("Intro", "NONE", [&] {
            VideoNisScene* scene = new VideoNisScene("Intro", "NONE");
            scene->SetSkippable(c.skippable);
            return scene;
        });
        // The tap comes at 66 ms and the check at 132 ms, well before the video's end at 400 ms,
        // so a completion here can only come from the skip.
        rig.kit.Pump(2);
        if (c.buttons) rig.kit.TapButtons(c.buttons);
        if (c.touch) rig.kit.Tap(100, 100);
        rig.kit.Pump(2);
        EXPECT_EQ(c.skips ? Reasons{ExitReason::eCompleted} : Reasons{}, rig.kit.DoneSceneReasons());
        // Holds for the refused taps too: the scene keeps input from the window below whether it
        // acts on it or not.
        EXPECT_EQ(0, under.offered);
        // The window lives on this iteration's stack and is destroyed before the rig, so the
        // manager must let go of it here.
        mw::WindowManager::sm_pInstance->CloseWindow(&under);
    }
}

// Without its files nothing starts: the placeholder shows until the child skips.
TEST(VideoNisSceneTest, WithoutItsFilesThePlaceholderStaysUntilSkipped) {
    VideoRig rig;
    const std::uint32_t invalidates = platform::display::InvalidateCount();
    rig.Start("Intro", "NONE");
    EXPECT_FALSE(rig.scene->IsVideoStarted());
    // 100 frames are 3.3 s; with no video running there is no end that could complete the scene.
    rig.kit.Pump(100);
    EXPECT_TRUE(rig.kit.DoneSceneReasons().empty());
    EXPECT_EQ((Rgba{255, 0, 255, 255}), rig.kit.Pixel(240, 136));
    rig.kit.TapButtons(mw::BUTTON_B);
    rig.kit.Pump();
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.kit.DoneSceneReasons());
    ASSERT_TRUE(rig.ChangedTo41());
    // Playback never began, so neither of the two invalidations of a played video happens.
    EXPECT_EQ(invalidates, platform::display::InvalidateCount());
    EXPECT_EQ(0u, rig.debug.Count("Video Finished"));
}

// A file that is found but cannot be played ends the scene on its first update; one that
// breaks off part way ends it where it breaks.
TEST(VideoNisSceneTest, DamagedVideoEndsTheSceneCleanly) {
    const std::vector<unsigned char> good = FourColours(64, 48);
    const std::vector<std::size_t> pages = testsupport::OggPageOffsets(good);
    // Guards the page indexes used below, and leaves whole pages on both sides of the cut in the
    // middle.
    ASSERT_GT(pages.size(), 4u);
    std::vector<unsigned char> badChecksum = good;
    // Changes one byte inside the second page. Ogg stores a checksum over each page, so that page
    // no longer matches its own.
    badChecksum[pages[1] + 30] ^= 0x5A;
    testsupport::TheoraVideoSpec badHeader;
    badHeader.frames.push_back(testsupport::VideoPicture::Solid(32, 32, kRed));
    // In Theora's identification header these three bytes are the 24-bit picture width.
    badHeader.patchInfoHeader = [](std::vector<unsigned char>& info) { info[14] = info[15] = info[16] = 0; };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int completesBy; // frame
    };
    // Files that cannot be opened as a video must complete on frame 1. The two that break off
    // later get until frame 14, one more than the 13 frames that the undamaged video needs.
    const Case cases[] = {
        {"empty", {}, 1},
        {"not Ogg", std::vector<unsigned char>(5000, 0x41), 1},
        {"Vorbis only", testsupport::MakeOggVorbis(testsupport::SineWave(22050, 1, 22050, 440.0), 1, 22050), 1},
        {"headers cut", std::vector<unsigned char>(good.begin(), good.begin() + pages[1] + 10), 1},
        {"picture of no width", testsupport::MakeOggTheora(badHeader), 1},
        {"cut after the headers", std::vector<unsigned char>(good.begin(), good.begin() + pages[pages.size() / 2]), 14},
        {"bad page checksum", badChecksum, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoRig rig;
        rig.kit.Write("Video/Intro_TABR.ogg", c.bytes);
        rig.Start("Intro", "NONE");
        // Started means just that both files were found and playback was asked for; even the empty
        // file counts.
        EXPECT_TRUE(rig.scene->IsVideoStarted());
        ASSERT_TRUE(rig.kit.PumpUntil([&] { return !rig.kit.DoneSceneReasons().empty(); }, c.completesBy));
        EXPECT_TRUE(rig.debug.Contains("Video Finished"));
        ASSERT_TRUE(rig.ChangedTo41());
        EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.kit.DoneSceneReasons());
    }
}

// What a subclass queues on the scene's sequencer runs beside the video; its own
// completion and the video's end report the scene's end once.
TEST(VideoNisSceneTest, ScriptBesideTheVideoRunsAndCanCompleteIt) {
    // Queues its steps in the constructor, before the scene is started; they run once the scene
    // updates its sequencer.
    class ScriptedVideo : public VideoNisScene {
    public:
        ScriptedVideo() : VideoNisScene("Intro", "IntroSong") {
            SeqStreamingSound("Voice", true, 1);
            SeqWait(200);
            SeqComplete();
        }
    };
    VideoRig rig;
    rig.kit.Write("Video/Intro_TABR.ogg", FourColours());
    rig.kit.WriteOgg("Video/IntroSong", 400);
    rig.kit.WriteOgg("Audio/Voice", 100);
    rig.Start("Intro", "IntroSong", [] { return new ScriptedVideo; });
    ASSERT_TRUE(rig.kit.PumpUntil([&] { return !rig.kit.DoneSceneReasons().empty(); }, 30));
    EXPECT_GE(rig.VideoMs(), 200u);
    // Below 300 ms the video still has a picture to show, so it was the script and not the video's
    // end at 400 ms that completed the scene.
    EXPECT_LT(rig.VideoMs(), 300u);
    // The video's sound track starts ahead of the script's first step.
    EXPECT_EQ((std::vector<std::string>{"IntroSong", "Voice"}), rig.kit.StartedClips());
    ASSERT_TRUE(rig.ChangedTo41());
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.kit.DoneSceneReasons());
}

} // namespace
