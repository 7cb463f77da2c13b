// SPDX-License-Identifier: GPL-3.0-or-later
// Input scripts: any text either parses into commands that keep the documented ranges, or fails with a
// line number and a one-line message of clean UTF-8; never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "run/script.h"
#include "platform/core/utf8.h"

using namespace Kinnoli::Headless;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ScriptResult r = ParseScript(text);
  if (r.ok()) {
    double last = 0;
    for (const ScriptCommand& c : r.commands) {
      if (!(c.at >= 0) || c.at < last || c.line < 1) std::abort();
      if (c.kind == CommandKind::Drag && !(c.over > 0)) std::abort();
      if ((c.kind == CommandKind::Press || c.kind == CommandKind::Move || c.kind == CommandKind::Release) &&
          (!(c.x >= 0) || !(c.y >= 0)))
        std::abort();
      last = c.at;
    }
  } else if (!r.commands.empty() || r.error.empty() || r.errorLine == 0) {
    std::abort();
  } else if (Kinnoli::Utf8::OneLine(r.error) != r.error) {
    std::abort();  // the message is printed as it stands: clean UTF-8 on one line
  }
  return 0;
}
