// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/utf8.h"

namespace Kinnoli::Headless {
namespace {

// Turns the text of a timed input script into a list of commands sorted by time, or into one
// message with the number of the line that failed. ParseScript cuts the text into lines; for each,
// Tokenize yields tokens, a LineParser walks them once from front to back, and ParseCommand fills
// one ScriptCommand. The `quoted` mark travels with each token, because keywords, numbers and days
// must be bare while names may be written either way. The first bad line ends the parse, and the
// commands read before it are dropped.
struct Token {
  std::string text;
  bool quoted = false;
};

// No '\n' here, since ParseScript has already cut the text at it; '\r' counts as space, so lines
// ending in "\r\n" leave nothing behind.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Quoted(std::string_view text) { return Utf8::QuotedName(text); }

// Splits one line into tokens, dropping a trailing comment. Returns false with `error` set on a
// malformed quote, so a typo never silently becomes a different name.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    // A '#' opens a comment only where a token would start: in `click a#b` it belongs to the name,
    // and inside quotes it is plain text.
    if (i == line.size() || line[i] == '#') return true;

    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash as the last character leaves `closed` false, so it is reported as an
          // unterminated quote.
          if (i == line.size()) break;
          const char next = line[i++];
          if (next != '"' && next != '\\') {
            error = "unknown escape \"\\" + std::string(1, next) + "\" in quoted name (only \\\" and \\\\)";
            return false;
          }
          token.text.push_back(next);
          continue;
        }
        token.text.push_back(c);
      }
      if (!closed) {
        error = "unterminated quote starting " + Quoted(token.text);
        return false;
      }
      // Refuses `"a"b`, which would otherwise split into two tokens without any space between
      // them.
      if (i < line.size() && !IsSpace(line[i])) {
        error = "expected a space after the closing quote of " + Quoted(token.text);
        return false;
      }
    } else {
      while (i < line.size() && !IsSpace(line[i])) {
        if (line[i] == '"') {
          error = "stray quote after " + Quoted(token.text) + " (put the whole name in quotes)";
          return false;
        }
        token.text.push_back(line[i++]);
      }
    }
    // An empty pair of quotes still yields a token, with empty text; Name() refuses it later with
    // a message that says what was expected there.
    out.push_back(std::move(token));
  }
}

// Reads one line's tokens front to back; every method sets `error` when it returns false.
class LineParser {
 public:
  // Keeps a reference, so the token list must outlive the parser and stay unchanged while it is in
  // use.
  explicit LineParser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  std::string error;

  bool AtEnd() const { return next_ == tokens_.size(); }
  // Needs a token to be left: check AtEnd() first, as there is no bounds check here.
  const Token& Peek() const { return tokens_[next_]; }
  bool PeekKeyword(std::string_view word) const {
    return !AtEnd() && !Peek().quoted && Peek().text == word;
  }

  /// An object name (quoted or not, never empty). `context` says what it follows, for the message.
  bool Name(std::string& out, std::string_view what, std::string_view context) {
    if (AtEnd()) return Fail("missing " + std::string(what) + " after " + std::string(context));
    const Token& t = tokens_[next_++];
    if (t.text.empty()) return Fail("empty " + std::string(what) + " after " + std::string(context));
    out = t.text;
    return true;
  }

  /// A plain (unquoted) finite number. `what` names the value in messages, e.g. "press X".
  template <typename T>
  bool Number(T& out, std::string_view what) {
    if (AtEnd()) return Fail("expected a number for " + std::string(what));
    const Token& t = tokens_[next_++];
    if (t.quoted) return Fail(std::string(what) + ": expected a number, got quoted " + Quoted(t.text));
    T value{};
    const char* end = t.text.data() + t.text.size();
    // from_chars takes no leading space or '+', and the whole token must be used up: "1.5s" stops
    // at the 's' and is refused.
    auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
    if (ec == std::errc::result_out_of_range) return Fail(std::string(what) + ": " + Quoted(t.text) + " is out of range");
    if (ec != std::errc() || ptr != end) return Fail(std::string(what) + ": " + Quoted(t.text) + " is not a number");
    // from_chars reads "inf" and "nan" as valid numbers, so they have to be turned away
    // separately.
    if (!std::isfinite(value)) return Fail(std::string(what) + ": " + Quoted(t.text) + " is not a finite number");
    out = value;
    // Kept so that NonNegative can quote the number as it was typed.
    last_ = t.text;
    return true;
  }

