// Where the game's generated assets live (voices, sound effects, music) and how clips are found in them.
#pragma once
#include <string>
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
  /// PREFIX/share/kinnoli/assets as configured at build time.
  static std::string ConfiguredRoot();
  static const std::string& Root();
  static void SetRoot(std::string root);
  /// Registers every WAV file under `root` as a clip named by its path without ".wav"
  /// ("voice/en/praise_0", "sfx/pop"), with its length read from the file header. Returns how many.
  /// Unreadable files are skipped with a warning.
  static int RegisterClips(const std::string& root);
  /// Length in seconds of a PCM WAV file from its header, or a negative value when it is not one.
  static double WavLength(const std::string& path);
};

}  // namespace Kinnoli
