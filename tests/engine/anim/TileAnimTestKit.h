/*
 * Gives tile-animation tests a fixture that turns a spec written in code into live animation data.
 * A spec goes either through Save and Load, which write files into a temporary title folder and
 * find them again by name, or through FromSpec, which hands the generated bytes to the
 * constructor. The GL context lasts for the suite and the path registry for one test. A derived
 * fixture therefore calls the base SetUp first and the base TearDown last.
 */
#ifndef TESTS_ENGINE_GFX_TILEANIMTESTKIT_H
#define TESTS_ENGINE_GFX_TILEANIMTESTKIT_H

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/files/PathRegistry.h"
#include "engine/anim/TileAnimData.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TileAnimWriter.h"

// A title folder with an AnimData search list, and one headless GL context for the suite,
// so animation data uploads its textures for real.
class TileAnimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pGL = new testsupport::HeadlessGL(); }
    static void TearDownTestSuite() {
        delete s_pGL;
        s_pGL = nullptr;
    }

    void SetUp() override {
        profile->titlePath = dir / "Title";
        profile->dataRoot = dir / "Data";
        profile->packageId = "LP-TITLE-0001";
        profile->playerId = 2;
        dir.MakeDir("Title/AnimData");
        // Comes last, once the profile names the folders and AnimData exists.
        mw::PathRegistry::Create();
    }
    void TearDown() override { mw::PathRegistry::Destroy(); }

    std::string AnimDir() const { return dir / "Title/AnimData"; }
    testsupport::TileAnimFiles Save(const std::string& name, const testsupport::TileAnimSpec& spec) const {
        return testsupport::SaveTileAnim(AnimDir(), name, spec);
    }
    // Loaded through the search list, as the game loads it.
    static std::unique_ptr<mw::TileAnimData> Load(const std::string& name, bool inMemory = false, bool deferred = false) {
        return std::unique_ptr<mw::TileAnimData>(new mw::TileAnimData(name.c_str(), inMemory, deferred));
    }
    // Built from the generated images without files.
    static std::unique_ptr<mw::TileAnimData> FromSpec(const testsupport::TileAnimSpec& spec, bool inMemory = false,
                                                      bool deferred = false) {
        // f owns both buffers and dies on return, so the constructor has to read the bytes while
        // it runs.
        const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(spec);
        return std::unique_ptr<mw::TileAnimData>(new mw::TileAnimData(
            "Spec", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()), f.tex.data(),
            static_cast<std::uint32_t>(f.tex.size()), inMemory, deferred));
    }

    static testsupport::HeadlessGL* s_pGL;
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
};

// Inline lets several test sources include this header without defining the pointer twice.
inline testsupport::HeadlessGL* TileAnimTest::s_pGL = nullptr;

#endif
