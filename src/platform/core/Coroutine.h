#pragma once
// The coroutine library types under one name. The web toolchain's libc++ (13) has them only
// in <experimental/coroutine>; clang accepts either for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::co
#else
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::co
#endif
