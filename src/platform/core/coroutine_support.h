#pragma once
// The coroutine types the routines are built on, under one name whichever standard library the
// build has: C++20's <coroutine>, or, where the library still keeps them under
// std::experimental (libc++ 13, which the WebAssembly toolchain ships), that header. The compiler
// finds the promise machinery in either place; the game names the types through tv::coro only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tv::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tv::coro
#else
#include <experimental/coroutine>
namespace tv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tv::coro
#endif
