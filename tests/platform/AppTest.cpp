/*
 * Checks the pop and push requests that CAppManager records and the call counter behind
 * AllocOverideEnable. Both keep their state between calls, so the tests reset it around their
 * checks.
 */
#include <gtest/gtest.h>

#include "platform/app/AllocOverideEnable.h"
#include "platform/app/CAppInterface.h"
#include "platform/app/CAppManager.h"

namespace {

// Destroys the shared manager before and after each test, so no request carries over into the next
// one.
class AppManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CAppManager::Destroy(); }
    void TearDown() override { CAppManager::Destroy(); }
};

TEST_F(AppManagerTest, PopIsRecordedUntilTheHostClearsIt) {
    CAppManager* manager = CAppManager::Instance();
    EXPECT_EQ(manager, CAppManager::Instance());
    EXPECT_FALSE(manager->IsPopRequested());
    manager->PopApp();
    EXPECT_TRUE(CAppManager::Instance()->IsPopRequested());
    manager->ClearPopRequest();
    EXPECT_FALSE(manager->IsPopRequested());
}

TEST_F(AppManagerTest, PushRecordsPathAndArgumentsInOrder) {
    CAppManager* manager = CAppManager::Instance();
    EXPECT_TRUE(manager->PushApp(Glib::ustring("/Tutorials/Fish"), "tutorialId=12extra"));
    // Null arguments are accepted and read back as an empty string.
    EXPECT_TRUE(manager->PushApp(Glib::ustring("/Tutorials/Shell"), nullptr));
    ASSERT_EQ(manager->GetPushedApps().size(), 2u);
    EXPECT_EQ(manager->GetPushedApps()[0].path, "/Tutorials/Fish");
    EXPECT_EQ(manager->GetPushedApps()[0].arguments, "tutorialId=12extra");
    EXPECT_EQ(manager->GetPushedApps()[1].arguments, "");
    EXPECT_FALSE(manager->IsPopRequested());
    // Destroy drops the recorded pushes; manager must not be used after it, hence the new Instance
    // call.
    CAppManager::Destroy();
    EXPECT_TRUE(CAppManager::Instance()->GetPushedApps().empty());
}

TEST(AllocOverideEnable, CountsItsCalls) {
    // Starts from zero, whatever calls came earlier in the process.
    platform::ResetAllocOverideEnableCount();
    EXPECT_TRUE(AllocOverideEnable());
    EXPECT_TRUE(AllocOverideEnable());
    EXPECT_EQ(platform::AllocOverideEnableCount(), 2u);
    platform::ResetAllocOverideEnableCount();
    EXPECT_EQ(platform::AllocOverideEnableCount(), 0u);
}

} // namespace
