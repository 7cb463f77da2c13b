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
  /// Registers the clips listed in the clip indexes the build wrote into `root` (every "*.index" file
  /// there: lines of name<TAB>seconds<TAB>file under `root`; '#' starts a comment), so start-up opens no
  /// sound file. Returns how many. A malformed line is skipped with a warning naming it; a root with no
  /// index warns once (the sounds stay silent).
  static int RegisterClips(const std::string& root);
};

}  // namespace Kinnoli
