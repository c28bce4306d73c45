// Material instances: use counts, the current material and its texture, the draw-order
// key, the GL material state read back with glGetMaterialxv, and a lit, textured quad drawn
// through a 3D camera and read back.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/PathRegistry.h"
#include "engine/model/Camera3D.h"
#include "engine/model/DirectionalLight.h"
#include "engine/model/MaterialInstance.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextureFileWriter.h"

using mw::FixedPoint;
using mw::Material;
using mw::MaterialInstance;
using testsupport::Rgba;
using testsupport::TileAnimImage;

namespace {

// Four raw 16.16 values, laid out as glGetMaterialxv fills them. A std::array compares by value,
// so a whole colour fits in one EXPECT_EQ.
typedef std::array<GLfixed, 4> Quad;

// Writes four values in a row, so out must point at a full colour such as m.ambient.
void SetColour(FixedPoint* out, double r, double g, double b, double a) {
    out[0] = FixedPoint(r);
    out[1] = FixedPoint(g);
    out[2] = FixedPoint(b);
    out[3] = FixedPoint(a);
}

// Value-initialisation zeroes whatever is not set below, so decal, alphaTest and transparent start
// at 0 and a test turns on just what it needs.
Material MakeMaterial(std::uint32_t id, const char* texture = "") {
    Material m{};
    m.id = id;
    SetColour(m.ambient, 0.5, 0.5, 0.5, 1);
    SetColour(m.diffuse, 0.5, 0.5, 0.5, 1);
    SetColour(m.specular, 0, 0, 0, 1);
    SetColour(m.emission, 0, 0, 0, 1);
    // strncpy does not terminate a name it has to cut. The copy stops one short of the field size,
    // so the zero left by Material m{} ends the string.
    std::strncpy(m.textureName, texture, Material::kTextureNameSize - 1);
    m.texScale[0] = m.texScale[1] = FixedPoint(1);
    return m;
}

Quad ReadMaterial(GLenum what) {
    // No colour in these tests has the raw value -7. A query that GL rejects leaves it in place,
    // and the comparison then fails instead of matching zeros.
    Quad q{{-7, -7, -7, -7}};
    glGetMaterialxv(GL_FRONT, what, q.data());
    return q;
}

// Works on the raw bits, so comparing with ReadMaterial is exact, with no rounding through double.
Quad Raw(const FixedPoint* c) { return Quad{{c[0].Raw(), c[1].Raw(), c[2].Raw(), c[3].Raw()}}; }

// Four texels, one a quadrant: white, red, green, light blue.
TileAnimImage Quadrants() {
    // A texel holds red in its top byte and alpha in its lowest: 0x8080FFFF is red 128, green 128,
    // blue 255, opaque. Four different colours make a flipped or swapped axis show up.
    TileAnimImage picture(2, 2);
    picture.At(0, 0) = 0xFFFFFFFFu;
    picture.At(1, 0) = 0xFF0000FFu;
    picture.At(0, 1) = 0x00FF00FFu;
    picture.At(1, 1) = 0x8080FFFFu;
    return picture;
}

class MaterialInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test makes GL calls
        // without a context.
        ASSERT_TRUE(m_gl.Ok());
        m_profile->titlePath = m_dir / "Title";
        mw::PathRegistry::Create();
        // This static outlives the fixture, while each test makes its own GL context. A value left
        // by the previous test would not describe this one.
        mw::GLTexture::m_iBoundTexture = 0;
    }
    void TearDown() override { mw::PathRegistry::Destroy(); }

    // The name goes in without an extension, as in Material::textureName; the debug lines expected
    // below show that the file is looked up with .tex added.
    void SaveTexture(const std::string& name, const TileAnimImage& picture, std::uint32_t format, bool packed = false) {
        testsupport::SaveTextureFile(m_dir / "Title/Textures", name,
                                     testsupport::MakeTextureFileSpec(picture, format, packed));
    }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
    // Declared last, so it is destroyed before the other two members. Instances local to a test
    // body are gone even earlier, while the context can still delete their textures. The quad test
    // picks its sample points for 64 by 64 pixels.
    testsupport::HeadlessGL m_gl{64, 64};
};

} // namespace

