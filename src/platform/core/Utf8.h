#pragma once
#include <string>
#include <string_view>

namespace platform {

/// Text from outside (a hand-edited settings file) made fit to show: invalid UTF-8 and
/// control characters become U+FFFD, and the result holds at most `limit` code points
/// (no cut when limit <= 0). Reads no further than it needs, so a huge input costs little.
std::string Utf8ForDisplay(std::string_view text, int limit);

}  // namespace platform
