/*
 * Shows an RGBA picture over a whole GL ES 1.x surface, centred in its own shape with black around
 * it, and puts back the GL state it touched. SetPicture only stores pixels; Draw does the GL work:
 * it saves the state, clears, has Upload refresh the texture when the picture or its shown size
 * has changed, draws one quad and restores. Scaling is done in memory by Resize, so the quad maps
 * one texel to one pixel. Release drops the texture but keeps the picture, and the next Draw
 * uploads it again. Draw and Release need the GL context to be current.
 */
#include "platform/video/VideoOverlay.h"

#include <GLES/gl.h>

#include "platform/debug/Report.h"

namespace platform {
namespace video {

namespace {

// Fragment tests and effects the title may leave on that would change the picture.
const GLenum kCapabilities[] = {GL_BLEND,       GL_ALPHA_TEST, GL_DEPTH_TEST,     GL_STENCIL_TEST,
                                GL_SCISSOR_TEST, GL_LIGHTING,   GL_FOG,            GL_CULL_FACE,
                                GL_COLOR_LOGIC_OP, GL_SAMPLE_COVERAGE, GL_SAMPLE_ALPHA_TO_COVERAGE};
// Sizes SavedState::capabilities too, so a capability added to the list is saved, switched off and
// restored with no other change.
const unsigned kCapabilityCount = sizeof kCapabilities / sizeof kCapabilities[0];
const GLint kMaxUnits = 8;
const GLint kMaxClipPlanes = 6;

// One client array's pointer, as set by glVertexPointer or glTexCoordPointer.
struct ArrayState {
    GLboolean enabled;
    GLint size;
    GLint type;
    GLint stride;
    GLint buffer;
    void* pointer;

