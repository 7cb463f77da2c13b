// Device services: memory size, frame rate, quitting, web pages, local date, data folder.
#pragma once
#include <string>

namespace Kinnoli {

class SystemInfo {
 public:
  /// Physical memory in MB (tests may override).
  static int systemMemorySize();
  static void OverrideMemorySize(int mb);  ///< <= 0 restores the real value
};

class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Ends the run after this frame (traced as "quit"); the preference store is saved on the way out.
  static void Quit();
  static bool quitRequested();
  /// The folder that holds the preference file and the analytics events.
  static const std::string& dataDirectory();
  static void SetDataDirectory(std::string dir);
};

}  // namespace Kinnoli
