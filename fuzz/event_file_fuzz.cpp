// SPDX-License-Identifier: GPL-3.0-or-later
// The event file's repair at start and its rotation: whatever bytes the file held before, and whichever
// write the disk cuts short, the service starts without a crash, sets aside exactly the cut-off last line,
// and from then on every file it keeps ends in a whole line, holds each event at most once and in the
// order sent, and stays within its size limit.
//
// Input: byte 0 sets the size limit, byte 1 the write that the disk cuts short (0 = none), the rest is the
// event file as found at start.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics.h"

namespace fs = std::filesystem;
using Kinnoli::AnalyticsOptions;
using Kinnoli::AnalyticsService;

namespace {
fs::path Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kinnoli-events-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    Kinnoli::Log::SetConsoleEnabled(false);
    return d;
  }();
  return dir;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

/// The numbers of our own events ("fuzz-event-N") in `text`, in file order.
void Sent(const std::string& text, std::vector<int>& out) {
  const std::string mark = "\"name\":\"fuzz-event-";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
    out.push_back(std::atoi(text.c_str() + at + mark.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const fs::path dir = Folder();
  for (auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "analytics.jsonl";
  const std::string before(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (before.find("fuzz-event-") != std::string::npos) return 0;  // only our own events are counted
  std::ofstream(file, std::ios::binary) << before;

  AnalyticsOptions options;
  options.eventFile = file;
  options.maxFileBytes = 150 + std::size_t{data[0]} * 8;
  const int cutAt = data[1] % 32;  // the write that falls short halfway, then one that fails outright
  int calls = 0;
  options.writeBytes = [&](int fd, const char* bytes, std::size_t n) -> long {
    ++calls;
    if (cutAt == 0) return static_cast<long>(::write(fd, bytes, n));
    if (calls == cutAt) return static_cast<long>(::write(fd, bytes, n / 2));
    if (calls == cutAt + 1) {
      errno = ENOSPC;
      return -1;
    }
    return static_cast<long>(::write(fd, bytes, n));
  };

  AnalyticsService service(options);
  // Repair: the whole lines stay where they were, the cut-off rest goes to a file of its own.
  const size_t whole = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
  if (Read(file) != before.substr(0, whole)) std::abort();
  std::string aside;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("analytics.jsonl.partial-", 0) == 0) aside = Read(entry.path());
  if (aside != before.substr(whole)) std::abort();

  for (int n = 0; n < 16; ++n) {
    service.LogEvent("fuzz-event-" + std::to_string(n), {{"n", std::int64_t{n}}});
    const std::string now = Read(file), older = Read(file.string() + ".1");
    for (const std::string* text : {&now, &older})
      if (!text->empty() && text->back() != '\n') std::abort();
    // Only a file found too big at start, not yet written to, may be over the limit.
    const bool untouched = now == before.substr(0, whole);
    if (now.size() > options.maxFileBytes && !untouched) std::abort();
    std::vector<int> order;
    Sent(older, order);
    Sent(now, order);
    for (size_t i = 1; i < order.size(); ++i)
      if (order[i] <= order[i - 1]) std::abort();
  }
  return 0;
}
