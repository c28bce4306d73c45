/*
 * Gives tests of the title's file lookup a fixture that points the device profile at temporary
 * folders, writes sample files below Title, and destroys the shared managers after each test.
 */
#ifndef TESTS_ENGINE_FILES_TITLEFOLDERS_H
#define TESTS_ENGINE_FILES_TITLEFOLDERS_H

#include <string>

#include <gtest/gtest.h>

#include "engine/files/DownloadManager.h"
#include "engine/files/PathRegistry.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

// A device profile pointing into a temporary folder: Title/, Data/, Downloads/.
class TitleFolders : public ::testing::Test {
protected:
    void SetUp() override {
        profile->titlePath = dir / "Title";
        profile->dataRoot = dir / "Data";
        profile->downloadsPath = dir / "Downloads";
        profile->basePath = dir / "Base";
        profile->cartPath = dir / "Cart";
        profile->packageId = "LP-TITLE-0001";
        profile->playerId = 2;
        // Only these two folders are made here; Data, Base and Cart are just paths.
        dir.MakeDir("Title");
        dir.MakeDir("Downloads");
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so both singletons go while profile and
        // dir still exist.
        mw::DownloadManager::Destroy();
        mw::PathRegistry::Destroy();
    }
    std::string TitleFile(const std::string& relative, const std::string& content = "title") const {
        return dir.Write("Title/" + relative, content);
    }
    std::string Downloads() const { return dir / "Downloads"; }

    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
};

#endif
