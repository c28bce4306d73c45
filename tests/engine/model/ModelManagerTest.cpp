// The model manager: one file a name, reference counts that never free, unloading by name.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/ModelManager.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ModelFileWriter.h"
#include "tests/support/TempDir.h"

using mw::ModelFile;
using mw::ModelManager;

namespace {

// Gives each test a new manager and two model files on disk, neither of them loaded. The manager
// knows a file by its path: Load brings it in, GetModel hands it out and counts a reference,
// ReleaseModel only lowers that count, and UnLoad is what removes it.
class ModelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ModelFileSpec spec = testsupport::MakeTestModel(1, 4);
        spec.markedOffsets = true;
        m_path = testsupport::SaveModelFile(m_dir.Path(), "Fish", spec);
        m_other = testsupport::SaveModelFile(m_dir.Path(), "Crab", testsupport::MakeTestModel(2, 2));
        ModelManager::Create();
    }
    void TearDown() override { ModelManager::Destroy(); }
    static ModelManager& Manager() { return *ModelManager::sm_pInstance; }

    testsupport::TempDir m_dir;
    std::string m_path;
    std::string m_other;
};

} // namespace

TEST_F(ModelManagerTest, OneInstanceUntilDestroyed) {
    ModelManager* first = ModelManager::sm_pInstance;
    ASSERT_NE(nullptr, first);
    // Create keeps a manager that already exists.
    ModelManager::Create();
    EXPECT_EQ(first, ModelManager::sm_pInstance);
    ModelManager::Destroy();
    EXPECT_EQ(nullptr, ModelManager::sm_pInstance);
    // Destroying twice must do no harm: TearDown also calls it after this test.
    ModelManager::Destroy();
    EXPECT_EQ(nullptr, ModelManager::sm_pInstance);
}

TEST_F(ModelManagerTest, ANameIsLoadedOnceAndLaterSlotCountsAreIgnored) {
    Manager().Load(m_path, 2);
    ModelFile* file = Manager().GetModel(m_path);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(2u, file->GetCacheCount());
    // The first Load decides: the file keeps its 2 slots although 0 are asked for now.
    Manager().Load(m_path, 0);
    EXPECT_EQ(file, Manager().GetModel(m_path));
    EXPECT_EQ(2u, file->GetCacheCount());
    EXPECT_EQ(1u, Manager().GetModelCount());
    // GetModel never loads. The file is on disk, but without a Load the answer is null.
    EXPECT_EQ(nullptr, Manager().GetModel(m_other));
}

TEST_F(ModelManagerTest, CountsRiseAndFallButNeverFree) {
    Manager().Load(m_path, 0);
    ModelFile* file = Manager().GetModel(m_path);
    Manager().GetModel(m_path);
    // Load itself takes no reference, so the two GetModel calls make exactly 2.
    EXPECT_EQ(2u, file->GetRefCount());
    Manager().ReleaseModel(file);
    Manager().ReleaseModel(file);
    EXPECT_EQ(0u, file->GetRefCount());
    // At zero the file stays cached, and the same object is handed out with its count back at 1.
    EXPECT_EQ(file, Manager().GetModel(m_path));
    EXPECT_EQ(1u, file->GetRefCount());
    Manager().ReleaseModel(nullptr);
}

TEST_F(ModelManagerTest, UnloadDeletesWhateverTheCount) {
    Manager().Load(m_path, 0);
    Manager().Load(m_other, 0);
    // Leaves a reference that is never released, so the UnLoad below meets a count of 1.
    ASSERT_NE(nullptr, Manager().GetModel(m_path));
    Manager().UnLoad(m_dir / "Whale.mmd");
    EXPECT_EQ(2u, Manager().GetModelCount());
    Manager().UnLoad(m_path);
    EXPECT_EQ(nullptr, Manager().GetModel(m_path));
    EXPECT_NE(nullptr, Manager().GetModel(m_other));
    // Loaded again from the file.
    Manager().Load(m_path, 3);
    ModelFile* again = Manager().GetModel(m_path);
    ASSERT_NE(nullptr, again);
    // 3 slots instead of the earlier 0 prove a new load and not the old object.
    EXPECT_EQ(3u, again->GetCacheCount());
}

TEST_F(ModelManagerTest, FilesThatFailToLoadAreNotCached) {
    // Has to exist before the first Load to catch its debug line.
    testsupport::DebugCapture capture;
    const std::string missing = m_dir / "Whale.mmd";
    Manager().Load(missing, 0);
    EXPECT_EQ(nullptr, Manager().GetModel(missing));
    EXPECT_EQ(0u, Manager().GetModelCount());
    EXPECT_TRUE(capture.Contains("Whale.mmd"));
    // This file exists but holds only 40 zero bytes, so it fails on its content and not on
    // opening.
    const std::string cut = m_dir.Write("Cut.mmd", std::vector<unsigned char>(40, 0));
    Manager().Load(cut, 0);
    EXPECT_EQ(nullptr, Manager().GetModel(cut));
    EXPECT_TRUE(capture.Contains("Cut.mmd"));
}
