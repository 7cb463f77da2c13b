// SPDX-License-Identifier: GPL-3.0-or-later
// Outside text made safe for a trace line or a one-line message.
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/json.h"

namespace Kinnoli {
namespace {

const std::string kFffd = "\xef\xbf\xbd";

TEST(Utf8Test, IllFormedBytesBecomeOneReplacementEach) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"Kinnoli \xc3\xa9\xe2\x9c\x85 \xf0\x9f\x8f\x86", "Kinnoli \xc3\xa9\xe2\x9c\x85 \xf0\x9f\x8f\x86"},
      {"a\xff" "b", "a" + kFffd + "b"},
      {"\xc3(", kFffd + "("},                     // a lead byte without its continuation
      {"\xe2\x9c", kFffd},                        // cut short at the end: one maximal part
      {"\xc0\xaf", kFffd + kFffd},                // overlong "/"
      {"\xed\xa0\x80", kFffd + kFffd + kFffd},    // a surrogate
      {"\xf4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
      {"\x80\xbf", kFffd + kFffd},                // stray continuations
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Utf8::Repaired(c.in), c.out);
    EXPECT_EQ(Json::Quote(c.in), "\"" + c.out + "\"");
  }
}

TEST(Utf8Test, ControlCharactersAreEscapedInJsonAndOnOneLine) {
  const std::string in = std::string("a\nb\tc\x01\x1b[31m\x7f\xc2\x9b") + std::string(1, '\0') + "d";
  EXPECT_EQ(Json::Quote(in), "\"a\\nb\\tc\\u0001\\u001b[31m\\u007f\\u009b\\u0000d\"");
  EXPECT_EQ(Utf8::OneLine(in), "a\\nb\\tc\\x01\\x1b[31m\\x7f\\u009b\\x00d");
}

TEST(Utf8Test, AQuotedNameIsCutAtTwoHundredCharacters) {
  EXPECT_EQ(Utf8::QuotedName("Boat Group"), "\"Boat Group\"");
  std::string emoji;
  for (int i = 0; i < 201; ++i) emoji += "\xf0\x9f\xa6\x86";  // a character of four bytes
  const std::string cut = Utf8::QuotedName(emoji);
  EXPECT_EQ(cut, "\"" + emoji.substr(0, 800) + "…\"");
  EXPECT_EQ(Utf8::QuotedName(emoji.substr(0, 800)), "\"" + emoji.substr(0, 800) + "\"");
}

}  // namespace
}  // namespace Kinnoli
