#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceProfile.h"
#include "platform/audio/Audio.h"
#include "platform/audio/CAudioKiv.h"
#include "platform/audio/OggClipSource.h"
#include "platform/display/CDisplayKiv.h"
#include "platform/display/Display.h"
#include "platform/display/TaviOpenGLConfig.h"
#include "platform/video/CVideoKiv.h"
#include "platform/video/CVideoPlayback.h"
#include "platform/video/OggTheoraReader.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClock.h"
#include "tests/support/OggWriter.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"
#include "tests/support/WavWriter.h"

namespace {

using testsupport::Image;
using testsupport::Rgba;
using testsupport::TheoraVideoSpec;
using testsupport::VideoPicture;
using testsupport::VideoRgb;

const VideoRgb kRed{220, 30, 30};
const VideoRgb kGreen{30, 200, 40};
const VideoRgb kBlue{40, 50, 210};
const VideoRgb kWhite{235, 235, 235};
const VideoRgb kYellow{230, 220, 20};
const VideoRgb kBlack{0, 0, 0};
// What the title draws under the video.
const VideoRgb kModuleGrey{128, 128, 128};

const std::uint32_t kStartMs = 1000;

// Theora is lossy and carries colour at a quarter of the resolution: a flat colour comes
// back within a few steps.
bool Near(Rgba got, VideoRgb want, int tolerance = 10) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::string Describe(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Clears the frame as the title would, then presents it and reads what was presented.
Image PresentFrame() {
    glClearColorx(kModuleGrey.r * 0x10000 / 255, kModuleGrey.g * 0x10000 / 255, kModuleGrey.b * 0x10000 / 255,
                  0x10000);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::display::RequestCapture();
    platform::display::SwapBuffers();
    Image image;
    platform::display::TakeCapture(image.rgba, image.width, image.height);
    return image;
}

// Seven frame slots at 10 frames a second: red, green, blue shown three times (two of
// them stored as repeats), white, then a picture of four colours.
TheoraVideoSpec StoryVideo(std::uint32_t width = 480, std::uint32_t height = 272) {
    TheoraVideoSpec spec;
    spec.width = width;
    spec.height = height;
    spec.fpsNumerator = 10;
    spec.frames.push_back(VideoPicture::Solid(width, height, kRed));
    spec.frames.push_back(VideoPicture::Solid(width, height, kGreen));
    spec.frames.push_back(VideoPicture::Solid(width, height, kBlue));
    spec.frames.back().repeats = 2;
    spec.frames.push_back(VideoPicture::Solid(width, height, kWhite));
    spec.frames.push_back(VideoPicture::Quarters(width, height, kRed, kGreen, kBlue, kYellow));
    return spec;
}

std::vector<std::int16_t> Tone(std::uint32_t ms, std::uint32_t rate = 22050) {
    return testsupport::SineWave(rate * ms / 1000, 1, rate, 440.0);
}

class VideoTest : public ::testing::Test {
protected:
    VideoTest() : m_clock(kStartMs), m_gl(new testsupport::HeadlessGL(480, 272)) {}

    void SetUp() override {
        ASSERT_TRUE(m_gl->Ok());
        platform::audio::ClearClipLog();
    }

    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        return m_dir.Write(name, bytes);
    }
    // Moves the clock to ms after the start.
    void At(std::uint32_t ms) { m_clock.Set(kStartMs + ms); }

    testsupport::ProfileScope m_profile;
    testsupport::ManualClockScope m_clock;
    std::unique_ptr<testsupport::HeadlessGL> m_gl;
    // Keeps the audio service open, so its clip log lasts the whole test.
    Vornak::Tavi::CAudioKiv m_audio;
    testsupport::TempDir m_dir;
};

TEST_F(VideoTest, ReaderReadsEveryFrameSlotAndPassesOverTheSoundTrack) {
    TheoraVideoSpec spec = StoryVideo(64, 48);
    spec.fpsNumerator = 25;
    spec.fpsDenominator = 2;
    spec.sound = Tone(700);
    const std::vector<unsigned char> bytes = testsupport::MakeOggTheora(spec);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<platform::video::OggTheoraReader> reader =
        platform::video::OggTheoraReader::OpenMemory(bytes.data(), bytes.size(), "story.ogg");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Format().width, 64u);
    EXPECT_EQ(reader->Format().height, 48u);
    EXPECT_EQ(reader->Format().fpsNumerator, 25u);
    EXPECT_EQ(reader->Format().fpsDenominator, 2u);

    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(reader->ReadPicture(rgba)); // nothing read yet
    const VideoRgb expected[] = {kRed, kGreen, kBlue, kBlue, kBlue, kWhite};
    for (const VideoRgb& colour : expected) {
        ASSERT_TRUE(reader->NextFrame());
        ASSERT_TRUE(reader->ReadPicture(rgba));
        ASSERT_EQ(rgba.size(), 64u * 48u * 4u);
        const Rgba centre{rgba[(24 * 64 + 32) * 4], rgba[(24 * 64 + 32) * 4 + 1], rgba[(24 * 64 + 32) * 4 + 2], 255};
        EXPECT_TRUE(Near(centre, colour)) << "frame " << reader->FramesRead() << " " << Describe(centre);
    }
    ASSERT_TRUE(reader->NextFrame());
    EXPECT_EQ(reader->FramesRead(), 7u);
    EXPECT_FALSE(reader->NextFrame());
    EXPECT_FALSE(reader->NextFrame());
    EXPECT_EQ(reader->FramesRead(), 7u);
}

