/*
 * Runs the bakeline command line inside the test process and checks its exit code and what it
 * prints. The Bakeline helper hands the arguments and an input text to app::RunBakeline and
 * returns both output streams as an Outcome. The tests expect code 2 for arguments that can't be
 * used, 1 for a command that was understood but failed, and 0 for success. Tests that touch the
 * disk work under a TempFolder of their own and remove it at the end. A save opened through
 * SaveLocation stays claimed while its store lives, so a test has to let go of it before a command
 * can read that folder.
 */
#include "app/headless/cli/BakelineCli.h"
#include "app/headless/cli/SaveLocation.h"
#include "content/LevelTools.h"
#include "platform/store/Store.h"
#include "tests/app/HeadlessFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

// The code starts at -1, which no test expects, so an Outcome that was left unfilled can't pass
// for a success or for an expected failure.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Takes the arguments by value because the program name is put in front of them, as a real argv
// has it. The input stands in for standard input, which the drive command reads.
Outcome Bakeline(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "bakeline");
    // These pointers lead into the strings of args, so the program name has to be inserted before
    // they are taken: a later insert could move the strings and leave the pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome run;
    run.code = app::RunBakeline(static_cast<int>(argv.size()), argv.data(), {in, out, err});
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Gives a path that doesn't exist yet. The process id keeps test processes running side by side
// apart, and whatever an earlier run left there is removed. The folder is not created, as some
// tests need it absent or put a plain file in its place; the others call create_directories or let
// the store make it.
std::filesystem::path TempFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bakeline-cli-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(CommandLineTest, BadArgumentsGetAClearMessageAndExitCodeTwo) {
    const struct {
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {{}, "A subcommand is required"},
        {{"bogus"}, "unknown subcommand 'bogus'"},
        {{"sim", "--levels", "0"}, "--levels"},
        {{"sim", "--levels", "many"}, "--levels"},
        {{"sim", "--dt", "0"}, "--dt"},
        // A NaN compares false with both ends of a range; infinities and numbers past a double's
        // range are no times either.
        {{"sim", "--dt", "nan"}, "--dt: Value nan is not a finite number"},
        {{"sim", "--dt", "-inf"}, "--dt: Value -inf is not a finite number"},
        {{"sim", "--dt", "1e400"}, "--dt"},
        {{"sim", "--timeout", "nan"}, "--timeout: Value nan is not a finite number"},
        {{"sim", "--timeout", "inf"}, "--timeout"},
        {{"sim", "--save", "/tmp/x", "--fresh"}, "excludes"},
        {{"sim", "--speed", "3"}, "--speed"},
        {{"replay"}, "file is required"},
        {{"save"}, "action is required"},
        {{"save", "wipe"}, "wipe"},
        {{"levels", "draw"}, "draw"},
        {{"drive", "--seed", "-4"}, "--seed"},
        {{"sim", "--autoplay", "--fresh", "--screenshots", "/proc/bakeline-pictures"}, "--screenshots"},
    };
    // The message has to name the option or word at fault, not just fail. The picture folder in
    // the last case lies under /proc, where no folder can be made even by root, so that case
    // doesn't depend on who runs the test.
    for (const auto& c : cases) {
        const Outcome run = Bakeline(c.args);
        EXPECT_EQ(run.code, 2) << ::testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos)
            << ::testing::PrintToString(c.args) << ": " << run.err;
    }
}

TEST(CommandLineTest, HelpIsPrintedAndSucceeds) {
    // Asking for help is a success and goes to the normal output, whereas giving no subcommand at
    // all is an error with code 2.
    const Outcome top = Bakeline({"--help"});
    EXPECT_EQ(top.code, 0);
    EXPECT_NE(top.out.find("sim"), std::string::npos);
    EXPECT_NE(top.out.find("drive"), std::string::npos);
    const Outcome sim = Bakeline({"sim", "--help"});
    EXPECT_EQ(sim.code, 0);
    EXPECT_NE(sim.out.find("--autoplay"), std::string::npos) << sim.out;
}