  /// A number that must not be negative (times, screen pixels).
  template <typename T>
  bool NonNegative(T& out, std::string_view what) {
    if (!Number(out, what)) return false;
    // Tests the sign bit rather than `< 0`, so "-0" is refused too. `out` is already written by
    // then, which does no harm because a failed command is thrown away.
    if (std::signbit(out)) return Fail(std::string(what) + " must not be negative, got " + Quoted(last_));
    return true;
  }

  bool Keyword(std::string_view word, std::string_view context) {
    if (PeekKeyword(word)) {
      ++next_;
      return true;
    }
    std::string got = AtEnd() ? std::string("end of line") : (Peek().quoted ? "quoted " : "") + Quoted(Peek().text);
    return Fail("expected \"" + std::string(word) + "\" after " + std::string(context) + ", got " + got);
  }

  bool End(std::string_view context) {
    if (AtEnd()) return true;
    return Fail("unexpected " + Quoted(Peek().text) + " after " + std::string(context));
  }

  // Returns false in every case, so a caller can set the message and leave in one `return`.
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  void Skip() { ++next_; }

 private:
  const std::vector<Token>& tokens_;
  std::size_t next_ = 0;
  std::string last_;
};

// Takes the two options in either order, each at most once; an option left out keeps the value
// `cmd` came with.
bool ParseDragOptions(LineParser& p, ScriptCommand& cmd) {
  bool haveOffset = false;
  bool haveOver = false;
  while (!p.AtEnd()) {
    if (p.PeekKeyword("offset")) {
      if (haveOffset) return p.Fail("\"offset\" given more than once in drag");
      haveOffset = true;
      p.Skip();
      if (!p.Number(cmd.dx, "drag offset DX") || !p.Number(cmd.dy, "drag offset DY")) return false;
    } else if (p.PeekKeyword("over")) {
      if (haveOver) return p.Fail("\"over\" given more than once in drag");
      haveOver = true;
      p.Skip();
      if (!p.Number(cmd.over, "drag over S")) return false;
      if (!(cmd.over > 0)) return p.Fail("drag over S must be greater than 0");
    } else {
      return p.Fail("unexpected " + Quoted(p.Peek().text) + " after drag target " + Quoted(cmd.target) +
                    " (expected \"offset DX DY\" or \"over S\")");
    }
  }
  return true;
}

// Parses the tokens of one non-empty line into `cmd`.
bool ParseCommand(LineParser& p, ScriptCommand& cmd) {
  // Peeking without an AtEnd() check is fine here because ParseScript skips lines that have no
  // tokens.
  if (!p.PeekKeyword("at")) {
    return p.Fail("expected \"at T\" at the start of the command, got " + Quoted(p.Peek().text));
  }
  p.Skip();
  if (p.AtEnd()) return p.Fail("expected a time after \"at\"");
  if (!p.NonNegative(cmd.at, "time")) return false;
  if (p.AtEnd()) return p.Fail("expected a command after the time");

  const Token& word = p.Peek();
  p.Skip();
  // A quoted command word becomes an empty string, which matches no branch below and so ends in
  // the "unknown command" message.
  const std::string w = word.quoted ? std::string() : word.text;
  if (w == "click" || w == "tap") {
    cmd.kind = w == "click" ? CommandKind::Click : CommandKind::Tap;
    if (!p.Name(cmd.name, "object name", Quoted(w))) return false;
    return p.End(w + " " + Quoted(cmd.name));
  }
  if (w == "drag") {
    cmd.kind = CommandKind::Drag;
    if (!p.Name(cmd.name, "drag source name", "\"drag\"")) return false;
    if (!p.Keyword("to", "drag source " + Quoted(cmd.name))) return false;
    if (!p.Name(cmd.target, "drag target name", "\"to\"")) return false;
    return ParseDragOptions(p, cmd);
  }
  if (w == "press" || w == "move" || w == "release") {
    cmd.kind = w == "press" ? CommandKind::Press : w == "move" ? CommandKind::Move : CommandKind::Release;
    if (!p.NonNegative(cmd.x, w + " X") || !p.NonNegative(cmd.y, w + " Y")) return false;
    return p.End(w + " X Y");
  }
  if (w == "key") {
    if (p.AtEnd()) return p.Fail("expected a key after \"key\" (only \"back\")");
    if (!p.PeekKeyword("back")) return p.Fail("unknown key " + Quoted(p.Peek().text) + " (only \"back\")");
    p.Skip();
    cmd.kind = CommandKind::KeyBack;
    return p.End("key back");
  }
  if (w == "quit") {
    cmd.kind = CommandKind::Quit;
    return p.End("quit");
  }
  if (w == "close") {
    cmd.kind = CommandKind::Close;
    return p.End("close");
  }
  if (w == "date") {
    cmd.kind = CommandKind::Date;
    if (p.AtEnd()) return p.Fail("expected a day YYYY-MM-DD after \"date\"");
    const Token& day = p.Peek();
    p.Skip();
    if (day.quoted || !ParseDay(day.text, cmd.year, cmd.month, cmd.day))
      return p.Fail("date: " + Quoted(day.text) + " is not a day YYYY-MM-DD");
    return p.End("date " + day.text);
  }
  return p.Fail("unknown command " + Quoted(word.text) + (word.quoted ? " (commands are not quoted)" : "") +
                "; expected click, tap, drag, press, move, release, key, close, date or quit");
}