    // The buffer binding is read along with the pointer because, with a buffer bound, the pointer
    // is an offset into it and means nothing alone. For texture coordinates the answers are those
    // of the client active unit.
    void Read(GLenum array, GLenum sizeQuery, GLenum typeQuery, GLenum strideQuery, GLenum bufferQuery,
              GLenum pointerQuery) {
        enabled = glIsEnabled(array);
        glGetIntegerv(sizeQuery, &size);
        glGetIntegerv(typeQuery, &type);
        glGetIntegerv(strideQuery, &stride);
        glGetIntegerv(bufferQuery, &buffer);
        glGetPointerv(pointerQuery, &pointer);
    }
};

void SetEnabled(GLenum capability, GLboolean on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void SetClientEnabled(GLenum array, GLboolean on) {
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

// The GL state the overlay changes: read before it draws, put back after.
struct SavedState {
    GLint viewport[4];
    GLint matrixMode;
    GLint activeTexture;
    GLint clientActiveTexture;
    GLint units;
    GLboolean texture2d[kMaxUnits];
    // This binding and envMode are unit 0's alone; on the other units the overlay changes nothing
    // but the GL_TEXTURE_2D switch.
    GLint boundTexture;
    GLint envMode;
    GLboolean capabilities[kCapabilityCount];
    GLint clipPlanes;
    GLboolean clip[kMaxClipPlanes];
    GLboolean colorMask[4];
    GLfixed clearColor[4];
    GLint unpackAlignment;
    GLint arrayBuffer;
    ArrayState vertices;
    ArrayState texCoords;
    // For colours and normals the switch is enough, as the overlay never sets their pointers.
    GLboolean colorArray;
    GLboolean normalArray;

    // Changes state as well as reading it: texture unit 0 is left active and three matrices are
    // left pushed, so one Restore must follow.
    void Save() {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActiveTexture);
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        // Keeps the loops within texture2d. Draw runs to the same clamped count, so it switches
        // off only units whose state was saved.
        if (units > kMaxUnits) units = kMaxUnits;
        for (GLint i = 0; i < units; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            texture2d[i] = glIsEnabled(GL_TEXTURE_2D);
        }
        // The binding and environment queries answer for the active unit, so unit 0 must be
        // selected first.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        for (unsigned i = 0; i < kCapabilityCount; ++i) capabilities[i] = glIsEnabled(kCapabilities[i]);
        glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
        if (clipPlanes > kMaxClipPlanes) clipPlanes = kMaxClipPlanes;
        for (GLint i = 0; i < clipPlanes; ++i) clip[i] = glIsEnabled(GL_CLIP_PLANE0 + i);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        glGetFixedv(GL_COLOR_CLEAR_VALUE, clearColor);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glClientActiveTexture(GL_TEXTURE0);
        vertices.Read(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE,
                      GL_VERTEX_ARRAY_BUFFER_BINDING, GL_VERTEX_ARRAY_POINTER);
        texCoords.Read(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
                       GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING,
                       GL_TEXTURE_COORD_ARRAY_POINTER);
        colorArray = glIsEnabled(GL_COLOR_ARRAY);
        normalArray = glIsEnabled(GL_NORMAL_ARRAY);

        // Pushed on unit 0's texture stack, as each unit has its own. The glLoadIdentity calls in
        // Draw then overwrite only the copies, and popping brings the title's matrices back.
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }

    // Expects texture unit 0 active (client and server), as the overlay leaves them.
    void Restore() const {
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(static_cast<GLenum>(matrixMode));

        // A pointer call captures the buffer bound at that moment, so each array's own buffer is
        // bound just before it. The title's plain binding can go back only after both arrays are
        // done.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(texCoords.buffer));
        glTexCoordPointer(texCoords.size, static_cast<GLenum>(texCoords.type), texCoords.stride, texCoords.pointer);
        SetClientEnabled(GL_TEXTURE_COORD_ARRAY, texCoords.enabled);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(vertices.buffer));
        glVertexPointer(vertices.size, static_cast<GLenum>(vertices.type), vertices.stride, vertices.pointer);
        SetClientEnabled(GL_VERTEX_ARRAY, vertices.enabled);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        SetClientEnabled(GL_COLOR_ARRAY, colorArray);
        SetClientEnabled(GL_NORMAL_ARRAY, normalArray);
        // Has to come after glTexCoordPointer and its switch, which act on the client active unit,
        // still unit 0 up to here.
        glClientActiveTexture(static_cast<GLenum>(clientActiveTexture));

        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        glClearColorx(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        for (GLint i = 0; i < clipPlanes; ++i) SetEnabled(GL_CLIP_PLANE0 + i, clip[i]);
        for (unsigned i = 0; i < kCapabilityCount; ++i) SetEnabled(kCapabilities[i], capabilities[i]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
        // Moves the active unit, so the environment mode and binding of unit 0 are restored before
        // it and the title's own active unit after it.
        for (GLint i = units - 1; i >= 0; --i) {
            glActiveTexture(GL_TEXTURE0 + i);
            SetEnabled(GL_TEXTURE_2D, texture2d[i]);
        }
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
};

// 600 gives 1024, 512 stays 512 and 0 gives 1. Plain OpenGL ES 1.x takes only power-of-two texture
// sides.
std::uint32_t PowerOfTwoAtLeast(std::uint32_t value) {
    std::uint32_t size = 1;
    while (size < value) size <<= 1;
    return size;
}

// A position across the surface (0 to extent pixels) in GL's -1 to 1, 16.16.
GLfixed ToClip(std::int64_t pixels, std::int64_t extent) {
    // Pixel 100 of 800 gives (200 - 800) * 65536 / 800 = -49152, which is -0.75. The extent must
    // not be 0; Draw returns early for an empty surface.
    return static_cast<GLfixed>(((2 * pixels - extent) * 65536) / extent);
}

// Where one shown pixel takes its colour along an axis: between two picture pixels, the
// second weighing 0 to 256.
struct Tap {
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t weight;
};

// Pixel centres lined up: shown pixel i's centre lies at (i + 0.5) x from / to picture
// pixels, held within the outer pixels' centres.
std::vector<Tap> Taps(std::uint32_t from, std::uint32_t to) {
    // From 2 pixels to 4, shown pixel 1 lands at 3 * 65536 / 4 - 32768 = 16384, a quarter of the
    // way from pixel 0 to pixel 1, so its weight is 64. Pixel 0 comes out negative and is held at
    // 0; pixel 3 passes the last centre and is held there. No more than two pixels are mixed, so a
    // strong reduction skips some: 4 to 1 uses only pixels 1 and 2.
    std::vector<Tap> taps(to);
    const std::int64_t last = (static_cast<std::int64_t>(from) - 1) << 16;
    for (std::uint32_t i = 0; i < to; ++i) {
        // 16.16, from the first picture pixel's centre.
        std::int64_t at = ((2 * static_cast<std::int64_t>(i) + 1) * from << 15) / to - 0x8000;
        if (at < 0) at = 0;
        if (at > last) at = last;
        Tap& tap = taps[i];
        tap.first = static_cast<std::uint32_t>(at >> 16);
        // At the last pixel the second tap repeats the first, which keeps Resize from reading past
        // the row or the picture.
        tap.second = tap.first + 1 < from ? tap.first + 1 : tap.first;
        // Rounds the 16-bit fraction to 8 bits; the topmost fractions become 256, which gives the
        // second pixel the full weight.
        tap.weight = static_cast<std::uint32_t>(((at & 0xFFFF) + 0x80) >> 8);
    }
    return taps;
}

// The RGBA picture resized to width x height by bilinear weights in whole numbers, the
// same bytes on every machine and GL driver.
void Resize(const std::vector<std::uint8_t>& picture, std::uint32_t pictureWidth, std::uint32_t pictureHeight,
            std::vector<std::uint8_t>& resized, std::uint32_t width, std::uint32_t height) {
    // Both axes are worked out once up front, so the pixel loop only looks weights up.
    const std::vector<Tap> across = Taps(pictureWidth, width);
    const std::vector<Tap> down = Taps(pictureHeight, height);
    resized.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = resized.data();
    const std::size_t stride = static_cast<std::size_t>(pictureWidth) * 4;
    for (const Tap& row : down) {
        const std::uint8_t* upper = &picture[row.first * stride];
        const std::uint8_t* lower = &picture[row.second * stride];
        for (const Tap& column : across) {
            const std::size_t left = static_cast<std::size_t>(column.first) * 4;
            const std::size_t right = static_cast<std::size_t>(column.second) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                // Each of the two passes scales by 256, so the sum is at most 255 * 65536 plus the
                // rounding half and fits 32 bits. Values 100 and 200 at column weight 64 give 100
                // * 192 + 200 * 64 = 32000, and 125 once both scales are shifted out.
                const std::uint32_t top = upper[left + c] * (256 - column.weight) + upper[right + c] * column.weight;
                const std::uint32_t bottom = lower[left + c] * (256 - column.weight) + lower[right + c] * column.weight;
                *out++ = static_cast<std::uint8_t>((top * (256 - row.weight) + bottom * row.weight + 0x8000) >> 16);
            }
        }
    }
}

// A whole number of texels across a texture, as a 16.16 texture coordinate.
GLfixed TexelEdge(std::uint32_t texels, std::uint32_t textureSize) {
    // 600 texels of a 1024 texture give 38400, about 0.586, the edge where the uploaded part ends.
    return static_cast<GLfixed>((static_cast<std::int64_t>(texels) << 16) / textureSize);
}

} // namespace

VideoOverlay::VideoOverlay()
    : m_width(0), m_height(0), m_pictureChanged(false), m_refused(false), m_texture(0), m_textureWidth(0),
      m_textureHeight(0), m_shownWidth(0), m_shownHeight(0) {}

// Makes no GL call; the texture is deleted only by Release.
VideoOverlay::~VideoOverlay() {}

// Takes the pixels by swapping, without a copy: the caller's vector comes back holding the
// previous picture. The size is not checked here; Draw shows black if the buffer is too short for
// width x height.
void VideoOverlay::SetPicture(std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height) {
    m_picture.swap(rgba);
    m_width = width;
    m_height = height;
    m_pictureChanged = true;
}

void VideoOverlay::Release() {
    if (m_texture != 0) {
        const GLuint name = m_texture;
        glDeleteTextures(1, &name);
    }
    m_texture = 0;
    // The pixels are still in memory, so a kept picture is marked for upload into a new texture.
    m_pictureChanged = !m_picture.empty();
    // The next surface may be of another size.
    m_refused = false;
}

// Puts the picture, resized if needed, in the texture's first width x height texels. The texture
// is reused while both sides fit; otherwise it is sized afresh from this request, so 1024x512
// asked for 500x600 becomes 512x1024. Expects unit 0 active with its binding saved, as Draw
// arranges.
bool VideoOverlay::Upload(std::uint32_t width, std::uint32_t height) {
    if (m_texture == 0 || m_textureWidth < width || m_textureHeight < height) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        const std::uint32_t textureWidth = PowerOfTwoAtLeast(width);
        const std::uint32_t textureHeight = PowerOfTwoAtLeast(height);
        if (textureWidth > static_cast<std::uint32_t>(maxSize) || textureHeight > static_cast<std::uint32_t>(maxSize)) {
            Report("CVideoKiv: a %ux%u picture is larger than the GL textures (%d)", width, height, maxSize);
            // Stops Draw from trying, and reporting, again on later frames; it holds until
            // Release.
            m_refused = true;
            return false;
        }
        if (m_texture == 0) {
            GLuint name = 0;
            glGenTextures(1, &name);
            m_texture = name;
        }
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only reserves storage. Texels outside the uploaded part stay undefined, and the quad's
        // texture coordinates stop short of them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(textureWidth), static_cast<GLsizei>(textureHeight),
                     0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        m_textureWidth = textureWidth;
        m_textureHeight = textureHeight;
    }
    const bool ownSize = width == m_width && height == m_height;
    if (!ownSize) Resize(m_picture, m_width, m_height, m_resized, width, height);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // RGBA rows are multiples of 4 bytes, so they are read as packed. Were the title's setting 8,
    // a row 5 pixels wide would be taken as 24 bytes instead of 20.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                    GL_UNSIGNED_BYTE, ownSize ? m_picture.data() : m_resized.data());
    // Recorded only once the upload is done, as Draw compares against these to decide whether the
    // texture still fits.
    m_shownWidth = width;
    m_shownHeight = height;
    m_pictureChanged = false;
    return true;
}

// Once Save has run, the code must reach Restore at the end, so a missing or refused picture skips
// the quad and does not return early.
void VideoOverlay::Draw(std::uint32_t surfaceWidth, std::uint32_t surfaceHeight) {
    if (surfaceWidth == 0 || surfaceHeight == 0) return;
    SavedState saved;
    saved.Save();

    glViewport(0, 0, static_cast<GLsizei>(surfaceWidth), static_cast<GLsizei>(surfaceHeight));
    for (GLenum matrix : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(matrix);
        glLoadIdentity();
    }
    for (GLint i = 1; i < saved.units; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    for (GLenum capability : kCapabilities) glDisable(capability);
    for (GLint i = 0; i < saved.clipPlanes; ++i) glDisable(GL_CLIP_PLANE0 + i);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // The video covers the screen: black where the picture leaves bars.
    glClearColorx(0, 0, 0, 0x10000);
    // The scissor test and colour mask limit glClear, so it has to follow their reset above. The
    // clear alpha of 0x10000 is 1.0 in 16.16, fully opaque.
    glClear(GL_COLOR_BUFFER_BIT);

    // Fit the picture inside the surface, keeping its shape.
    const std::int64_t w = surfaceWidth;
    const std::int64_t h = surfaceHeight;
    std::int64_t drawWidth = w;
    std::int64_t drawHeight = h;
    if (m_width > 0 && m_height > 0) {
        // Compares the two shapes by cross-multiplying, without fractions. A 640x480 picture on
        // 800x480 has 384000 > 307200, so the height fills and the width becomes 640; on 480x800
        // the width fills and the height becomes 360.
        if (w * m_height > h * m_width)
            drawWidth = h * m_width / m_height;
        else
            drawHeight = w * m_height / m_width;
    }
    const std::uint32_t shownWidth = static_cast<std::uint32_t>(drawWidth);
    const std::uint32_t shownHeight = static_cast<std::uint32_t>(drawHeight);
    // The size test keeps Resize and the upload from reading past the end of the pixels. A very
    // thin picture can round to a shown side of 0, and that also leaves the screen black.
    const bool havePicture = m_width > 0 && m_height > 0 && shownWidth > 0 && shownHeight > 0 &&
                             m_picture.size() >= static_cast<std::size_t>(m_width) * m_height * 4;
    bool show = havePicture && !m_refused;
    if (show && (m_pictureChanged || m_texture == 0 || shownWidth != m_shownWidth || shownHeight != m_shownHeight))
        show = Upload(shownWidth, shownHeight);
    if (show) {
        // With an odd number of spare pixels, the extra one falls on the right or at the bottom.
        const std::int64_t left = (w - drawWidth) / 2;
        const std::int64_t top = (h - drawHeight) / 2;
        // Strip order: top left, top right, bottom left, bottom right. The vertical values are
        // negated because pixels count down from the top while GL's axis points up, which puts the
        // picture's first row at the top.
        const GLfixed vertices[8] = {ToClip(left, w),             -ToClip(top, h),
                                     ToClip(left + drawWidth, w), -ToClip(top, h),
                                     ToClip(left, w),             -ToClip(top + drawHeight, h),
                                     ToClip(left + drawWidth, w), -ToClip(top + drawHeight, h)};
        // A texel to a pixel, each pixel's centre well inside its texel.
        const GLfixed u1 = TexelEdge(shownWidth, m_textureWidth);
        const GLfixed v1 = TexelEdge(shownHeight, m_textureHeight);
        const GLfixed texCoords[8] = {0, 0, u1, 0, 0, v1, u1, v1};

        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // Only level 0 is ever loaded and the default minifying filter wants mipmaps, so without
        // this the texture would be incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Takes the texture's colour alone, whatever current colour the title has set.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // With no buffer bound, the pointers below are read as addresses of the local arrays, not
        // as offsets into a buffer. glDrawArrays reads them before it returns, so they may live on
        // the stack.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(2, GL_FIXED, 0, vertices);
        glTexCoordPointer(2, GL_FIXED, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    saved.Restore();
}

} // namespace video
} // namespace platform
