// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's generated assets live (voices, sound effects, music) and how clips are found in them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Kinnoli {

class Assets {
 public:
  /// Where FindRoot looked and what it found (`root` empty when no candidate is a folder).
  struct Search {
    std::string root;
    std::vector<std::string> tried;
  };
  /// The asset folder: $KINNOLI_ASSETS; else "assets" in `executableFolder`, the real folder of the running
  /// binary (a build tree); else the install's data folder relative to it (an install moved as a whole);
  /// else `configuredFolder`, the data folder the build was configured for.
  static Search FindRoot(const std::string& executableFolder, const std::string& configuredFolder = ConfiguredRoot());
  /// PREFIX/DATADIR/kinnoli-data as configured at build time.
  static std::string ConfiguredRoot();
  /// The installed data folder as seen from the binary's folder ("../share/kinnoli-data"). It is never
  /// the players' data folder, whatever the prefix, so removing theirs leaves the sounds in place.
  static std::string InstalledRelativeRoot();
  static const std::string& Root();
  static void SetRoot(std::string root);
  /// The absolute path of `name` in the asset folder when it is a file there, else "".
  static std::string LocalPage(const std::string& name);
  /// Registers the clips listed in the clip indexes the build wrote into `root` (every "*.index" file
  /// there: lines of name<TAB>seconds<TAB>file under `root`; '#' starts a comment), so start-up opens no
  /// sound file. Returns how many. A malformed line is skipped with a warning naming it; a root with no
  /// index warns once (the sounds stay silent).
  static int RegisterClips(const std::string& root);

  /// No clip is longer: a length past it is damage (a music track runs a few minutes).
  static constexpr double kLongestClipSeconds = 3600;
  struct IndexedClip {
    std::string name;
    float seconds = 0;
    std::string file;  ///< relative to the asset folder, never outside it
  };
  /// The clips of one index's text, in order. A line that is not name<TAB>seconds<TAB>file, whose length
  /// is not a finite number of seconds in 0..kLongestClipSeconds, or whose file is absolute or climbs
  /// out of the folder ("..") is skipped with a warning naming `indexName` and the line.
  static std::vector<IndexedClip> ParseClipIndex(std::string_view text, const std::string& indexName);
};

}  // namespace Kinnoli