TEST(CommandLineTest, PicturesAskedOfABuildThatCannotDrawAreRefusedBeforeTheRun) {
    const std::filesystem::path folder = TempFolder("no-pictures");
    const Outcome run = Bakeline({"sim", "--autoplay", "--fresh", "--screenshots", folder.string()});
    // The arguments themselves are fine, so this is code 1 and not 2.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot draw pictures"), std::string::npos) << run.err;
    // The bot's run prints a line starting with "level 1" once it has played the first level. Its
    // absence shows that the refusal came before the play and not after it.
    EXPECT_EQ(run.out.find("level 1"), std::string::npos) << "a level was played: " << run.out;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, AMissingOrBrokenRecordingIsReported) {
    const Outcome missing = Bakeline({"replay", "/nonexistent/run.json"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read the recording"), std::string::npos) << missing.err;
    const std::filesystem::path folder = TempFolder("broken");
    std::filesystem::create_directories(folder);
    // The format name is right and the version is not, so the reader gets past the first check and
    // has to complain about the version.
    std::ofstream(folder / "run.json") << "{\"format\": \"bakeline-recording\", \"version\": 9}";
    const Outcome broken = Bakeline({"replay", (folder / "run.json").string()});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("'version' 9 is not supported"), std::string::npos) << broken.err;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, SaveShowPrintsTheKeysAndResetClearsThem) {
    const std::filesystem::path folder = TempFolder("save");
    // TempFolder made nothing, so this asks for a save that doesn't exist. That counts as an empty
    // save and not as an error.
    const Outcome none = Bakeline({"save", "show", "--save", folder.string()});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "{}\n");
    EXPECT_FALSE(std::filesystem::exists(folder)) << "showing a save creates nothing";
    {
        // The inner block ends the life of the opening. Without it the store would still hold the
        // save, and the show command below would find it in use and fail.
        app::SaveLocation::Opening opening = app::SaveLocation::Open(folder);
        ASSERT_TRUE(opening.durable);
        opening.store->SetInt("index-level", 4);
        opening.store->SetString("selectedKey:color000x", "Mintcolor");
        ASSERT_TRUE(opening.store->Flush());
    }
    const Outcome show = Bakeline({"save", "show", "--save", folder.string()});
    EXPECT_EQ(show.code, 0);
    const nlohmann::json shown = nlohmann::json::parse(show.out);
    // The values keep their types: the number is printed as a number and the text as a string.
    EXPECT_EQ(shown, (nlohmann::json{{"index-level", 4}, {"selectedKey:color000x", "Mintcolor"}}));
    const Outcome reset = Bakeline({"save", "reset", "--save", folder.string()});
    EXPECT_EQ(reset.code, 0);
    // The count is that of the two keys set above.
    EXPECT_NE(reset.out.find("cleared 2 keys"), std::string::npos) << reset.out;
    EXPECT_EQ(nlohmann::json::parse(Bakeline({"save", "show", "--save", folder.string()}).out),
              nlohmann::json::object());
    std::filesystem::remove_all(folder);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    // The map is sorted by file name, so two snapshots compare equal whatever order the directory
    // lists its files in.
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode matters because the bytes are compared, and in one test changed and written
        // back.
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// The store closes when this returns, which leaves the folder free for a command. A failed ASSERT
// leaves only this helper and marks the test as failed, but the caller goes on.
void WriteSave(const std::filesystem::path& folder) {
    app::SaveLocation::Opening opening = app::SaveLocation::Open(folder);
    ASSERT_TRUE(opening.durable);
    opening.store->SetInt("index-level", 4);
    opening.store->SetInt("BuyZone1", 1);
    ASSERT_TRUE(opening.store->Flush());
}

TEST(CommandLineTest, SaveShowChangesNothingAndFailsOnADamagedSave) {
    const std::filesystem::path folder = TempFolder("show");
    WriteSave(folder);
    // The snapshot covers the whole folder, so it also catches a file that showing might leave
    // beside the save.
    const auto good = FolderContents(folder);
    const Outcome show = Bakeline({"save", "show", "--save", folder.string()});
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_EQ(nlohmann::json::parse(show.out), (nlohmann::json{{"index-level", 4}, {"BuyZone1", 1}}));
    EXPECT_EQ(FolderContents(folder), good) << "showing left files behind or changed one";

    std::string bytes = good.at("save.db");
    // Adds 1 to reach the 'u' of BuyZone1. 'u' is 0x75, and flipping the bit of value 4 gives
    // 0x71, which is 'q'. The length and the other bytes stay the same, so the damage is one
    // plausible letter and not a broken layout.
    bytes[bytes.find("BuyZone1") + 1] ^= 4; // a bought zone renamed BqyZone1
    // The unnamed stream is closed at the end of this statement, so the changed bytes are in the
    // file before the snapshot and the next command read it.
    std::ofstream(folder / "save.db", std::ios::binary | std::ios::trunc) << bytes;
    const auto damaged = FolderContents(folder);
    const Outcome broken = Bakeline({"save", "show", "--save", folder.string()});
    EXPECT_EQ(broken.code, 1);
    // Nothing may be printed from a damaged save, not even the keys that could still be read: a
    // script taking the output would believe them.
    EXPECT_EQ(broken.out, "");
    EXPECT_NE(broken.err.find("is damaged"), std::string::npos) << broken.err;
    EXPECT_NE(broken.err.find((folder / "save.db").string()), std::string::npos) << broken.err;
    EXPECT_EQ(FolderContents(folder), damaged) << "showing moved or replaced the damaged save";
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, ASaveInUseIsNotPlayedOnOrChangedByASecondBakeline) {
    const std::filesystem::path folder = TempFolder("in-use");
    WriteSave(folder);
    // The save is held by this same process, so the claim on it has to work between two openings
    // within one process and not just between two programs.
    app::SaveLocation::Opening game = app::SaveLocation::Open(folder);
    ASSERT_TRUE(game.durable);

    // A run of the bot plays on without saving, and says so.
    const Outcome sim = Bakeline({"sim", "--autoplay", "--levels", "1", "--save", folder.string()});
    EXPECT_EQ(sim.code, 0) << sim.err;
    EXPECT_NE(sim.err.find("in use by another process"), std::string::npos) << sim.err;
    EXPECT_NE(sim.err.find("progress will not be saved"), std::string::npos) << sim.err;
    // The quit line ends the command at once. What counts here is that it gives the same warning
    // as sim.
    const Outcome drive = Bakeline({"drive", "--save", folder.string()}, "{\"cmd\":\"quit\"}\n");
    EXPECT_NE(drive.err.find("in use by another process"), std::string::npos) << drive.err;
    // A game in a window stops before it starts.
    app::SaveOptions play{folder.string()};
    // This option turns the warning into a refusal: SetupFor returns false and fills in the error,
    // where sim above went on with a store that isn't saved.
    play.stopWhenInUse = true;
    app::SessionSetup setup;
    std::string error;
    EXPECT_FALSE(app::SetupFor(play, 1, false, setup, error));
    EXPECT_NE(error.find("in use by another process"), std::string::npos) << error;
    // The save tools leave it alone.
    for (const char* action : {"show", "reset"}) {
        // Both tools fail with code 1. That reset cleared nothing shows further down, where
        // BuyZone1 is still in the save.
        const Outcome tool = Bakeline({"save", action, "--save", folder.string()});
        EXPECT_EQ(tool.code, 1) << action;
        EXPECT_NE(tool.err.find("in use by another process"), std::string::npos) << tool.err;
    }

    // Written after the other commands have tried the save, so it also shows that they did not
    // take it away from its holder.
    game.store->SetInt("index-level", 5); // the game that has the save goes on saving
    ASSERT_TRUE(game.store->Flush());
    // Dropping the store gives up the save. If it were still held, the show command would print no
    // JSON and the parse below would throw.
    game.store.reset();
    const Outcome show = Bakeline({"save", "show", "--save", folder.string()});
    EXPECT_EQ(nlohmann::json::parse(show.out), (nlohmann::json{{"index-level", 5}, {"BuyZone1", 1}}));
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, TheSaveFolderFollowsTheDataFolderRules) {
    const struct {
        std::map<std::string, std::string> environment;
        const char* expected; // empty: no folder
    } cases[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/bakeline"},
        {{{"XDG_DATA_HOME", "relative/path"}, {"HOME", "/home/p"}}, "/home/p/.local/share/bakeline"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/bakeline"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/bakeline"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // DefaultDirectory asks this function instead of the real environment, so the result
        // doesn't depend on the machine. A variable that isn't set gives nullopt and one set to
        // nothing gives an empty string; the table has both, and both lead to the folder under
        // HOME.
        auto environment = [&c](const char* name) -> std::optional<std::string> {
            auto it = c.environment.find(name);
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        };
        std::string error;
        // XDG_DATA_HOME counts only as an absolute path. A relative one would make the save move
        // with the working directory, so it is passed over for HOME.
        const std::filesystem::path folder = app::SaveLocation::DefaultDirectory(environment, error);
        EXPECT_EQ(folder.string(), c.expected);
        // There is an error exactly when there is no folder: for the empty environment both sides
        // are false, for the other cases both are true.
        EXPECT_EQ(error.empty(), std::string(c.expected) != "") << error;
    }
}

TEST(CommandLineTest, AnUnusableSaveFolderFallsBackToAnUnsavedRun) {
    const std::filesystem::path file = TempFolder("blocked");
    // A plain file at the path makes it impossible to create the folder or to open a save inside
    // it.
    std::ofstream(file) << "a file where the folder should be";
    app::SaveLocation::Opening opening = app::SaveLocation::Open(file);
    EXPECT_FALSE(opening.durable);
    // A store is handed out even then, so the game can run on it; durable is what tells the caller
    // that nothing will be kept.
    ASSERT_NE(opening.store, nullptr);
    ASSERT_FALSE(opening.warnings.empty());
    EXPECT_NE(opening.warnings.back().find("progress will not be saved"), std::string::npos)
        << opening.warnings.back();
    std::filesystem::remove(file);
}

TEST(CommandLineTest, LevelsCheckNamesEveryFaultAndFails) {
    const std::filesystem::path folder = TempFolder("levels");
    std::filesystem::create_directories(folder);
    // The check starts from index.json, so the faulty level has to be listed there to be looked
    // at.
    std::ofstream(folder / "index.json") << "{\"levels\": [\"one.json\"]}";
    std::ofstream(folder / "one.json") << "{\"name\": 3}";
    const Outcome check = Bakeline({"levels", "check", "--folder", folder.string()});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find("one.json"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("problems in"), std::string::npos) << check.out;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, LevelsCheckNamesANumberPastTheRangeOfADouble) {
    const std::filesystem::path folder = TempFolder("levels-huge");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "index.json") << "{\"levels\": [\"one.json\"]}";
    // 1e400 is well-formed JSON, but the largest double is about 1.8e308. The message has to lead
    // to the file and the field, not just say that the parse failed.
    std::ofstream(folder / "one.json") << "{\"endLine\": 1e400, \"pieces\": []}";
    const Outcome level = Bakeline({"levels", "check", "--folder", folder.string()});
    EXPECT_EQ(level.code, 1);
    EXPECT_NE(
        level.out.find("one.json: endLine: expected valid JSON, got a number past the range of a double"),
        std::string::npos)
        << level.out;

    // The same fault in the index itself, this time negative. one.json is still faulty, so the
    // expected text names index.json to tell the two apart.
    std::ofstream(folder / "index.json") << "{\"levels\": [\"one.json\"], \"count\": -1e999}";
    const Outcome index = Bakeline({"levels", "check", "--folder", folder.string()});
    EXPECT_EQ(index.code, 1);
    EXPECT_NE(
        index.out.find("index.json: count: expected valid JSON, got a number past the range of a double"),
        std::string::npos)
        << index.out;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, ARecordingAskingForHugeWorkIsRefusedBeforeItPlays) {
    const std::filesystem::path folder = TempFolder("huge-recording");
    std::filesystem::create_directories(folder);
    // Forty entries of 100000000 make 4000000000, more than a signed 32-bit number holds. The
    // limit of 50000000 is already passed by the first, so the message must name entry 0, which
    // shows that the sum is checked as it grows.
    std::string frames;
    for (int i = 0; i < 40; ++i)
        frames += std::string(i == 0 ? "" : ",") + "[0,100000000]";
    // The other fields are filled in so that the refusal is about the frames and not about
    // something absent.
    std::ofstream(folder / "run.json")
        << R"({"format":"bakeline-recording","version":1,"seed":1,"screen":[1080,1920],"levels":[],)"
        << R"("save":{},"frames":[)" << frames << R"(],"input":[],"final":{}})";
    const Outcome replay = Bakeline({"replay", (folder / "run.json").string()});
    EXPECT_EQ(replay.code, 1);
    EXPECT_NE(replay.err.find("'frames' entry 0 brings the frames past 50000000"), std::string::npos)
        << replay.err;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, SettingsWithANumberPastTheRangeOfADoubleAreWarnedAboutAndTheRunGoesOn) {
    const std::filesystem::path folder = TempFolder("settings-huge");
    std::filesystem::create_directories(folder);
    // The settings lie in the save folder. The bad number starts at column 37 of this text,
    // counted from 1, and the warning must give that place along with the path of the field.
    std::ofstream(folder / "analytics-settings.json") << R"({"platforms": {"linux": {"gameKey": 1e400}}})";
    const Outcome sim = Bakeline({"sim", "--autoplay", "--levels", "1", "--save", folder.string()});
    // Faulty settings are no reason to stop: the run succeeds and the warning is the only trace of
    // them.
    EXPECT_EQ(sim.code, 0) << sim.err;
    EXPECT_NE(sim.err.find("analytics-settings.json: not valid JSON (a number past the range of a double at "
                           "line 1, column 37, in platforms.linux.gameKey)"),
              std::string::npos)
        << sim.err;
    EXPECT_NE(sim.out.find("played 1 level"), std::string::npos) << sim.out;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, StoredTextThatIsNotUtf8IsShownAndRecordedWithReplacements) {
    const std::filesystem::path folder = TempFolder("not-utf8");
    {
        app::SaveLocation::Opening opening = app::SaveLocation::Open(folder);
        ASSERT_TRUE(opening.durable);
        // The byte 0xff can't occur in UTF-8, and 0xe9 opens a sequence of three bytes that the
        // text doesn't finish. nlohmann's dump throws on such text unless it is told to replace
        // it, so each of the two is expected back as one U+FFFD.
        opening.store->SetString("note\xff", "caf\xe9");
        ASSERT_TRUE(opening.store->Flush());
    }
    const Outcome show = Bakeline({"save", "show", "--save", folder.string()});
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_EQ(nlohmann::json::parse(show.out), (nlohmann::json{{"note\uFFFD", "caf\uFFFD"}})) << show.out;

    const std::string record = (folder / "run.json").string();
    // A recording carries the entries of the save, so the same bad text has to get through this
    // writer as well.
    const Outcome sim =
        Bakeline({"sim", "--autoplay", "--levels", "1", "--save", folder.string(), "--record", record});
    EXPECT_EQ(sim.code, 0) << sim.err;
    // Guards against an empty or cut-off file, which would make the replay below say little.
    ASSERT_GT(std::filesystem::file_size(record), 1000u);
    const Outcome replay = Bakeline({"replay", record});
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_NE(replay.out.find("matches the recording"), std::string::npos) << replay.out;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, LevelsCheckAndMapRunTheLevelToolsOnTheShippedLevels) {
    // The expected faults come from the tool's own function, so this test checks that the command
    // passes them on and holds whether or not the levels have faults.
    const std::vector<std::string> problems = content::CheckLevels(app::scene::LevelsFolder());
    const Outcome check = Bakeline({"levels", "check"});
    EXPECT_EQ(check.code, problems.empty() ? 0 : 1) << check.out;
    for (const std::string& problem : problems)
        EXPECT_NE(check.out.find(problem), std::string::npos) << problem;

    const std::filesystem::path folder = TempFolder("maps");
    const Outcome map = Bakeline({"levels", "map", "--out", folder.string()});
    EXPECT_EQ(map.code, 0) << map.err;
    // One map per level is expected. The files are counted by walking from the folder's iterator
    // to a default-made one, which is the end.
    const size_t levels = app::scene::LoadLevels(app::scene::LevelsFolder()).files.size();
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
        static_cast<std::ptrdiff_t>(levels));
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, SimPrintsALinePerLevelAndItsRecordingReplays) {
    const std::filesystem::path folder = TempFolder("sim");
    std::filesystem::create_directories(folder);
    const std::string record = (folder / "run.json").string();
    const Outcome sim =
        Bakeline({"sim", "--autoplay", "--levels", "2", "--fresh", "--seed", "5", "--record", record});
    // An ASSERT, because without a good run there is no recording to replay.
    ASSERT_EQ(sim.code, 0) << sim.err;
    // The first number counts levels from 1 for the reader, while the index in brackets counts
    // from 0.
    EXPECT_NE(sim.out.find("level 1/2 (index 0): "), std::string::npos) << sim.out;
    EXPECT_NE(sim.out.find("level 2/2 (index 1): "), std::string::npos) << sim.out;
    EXPECT_NE(sim.out.find("played 2 levels"), std::string::npos) << sim.out;
    EXPECT_EQ(sim.err.find("warning"), std::string::npos) << sim.err;
    const Outcome replay = Bakeline({"replay", record});
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_NE(replay.out.find("matches the recording"), std::string::npos) << replay.out;
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, DriveAnswersEveryLineOnTheMainScene) {
    // SellButton is clicked before the run has started, and the step after StartButton gives the
    // game a frame to act. The last line is no JSON, and there is no quit: the end of the input
    // ends the command.
    const Outcome drive = Bakeline({"drive"}, "{\"cmd\":\"step\",\"frames\":30}\n"
                                              "{\"cmd\":\"click\",\"name\":\"SellButton\"}\n"
                                              "{\"cmd\":\"click\",\"name\":\"StartButton\"}\n"
                                              "{\"cmd\":\"step\"}\nnot json\n");
    ASSERT_EQ(drive.code, 0) << drive.err;
    std::istringstream lines(drive.out);
    std::vector<nlohmann::json> answers;
    // Each line has to be a whole JSON value of its own, otherwise parse throws and the test
    // fails.
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    // Five lines in give five answers out, the bad one included, so a program at the other end can
    // pair them by counting.
    ASSERT_EQ(answers.size(), 5u) << drive.out;
    EXPECT_EQ(answers[0]["state"], "start");
    EXPECT_FALSE(answers[1]["clicked"]) << "the sell button is not shown on the start screen";
    EXPECT_TRUE(answers[2]["clicked"]) << answers[2];
    EXPECT_EQ(answers[3]["state"], "playing");
    EXPECT_FALSE(answers[4]["ok"]);
}

} // namespace