// The picture comes out the right way up and in place whatever the colour sampling and
// wherever the picture lies in the coded frame.
TEST_F(VideoTest, ReaderPlacesPictureAndColourForEveryLayout) {
    struct Case {
        TheoraVideoSpec::Chroma chroma;
        std::uint32_t width, height, x, y;
    };
    const Case cases[] = {
        {TheoraVideoSpec::k420, 64, 48, 0, 0}, {TheoraVideoSpec::k422, 64, 48, 0, 0},
        {TheoraVideoSpec::k444, 64, 48, 0, 0}, {TheoraVideoSpec::k420, 40, 24, 12, 8},
        {TheoraVideoSpec::k444, 44, 28, 14, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chroma) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        TheoraVideoSpec spec;
        spec.chroma = c.chroma;
        spec.width = c.width;
        spec.height = c.height;
        spec.pictureX = c.x;
        spec.pictureY = c.y;
        spec.frames.push_back(VideoPicture::Quarters(c.width, c.height, kRed, kGreen, kBlue, kYellow));
        const std::vector<unsigned char> bytes = testsupport::MakeOggTheora(spec);
        ASSERT_FALSE(bytes.empty());
        auto reader = platform::video::OggTheoraReader::OpenMemory(bytes.data(), bytes.size(), "layout.ogg");
        ASSERT_TRUE(reader);
        ASSERT_EQ(reader->Format().width, c.width);
        ASSERT_EQ(reader->Format().height, c.height);
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(reader->NextFrame());
        ASSERT_TRUE(reader->ReadPicture(rgba));
        ASSERT_EQ(rgba.size(), c.width * c.height * 4u);
        auto at = [&](std::uint32_t x, std::uint32_t y) {
            const std::uint8_t* p = &rgba[(y * c.width + x) * 4];
            return Rgba{p[0], p[1], p[2], p[3]};
        };
        const std::uint32_t left = c.width / 4, right = c.width * 3 / 4, top = c.height / 4, bottom = c.height * 3 / 4;
        EXPECT_TRUE(Near(at(left, top), kRed)) << Describe(at(left, top));
        EXPECT_TRUE(Near(at(right, top), kGreen)) << Describe(at(right, top));
        EXPECT_TRUE(Near(at(left, bottom), kBlue)) << Describe(at(left, bottom));
        EXPECT_TRUE(Near(at(right, bottom), kYellow)) << Describe(at(right, bottom));
    }
}

// The picture on each presented frame is the frame due at the clock's reading, drawn over
// what the title drew; the video ends when its last frame has had its time, and its
// last picture stays until End.
TEST_F(VideoTest, PresentedFramesFollowTheClock) {
    const std::string path = Write("Video/story.ogg", testsupport::MakeOggTheora(StoryVideo()));
    Vornak::Tavi::CDisplayKiv display;
    CVideoPlayback playback;
    const std::uint32_t invalidates = platform::display::InvalidateCount();
    display.Invalidate(0xFFFFFFFF, nullptr);
    ASSERT_TRUE(playback.Start(path, ""));
    EXPECT_EQ(platform::display::InvalidateCount(), invalidates + 1);

    struct Step {
        std::uint32_t ms;
        VideoRgb colour;
        bool playing;
    };
    const Step steps[] = {
        {0, kRed, true},     {99, kRed, true},     {100, kGreen, true}, {199, kGreen, true},
        {200, kBlue, true},  {450, kBlue, true},   {500, kWhite, true}, {600, kYellow, true},
        {699, kYellow, true}, {700, kYellow, false}, {5000, kYellow, false},
    };
    for (const Step& step : steps) {
        At(step.ms);
        EXPECT_EQ(playback.IsVideoPlaying(), step.playing) << step.ms << " ms";
        const Image image = PresentFrame();
        ASSERT_FALSE(image.Empty());
        // The centre pixel of the bottom-right quarter: the last picture's yellow.
        const Rgba got = image.At(360, 204);
        EXPECT_TRUE(Near(got, step.colour)) << step.ms << " ms: " << Describe(got);
    }
    // The last picture the right way up: red at the top left, blue at the bottom left.
    Image last = PresentFrame();
    EXPECT_TRUE(Near(last.At(120, 68), kRed)) << Describe(last.At(120, 68));
    EXPECT_TRUE(Near(last.At(360, 68), kGreen)) << Describe(last.At(360, 68));
    EXPECT_TRUE(Near(last.At(120, 204), kBlue)) << Describe(last.At(120, 204));

    display.Invalidate(0xFFFFFFFF, nullptr);
    playback.End();
    EXPECT_FALSE(playback.IsVideoPlaying());
    EXPECT_TRUE(Near(PresentFrame().At(240, 136), kModuleGrey, 0));
}

