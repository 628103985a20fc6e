#pragma once
// Programming errors (a broken invariant, a scene wired wrong) stop the program with a message
// naming what was wrong. Bad data from outside never reaches these: it is guarded where it enters.
#include <string_view>

namespace platform {
[[noreturn]] void AssertFailed(std::string_view message, const char* file, int line);
} // namespace platform

#define BAKELINE_ASSERT(cond, message)                                                                       \
    do {                                                                                                     \
        if (!(cond)) ::platform::AssertFailed((message), __FILE__, __LINE__);                                \
    } while (false)
