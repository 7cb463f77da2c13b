// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/assets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/context.h"
#include "platform/media/audio.h"
#include "platform/core/log.h"

namespace Kinnoli {
namespace fs = std::filesystem;
namespace {
// The folder this run's assets come from.
struct AssetFolder {
  std::string root;
};
AssetFolder& Folder() { return RunContext::Current().Get<AssetFolder>(); }
}  // namespace

// The build system compiles in where `cmake --install` puts the assets; a build without it still finds a
// build tree's folder.
#ifndef KINNOLI_CONFIGURED_ASSETS
#define KINNOLI_CONFIGURED_ASSETS ""
#endif
#ifndef KINNOLI_RELATIVE_ASSETS
#define KINNOLI_RELATIVE_ASSETS "../share/kinnoli-data"
#endif

std::string Assets::ConfiguredRoot() { return KINNOLI_CONFIGURED_ASSETS; }
std::string Assets::InstalledRelativeRoot() { return KINNOLI_RELATIVE_ASSETS; }

// Candidates are tried in order and the first that is a folder ends the search. The result is only
// returned: Root and LocalPage see it once a caller passes it to SetRoot.
Assets::Search Assets::FindRoot(const std::string& executableFolder, const std::string& configuredFolder) {
  Search search;
  std::error_code ec;
  auto found = [&](const fs::path& candidate) {
    const std::string shown = candidate.lexically_normal().string();
    // Compared in normalised form, so "/opt/bin/../share/x" and "/opt/share/x" count as one
    // candidate. A repeat can be refused outright: had the first been a folder, the search would
    // have ended there.
    if (std::find(search.tried.begin(), search.tried.end(), shown) != search.tried.end()) return false;
    search.tried.push_back(shown);
    if (!fs::is_directory(candidate, ec)) return false;
    search.root = fs::weakly_canonical(candidate, ec).string();
    // On an error weakly_canonical gives an empty path, which would read as "nothing found", so
    // the normalised path is used instead.
    if (ec) search.root = candidate.lexically_normal().string();
    return true;
  };
  // A variable set to nothing counts as unset. One that names no folder brings a warning, and the
  // search goes on below.
  if (const char* env = std::getenv("KINNOLI_ASSETS"); env && *env) {
    if (found(env)) return search;
    Log::Warning(std::string("KINNOLI_ASSETS is not a folder: ") + env);
  }
  if (!executableFolder.empty()) {
    const fs::path dir(executableFolder);
    if (found(dir / "assets") || found(dir / KINNOLI_RELATIVE_ASSETS)) return search;
  }
  if (!configuredFolder.empty()) found(configuredFolder);
  return search;
}

const std::string& Assets::Root() { return Folder().root; }
void Assets::SetRoot(std::string root) { Folder().root = std::move(root); }

std::string Assets::LocalPage(const std::string& name) {
  const std::string& root = Folder().root;
  // Without this, `name` would be looked up in the working directory.
  if (root.empty()) return "";
  std::error_code ec;
  const fs::path page = fs::path(root) / name;
  return fs::is_regular_file(page, ec) ? page.string() : "";
}

std::vector<Assets::IndexedClip> Assets::ParseClipIndex(std::string_view text, const std::string& indexName) {
  std::vector<IndexedClip> clips;
  // Counts blank and comment lines too, so the number in a warning matches the line in an editor.
  int number = 0;
  auto skip = [&](const std::string& why) {
    Log::Warning("clip index " + indexName + ":" + std::to_string(number) + " " + why + "; skipped");
  };
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline: `end` is then npos, and npos + 1 would wrap to 0, remove
    // nothing and loop for ever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto tab1 = line.find('\t');
    // For the name sfx/pop, then 0.4, then pop.ogg, tab1 is 7 and tab2 is 11: the seconds are
    // characters 8 to 10 and the file starts at 12. With no first tab tab2 is npos as well, so
    // testing tab2 covers both.
    const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    double length = -1;
    bool parsed = false;
    if (tab2 != std::string_view::npos) {  // from_chars: the index is written with '.', whatever the locale
      const auto [stop, error] = std::from_chars(line.data() + tab1 + 1, line.data() + tab2, length);
      // Stopping short of the tab means trailing text, so "1.5s" is refused.
      parsed = error == std::errc{} && stop == line.data() + tab2;
    }
    const std::string_view file = tab2 == std::string_view::npos ? std::string_view() : line.substr(tab2 + 1);
    if (tab1 == 0 || !parsed || file.empty() || file.find('\t') != std::string_view::npos) {
      skip("is not name<TAB>seconds<TAB>file");
      continue;
    }
    // A clip's length times its voice line and what waits for it: "inf" or "nan" would wait for ever.
    if (!std::isfinite(length) || length < 0 || length > kLongestClipSeconds) {
      skip("has a length outside 0.." + std::to_string(static_cast<int>(kLongestClipSeconds)) + " seconds");
      continue;
    }
    // The file is opened when the clip first plays: it must be one of the asset folder's own.
    const fs::path path(file);
    bool inside = !path.is_absolute() && file.find('\0') == std::string_view::npos;
    // Whole path parts are compared: "a..b.ogg" passes, while "voice/../pop.ogg" is refused even
    // though it would stay inside.
    for (const fs::path& part : path) inside = inside && part != "..";
    if (!inside) {
      skip("names a file outside the asset folder");
      continue;
    }
    clips.push_back({std::string(line.substr(0, tab1)), static_cast<float>(length), std::string(file)});
  }
  return clips;
}

int Assets::RegisterClips(const std::string& root) {
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) return 0;
  std::vector<fs::path> indexes;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.path().extension() == ".index" && entry.is_regular_file(ec)) indexes.push_back(entry.path());
  std::sort(indexes.begin(), indexes.end());  // a clip in two indexes: the later file wins, on every machine
  if (indexes.empty()) {
    Log::Warning("no clip index in " + root + "; sounds are silent");
    return 0;
  }
  const std::string prefix = root.ends_with('/') ? root : root + "/";
  int count = 0;
  for (const fs::path& index : indexes) {
    std::ifstream in(index, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // text.str() is a temporary that ParseClipIndex only views; the clips it returns own their
    // strings, so the loop does not depend on it.
    for (const IndexedClip& clip : ParseClipIndex(text.str(), index.filename().string())) {
      AudioClips::RegisterFile(clip.name, clip.seconds, prefix + clip.file);
      // Counts registrations, so a name listed in two indexes counts twice.
      ++count;
    }
  }
  return count;
}

}  // namespace Kinnoli
