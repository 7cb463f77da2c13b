// SPDX-License-Identifier: GPL-3.0-or-later
// App settings with their defaults: the pages the grown-ups' corner opens, and whether there are ads.
#pragma once
#include <string>

namespace Kinnoli {

struct AppSettings {
  /// The game start points it at the page installed with the assets (a file:// address), so it reads
  /// offline; this address is what is left where no page is installed.
  std::string privacyPolicyUrl = "https://kinnoli.app/privacy";
  std::string adsPolicyUrl = "https://kinnoli.app/ads-policy";
  /// This build shows no ads, so it has no advertising policy to link to: the links to it are left out.
  bool hasAds = false;

  /// The settings of this process: the defaults until the runner changes them (components copy them
  /// when they are made, so a change reaches objects built afterwards).
  static AppSettings& Current();
};

}  // namespace Kinnoli
