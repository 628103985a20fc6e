#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class World;
}

namespace app {

// Draws a world as it stands into a PNG file. The headless front end knows when a picture is
// wanted; a front end that can draw supplies this (the command line stays free of GL without one).
class PictureMaker {
public:
    virtual ~PictureMaker() = default;
    // False with a message naming the file when it cannot be drawn or written.
    virtual bool Write(platform::World& world, const std::filesystem::path& file, std::string& error) = 0;
};

// Makes a picture maker for pictures of width × height pixels; nullptr with a message when nothing
// can be drawn here (no GL driver, no display).
using PictureMakerFactory =
    std::function<std::unique_ptr<PictureMaker>(int width, int height, std::string& error)>;

} // namespace app
