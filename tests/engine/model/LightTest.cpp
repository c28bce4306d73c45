// Lights: their starting colours and the GL light state Apply leaves, read back with
// glGetLightxv on the headless context.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/model/DirectionalLight.h"
#include "engine/model/Light.h"
#include "engine/model/PointLight.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

namespace {

// An array compares by value, so one EXPECT_EQ covers all four components.
typedef std::array<GLfixed, 4> Quad;

Quad Read(GLenum light, GLenum what) {
    // The filler makes a query that writes nothing, or fewer than four values, show up as a
    // mismatch.
    Quad q{{-7, -7, -7, -7}};
    glGetLightxv(light, what, q.data());
    return q;
}

void Write(GLenum light, GLenum what, const Quad& q) { glLightxv(light, what, q.data()); }

// 0x10000 is 1.0 and 0x1999 is 6553 / 65536, just under 0.1.
const Quad kAmbient{{0x1999, 0x1999, 0x1999, 0x10000}};
const Quad kWhite{{0x10000, 0x10000, 0x10000, 0x10000}};
const Quad kZero{{0, 0, 0, 0}};

class LightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.Ok());
        // GL multiplies a light position by the modelview matrix at the moment it is set. With the
        // identity loaded, the values read back are the ones written.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // Declared before m_gl, so the profile is in place when the context is made and is destroyed
    // after it.
    testsupport::ProfileScope m_profile;
    testsupport::HeadlessGL m_gl{4, 4};
};

} // namespace

TEST_F(LightTest, EachKindAppliesItsStartingValues) {
    struct Case {
        const char* name;
        mw::Light* light;
        Quad position; // what GL holds afterwards
    };
    mw::Light plain(0);
    mw::PointLight point(1);
    mw::DirectionalLight directional(2);
    // A marker position, so that a light that sets none is seen.
    const Quad marker{{0x30000, 0x40000, 0x50000, 0x10000}};
    for (GLenum l : {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2}) Write(l, GL_POSITION, marker);
    const Case cases[] = {
        {"light", &plain, marker},
        {"point light", &point, Quad{{0, 0, 0, 0x10000}}},
        {"directional light", &directional, kZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GLenum name = c.light->m_iLight;
        EXPECT_FALSE(glIsEnabled(name));
        c.light->Apply();
        EXPECT_TRUE(glIsEnabled(name));
        EXPECT_EQ(kAmbient, Read(name, GL_AMBIENT));
        EXPECT_EQ(kWhite, Read(name, GL_DIFFUSE));
        EXPECT_EQ(kZero, Read(name, GL_SPECULAR));
        EXPECT_EQ(c.position, Read(name, GL_POSITION));
    }
}

// Writing a member does not reach GL by itself; Apply sends the values and switches the light on.
TEST_F(LightTest, ChangedMembersShowAtTheNextApply) {
    mw::DirectionalLight light(0);
    light.m_Position[0] = mw::FixedPoint(0.6);
    light.m_Position[2] = mw::FixedPoint(0.8);
    light.m_Diffuse[1] = mw::FixedPoint(0.5);
    light.m_Specular[3] = mw::FixedPoint(1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    light.Apply();
    // Expected values come from the members' raw bits, so the rounding of 0.6 and 0.8 does not
    // matter. The fourth component stays 0, which keeps the light directional.
    EXPECT_EQ((Quad{{light.m_Position[0].Raw(), 0, light.m_Position[2].Raw(), 0}}), Read(GL_LIGHT0, GL_POSITION));
    EXPECT_EQ((Quad{{0x10000, 0x8000, 0x10000, 0x10000}}), Read(GL_LIGHT0, GL_DIFFUSE));
    EXPECT_EQ((Quad{{0, 0, 0, 0x10000}}), Read(GL_LIGHT0, GL_SPECULAR));
}

// A disabled light of any kind only switches GL's light off: no colour and no position.
TEST_F(LightTest, ADisabledLightIsOnlySwitchedOff) {
    mw::Light plain(3);
    mw::PointLight point(4);
    mw::DirectionalLight directional(5);
    mw::Light* lights[] = {&plain, &point, &directional};
    const Quad marker{{0x1234, 0x2345, 0x3456, 0x10000}};
    for (mw::Light* light : lights) {
        SCOPED_TRACE(light->GetId());
        const GLenum name = light->m_iLight;
        // Switched on by hand first; otherwise the light would be off already and the check after
        // Apply would prove nothing.
        glEnable(name);
        for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) Write(name, what, marker);
        light->m_bEnabled = false;
        light->Apply();
        EXPECT_FALSE(glIsEnabled(name));
        // The marker must survive in all four settings, which shows that Apply wrote none of them.
        for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) EXPECT_EQ(marker, Read(name, what));
    }
}

TEST_F(LightTest, TheIdNamesTheGLLight) {
    mw::PointLight light(3);
    EXPECT_EQ(3u, light.GetId());
    // GL numbers its lights consecutively, so id 3 is GL_LIGHT0 + 3, the name passed to GL calls.
    EXPECT_EQ(static_cast<std::uint32_t>(GL_LIGHT0 + 3), light.m_iLight);
}
