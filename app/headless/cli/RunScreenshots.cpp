/*
 * Writes a picture whenever the frame just played shows one of the moments. AfterFrame asks the
 * moment tracker, builds the file name from level, visit and moment, and has the picture maker
 * draw the world. Its true means that nothing went wrong, not that a picture was made.
 */
#include "app/headless/cli/RunScreenshots.h"

#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace app {

RunScreenshots::RunScreenshots(std::filesystem::path folder, std::unique_ptr<PictureMaker> maker)
    : _folder(std::move(folder)), _maker(std::move(maker)) {}

bool RunScreenshots::PrepareFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // If no error code is set here, the path exists but is not a folder, which is what the second
    // message says.
    if (code || !std::filesystem::is_directory(folder, code)) {
        error = fmt::format("cannot make the folder '{}' ({})", folder.string(),
                            code ? code.message() : "a file of that name is in the way");
        return false;
    }
    // Permissions alone do not tell (a read-only mount, a full disk): try a file.
    const std::filesystem::path probe = folder / fmt::format(".bakeline-probe-{}", ::getpid());
    bool written = false;
    {
        // The flush brings out a write error that buffering would hide, and the block closes the
        // stream before the probe is removed.
        std::ofstream out(probe, std::ios::binary);
        written = out && (out << "x") && out.flush();
    }
    std::filesystem::remove(probe, code);
    if (!written) {
        error = fmt::format("cannot write pictures into the folder '{}'", folder.string());
        return false;
    }
    return true;
}

// Level 10, second visit, Win gives level10.2-5-win.png; the moment's number keeps the files of a
// visit in playing order when sorted by name.
std::string RunScreenshots::FileName(int level, int visit, RunMoments::Moment moment) {
    const std::string again = visit > 1 ? fmt::format(".{}", visit) : "";
    return fmt::format("level{:02}{}-{}-{}.png", level, again, static_cast<int>(moment),
                       RunMoments::Name(moment));
}

bool RunScreenshots::AfterFrame(platform::World& world, std::string& error) {
    const RunMoments::Moment moment = _moments.Observe(world);
    if (moment == RunMoments::Moment::None) return true;
    // The start moment alone raises the count, so the later pictures of the visit carry the same
    // number.
    if (moment == RunMoments::Moment::Start) _visit = ++_visits[_moments.Level()];
    const std::filesystem::path file = _folder / FileName(_moments.Level(), _visit, moment);
    if (!_maker->Write(world, file, error)) return false;
    _written.push_back(file);
    return true;
}

} // namespace app
