/*
 * Reports a broken assertion and aborts; the message is printed by length because a string_view
 * need not end in a null.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void AssertFailed(std::string_view message, const char* file, int line) {
    std::fprintf(stderr, "fatal: %.*s (%s:%d)\n", static_cast<int>(message.size()), message.data(), file,
                 line);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform
