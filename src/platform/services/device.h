// SPDX-License-Identifier: GPL-3.0-or-later
// Device services: memory size, frame rate, quitting, web pages, local date, data folder.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kinnoli {

class DeviceInfo {
 public:
  /// Physical memory in MB (tests may override).
  static int systemMemorySize();
  static void OverrideMemorySize(int mb);  ///< <= 0 restores the real value
};

class App {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Ends the run after this frame (traced as "quit"); the preference store is saved on the way out.
  static void Quit();
  static bool quitRequested();
  /// The window's close button (or the desktop asking the app to close): quits, except in kiosk mode,
  /// where the request is logged and ignored.
  static void CloseRequested();
  /// Kiosk mode: the Back key and close requests do not quit, and the window fills the screen with the
  /// game's own pointer. Off by default; it lasts for the run (what is stored is the app's business).
  static void SetKioskMode(bool on);
  static bool kioskMode();
  /// A --kiosk or --no-kiosk run holds kiosk mode where its flag put it: the stored switch is not
  /// applied at start (a choice a parent makes in the corner during the run still is).
  static void HoldKioskMode(bool held);
  static bool kioskModeHeld();
  /// Whether the screen may go dark and the screensaver start while the game runs. Off by default (a game
  /// keeps the screen awake); the good-night scene lets the screen sleep. The window backend follows it.
  static void SetScreenSaverAllowed(bool on);
  static bool screenSaverAllowed();
  /// The folder that holds the preference file and the analytics events.
  static const std::string& dataDirectory();
  static void SetDataDirectory(std::string dir);

  /// Opens an http:// or https:// page, or a local page (a file:/// address of an .html file that is
  /// there), with the desktop's opener (xdg-open, started without a shell and not waited for). Any other
  /// address, or one with control characters, is refused with a warning and not traced. Accepted
  /// addresses are traced as "url"; while opening is disabled nothing is started.
  /// Returns whether the address was accepted.
  static bool OpenURL(const std::string& url);
  /// The file:/// address of a file, every byte but letters, digits and "/-_.~" %-escaped.
  static std::string FileUrl(const std::string& absolutePath);
  /// Window runs turn page opening on; it is off by default, so headless runs and tests only trace.
  static void SetOpenUrlEnabled(bool on);
  static bool openUrlEnabled();
  /// Starts a program from its argument vector; returns 0 when started, else an errno value.
  using Spawner = std::function<int(const std::vector<std::string>& argv)>;
  /// Replaces the starter OpenURL uses (tests); an empty function restores the real one.
  static void SetUrlSpawner(Spawner spawner);
};

/// A calendar day in the device's local time zone.
struct LocalDate {
  int year = 1970;
  int month = 1;  ///< 1..12
  int day = 1;    ///< 1..31

  /// Today on the device's clock in its local time zone, or the day set with Override.
  static LocalDate Now();
  /// The local day of a UTC instant (seconds since 1970) in the process's time zone (TZ).
  static LocalDate FromInstant(std::time_t utc);
  /// Fixes Now() to `date` (tests); nullopt returns to the device clock.
  static void Override(std::optional<LocalDate> date);
  /// `pattern` with "yyyy", "MM" and "dd" replaced by the zero-padded year, month and day.
  std::string Format(std::string_view pattern) const;
  bool operator==(const LocalDate&) const = default;
};

/// Says cheaply, every frame, whether the local day can have changed since it was last read: the device
/// clock has left that day (past its midnight, or set back before it began), or Override was called.
class LocalDayWatch {
 public:
  /// True before the first Read, and whenever the day must be read again.
  bool Due(std::time_t now = std::time(nullptr)) const;
  /// Today as LocalDate::Now() says at `now`; the watch keeps that day's span on the device clock.
  LocalDate Read(std::time_t now = std::time(nullptr));

 private:
  std::time_t start_ = 0, end_ = 0;  // the day read is [start_, end_) on the device clock
  std::uint64_t overrides_ = 0;      // Override calls seen at the read
  bool read_ = false;
};

}  // namespace Kinnoli
