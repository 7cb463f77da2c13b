// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the asset folder from the binary's real folder, then the configured data folder, with the places
// tried reported when none is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/assets.h"
#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using Kinnoli::Assets;

struct Layout {
  const char* name;
  std::vector<const char*> folders;  // created under the scratch folder
  const char* expected;              // the root found, relative to the scratch folder; "" for none
  const char* file = nullptr;        // a plain file made where a folder could be
};

class AssetRootTest : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    Kinnoli::Log::SetConsoleEnabled(false);
    unsetenv("KINNOLI_ASSETS");
    dir_ = fs::temp_directory_path() / ("kinnoli_asset_root_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "prefix" / "bin");
  }
  void TearDown() override {
    unsetenv("KINNOLI_ASSETS");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Bin() const { return (dir_ / "prefix" / "bin").string(); }
  std::string Configured() const { return (dir_ / "configured").string(); }
  fs::path dir_;
};

TEST_P(AssetRootTest, TakesTheFirstFolderThatExists) {
  for (const char* folder : GetParam().folders) fs::create_directories(dir_ / folder);
  if (GetParam().file) std::ofstream(dir_ / GetParam().file) << "not a folder\n";
  const Assets::Search found = Assets::FindRoot(Bin(), Configured());
  const std::string expected = *GetParam().expected ? fs::canonical(dir_ / GetParam().expected).string() : "";
  EXPECT_EQ(found.root, expected);
  // Each place is tried once, in order, up to the one found.
  const std::vector<std::string> all{(dir_ / "prefix/bin/assets").string(),
                                     (dir_ / "prefix/share/kinnoli/assets").string(), Configured()};
  ASSERT_LE(found.tried.size(), all.size());
  EXPECT_EQ(found.tried, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(found.tried.size())));
  if (expected.empty()) {
    EXPECT_EQ(found.tried, all);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetRootTest,
    ::testing::Values(
        Layout{"BuildTree", {"prefix/bin/assets", "prefix/share/kinnoli/assets", "configured"}, "prefix/bin/assets"},
        Layout{"MovedInstall", {"prefix/share/kinnoli/assets", "configured"}, "prefix/share/kinnoli/assets"},
        Layout{"ConfiguredDataFolder", {"configured"}, "configured"},
        // A file where the folder should be does not count.
        Layout{"Nothing", {"prefix/share/kinnoli"}, "", "prefix/share/kinnoli/assets"}),
    [](const ::testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

TEST_F(AssetRootTest, TheEnvironmentWinsAndAWrongOneFallsThrough) {
  fs::create_directories(dir_ / "mine");
  fs::create_directories(dir_ / "configured");
  setenv("KINNOLI_ASSETS", (dir_ / "mine").c_str(), 1);
  EXPECT_EQ(Assets::FindRoot(Bin(), Configured()).root, fs::canonical(dir_ / "mine").string());
  setenv("KINNOLI_ASSETS", (dir_ / "missing").c_str(), 1);
  EXPECT_EQ(Assets::FindRoot(Bin(), Configured()).root, fs::canonical(dir_ / "configured").string());
}

TEST_F(AssetRootTest, WithoutAnExecutableFolderOnlyTheConfiguredOneIsTried) {
  const Assets::Search found = Assets::FindRoot("", Configured());
  EXPECT_EQ(found.root, "");
  EXPECT_EQ(found.tried, std::vector<std::string>{Configured()});
}

}  // namespace
