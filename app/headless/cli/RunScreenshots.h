#pragma once
#include "app/headless/bot/Autoplay.h"
#include "app/headless/cli/PictureMaker.h"
#include "app/headless/cli/RunMoments.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {

// Writes the pictures of a bot's run into a folder, five per level at the moments RunMoments
// finds: level01-1-start.png, level01-2-run.png, level01-3-finish.png, level01-4-elevator.png,
// level01-5-win.png. A level played a second time in the same run gets "level10.2-…".
class RunScreenshots final : public Autoplay::FrameWatcher {
public:
    RunScreenshots(std::filesystem::path folder, std::unique_ptr<PictureMaker> maker);

    // Makes the folder when it is missing and checks that a file can be written there. False with a
    // message naming the folder.
    static bool PrepareFolder(const std::filesystem::path& folder, std::string& error);

    // Draws the frame when it is one of the moments. False with a message when a picture fails.
    bool AfterFrame(platform::World& world, std::string& error) override;

    const std::vector<std::filesystem::path>& Written() const { return _written; }
    static std::string FileName(int level, int visit, RunMoments::Moment moment);

private:
    std::filesystem::path _folder;
    std::unique_ptr<PictureMaker> _maker;
    RunMoments _moments;
    std::map<int, int> _visits; // by level: how often its start has been pictured
    int _visit = 1;
    std::vector<std::filesystem::path> _written;
};

} // namespace app