// A line of 0 or less means the failure belongs to no line, as when the file can't be opened; the
// message then gets no "line N" prefix.
ScriptResult Failure(int line, const std::string& message) {
  ScriptResult result;
  result.errorLine = line;
  // A message may quote a stray byte of the script; it is printed as one clean line.
  result.error = Utf8::OneLine(line > 0 ? "line " + std::to_string(line) + ": " + message : message);
  return result;
}

}  // namespace

// Also used for the --date flag. The three outputs may be partly written even when it returns
// false, so use them only on success.
bool ParseDay(std::string_view text, int& year, int& month, int& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&](std::size_t at, std::size_t length, int& out) {
    const char* b = text.data() + at;
    auto [ptr, ec] = std::from_chars(b, b + length, out);
    // from_chars accepts a minus sign for an int, so "-999-01-01" would pass as a year without the
    // sign check.
    return ec == std::errc() && ptr == b + length && *b != '+' && *b != '-';
  };
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return false;
  if (year < 1970 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month was checked above, so the index stays within the table. February 2024 gives 28 + 1 =
  // 29 days; 1900 is no leap year, 2000 is one.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

ScriptResult ParseScript(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors on some systems add a BOM
  ScriptResult result;
  int lineNumber = 0;
  std::size_t start = 0;
  // `<=` lets the last line through when no newline follows it. For "a\nb" (size 3) `start` goes
  // 0, 2, 4, and 4 ends the loop; an empty text runs once and gives no commands.
  while (start <= text.size()) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    const std::string_view line = text.substr(start, stop - start);
    start = stop + 1;
    ++lineNumber;

    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(line, tokens, error)) return Failure(lineNumber, error);
    if (tokens.empty()) continue;

    LineParser parser(tokens);
    ScriptCommand cmd;
    cmd.line = lineNumber;
    if (!ParseCommand(parser, cmd)) return Failure(lineNumber, parser.error);
    result.commands.push_back(std::move(cmd));
  }
  // The sort must be stable: commands with equal times, such as a press and a release both at 1,
  // keep the order they have in the script.
  std::stable_sort(result.commands.begin(), result.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
  return result;
}

ScriptResult LoadScript(const std::string& path) {
  std::error_code ec;
  // Asked first because on Linux a directory can open as a stream and fail only on reading. With
  // `ec` given, a missing path doesn't throw but falls through to the open below.
  if (std::filesystem::is_directory(path, ec)) return Failure(-1, "cannot read: is a directory");
  std::ifstream in(path, std::ios::binary);
  // errno is read right after the failed open, before another call can change it.
  if (!in) return Failure(-1, std::string("cannot open: ") + std::strerror(errno));
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Failure(-1, "cannot read: read error");
  return ParseScript(text);
}

}  // namespace Kinnoli::Headless
