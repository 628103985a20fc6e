#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Reads and writes the WAV files the sound tests listen to: ours (16-bit mono) and what a sound
// library writes (16-bit or float, any channel count, plain or extensible format).
struct WavSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> mono; // channels averaged, full scale 1
    std::string error;       // empty when the file was read
};

bool WriteWav(const std::filesystem::path& path, std::span<const int16_t> samples, int sampleRate);
WavSound ReadWav(const std::filesystem::path& path);
// Root mean square of mono[from, to) in seconds; 0 for an empty window.
double WindowRms(const WavSound& sound, double from, double to);
