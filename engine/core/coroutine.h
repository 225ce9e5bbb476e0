#pragma once
// The standard coroutine types, as eng::coroutine_handle and friends. A standard
// library that has only the experimental header (libc++ before 14, the web
// build's) gives the same types from there; the compiler finds either.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eng
#else
#include <experimental/coroutine>
namespace eng {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eng
#endif
