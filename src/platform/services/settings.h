// SPDX-License-Identifier: GPL-3.0-or-later
// App settings with their defaults: the addresses of the web pages the grown-ups' corner opens.
#pragma once
#include <string>

namespace Kinnoli {

struct AppSettings {
  std::string privacyPolicyUrl = "https://kinnoli.app/privacy";
  std::string adsPolicyUrl = "https://kinnoli.app/ads-policy";

  /// The settings of this process: the defaults until the runner changes them (components copy them
  /// when they are made, so a change reaches objects built afterwards).
  static AppSettings& Current();
};

}  // namespace Kinnoli