// Frames are read only as clock readings ask for them: however often the title asks and
// presents in between, the frame presented at a given time is the same.
TEST_F(VideoTest, ManualClockRunsShowTheSameFrames) {
    const std::string path = Write("story.ogg", testsupport::MakeOggTheora(StoryVideo()));
    const std::uint32_t captureTimes[] = {0, 130, 260, 390, 520, 650};
    std::vector<std::vector<std::uint8_t>> runs[2];
    for (int run = 0; run < 2; ++run) {
        At(0);
        Vornak::Tavi::CVideoKiv video;
        const Vornak::Tavi::tVideoHndl handle = video.StartVideo(path, "");
        ASSERT_NE(handle, Vornak::Tavi::kInvalidVideoHndl);
        std::uint32_t ms = 0;
        for (std::uint32_t capture : captureTimes) {
            // The second run also asks and presents at odd times between the captures.
            while (run == 1 && ms + 7 < capture) {
                ms += 7;
                At(ms);
                video.IsVideoPlaying(handle);
                if (ms % 3 == 0) PresentFrame();
            }
            ms = capture;
            At(ms);
            runs[run].push_back(PresentFrame().rgba);
        }
        video.StopVideo(handle);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_TRUE(runs[0][i] == runs[1][i]) << "capture at " << captureTimes[i] << " ms differs";
}

// The picture fills the screen with its shape kept, centred, black beside it.
TEST_F(VideoTest, PictureIsFittedToTheScreen) {
    struct Case {
        std::uint32_t width, height;
        int probeX, probeY; // a screen pixel
        bool inPicture;
    };
    const Case cases[] = {
        {240, 136, 240, 136, true}, {240, 136, 2, 2, true},    {240, 136, 477, 269, true}, // scaled up twice
        {240, 272, 240, 136, true}, {240, 272, 118, 136, false}, {240, 272, 362, 136, false}, // bars left, right
        {240, 272, 122, 136, true}, {240, 272, 357, 136, true},
        {480, 128, 240, 68, false}, {480, 128, 240, 140, true},  {480, 128, 240, 204, false}, // bars above, below
    };
    for (const Case& c : cases) {
        const std::string path = Write("fit" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".ogg",
                                       testsupport::MakeColourVideo({kGreen}, c.width, c.height, 10));
        Vornak::Tavi::CVideoKiv video;
        const Vornak::Tavi::tVideoHndl handle = video.StartVideo(path, "");
        ASSERT_NE(handle, Vornak::Tavi::kInvalidVideoHndl);
        const Rgba got = PresentFrame().At(c.probeX, c.probeY);
        EXPECT_TRUE(Near(got, c.inPicture ? kGreen : kBlack))
            << c.width << "x" << c.height << " at " << c.probeX << "," << c.probeY << ": " << Describe(got);
        video.StopVideo(handle);
    }
}

// The title's GL state is as it left it after the video was drawn over its frame.
TEST_F(VideoTest, DrawingLeavesTheTitlesGlStateAlone) {
    const std::string path = Write("story.ogg", testsupport::MakeOggTheora(StoryVideo()));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    glViewport(10, 20, 30, 40);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthox(0, 480 << 16, 272 << 16, 0, 0, 1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatex(5 << 16, 6 << 16, 0);
    const GLfixed vertices[8] = {};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FIXED, 0, vertices);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    auto snapshot = [] {
        std::vector<GLint> values;
        const GLenum integers[] = {GL_TEXTURE_BINDING_2D, GL_MATRIX_MODE,      GL_ACTIVE_TEXTURE,
                                   GL_ARRAY_BUFFER_BINDING, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE,
                                   GL_UNPACK_ALIGNMENT};
        for (GLenum e : integers) {
            GLint v = 0;
            glGetIntegerv(e, &v);
            values.push_back(v);
        }
        GLint box[4];
        glGetIntegerv(GL_VIEWPORT, box);
        values.insert(values.end(), box, box + 4);
        glGetIntegerv(GL_SCISSOR_BOX, box);
        values.insert(values.end(), box, box + 4);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        values.push_back(mode);
        for (GLenum e : {GL_TEXTURE_2D, GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_VERTEX_ARRAY,
                         GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY})
            values.push_back(glIsEnabled(e));
        for (GLenum e : {GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX, GL_TEXTURE_MATRIX}) {
            GLfixed m[16];
            glGetFixedv(e, m);
            values.insert(values.end(), m, m + 16);
        }
        void* pointer = nullptr;
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
        values.push_back(static_cast<GLint>(reinterpret_cast<std::uintptr_t>(pointer) & 0x7FFFFFFF));
        GLfixed clear[4];
        glGetFixedv(GL_COLOR_CLEAR_VALUE, clear);
        values.insert(values.end(), clear, clear + 4);
        return values;
    };
    const std::vector<GLint> before = snapshot();
    Vornak::Tavi::CVideoKiv video;
    const Vornak::Tavi::tVideoHndl handle = video.StartVideo(path, "");
    ASSERT_NE(handle, Vornak::Tavi::kInvalidVideoHndl);
    platform::display::SwapBuffers();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    video.StopVideo(handle);
    glDisableClientState(GL_COLOR_ARRAY);
    glDeleteTextures(1, &texture);
}

// PauseVideo stops picture and sound at once; ResumeVideo goes on from there together.
TEST_F(VideoTest, PauseFreezesPictureAndSoundTogether) {
    TheoraVideoSpec spec = StoryVideo();
    spec.sound = Tone(700);
    const std::string path = Write("story.ogg", testsupport::MakeOggTheora(spec));
    Vornak::Tavi::CVideoKiv video;
    const Vornak::Tavi::tVideoHndl handle = video.StartVideo(path, path);
    ASSERT_NE(handle, Vornak::Tavi::kInvalidVideoHndl);
    const std::vector<platform::audio::ClipEvent> started = platform::audio::ClipLog();
    ASSERT_EQ(started.size(), 1u);
    const Vornak::Tavi::tAudioID sound = started[0].id;

    At(150);
    video.PauseVideo(handle);
    EXPECT_FALSE(video.IsVideoPlaying(handle));
    At(1150);
    EXPECT_EQ(video.GetVideoTime(handle), 150u);
    EXPECT_NEAR(m_audio.GetAudioTime(sound), 150, 2);
    EXPECT_TRUE(Near(PresentFrame().At(240, 136), kGreen)); // held while paused

    video.ResumeVideo(handle);
    EXPECT_TRUE(video.IsVideoPlaying(handle));
    At(1250); // 250 ms played
    EXPECT_EQ(video.GetVideoTime(handle), 250u);
    EXPECT_NEAR(m_audio.GetAudioTime(sound), 250, 2);
    EXPECT_TRUE(Near(PresentFrame().At(240, 136), kBlue));
    // The end comes 700 ms of play after the start, the pause not counted.
    At(1699);
    EXPECT_TRUE(video.IsVideoPlaying(handle));
    At(1700);
    EXPECT_FALSE(video.IsVideoPlaying(handle));
    At(3000);
    EXPECT_EQ(video.GetVideoTime(handle), 700u); // the end's time, however long ago
    video.StopVideo(handle);
}

// The sound track goes through the audio service: a separate file, the video's own
// Vorbis stream, or nothing when the file named has no sound; it starts with the video
// and stops at its end.
TEST_F(VideoTest, SoundTrackStartsAndStopsWithTheVideo) {
    TheoraVideoSpec withSound = StoryVideo(64, 48);
    withSound.sound = Tone(900); // longer than the pictures: cut at their end
    const std::string muxed = Write("muxed.ogg", testsupport::MakeOggTheora(withSound));
    const std::string silent = Write("silent.ogg", testsupport::MakeOggTheora(StoryVideo(64, 48)));
    const std::string song = Write("song.ogg", testsupport::MakeOggVorbis(Tone(2000), 1, 22050));

    struct Case {
        const char* name;
        std::string video, audio;
        bool sound;
    };
    const Case cases[] = {
        {"separate sound track", silent, song, true},
        {"the video's own sound track", muxed, muxed, true},
        {"a video without sound named as its own track", silent, silent, false},
        {"no sound track", silent, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(0);
        platform::audio::ClearClipLog();
        testsupport::DebugCapture debug;
        CVideoPlayback playback;
        ASSERT_TRUE(playback.Start(c.video, c.audio));
        for (std::uint32_t ms = 0; ms <= 800; ms += 50) {
            At(ms);
            playback.IsVideoPlaying();
            PresentFrame();
        }
        EXPECT_FALSE(playback.IsVideoPlaying());
        const std::vector<platform::audio::ClipEvent> log = platform::audio::ClipLog();
        if (!c.sound) {
            EXPECT_TRUE(log.empty());
            if (!c.audio.empty()) {
                EXPECT_TRUE(debug.Contains("plays without its sound track")) << c.audio;
            }
            continue;
        }
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].kind, platform::audio::ClipEvent::kStarted);
        EXPECT_EQ(log[0].path, c.audio);
        EXPECT_EQ(log[0].timeMs, kStartMs);
        EXPECT_EQ(log[1].kind, platform::audio::ClipEvent::kStopped);
        EXPECT_EQ(log[1].id, log[0].id);
        // Found at the first reading past the last frame's time.
        EXPECT_EQ(log[1].timeMs, kStartMs + 700);
    }
    // Ended early: End stops the sound at once.
    At(0);
    platform::audio::ClearClipLog();
    {
        CVideoPlayback playback;
        ASSERT_TRUE(playback.Start(silent, song));
        At(300);
    }
    const std::vector<platform::audio::ClipEvent> log = platform::audio::ClipLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].kind, platform::audio::ClipEvent::kStopped);
    EXPECT_EQ(log[1].timeMs, kStartMs + 300);
}

