/*
 * Checks a folder of level files, or draws a PNG map of each level in it. The options sit in a
 * shared struct, because parsing fills them after the subcommand has been registered and the
 * returned callback reads them later still. When it runs, the folder is settled first, with the
 * shipped one as default, and then handed to the check or to the drawing.
 */
#include "app/headless/cli/Commands.h"
#include "app/levelmaps/LevelMapPainter.h"
#include "app/session/MainSceneBridge.h"
#include "content/LevelTools.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace app {

namespace {

struct LevelsOptions {
    std::string action;
    std::string folder;
    std::string out = ".";
};

int Check(const std::filesystem::path& folder, Io& io) {
    const std::vector<std::string> problems = content::CheckLevels(folder);
    for (const std::string& problem : problems)
        io.out << problem << '\n';
    if (!problems.empty()) {
        io.out << problems.size() << " problems in " << folder.string() << '\n';
        return 1;
    }
    // The levels are loaded here just to be counted, once the check has found no problem.
    io.out << scene::LoadLevels(folder).files.size() << " levels in " << folder.string() << " are sound\n";
    return 0;
}

int Map(const std::filesystem::path& folder, const std::filesystem::path& out, Io& io) {
    const scene::Levels levels = scene::LoadLevels(folder);
    for (const std::string& e : levels.errors)
        io.err << "bakeline levels map: " << e << '\n';
    // Load errors alone do not stop the drawing: the levels that did load still get their maps,
    // and the run ends here when there are none.
    if (levels.files.empty()) return 1;
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        io.err << "bakeline levels map: cannot make the folder " << out.string() << ": " << error.message()
               << '\n';
        return 1;
    }
    int failures = 0;
    for (const content::LevelFile& level : levels.files) {
        // The level's own folder and extension are dropped, so a level file a/b.json is drawn to
        // b.png directly inside `out`.
        const std::filesystem::path png =
            out / std::filesystem::path(level.file).filename().replace_extension(".png");
        std::string problem;
        if (app::DrawLevelMap(level, png, problem)) {
            io.out << "wrote " << png.string() << " (" << level.name << ")\n";
        } else {
            io.err << "bakeline levels map: " << level.file << ": " << problem << '\n';
            // A failed picture does not keep the others from being drawn; it is counted and makes
            // the exit code 1.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

int RunLevels(const LevelsOptions& o, Io& io) {
    const std::filesystem::path folder =
        o.folder.empty() ? scene::LevelsFolder() : std::filesystem::path(o.folder);
    return o.action == "check" ? Check(folder, io) : Map(folder, o.out, io);
}

} // namespace

CommandRun AddLevelsCommand(CLI::App& app, Io& io) {
    auto options = std::make_shared<LevelsOptions>();
    CLI::App* levels = app.add_subcommand("levels", "Check the level files, or draw a map picture of each");
    levels->add_option("action", options->action, "check: report every fault; map: write one PNG per level")
        ->required()
        ->check(CLI::IsMember({"check", "map"}));
    levels
        ->add_option("--folder", options->folder,
                     "Folder with index.json and the level files (default: shipped)")
        ->type_name("DIR");
    levels->add_option("--out", options->out, "Where map pictures go")
        ->type_name("DIR")
        ->capture_default_str();
    return [options, &io] { return RunLevels(*options, io); };
}

} // namespace app
