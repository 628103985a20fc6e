#include "platform/store/StoreChecksum.h"

#include <bit>

namespace platform {

namespace {

constexpr uint64_t SEED = 0x6261'6b65'6c69'6e65;
constexpr uint64_t STEP = 0x9e37'79b9'7f4a'7c15;
// Tells an integer from the text of the same bytes.
constexpr uint64_t INTEGER_KIND = 1;
constexpr uint64_t TEXT_KIND = 2;

// Spreads every input bit over the whole word.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58'476d'1ce4'e5b9;
    x ^= x >> 27;
    x *= 0x94d0'49bb'1331'11eb;
    return x ^ (x >> 31);
}

class Hash {
public:
    // For fixed input each step is one-to-one on the state, so two entries that differ in a single
    // word always hash apart; the rotation carries the high bits a product makes into the next step.
    void Add(uint64_t word) { _state = std::rotl((_state ^ word) * STEP, 29); }
    // The length goes in first, so that where one part ends and the next begins is part of the hash.
    void Add(std::string_view bytes) {
        Add(static_cast<uint64_t>(bytes.size()));
        size_t at = 0;
        for (; at + 8 <= bytes.size(); at += 8)
            Add(LittleEndian(bytes.data() + at, 8));
        if (at < bytes.size()) Add(LittleEndian(bytes.data() + at, bytes.size() - at));
    }
    uint64_t Value() const { return Mix(_state); }

private:
    // The same value on every machine, whatever its byte order.
    static uint64_t LittleEndian(const char* bytes, size_t count) {
        uint64_t word = 0;
        for (size_t i = 0; i < count; ++i)
            word |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        return word;
    }
    uint64_t _state = SEED;
};

} // namespace

uint64_t StoreChecksum::OfEntry(std::string_view key, const Store::Value& value) {
    Hash hash;
    hash.Add(key);
    if (const auto* number = std::get_if<int32_t>(&value)) {
        hash.Add(INTEGER_KIND);
        hash.Add(static_cast<uint64_t>(static_cast<uint32_t>(*number)));
    } else {
        hash.Add(TEXT_KIND);
        hash.Add(std::get<std::string>(value));
    }
    return hash.Value();
}

uint64_t StoreChecksum::Of(const Store::Values& values) {
    uint64_t sum = 0;
    for (const auto& [key, value] : values)
        sum += OfEntry(key, value);
    return sum;
}

} // namespace platform