// Milliseconds from the start of a captured mix to its first clearly audible frame; -1
// when it stays silent.
long FirstSoundMs(const std::string& capture) {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(capture);
    if (bytes.size() < 44) return -1;
    const std::uint32_t rate = bytes[24] | (bytes[25] << 8) | (bytes[26] << 16) | (static_cast<std::uint32_t>(bytes[27]) << 24);
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        const std::int16_t sample = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (std::abs(sample) > 1000) return static_cast<long>((at - 44) / 4 * 1000 / rate);
    }
    return -1;
}

// Frames and sound are placed on the time line by their granule positions, as muxers
// write them: a picture stream or a sound track that starts after 0, and frames an
// encoder dropped, keep their times instead of moving up.
TEST_F(VideoTest, FramesAndSoundKeepTheirGranuleTimes) {
    struct Shown {
        std::uint32_t ms;
        VideoRgb colour;
    };
    struct Case {
        const char* name;
        std::uint32_t firstFrameSlot;
        std::uint32_t soundStartSample;
        std::uint32_t gapBeforeBlue;
        std::vector<Shown> shown;
        std::uint32_t endMs;     // the video is over, and its sound stopped
        long soundMs;            // first sound in the mix
    };
    // Red, green, blue, then white for seven slots, at 10 frames a second; the sound is
    // a tone longer than any of the videos.
    const Case cases[] = {
        {"both start at 0", 0, 0, 0, {{0, kRed}, {150, kGreen}, {250, kBlue}, {399, kWhite}, {999, kWhite}}, 1000, 0},
        {"pictures start at 0.5 s", 5, 0, 0,
         {{0, kBlack}, {499, kBlack}, {500, kRed}, {650, kGreen}, {750, kBlue}, {850, kWhite}}, 1500, 0},
        {"sound starts at 0.5 s", 0, 11025, 0, {{0, kRed}, {350, kWhite}}, 1000, 500},
        {"ten frames dropped before blue", 0, 0, 10,
         {{0, kRed}, {100, kGreen}, {1150, kGreen}, {1200, kBlue}, {1300, kWhite}}, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheoraVideoSpec spec = StoryVideo(64, 48);
        spec.frames = {VideoPicture::Solid(64, 48, kRed), VideoPicture::Solid(64, 48, kGreen),
                       VideoPicture::Solid(64, 48, kBlue), VideoPicture::Solid(64, 48, kWhite)};
        spec.frames[2].skippedBefore = c.gapBeforeBlue;
        spec.frames[3].repeats = 6;
        spec.firstFrameSlot = c.firstFrameSlot;
        spec.sound = Tone(2500);
        spec.soundStartSample = c.soundStartSample;
        const std::string path = Write("timed.ogg", testsupport::MakeOggTheora(spec));
        At(0);
        platform::audio::ClearClipLog();
        const std::string capture = m_dir / "timed-mix.wav";
        ASSERT_TRUE(platform::audio::StartCapture(capture));
        CVideoPlayback playback;
        ASSERT_TRUE(playback.Start(path, path));
        std::size_t next = 0;
        for (std::uint32_t ms = 0; ms <= c.endMs + 100; ms += 10) {
            // Also the readings the table names, when they fall between the steps.
            while (next < c.shown.size() && c.shown[next].ms < ms) {
                At(c.shown[next].ms);
                playback.IsVideoPlaying();
                const Rgba got = PresentFrame().At(240, 136);
                EXPECT_TRUE(Near(got, c.shown[next].colour)) << c.shown[next].ms << " ms: " << Describe(got);
                ++next;
            }
            At(ms);
            EXPECT_EQ(ms < c.endMs, playback.IsVideoPlaying()) << ms << " ms";
            PresentFrame();
            platform::audio::Sync();
        }
        ASSERT_TRUE(platform::audio::StopCapture());
        const std::vector<platform::audio::ClipEvent> log = platform::audio::ClipLog();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1].kind, platform::audio::ClipEvent::kStopped);
        EXPECT_EQ(log[1].timeMs, kStartMs + c.endMs);
        EXPECT_NEAR(FirstSoundMs(capture), c.soundMs, 12);
        playback.End();
    }
}

