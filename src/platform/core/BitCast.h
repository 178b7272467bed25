#pragma once
#include <bit>
#include <cstring>
#include <type_traits>

namespace platform {

/// std::bit_cast where the standard library has it; the web toolchain's libc++ (13) does not.
template <class To, class From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
#endif
}

}  // namespace platform
