// SPDX-License-Identifier: GPL-3.0-or-later
// System-wide settings for a shared computer (a nursery, a library, a family's computer with several
// accounts): one file, SYSCONFDIR/kinnoli.conf (/etc/kinnoli.conf for an install in /usr), gives every
// user's preferences their defaults and can lock a setting so that the parents' corner cannot change it.
// A user's own choices apply wherever the file locks nothing.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Kinnoli {

class SystemSettings {
 public:
  /// A setting as the preference store keeps it (int or text) and whether the file locks it.
  struct Setting {
    std::variant<int, std::string> value;
    bool locked = false;
  };

  /// The file's text, one setting a line: "name = value" gives a default, "lock name = value" locks it;
  /// '#' starts a comment, blank lines are skipped. A line that does not parse, an unknown name or a value
  /// out of range is a warning naming `source` and its line number, and is skipped; the rest still apply.
  /// A later line for the same name replaces an earlier one.
  static SystemSettings Parse(std::string_view text, const std::string& source);
  /// Reads `path`: no file is no settings and no message; a file that cannot be read, is not a plain file
  /// or is implausibly large is a warning and no settings.
  static SystemSettings Read(const std::string& path);
  /// The file this run reads: $KINNOLI_SYSTEM_CONF when set (empty: none; tests and trials use it, as git's
  /// GIT_CONFIG_SYSTEM), else kinnoli.conf in the system configuration folder the build was made for.
  static std::string DefaultPath();

  /// The settings of this run (none until Use).
  static const SystemSettings& Current();
  static void Use(SystemSettings settings);

  /// The setting for a preference key ("KioskMode"), or nullptr.
  const Setting* Find(const std::string& prefKey) const;
  bool Locked(const std::string& prefKey) const;
  bool empty() const { return settings_.empty(); }
  std::size_t size() const { return settings_.size(); }
  std::size_t lockedCount() const;
  /// Where they came from (for messages).
  const std::string& source() const { return source_; }

 private:
  std::map<std::string, Setting> settings_;  // by preference key
  std::string source_;
};

}  // namespace Kinnoli