// Muxers put a short sound track (or a longer one with large pages) on a single page:
// the seekable Vorbis reading finds nothing in such a file, the front-to-back one all of
// it, also again after a rewind.
TEST_F(VideoTest, SoundTrackOnOnePagePlaysWhole) {
    for (std::uint32_t ms : {300u, 900u, 2500u}) {
        SCOPED_TRACE(ms);
        TheoraVideoSpec spec = StoryVideo(64, 48);
        spec.sound = Tone(ms);
        spec.soundOnOnePage = true;
        const std::vector<unsigned char> bytes = testsupport::MakeOggTheora(spec);
        std::size_t soundPages = 0;
        for (std::size_t at : testsupport::OggPageOffsets(bytes))
            soundPages += bytes[at + 14] == 0x53 && bytes[at + 15] == 0x56 ? 1 : 0;
        ASSERT_EQ(soundPages, 3u); // the first header, the other two, and all the sound
        const std::string path = Write("onepage.ogg", bytes);

        std::unique_ptr<platform::audio::OggClipSource> source = platform::audio::OggClipSource::Open(path);
        ASSERT_TRUE(source);
        for (int pass = 0; pass < 2; ++pass) {
            std::size_t frames = 0;
            std::int32_t left = 0, right = 0;
            std::int32_t loudest = 0;
            while (source->Next(left, right)) {
                ++frames;
                loudest = std::max(loudest, std::abs(left));
            }
            EXPECT_NEAR(static_cast<double>(frames), 22050.0 * ms / 1000, 64.0) << "pass " << pass;
            EXPECT_GT(loudest, 8000) << "pass " << pass;
            ASSERT_TRUE(source->Rewind());
        }

        // Through the video player: the sound starts with the pictures and is heard.
        At(0);
        platform::audio::ClearClipLog();
        const std::string capture = m_dir / "onepage-mix.wav";
        ASSERT_TRUE(platform::audio::StartCapture(capture));
        CVideoPlayback playback;
        ASSERT_TRUE(playback.Start(path, path));
        At(200);
        platform::audio::Sync();
        ASSERT_TRUE(platform::audio::StopCapture());
        ASSERT_FALSE(platform::audio::ClipLog().empty());
        EXPECT_NEAR(FirstSoundMs(capture), 0, 12);
        playback.End();
    }
}

// The audible stretches of a captured mix, in whole ms from its start: a ms is audible
// when a sample in it is clearly above the codec's noise.
std::vector<std::pair<long, long>> AudibleMs(const std::string& capture, long joinQuietMs = 20) {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(capture);
    std::vector<std::pair<long, long>> runs;
    if (bytes.size() < 44) return runs;
    const std::uint32_t rate = bytes[24] | (bytes[25] << 8) | (bytes[26] << 16) | (static_cast<std::uint32_t>(bytes[27]) << 24);
    const std::size_t frames = (bytes.size() - 44) / 4;
    for (std::size_t ms = 0; ms * rate / 1000 < frames; ++ms) {
        bool loud = false;
        for (std::size_t f = ms * rate / 1000; f < (ms + 1) * rate / 1000 && f < frames && !loud; ++f) {
            const std::size_t at = 44 + f * 4;
            loud = std::abs(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8))) > 1000;
        }
        if (!loud) continue;
        // A tone crosses zero: short quiet moments inside it are not silence.
        if (!runs.empty() && static_cast<long>(ms) - runs.back().second <= joinQuietMs)
            runs.back().second = static_cast<long>(ms) + 1;
        else
            runs.emplace_back(static_cast<long>(ms), static_cast<long>(ms) + 1);
    }
    return runs;
}

// A 440 Hz tone with a silent mark from 2500 to 2700 ms, to find in the mix. A quiet
// hiss under it (well below what counts as heard) makes the encoder fill a page every
// few tenths of a second, as real sound does.
std::vector<std::int16_t> MarkedTone(std::uint32_t ms, bool hiss = false) {
    std::vector<std::int16_t> tone =
        hiss ? testsupport::HissingSineWave(22050 * ms / 1000, 1, 22050, 440.0, 512) : Tone(ms);
    for (std::size_t i = 22050 * 2500 / 1000; i < 22050 * 2700 / 1000 && i < tone.size(); ++i) tone[i] = 0;
    return tone;
}

// The granule positions of the sound pages after the headers, with where each page
// starts: every page of a stream other than the pictures' (the writer's serial 0x5448).
std::vector<std::pair<std::size_t, std::int64_t>> SoundDataPages(const std::vector<unsigned char>& bytes) {
    std::vector<std::pair<std::size_t, std::int64_t>> pages;
    for (std::size_t at : testsupport::OggPageOffsets(bytes)) {
        if (bytes[at + 14] == 0x48 && bytes[at + 15] == 0x54) continue;
        std::int64_t granule = 0;
        for (int b = 7; b >= 0; --b) granule = (granule << 8) | bytes[at + 6 + b];
        if (granule > 0) pages.emplace_back(at, granule);
    }
    return pages;
}

