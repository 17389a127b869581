// The one place that includes the coroutine header: libc++ 13 (the browser
// build) still ships it as <experimental/coroutine>.
#pragma once

#if defined(__EMSCRIPTEN__) && __has_include(<experimental/coroutine>) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace zubo::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zubo::coro
#else
#include <coroutine>
namespace zubo::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zubo::coro
#endif
