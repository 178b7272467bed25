/*
 * Copies text one code point at a time, checking each sequence and replacing what cannot be shown.
 * SequenceLength decodes and validates, IsControl filters the decoded value, and Utf8ForDisplay
 * advances and counts.
 */
#include "platform/core/Utf8.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `i` (1-4), or 0 when it is not one: overlong forms,
// surrogates and values past U+10FFFF count as malformed.
size_t SequenceLength(std::string_view s, size_t i, uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t n = 0;
  // Smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is rejected as
  // overlong.
  uint32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

std::string Utf8ForDisplay(std::string_view text, int limit) {
  std::string out;
  int count = 0;
  size_t i = 0;
  while (i < text.size() && (limit <= 0 || count < limit)) {
    uint32_t cp = 0;
    const size_t n = SequenceLength(text, i, cp);
    if (n == 0 || IsControl(cp)) {
      out += kReplacement;
      // A malformed sequence skips one byte only, so a valid character right after a bad lead byte
      // survives.
      i += n == 0 ? 1 : n;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
    // A replacement counts too: "a\nbc" with limit 3 gives a, U+FFFD and b.
    ++count;
  }
  return out;
}

}  // namespace platform