// One damaged page of a sound track (a bad checksum, or the page gone), in the middle or
// just before the last: the packets on it are lost, and the sound after it keeps its
// time by the granule positions, with silence for what was lost, to the picture's end; a
// debug line names the track. The sound is placed to the sample: its edges in the mix
// within a few ms (the mix is read in whole ms, and the codec's edges are soft), also
// across a pause, though the clock moves in the title's 30 frames a second. Only the last
// page's sound may come up to a packet early: after a hole the decoder cannot cut the
// stream's last packet to its position.
TEST_F(VideoTest, SoundAfterADamagedPageKeepsItsTime) {
    const long kEdgeMs = 3;
    // The packet after the lost ones overlaps one from before them: it is silenced too.
    const long kPacketMs = 1024 * 1000 / 22050 + 1;
    TheoraVideoSpec spec = StoryVideo(64, 48);
    spec.frames.assign(40, VideoPicture::Solid(64, 48, kRed)); // 4 s
    spec.sound = MarkedTone(4000);
    spec.soundPacketsPerPage = 22; // about half a second a page
    const std::vector<unsigned char> whole = testsupport::MakeOggTheora(spec);
    TheoraVideoSpec pictures = spec;
    pictures.sound.clear();
    const std::string silentPath = Write("pictures.ogg", testsupport::MakeOggTheora(pictures));

    struct Case {
        const char* name;
        bool separateTrack;
        TheoraVideoSpec::PageDamage damage;
        std::uint32_t pauseAtMs; // the video paused there for 500 ms; 0: never
        bool beforeLast = false;  // the page before the track's last, not one in the middle
    };
    const Case cases[] = {
        {"a page with a bad checksum", false, TheoraVideoSpec::kBadChecksum, 0},
        {"a page left out", false, TheoraVideoSpec::kDropped, 0},
        {"paused inside the gap", false, TheoraVideoSpec::kBadChecksum, 700}, // lost: 481 to 992 ms
        {"paused before the gap", false, TheoraVideoSpec::kDropped, 300},
        {"a separate sound track", true, TheoraVideoSpec::kBadChecksum, 0},
        {"the page before the last with a bad checksum", false, TheoraVideoSpec::kBadChecksum, 0, true},
        {"the page before the last left out", false, TheoraVideoSpec::kDropped, 0, true},
        {"the page before the last of a separate sound track", true, TheoraVideoSpec::kDropped, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> track;
        std::vector<std::pair<std::size_t, std::int64_t>> pages;
        std::size_t damaged = 1;
        if (c.separateTrack) {
            track = testsupport::MakeOggVorbis(MarkedTone(4000, true), 1, 22050);
            pages = SoundDataPages(track);
            // The page holding the sound at 1.2 s.
            while (damaged + 1 < pages.size() && pages[damaged].second < 22050 * 12 / 10) ++damaged;
            if (c.beforeLast) damaged = pages.size() - 2;
            testsupport::DamageOggPage(track, pages[damaged].first, c.damage);
        } else {
            TheoraVideoSpec damagedSpec = spec;
            // Pages of 20 packets leave a last page of 372 ms, where those of 22 leave 1 ms.
            if (c.beforeLast) damagedSpec.soundPacketsPerPage = 20;
            pages = SoundDataPages(c.beforeLast ? testsupport::MakeOggTheora(damagedSpec) : whole);
            if (c.beforeLast) damaged = pages.size() - 2;
            damagedSpec.damagedSoundPage = static_cast<int>(damaged);
            damagedSpec.soundPageDamage = c.damage;
            track = testsupport::MakeOggTheora(damagedSpec);
        }
        ASSERT_LT(damaged + 1, pages.size());
        const long lostFromMs = static_cast<long>(pages[damaged - 1].second * 1000 / 22050);
        const long lostToMs = static_cast<long>(pages[damaged].second * 1000 / 22050);
        const std::string trackPath = Write(c.separateTrack ? "track.ogg" : "damaged.ogg", track);
        const std::string videoPath = c.separateTrack ? silentPath : trackPath;
        At(0);
        platform::audio::ClearClipLog();
        testsupport::DebugCapture debug;
        const std::string capture = m_dir / "gap-mix.wav";
        ASSERT_TRUE(platform::audio::StartCapture(capture));
        CVideoPlayback playback;
        ASSERT_TRUE(playback.Start(videoPath, trackPath));
        long pausedAt = -1, pausedFor = 0;
        for (std::uint32_t frame = 0; frame * 1000 / 30 <= 4700; ++frame) {
            const std::uint32_t ms = frame * 1000 / 30;
            At(ms);
            if (c.pauseAtMs > 0 && pausedAt < 0 && ms >= c.pauseAtMs) {
                playback.PauseVideo();
                pausedAt = ms;
            } else if (pausedAt >= 0 && pausedFor == 0 && ms >= pausedAt + 500) {
                playback.ResumeVideo();
                pausedFor = ms - pausedAt;
            }
            playback.IsVideoPlaying();
            PresentFrame();
            platform::audio::Sync();
        }
        ASSERT_TRUE(platform::audio::StopCapture());

        const std::vector<std::pair<long, long>> audible = AudibleMs(capture);
        std::string heard;
        for (const auto& run : audible) heard += " " + std::to_string(run.first) + "-" + std::to_string(run.second);
        SCOPED_TRACE("heard:" + heard + " lost " + std::to_string(lostFromMs) + "-" + std::to_string(lostToMs));
        // What should be heard, on the sound's own time line: the tone up to the mark and
        // from it to the end, less the lost page (and the packet after it, silenced too).
        // On the clock a pause splits a stretch and moves the rest on by its length.
        struct Stretch {
            long from, to;
            bool afterGap; // starts where the gap ends
        };
        std::vector<Stretch> heardRuns;
        for (const Stretch& run : {Stretch{0, 2500, false}, Stretch{2700, 4000, false}}) {
            if (run.to <= lostFromMs || run.from >= lostToMs) {
                heardRuns.push_back(run);
                continue;
            }
            if (run.from < lostFromMs) heardRuns.push_back(Stretch{run.from, lostFromMs, false});
            if (run.to > lostToMs) heardRuns.push_back(Stretch{lostToMs, run.to, true});
        }
        std::vector<Stretch> expected;
        for (const Stretch& run : heardRuns) {
            if (pausedAt < 0 || run.to <= pausedAt) {
                expected.push_back(run);
            } else if (run.from >= pausedAt) {
                expected.push_back(Stretch{run.from + pausedFor, run.to + pausedFor, run.afterGap});
            } else {
                expected.push_back(Stretch{run.from, pausedAt, run.afterGap});
                expected.push_back(Stretch{pausedAt + pausedFor, run.to + pausedFor, false});
            }
        }
        ASSERT_EQ(audible.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The last page's sound, after a hole just before it, up to a packet early.
            const long early = c.beforeLast && expected[i].afterGap ? kPacketMs : 0;
            if (expected[i].afterGap) {
                EXPECT_GE(audible[i].first, expected[i].from - early - kEdgeMs) << "stretch " << i;
                EXPECT_LE(audible[i].first, expected[i].from + kPacketMs + kEdgeMs) << "stretch " << i;
            } else {
                EXPECT_NEAR(audible[i].first, expected[i].from, kEdgeMs) << "stretch " << i;
            }
            EXPECT_GE(audible[i].second, expected[i].to - early - kEdgeMs) << "stretch " << i;
            EXPECT_LE(audible[i].second, expected[i].to + kEdgeMs) << "stretch " << i;
        }
        const std::vector<platform::audio::ClipEvent> log = platform::audio::ClipLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front().kind, platform::audio::ClipEvent::kStarted);
        // Not stopped before the picture's end (it ends with it, by itself or stopped).
        for (const platform::audio::ClipEvent& event : log)
            EXPECT_GE(event.timeMs, event.kind == platform::audio::ClipEvent::kStarted
                                        ? kStartMs
                                        : kStartMs + 4000 + static_cast<std::uint32_t>(pausedFor));
        const std::string line = "OggClipSource: " + trackPath + ": ";
        const std::string place = " ms of sound lost at " + std::to_string(lostFromMs) + " ms; silence in its place";
        bool named = false;
        for (const std::string& l : debug.Lines())
            named = named || (l.find(line) != std::string::npos && l.find(place) != std::string::npos);
        EXPECT_TRUE(named) << "no line naming the track and the gap";
        playback.End();
    }
}

