/*
 * Checks what AutomationPrintf writes, once character by character in the log file and once as
 * lines caught by DebugCapture, which leaves out the closing newline.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace {

std::string ReadText(const std::string& path) {
    std::vector<unsigned char> bytes = testsupport::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// Each case writes "%s" of a text; the log file shows the exact line written.
TEST(AutomationPrintf, WritesOneLineOfAtMost255CharactersEndingInANewline) {
    const std::string c300(300, 'c');
    const std::string d254(254, 'd');
    const std::string e255(255, 'e');
    struct Case {
        std::string text;
        std::string written;
    };
    // The limit applies before the newline is added: 300 characters become 255 plus a newline, 256
    // in the file. 254 characters and their own newline make exactly 255 and pass unchanged.
    const Case cases[] = {
        {"[Correct Answer]", "[Correct Answer]\n"},
        {"Level=[2],Sublevel=[1]\n", "Level=[2],Sublevel=[1]\n"},
        {"", "\n"},
        {"\n", "\n"},
        {c300, c300.substr(0, 255) + "\n"},
        {d254 + "\n", d254 + "\n"},
        {e255 + "\n", e255 + "\n"}, // the newline is cut, then added again
        {"Loader: cannot open 100%d.png", "Loader: cannot open 100%d.png\n"},
    };
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        profile->debugLogPath = dir / "log.txt";
        // The text is an argument and not the format, so the "%d" inside the last case has to come
        // out as it is.
        mw::AutomationPrintf("%s", c.text.c_str());
        EXPECT_EQ(c.written, ReadText(profile->debugLogPath)) << c.text.size() << " characters: " << c.text;
        // The cases share one path, so the file is removed to keep an earlier line out of the next
        // comparison.
        std::remove(profile->debugLogPath.c_str());
    }
}

TEST(AutomationPrintf, FormatsItsArguments) {
    testsupport::DebugCapture capture;
    mw::AutomationPrintf("Level=[%d],Sublevel=[%d]", 3, 1);
    mw::AutomationPrintf("SoundManager::Play: Lower priority sound skipped [%s]\n", "Splash.wav");
    // Both lines look alike here although just the second message brought its own newline.
    EXPECT_EQ((std::vector<std::string>{"Level=[3],Sublevel=[1]",
                                        "SoundManager::Play: Lower priority sound skipped [Splash.wav]"}),
              capture.Lines());
}
