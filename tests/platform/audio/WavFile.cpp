/*
 * Turns 16-bit samples into the bytes of a mono WAV file, and turns WAV bytes back into float
 * samples averaged across channels. Both directions use small little-endian helpers on a
 * std::string, so the host's byte order does not affect the headers or the PCM data. The reader
 * loads the whole file, walks its chunks and reports a failure through the error string. The
 * loudness function needs only the mono samples and rate that the reader fills in.
 */
#include "tests/platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr uint16_t PCM = 1;
constexpr uint16_t FLOAT = 3;
constexpr uint16_t EXTENSIBLE = 0xFFFE;

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
// Starts at the highest byte and shifts downwards, so the bytes 34 12 give 0x1234. There is no
// bounds check: the caller must know that at + bytes lies within data.
uint32_t Get(const std::string& data, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(data[at + static_cast<size_t>(i)]);
    return v;
}

} // namespace

bool WriteWav(const std::filesystem::path& path, std::span<const int16_t> samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size_bytes());
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, PCM);
    Put16(out, 1);
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: one channel of 2-byte samples, so a rate of 44100 gives 88200.
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    // Binary mode matters on Windows, where text mode would expand every byte equal to a newline.
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

WavSound ReadWav(const std::filesystem::path& path) {
    WavSound sound;
    std::ifstream file(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty string and ends here too.
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) {
        sound.error = path.string() + ": not a RIFF WAVE file";
        return sound;
    }
    uint16_t format = 0;
    int bits = 0;
    size_t at = 12;
    while (at + 8 <= data.size()) {
        const std::string id = data.substr(at, 4);
        // A writer that is still running has not filled in the sizes yet: take what is there.
        size_t size = Get(data, at + 4, 4);
        // With the data chunk at 36 in a 1044-byte file, the size becomes 1044 - 36 - 8 = 1000.
        if (id == "data" && (size == 0 || at + 8 + size > data.size())) size = data.size() - at - 8;
        // This chunk has to come before the data chunk, whose branch relies on the format, bits
        // and channels set here.
        if (id == "fmt " && size >= 16 && at + 8 + size <= data.size()) {
            format = static_cast<uint16_t>(Get(data, at + 8, 2));
            sound.channels = static_cast<int>(Get(data, at + 10, 2));
            sound.sampleRate = static_cast<int>(Get(data, at + 12, 4));
            bits = static_cast<int>(Get(data, at + 22, 2));
            // The extensible form keeps the real format code at byte 24 of the chunk, hence the
            // minimum size of 26.
            if (format == EXTENSIBLE && size >= 26) format = static_cast<uint16_t>(Get(data, at + 32, 2));
        } else if (id == "data") {
            const bool int16 = format == PCM && bits == 16;
            const bool float32 = format == FLOAT && bits == 32;
            if ((!int16 && !float32) || sound.channels <= 0) {
                sound.error = path.string() + ": expected 16-bit PCM or 32-bit float samples";
                return sound;
            }
            const size_t frameBytes = static_cast<size_t>(bits / 8 * sound.channels);
            // Whole frames only: 1002 bytes of 16-bit stereo give 250 frames and the last 2 bytes
            // are dropped.
            const size_t frames = size / frameBytes;
            sound.mono.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < sound.channels; ++c) {
                    const size_t p = at + 8 + f * frameBytes + static_cast<size_t>(c * bits / 8);
                    if (int16) {
                        // Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just below
                        // 1.
                        sum += static_cast<float>(static_cast<int16_t>(Get(data, p, 2))) / 32768.0f;
                    } else {
                        const uint32_t raw = Get(data, p, 4);
                        float v = 0.0f;
                        std::memcpy(&v, &raw, sizeof v);
                        sum += v;
                    }
                }
                sound.mono[f] = sum / static_cast<float>(sound.channels);
            }
            return sound;
        }
        // Chunks start on even offsets, so a 5-byte body moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    sound.error = path.string() + ": no data chunk";
    return sound;
}

double WindowRms(const WavSound& sound, double from, double to) {
    const auto rate = static_cast<double>(sound.sampleRate);
    // Clamped before the cast, because converting a negative double to an unsigned type is
    // undefined.
    const auto first = static_cast<size_t>(std::max(0.0, from * rate));
    const size_t last = std::min(sound.mono.size(), static_cast<size_t>(std::max(0.0, to * rate)));
    // Also covers a sound that failed to load, whose mono is empty, and so keeps the division
    // below from being by zero.
    if (first >= last) return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += static_cast<double>(sound.mono[i]) * sound.mono[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}