// Flips bytes inside the bodies of the pages from the given one on, leaving the pages
// whole (checksums set again): the frames' data is damaged, the file's structure is not.
std::vector<unsigned char> DamageFrames(std::vector<unsigned char> bytes, std::size_t firstPage, std::size_t step) {
    const std::vector<std::size_t> pages = testsupport::OggPageOffsets(bytes);
    for (std::size_t i = firstPage; i < pages.size(); ++i) {
        const std::size_t end = i + 1 < pages.size() ? pages[i + 1] : bytes.size();
        for (std::size_t at = pages[i] + 27 + bytes[pages[i] + 26] + 1; at < end; at += step) bytes[at] ^= 0x5A;
    }
    testsupport::RechecksumOggPages(bytes);
    return bytes;
}

// A video that cannot be read gives a debug line naming it and a finished video; one
// damaged inside plays what it can and ends by its time, and one whose sound track lost
// its end while the pictures' is whole names the sound track's. Never a hang or a crash.
TEST_F(VideoTest, DamagedVideosEndCleanly) {
    const std::vector<unsigned char> good = testsupport::MakeOggTheora(StoryVideo(64, 48));
    TheoraVideoSpec withSound = StoryVideo(64, 48);
    withSound.sound = Tone(700);
    const std::vector<unsigned char> muxed = testsupport::MakeOggTheora(withSound);
    // Pages: the info header, the other headers, then one page per frame.
    const std::vector<std::size_t> pages = testsupport::OggPageOffsets(good);
    ASSERT_EQ(pages.size(), 9u);

    auto patched = [](std::function<void(std::vector<unsigned char>&)> patch) {
        TheoraVideoSpec spec = StoryVideo(64, 48);
        spec.patchInfoHeader = patch;
        return testsupport::MakeOggTheora(spec);
    };
    auto cut = [&](std::size_t size) {
        return std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    };
    std::vector<unsigned char> brokenPages = good;
    for (std::size_t i = pages[4] + 40; i < brokenPages.size(); i += 7) brokenPages[i] ^= 0x5A;
    // The third frame's packet starts with the bit that marks a header.
    std::vector<unsigned char> headerBit = good;
    headerBit[pages[4] + 27 + headerBit[pages[4] + 26]] |= 0x80;
    testsupport::RechecksumOggPages(headerBit);
    TheoraVideoSpec unendedSpec = StoryVideo(64, 48);
    unendedSpec.unendedPacketBytes = 6u << 20;
    const std::vector<unsigned char> unended = testsupport::MakeOggTheora(unendedSpec);
    std::vector<unsigned char> noise(3000);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 37 + 11);
    // The sound track's last page left out, or written after the pictures' last (as a muxer
    // may) and cut inside: either way the pictures end whole and the sound does not.
    const std::vector<std::pair<std::size_t, std::int64_t>> soundPages = SoundDataPages(muxed);
    ASSERT_FALSE(soundPages.empty());
    const std::size_t soundLast = soundPages.back().first;
    ASSERT_TRUE(muxed[soundLast + 5] & 4) << "the sound's last data page is not marked last";
    std::vector<unsigned char> soundEndLost = muxed;
    testsupport::DamageOggPage(soundEndLost, soundLast, TheoraVideoSpec::kDropped);
    std::vector<unsigned char> soundEndCut = soundEndLost;
    const std::size_t soundLastSize = muxed.size() - soundEndLost.size();
    soundEndCut.insert(soundEndCut.end(), muxed.begin() + static_cast<std::ptrdiff_t>(soundLast),
                       muxed.begin() + static_cast<std::ptrdiff_t>(soundLast + soundLastSize / 2));

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool missing;
        bool starts;
        const char* fault; // in a line naming the file; null: no line is promised
        std::uint32_t endMs;  // a video that starts is over by then
    };
    const Case cases[] = {
        {"missing", {}, true, false, "cannot open the file", 0},
        {"empty", {}, false, false, "no Theora stream", 0},
        {"noise", noise, false, false, "no Theora stream", 0},
        {"sound only", testsupport::MakeOggVorbis(Tone(300), 1, 22050), false, false, "no Theora stream", 0},
        {"cut in the headers", cut(pages[1] + 30), false, false, "headers are cut short", 0},
        {"frame too wide", patched([](std::vector<unsigned char>& h) { h[10] = 0x10; }), false, false, "too large", 0},
        {"a frame a day", patched([](std::vector<unsigned char>& h) { h[26] = 0x05; }), false, false,
         "frame rate out of range", 0},
        {"picture outside the frame", patched([](std::vector<unsigned char>& h) { h[20] = 200; }), false, false,
         "bad Theora header", 0},
        {"cut in the frames", cut(pages[5] + 20), false, true, "cut short after 3 frames", 300},
        {"broken pages", brokenPages, false, true, "story", 700},
        {"a frame marked as a header", headerBit, false, true, "frame 2 is damaged", 700},
        {"damaged frames", DamageFrames(good, 3, 7), false, true, nullptr, 700},
        {"damaged frames and sound", DamageFrames(muxed, 4, 5), false, true, nullptr, 700},
        // Left to grow, such a packet held the start for seconds and the whole file in memory.
        {"a packet that never ends", unended, false, true, "a packet larger than 1048576 bytes", 700},
        {"its sound track's last page lost", soundEndLost, false, true, "the sound track's end is lost", 700},
        {"cut in its sound track's last page, after the pictures' last", soundEndCut, false, true,
         "the sound track's end is lost", 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "story-" + std::to_string(&c - cases) + ".ogg";
        const std::string path = c.missing ? m_dir / name : m_dir.Write(name, c.bytes);
        At(0);
        testsupport::DebugCapture debug;
        CVideoPlayback playback;
        EXPECT_EQ(playback.Start(path, path), c.starts);
        for (std::uint32_t ms = 0; ms <= 750; ms += 25) {
            At(ms);
            const bool playing = playback.IsVideoPlaying();
            PresentFrame();
            if (ms >= c.endMs) {
                EXPECT_FALSE(playing) << ms << " ms";
            }
        }
        if (c.fault) {
            bool named = false;
            for (const std::string& line : debug.Lines())
                named = named || (line.find(path) != std::string::npos && line.find(c.fault) != std::string::npos);
            EXPECT_TRUE(named) << "no line naming the file and \"" << c.fault << "\"";
        }
        playback.End();
    }
}

