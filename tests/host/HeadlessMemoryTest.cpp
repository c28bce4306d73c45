// A long headless run holds its memory steady: every presented frame is finished, so the
// software renderer never stores a backlog of frames.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count of live heap bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/display/Display.h"
#include "tests/support/HeadlessGL.h"

namespace {

// Memory this process holds, in bytes; 0 when it cannot be read. Under the address
// sanitizer freed blocks stay resident in its quarantine, so there the live heap, where
// the driver's stored frames would be, is what is measured.
long long ResidentBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#endif
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * 4096 : 0;
}

TEST(HeadlessMemoryTest, TenThousandFramesHoldTheirMemory) {
    testsupport::HeadlessGL gl;
    ASSERT_TRUE(gl.Ok());
    testsupport::UseWindowProjection();

    // One textured quad a frame, as a menu's sprites draw.
    std::vector<unsigned char> pixels(64 * 64 * 4, 0x80);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLshort vertices[] = {200, 100, 264, 100, 200, 164, 264, 164};
    const GLshort texcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glVertexPointer(2, GL_SHORT, 0, vertices);
    glTexCoordPointer(2, GL_SHORT, 0, texcoords);

    const int kFrames = 10000;
    const int kSettled = 2000;
    long long settled = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        glClearColor(0.1f, 0.2f, static_cast<GLfloat>(frame % 100) / 100.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ASSERT_TRUE(platform::display::SwapBuffers()) << frame;
        if (frame == kSettled) settled = ResidentBytes();
    }
    const long long last = ResidentBytes();
    ASSERT_GT(settled, 0);
    EXPECT_LT(last - settled, 10ll << 20) << "resident " << settled / 1024 << " KB at frame " << kSettled << ", "
                                          << last / 1024 << " KB at frame " << kFrames;

    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}

} // namespace
