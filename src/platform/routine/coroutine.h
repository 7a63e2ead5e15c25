#pragma once
// The one place that includes the coroutine header: the browser build's older
// library only has the experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pitfolk::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace pitfolk::coro
#else
#include <experimental/coroutine>
namespace pitfolk::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pitfolk::coro
#endif
