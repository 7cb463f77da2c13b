// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: arguments separated by NUL bytes either parse into options within their documented
// ranges or fail with a one-line message of clean UTF-8; never a crash.
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "run/cli.h"
#include "platform/core/utf8.h"

using namespace Kinnoli::Headless;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  CliResult r = ParseCommandLine(args);
  if (r.options) {
    const Options& o = *r.options;
    if (o.width < 16 || o.width > 16384 || o.height < 16 || o.height > 16384) std::abort();
    if (o.until && !(*o.until >= 0)) std::abort();
    if (o.screenshotAt.has_value() != !o.screenshotPath.empty()) std::abort();
    for (char c : o.autoplayEntry)
      if (!std::isalnum(static_cast<unsigned char>(c))) std::abort();
  } else if (r.error.empty() || Kinnoli::Utf8::OneLine(r.error) != r.error) {
    std::abort();  // one line of clean UTF-8: no newline, no terminal escape, no stray byte
  }
  return 0;
}
