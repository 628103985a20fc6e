#pragma once
// The coroutine support types under one name for every toolchain the game is built with: the
// standard <coroutine> where the library ships it, <experimental/coroutine> (namespace
// std::experimental) where the library predates it, as on the web toolchain.
#if __has_include(<coroutine>)
#include <coroutine>

namespace platform {
template <class Promise = void>
using CoroutineHandle = std::coroutine_handle<Promise>;
using SuspendAlways = std::suspend_always;
using SuspendNever = std::suspend_never;
} // namespace platform

#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// That compiler finds the experimental traits on its own but warns at every coroutine that they
// are going away; with warnings as errors this would fail the build. The warning is turned off
// for the rest of the translation unit on purpose: it fires at each coroutine body, not here.
#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif

namespace platform {
template <class Promise = void>
using CoroutineHandle = std::experimental::coroutine_handle<Promise>;
using SuspendAlways = std::experimental::suspend_always;
using SuspendNever = std::experimental::suspend_never;
} // namespace platform

#else
#error "timed sequences need C++20 coroutines: neither <coroutine> nor <experimental/coroutine> was found"
#endif
