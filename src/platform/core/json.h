// SPDX-License-Identifier: GPL-3.0-or-later
// Minimal JSON text helpers for trace lines and the small files we write.
#pragma once
#include <string>
#include <string_view>

namespace Kinnoli::Json {

/// Returns `text` as a quoted JSON string: UTF-8 passed through, ill-formed bytes as U+FFFD, control
/// characters (C0, DEL, C1) escaped.
std::string Quote(std::string_view text);

/// Formats a number the way trace lines carry it: integers without a fraction, others with up to 6 digits.
std::string Number(double value);

}  // namespace Kinnoli::Json
