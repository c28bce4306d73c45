/*
 * Tests runtime type records on a small class tree. Each class has a static record with an id, a
 * name and a pointer to its parent's record, and a type test follows those pointers upwards
 * comparing ids. The checked casts are tried through base pointers, as calling code would hold
 * them. A separate record with a copied name shows that equal ids count as the same type.
 */
#include "engine/core/RTTIBase.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/HashString.h"
#include "engine/core/NoCopy.h"

namespace {

// A small tree: RTTIBase <- Scene <- SideScrollerScene, RTTIBase <- Window (named with its
// namespace), and an unrelated Character.
class Scene : public mw::RTTIBase, public mw::NoCopy {
    MW_DECLARE_RTTI
};
class SideScrollerScene : public Scene {
    MW_DECLARE_RTTI
};
class Window : public mw::RTTIBase {
    MW_DECLARE_RTTI
};
class Character : public mw::RTTIBase {
    MW_DECLARE_RTTI
};

// The string and not the C++ identifier supplies both the hashed id and the name, so Window is
// recorded as "mw::Window". The last argument must name the direct base, as it becomes the parent
// link that type tests follow.
MW_DEFINE_RTTI(Scene, "Scene", mw::RTTIBase)
MW_DEFINE_RTTI(SideScrollerScene, "SideScrollerScene", Scene)
MW_DEFINE_RTTI(Window, "mw::Window", mw::RTTIBase)
MW_DEFINE_RTTI(Character, "Character", mw::RTTIBase)

// A record in another place with the id of Scene: the test goes by id, not by address.
struct SceneLookalike : public mw::RTTIBase {
    static const mw::TypeInfo typeInfo;
};
// Hashing the same name gives Scene's id; the null parent does not matter when this record is the
// one tested against.
const mw::TypeInfo SceneLookalike::typeInfo("Scene", nullptr);

TEST(TypeInfo, Records) {
    const struct { const mw::TypeInfo* record; std::uint32_t id; const mw::TypeInfo* parent; const char* name; } cases[] = {
        {&mw::RTTIBase::typeInfo, 0u, nullptr, "RTTIBase"},     // the root carries id 0, not its name's hash
        {&Scene::typeInfo, 0x0E14F7B3u, &mw::RTTIBase::typeInfo, "Scene"},
        {&SideScrollerScene::typeInfo, 0x4AB6237Eu, &Scene::typeInfo, "SideScrollerScene"},
        {&Window::typeInfo, mw::HashString("mw::Window"), &mw::RTTIBase::typeInfo, "mw::Window"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record->id, c.id) << c.name;
        EXPECT_EQ(c.record->parent, c.parent) << c.name;
        EXPECT_STREQ(c.record->name, c.name);
    }
}

TEST(TypeInfo, TypeTestsWalkTheParentChain) {
    SideScrollerScene scroller;
    Scene scene;
    Window window;
    Character character;
    // Held as base pointers, so GetTypeInfo has to report the class of the actual object.
    const mw::RTTIBase* objects[] = {&scroller, &scene, &window, &character};
    const mw::TypeInfo* classes[] = {&mw::RTTIBase::typeInfo, &Scene::typeInfo, &SideScrollerScene::typeInfo,
                                     &Window::typeInfo, &Character::typeInfo};
    // expected[object][class]
    const bool expected[4][5] = {
        {true, true, true, false, false},
        {true, true, false, false, false},
        {true, false, false, true, false},
        {true, false, false, false, true},
    };
    for (int o = 0; o < 4; ++o) {
        for (int k = 0; k < 5; ++k) {
            // The test goes upwards only: a SideScrollerScene is a Scene, but a Scene is not a
            // SideScrollerScene, and siblings do not match.
            EXPECT_EQ(objects[o]->GetTypeInfo()->IsA(*classes[k]), expected[o][k])
                << objects[o]->GetTypeInfo()->name << " against " << classes[k]->name;
        }
    }
    // The walk starts at SideScrollerScene, does not match, and finds the equal id one step up at
    // Scene.
    EXPECT_TRUE(scroller.GetTypeInfo()->IsA(SceneLookalike::typeInfo));
}

TEST(TypeInfo, CheckedDowncasts) {
    SideScrollerScene scroller;
    Scene scene;
    mw::RTTIBase* asBase = &scroller;
    EXPECT_EQ(mw::TypeCast<SideScrollerScene>(asBase), &scroller);
    // A cast to a class in the middle of the chain succeeds too; the object need not be exactly
    // that type.
    EXPECT_EQ(mw::TypeCast<Scene>(asBase), static_cast<Scene*>(&scroller));
    // A base object does not pass for its derived class, so the cast gives null and not a wrongly
    // typed pointer. A null input gives null as well.
    EXPECT_EQ(mw::TypeCast<SideScrollerScene>(static_cast<mw::RTTIBase*>(&scene)), nullptr);
    EXPECT_EQ(mw::TypeCast<Window>(asBase), nullptr);
    EXPECT_EQ(mw::TypeCast<Scene>(static_cast<mw::RTTIBase*>(nullptr)), nullptr);
    EXPECT_TRUE(mw::IsOfType<Scene>(asBase));
    EXPECT_FALSE(mw::IsOfType<Character>(asBase));
}

} // namespace
