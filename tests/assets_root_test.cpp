// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the asset folder from the binary's real folder, then the configured data folder, with the places
// tried reported when none is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/assets.h"
#include "run/cli.h"
#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using Kinnoli::Assets;

// "installed" in a layout stands for the data folder an install puts beside prefix/bin.
struct Layout {
  const char* name;
  std::vector<const char*> folders;  // created under the scratch folder
  const char* expected;              // the root found, relative to the scratch folder; "" for none
  const char* file = nullptr;        // a plain file made where a folder could be
};

std::string Installed() { return (fs::path("prefix/bin") / Assets::InstalledRelativeRoot()).lexically_normal().string(); }
std::string Resolve(const char* relative) { return relative == std::string("installed") ? Installed() : relative; }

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
  for (const char* folder : GetParam().folders) fs::create_directories(dir_ / Resolve(folder));
  if (GetParam().file) {
    fs::create_directories((dir_ / Resolve(GetParam().file)).parent_path());
    std::ofstream(dir_ / Resolve(GetParam().file)) << "not a folder\n";
  }
  const Assets::Search found = Assets::FindRoot(Bin(), Configured());
  const std::string expected = *GetParam().expected ? fs::canonical(dir_ / Resolve(GetParam().expected)).string() : "";
  EXPECT_EQ(found.root, expected);
  // Each place is tried once, in order, up to the one found.
  const std::vector<std::string> all{(dir_ / "prefix/bin/assets").string(), (dir_ / Installed()).string(),
                                     Configured()};
  ASSERT_LE(found.tried.size(), all.size());
  EXPECT_EQ(found.tried, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(found.tried.size())));
  if (expected.empty()) {
    EXPECT_EQ(found.tried, all);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetRootTest,
    ::testing::Values(
        Layout{"BuildTree", {"prefix/bin/assets", "installed", "configured"}, "prefix/bin/assets"},
        Layout{"MovedInstall", {"installed", "configured"}, "installed"},
        Layout{"ConfiguredDataFolder", {"configured"}, "configured"},
        // A file where the folder should be does not count.
        Layout{"Nothing", {}, "", "installed"}),
    [](const ::testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

TEST_F(AssetRootTest, TheEnvironmentWinsAndAWrongOneFallsThrough) {
  fs::create_directories(dir_ / "mine");
  fs::create_directories(dir_ / "configured");
  setenv("KINNOLI_ASSETS", (dir_ / "mine").c_str(), 1);
  EXPECT_EQ(Assets::FindRoot(Bin(), Configured()).root, fs::canonical(dir_ / "mine").string());
  setenv("KINNOLI_ASSETS", (dir_ / "missing").c_str(), 1);
  EXPECT_EQ(Assets::FindRoot(Bin(), Configured()).root, fs::canonical(dir_ / "configured").string());
}

// Installed into ~/.local, the sounds must not sit in the players' folder ~/.local/share/kinnoli (nor it in
// theirs): starting afresh removes that folder.
TEST_F(AssetRootTest, TheInstalledDataNeverSharesAFolderWithThePlayersData) {
  struct Kept {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Kept> kept;
  for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    kept.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  for (const char* xdg : {"", "/home/kid/.local/share"}) {
    if (*xdg) setenv("XDG_DATA_HOME", xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/kid", 1);
    const fs::path players = fs::path(Kinnoli::Headless::DefaultDataDir()).lexically_normal();
    const fs::path installed = (fs::path("/home/kid/.local/bin") / Assets::InstalledRelativeRoot()).lexically_normal();
    const auto inside = [](const fs::path& a, const fs::path& b) {
      const fs::path rel = a.lexically_relative(b);
      return !rel.empty() && *rel.begin() != "..";
    };
    EXPECT_FALSE(inside(installed, players)) << installed << " in " << players;
    EXPECT_FALSE(inside(players, installed)) << players << " in " << installed;
  }
  for (const Kept& k : kept)
    if (k.value) setenv(k.name, k.value->c_str(), 1);
    else unsetenv(k.name);
}

TEST_F(AssetRootTest, WithoutAnExecutableFolderOnlyTheConfiguredOneIsTried) {
  const Assets::Search found = Assets::FindRoot("", Configured());
  EXPECT_EQ(found.root, "");
  EXPECT_EQ(found.tried, std::vector<std::string>{Configured()});
}

}  // namespace
