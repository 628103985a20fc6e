/*
 * Reads a file block by block until fread returns nothing, then tells the end of the file from a
 * failure.
 */
#include "platform/core/FileBytes.h"

#include <cstdio>

namespace platform {

FileRead ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return FileRead::CannotOpen;
    uint8_t block[16384];
    for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
        out.insert(out.end(), block, block + got);
    // Asked before fclose, after which the stream may not be used.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    return failed ? FileRead::CannotRead : FileRead::Read;
}

} // namespace platform