TEST_F(MaterialInstanceTest, PrioritiesFollowTheFlags) {
    struct Case {
        std::uint8_t decal, alphaTest, transparent;
        std::uint32_t priority;
    };
    // The expected keys follow 3 + 4 * alphaTest + 8 * transparent - 2 * decal. A transparent
    // decal gives 3 + 8 - 2 = 9, so it comes just before plain transparent at 11 and after
    // everything opaque.
    const Case cases[] = {{1, 0, 0, 1}, {0, 0, 0, 3}, {1, 1, 0, 5}, {0, 1, 0, 7},
                          {1, 0, 1, 9}, {0, 0, 1, 11}, {1, 1, 1, 13}, {0, 1, 1, 15}};
    MaterialInstance none;
    EXPECT_EQ(0u, none.GetPriority());
    for (const Case& c : cases) {
        Material m = MakeMaterial(1);
        m.decal = c.decal;
        m.alphaTest = c.alphaTest;
        m.transparent = c.transparent;
        MaterialInstance instance;
        instance.AddMaterial(&m);
        // The flags are cast to int because a stream prints a std::uint8_t as a character.
        EXPECT_EQ(c.priority, instance.GetPriority()) << int(c.decal) << int(c.alphaTest) << int(c.transparent);
    }
}

TEST_F(MaterialInstanceTest, UsesAreCountedAndTheLastRemovalFreesTheTexture) {
    SaveTexture("rock", Quadrants(), 0);
    Material rock = MakeMaterial(7, "rock");
    // Has the same id as rock but another address: uses are matched by pointer, so this one must
    // not count as rock.
    Material other = MakeMaterial(7);
    MaterialInstance instance;
    EXPECT_FALSE(instance.RemoveMaterial(&rock));

    instance.AddMaterial(&rock);
    instance.AddMaterial(&rock);
    ASSERT_EQ(1u, instance.GetMaterials().size());
    EXPECT_EQ(2u, instance.GetMaterials()[0].refCount);
    EXPECT_EQ(&rock, instance.m_pMaterial);
    const std::uint32_t id = instance.m_Texture.GetTextureId();
    ASSERT_NE(0u, id);
    EXPECT_EQ(2, instance.m_Texture.GetWidth());

    EXPECT_FALSE(instance.RemoveMaterial(&other)); // never added: nothing changes
    EXPECT_EQ(2u, instance.GetMaterials()[0].refCount);
    // True means that uses remain. False covers both a material that was never added and the
    // removal of the last use, so a caller cannot tell those two apart from the result.
    EXPECT_TRUE(instance.RemoveMaterial(&rock));
    EXPECT_EQ(1u, instance.GetMaterials()[0].refCount);
    EXPECT_EQ(id, instance.m_Texture.GetTextureId());
    EXPECT_FALSE(instance.RemoveMaterial(&rock));
    EXPECT_TRUE(instance.GetMaterials().empty());
    EXPECT_EQ(nullptr, instance.m_pMaterial);
    EXPECT_EQ(0u, instance.m_Texture.GetTextureId());
    // Asks GL itself, since a zero id in the instance would not show that the texture object was
    // deleted.
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(MaterialInstanceTest, RemovingTheCurrentMaterialHandsOverWithoutAReload) {
    SaveTexture("a", TileAnimImage(4, 4, 0xFF0000FFu), 0);
    // The pictures differ in size, so the width alone tells which one is loaded: 4 for a, 8 for b.
    SaveTexture("b", TileAnimImage(8, 8, 0x00FF00FFu), 0);
    Material a = MakeMaterial(3, "a");
    Material b = MakeMaterial(3, "b");
    // Differs from the 0.5 grey that a has, so the read-back at the end can match b's colours
    // only.
    SetColour(b.diffuse, 0.25, 0.75, 1, 1);
    MaterialInstance instance;
    instance.AddMaterial(&a);
    instance.AddMaterial(&b);
    const std::uint32_t id = instance.m_Texture.GetTextureId();
    EXPECT_TRUE(instance.RemoveMaterial(&a));
    EXPECT_EQ(&b, instance.m_pMaterial);
    EXPECT_EQ(id, instance.m_Texture.GetTextureId());
    EXPECT_EQ(4, instance.m_Texture.GetWidth()); // still a's picture
    instance.Apply();
    EXPECT_EQ(Raw(b.diffuse), ReadMaterial(GL_DIFFUSE));
}

TEST_F(MaterialInstanceTest, TexturesComeFromTheTextureFolderWhenTheyCan) {
    SaveTexture("packed", Quadrants(), 3, true);
    std::vector<unsigned char> cut =
        testsupport::WriteTextureFile(testsupport::MakeTextureFileSpec(Quadrants(), 0));
    // Two bytes short, so the header still promises more texels than the file holds.
    cut.resize(cut.size() - 2);
    m_dir.Write("Title/Textures/cut.tex", cut);

    struct Case {
        const char* texture;
        bool loaded;
        const char* line; // debug line expected, if any
    };
    // The last name leads back to packed.tex, which exists and loads under its plain name. It must
    // still be turned down, because the name carries a folder part. The empty name is no error and
    // prints nothing.
    const Case cases[] = {
        {"", false, nullptr},
        {"packed", true, nullptr},
        {"missing", false, "missing.tex"},
        {"cut", false, "cut.tex"},
        {"../Textures/packed", false, "packed.tex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        testsupport::DebugCapture capture;
        Material m = MakeMaterial(1, c.texture);
        MaterialInstance instance;
        instance.AddMaterial(&m);
        EXPECT_EQ(c.loaded, instance.m_Texture.GetTextureId() != 0);
        EXPECT_EQ(c.loaded ? 2 : 0, instance.m_Texture.GetWidth());
        if (c.line) EXPECT_TRUE(capture.Contains(c.line));
        else EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST_F(MaterialInstanceTest, ApplySendsTheColoursAndShininessEight) {
    Material m = MakeMaterial(1);
    // The values are sums of powers of two, so 16.16 holds them exactly: 0.0625 is raw 0x1000.
    // Four different components also reveal a swapped channel.
    SetColour(m.ambient, 0.125, 0.25, 0.375, 0.5);
    SetColour(m.diffuse, 0.5, 0.625, 0.75, 0.875);
    SetColour(m.specular, 1, 0.5, 0.25, 1);
    SetColour(m.emission, 0.0625, 0, 0.5, 1);
    MaterialInstance instance;
    instance.Apply(); // nothing without a material
    // Without a material Apply leaves GL's own ambient, which differs from m.ambient.
    EXPECT_NE(Raw(m.ambient), ReadMaterial(GL_AMBIENT));
    instance.AddMaterial(&m);
    instance.Apply();
    EXPECT_EQ(Raw(m.ambient), ReadMaterial(GL_AMBIENT));
    EXPECT_EQ(Raw(m.diffuse), ReadMaterial(GL_DIFFUSE));
    EXPECT_EQ(Raw(m.specular), ReadMaterial(GL_SPECULAR));
    EXPECT_EQ(Raw(m.emission), ReadMaterial(GL_EMISSION));
    GLfixed shininess = 0;
    // The colours are read from the front face and this from the back, so both faces are covered.
    glGetMaterialxv(GL_BACK, GL_SHININESS, &shininess);
    // 8 in 16.16 is 8 * 0x10000 = 0x80000.
    EXPECT_EQ(0x80000, shininess);
    Quad current{};
    glGetFixedv(GL_CURRENT_COLOR, current.data());
    // Apply sets the current colour to the diffuse one as well, and that is what GL draws with
    // when lighting is off.
    EXPECT_EQ(Raw(m.diffuse), current);
}

// A quad facing the camera, lit by the directional light and textured through the
// material: each quadrant shows its texel times the lit colour. GL's scene ambient is 0.2,
// the light's 0.1, both times the material's ambient 0.5; the diffuse term is 0.5 n.l.
TEST_F(MaterialInstanceTest, ALitTexturedQuadReadsBack) {
    SaveTexture("quad", Quadrants(), 0);
    Material material = MakeMaterial(1, "quad");
    MaterialInstance instance;
    instance.AddMaterial(&material);
    ASSERT_NE(0u, instance.m_Texture.GetTextureId());

    struct Case {
        const char* name;
        double x, y, z; // towards the light
        bool enabled;
        double lit;
    };
    // The ambient part is 0.2 * 0.5 + 0.1 * 0.5 = 0.15. At 53 degrees n.l is 0.6, which adds 0.3;
    // from behind it is negative and GL clamps it to 0. With the light off only the scene's 0.1 is
    // left.
    const Case cases[] = {
        {"light from the eye", 0, 0, 1, true, 0.15 + 0.5},
        {"light from above at 53 degrees", 0, 0.8, 0.6, true, 0.15 + 0.3},
        {"light from behind", 0, 0, -1, true, 0.15},
        {"light off", 0, 0, 1, false, 0.1},
    };
    mw::Camera3D camera;
    camera.SetPosition(mw::Vector3(FixedPoint(0), FixedPoint(0), FixedPoint(5)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glViewport(0, 0, 64, 64);
        glClearColorx(0, 0, 0, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        camera.ApplyProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera.ApplyView();

        mw::DirectionalLight light(0);
        light.m_Position[0] = FixedPoint(c.x);
        light.m_Position[1] = FixedPoint(c.y);
        light.m_Position[2] = FixedPoint(c.z);
        light.m_bEnabled = c.enabled;
        // GL transforms a light position by the modelview matrix current when it is sent, so the
        // view has to be applied first.
        light.Apply();
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        instance.m_Texture.Bind();
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        instance.Apply();

        const GLfixed one = 0x10000, two = 0x20000;
        // Strip order: top left, top right, bottom left, bottom right. The texture coordinates run
        // the same way, which puts picture row 0 at the top of the quad.
        const GLfixed vertices[] = {-two, two, 0, two, two, 0, -two, -two, 0, two, -two, 0};
        const GLfixed normals[] = {0, 0, one, 0, 0, one, 0, 0, one, 0, 0, one};
        const GLfixed texcoords[] = {0, 0, one, 0, 0, one, one, one};
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FIXED, 0, vertices);
        glNormalPointer(GL_FIXED, 0, normals);
        glTexCoordPointer(2, GL_FIXED, 0, texcoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);

        const testsupport::Image image = testsupport::ReadScreen();
        const TileAnimImage picture = Quadrants();
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                const std::uint32_t t = picture.At(x, y);
                // Samples at 16 and 48, the middle of each 32-pixel quarter, well away from the
                // edges where texels meet.
                const Rgba got = image.At(16 + 32 * x, 16 + 32 * y);
                const int channels[3] = {got.r, got.g, got.b};
                for (int k = 0; k < 3; ++k) {
                    // k = 0 shifts by 24 and takes red. For the light blue texel that is 128 /
                    // 255, so with the light from the eye red should read 0.65 * 128 = 83.2.
                    const double texel = ((t >> (24 - 8 * k)) & 0xFF) / 255.0;
                    EXPECT_NEAR(255 * c.lit * texel, channels[k], 2.5) << "quadrant " << x << "," << y << " channel " << k;
                }
            }
        }
    }
}
