// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a real X server (Xvfb, no window manager): a fullscreen window covers the whole screen, so
// the letterboxed picture fills it rather than only the window's old corner of it. Skipped where Xvfb or
// xwininfo is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Starts a private Xvfb server and the game as two child processes, then asks xwininfo how large
// the game's window became. OnPath decides whether the test can run at all, Start launches the
// game on that server's display, and Output and Field turn xwininfo's text into numbers. The
// server has to report its display number before the game can be pointed at it. Both children are
// ended and reaped before the size is checked, so a wrong size still goes through the cleanup.
bool OnPath(const char* tool) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::error_code ec;
    if (fs::exists(fs::path(dirs.substr(start, end - start)) / tool, ec)) return true;
    start = end + 1;
  }
  return false;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    pclose(p);
  }
  return out;
}

// Reads the number right after the label; atoi stops at the first character that isn't a digit, so
// "Width: 2000" followed by a newline gives 2000. A missing label gives -1, which is what the
// polling loop sees while there is no window yet.
int Field(const std::string& info, const std::string& name) {
  size_t at = info.find(name);
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
}

pid_t Start(const std::vector<std::string>& args, const std::string& display = "") {
  pid_t pid = fork();
  if (pid == 0) {
    // These changes happen between fork and exec, so they reach the game but leave the test
    // process's own environment alone. An empty display keeps the inherited one.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails; _exit ends the child at once, without running the test
    // runner's exit handlers a second time.
    _exit(127);
  }
  return pid;
}

TEST(WindowShapeOnXServer, FullscreenCoversAScreenLargerThanTheLogicalOne) {
  if (!OnPath("Xvfb") || !OnPath("xwininfo")) GTEST_SKIP() << "Xvfb or xwininfo not installed";
  // The server picks a free display and writes its number once it is ready.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t server = fork();
  if (server == 0) {
    close(ready[0]);
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(ready[1]).c_str(), "-screen", "0", "2000x1200x24",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its copy of the write end, or the read loop below would wait forever if
  // the server quit without writing a number.
  close(ready[1]);
  std::string number;
  char c = 0;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = ":" + number;
  const fs::path data = fs::temp_directory_path() / ("kinnoli_shape_" + std::to_string(getpid()));
  fs::create_directories(data);
  const pid_t game = Start({KINNOLI_BIN_PATH, "--fullscreen", "--data-dir", data.string(), "--until", "6"}, display);

  int width = -1, height = -1;
  // Up to 50 tries with 100 ms between them, so at least five seconds before giving up; the last
  // reading is kept for the checks below.
  for (int i = 0; i < 50 && width != 2000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string info = Output("xwininfo -display " + display + " -name Kinnoli 2>/dev/null");
    width = Field(info, "Width: ");
    height = Field(info, "Height: ");
  }
  kill(game, SIGTERM);
  waitpid(game, nullptr, 0);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::error_code ec;
  fs::remove_all(data, ec);
  EXPECT_EQ(width, 2000);
  EXPECT_EQ(height, 1200);
}

}  // namespace
