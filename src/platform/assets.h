// Where the game's generated assets live (voices, sound effects, music) and how clips are found in them.
#pragma once
#include <string>

namespace Kinnoli {

class Assets {
 public:
  /// The asset folder: $KINNOLI_ASSETS, else "assets" beside the executable (build tree), else
  /// "../share/kinnoli/assets" relative to it (installed). Empty when none exists.
  static std::string FindRoot(const std::string& executablePath);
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