// The surface closing under a playing video takes its texture with it; a new surface
// shows the video again.
TEST_F(VideoTest, SurvivesTheSurfaceClosingAndOpening) {
    const std::string path = Write("story.ogg", testsupport::MakeOggTheora(StoryVideo()));
    CVideoPlayback playback;
    ASSERT_TRUE(playback.Start(path, ""));
    PresentFrame();
    // The fixture's context is the only user: close it and open another.
    m_gl.reset();
    EXPECT_FALSE(platform::display::IsOpen());
    m_gl.reset(new testsupport::HeadlessGL(480, 272));
    ASSERT_TRUE(m_gl->Ok());
    At(150);
    EXPECT_TRUE(Near(PresentFrame().At(240, 136), kGreen));
    playback.End();
}

// A picture fitted to the screen is the same however large the window around the screen
// is: the title's surface is the corner of a window's larger buffer, and where it lies
// there must not change how the video's picture is resized. The pictures are all edges
// (every pixel its own colour), which is where a filter's rounding shows: enlarged twice,
// by an odd factor with bars beside, and halved.
TEST_F(VideoTest, ScaledWindowShowsTheVideoAsTheScreenDoes) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (!offscreen && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X display and no offscreen SDL driver";
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    const std::uint32_t sizes[][2] = {{240, 136}, {320, 200}, {960, 544}};
    std::vector<std::string> paths;
    std::uint32_t seed = 12345;
    for (const auto& size : sizes) {
        TheoraVideoSpec spec;
        spec.width = size[0];
        spec.height = size[1];
        VideoPicture picture;
        picture.width = spec.width;
        picture.height = spec.height;
        for (std::uint32_t i = 0; i < spec.width * spec.height * 3; ++i) {
            seed = seed * 1103515245u + 12345u;
            picture.rgb.push_back(static_cast<std::uint8_t>(seed >> 24));
        }
        spec.frames.push_back(picture);
        paths.push_back(Write("detail" + std::to_string(paths.size()) + ".ogg", testsupport::MakeOggTheora(spec)));
    }
    auto show = [](const std::string& path) {
        CVideoPlayback playback;
        EXPECT_TRUE(playback.Start(path, ""));
        const Image image = PresentFrame();
        playback.End();
        return image;
    };
    At(0);
    std::vector<Image> screens;
    for (const std::string& path : paths) screens.push_back(show(path));

    m_gl.reset();
    platform::Profile().backend = platform::Backend::Window;
    platform::Profile().screenWidth = 480;
    platform::Profile().screenHeight = 272;
    struct ScaleScope {
        ~ScaleScope() { platform::display::SetWindowScale(0); }
    } scaleScope;
    for (unsigned scale = 1; scale <= 8; ++scale) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        platform::display::SetWindowScale(scale);
        Vornak::Tavi::TaviOpenGLConfig config(2, 14);
        ASSERT_TRUE(config.IsValid());
        // The window really is that large (the backend falls back to 1 when it cannot scale).
        EGLint windowWidth = 0;
        ASSERT_TRUE(eglQuerySurface(platform::display::GetEGLDisplay(), platform::display::GetEGLSurface(), EGL_WIDTH,
                                    &windowWidth));
        ASSERT_EQ(static_cast<EGLint>(480 * scale), windowWidth);
        for (std::size_t n = 0; n < paths.size(); ++n) {
            SCOPED_TRACE(std::to_string(sizes[n][0]) + "x" + std::to_string(sizes[n][1]));
            const Image window = show(paths[n]);
            const Image& screen = screens[n];
            ASSERT_EQ(screen.rgba.size(), window.rgba.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < screen.rgba.size(); i += 4)
                if (!std::equal(&screen.rgba[i], &screen.rgba[i] + 4, &window.rgba[i])) ++differing;
            EXPECT_EQ(0u, differing) << "pixels differing from the headless screen's";
        }
    }
}

// The window backend presents the picture the same way.
TEST_F(VideoTest, WindowBackendShowsTheVideo) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (!offscreen && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X display and no offscreen SDL driver";
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    const std::string path = Write("story.ogg", testsupport::MakeOggTheora(StoryVideo(64, 32)));
    m_gl.reset();
    platform::Profile().backend = platform::Backend::Window;
    platform::Profile().screenWidth = 64;
    platform::Profile().screenHeight = 32;
    {
        Vornak::Tavi::TaviOpenGLConfig config(2, 14);
        ASSERT_TRUE(config.IsValid());
        ASSERT_STREQ(platform::display::BackendName(), "window");
        CVideoPlayback playback;
        ASSERT_TRUE(playback.Start(path, ""));
        At(250);
        EXPECT_TRUE(Near(PresentFrame().At(32, 16), kBlue));
        playback.End();
    }
}

} // namespace
