#pragma once
// Replaces every form of the global operator new and delete (plain, array, nothrow, sized,
// aligned) with versions over malloc and free that count allocations while counting is on.
// Include it in exactly one file of a test program. Replacing every form matters: memory that
// one form hands out (a nothrow buffer inside stable_sort, an aligned block) must come back
// through its own partner, or the address sanitizer rightly reports a mismatched pair.
#include <atomic>
#include <cstdlib>
#include <new>

namespace tmtest {

inline std::atomic<bool> g_CountAllocations{true};
inline std::atomic<long> g_Allocations{0};

namespace detail {
inline void* Take(std::size_t n) {
  if (g_CountAllocations) ++g_Allocations;
  return std::malloc(n ? n : 1);
}
inline void* TakeAligned(std::size_t n, std::align_val_t align) {
  if (g_CountAllocations) ++g_Allocations;
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a non-zero multiple of the alignment.
  const std::size_t rounded = n == 0 ? a : (n + a - 1) / a * a;
  return std::aligned_alloc(a, rounded);
}
inline void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace detail

}  // namespace tmtest

// GCC cannot see that these replacements pair malloc with free throughout.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) { return tmtest::detail::OrThrow(tmtest::detail::Take(n)); }
void* operator new[](std::size_t n) { return tmtest::detail::OrThrow(tmtest::detail::Take(n)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return tmtest::detail::Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return tmtest::detail::Take(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  return tmtest::detail::OrThrow(tmtest::detail::TakeAligned(n, a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return tmtest::detail::OrThrow(tmtest::detail::TakeAligned(n, a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return tmtest::detail::TakeAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return tmtest::detail::TakeAligned(n, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
