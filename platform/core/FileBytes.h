#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class FileRead { Read, CannotOpen, CannotRead };

// The whole of a file, read with the C library rather than a stream: the browser build then links
// no stream or locale code. `out` holds what was read; it is complete only when Read comes back.
FileRead ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

} // namespace platform
