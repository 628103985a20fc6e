#include "app/web/WebGame.h"

#include "app/session/SceneQuery.h"
#include "content/CompactLevels.h"
#include "content/MainScene.h"
#include "platform/audio/AudioFacility.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/core/FileBytes.h"
#include "platform/feedback/BrowserHaptics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/BrowserStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <emscripten/em_js.h>
#include <vector>

// clang-format off
// A moment of the start on the page's clock (performance.mark), for the page's benchmark: the
// levels read, the context made, the scene built, the renderer ready, the first frame drawn.
EM_JS(void, BakelineMark, (const char* name), {
    if (typeof performance !== "undefined" && performance.mark) performance.mark(UTF8ToString(name));
});
// clang-format on

namespace app {

namespace {

// The longest frame the game is stepped by; a slower device plays slower rather than in jumps.
constexpr double MAX_FRAME_SECONDS = 0.1;

SessionSetup OpenSave() {
    SessionSetup setup;
    platform::BrowserStoreOpening opening =
        platform::BrowserStore::Open(platform::BrowserStore::LocalStorage());
    setup.warnings = std::move(opening.warnings);
    if (opening.store) {
        setup.store = std::move(opening.store);
    } else {
        setup.warnings.push_back(opening.error + "; progress will not be saved");
    }
    setup.hapticsBackEnd =
        std::make_unique<platform::BrowserHaptics>(platform::BrowserHaptics::DeviceVibrate());
    // WebAudio through the toolchain's OpenAL; it starts at the player's first touch or click.
    setup.audioBackEnd = std::make_unique<platform::OpenAlAudio>();
    return setup;
}

// The packed levels.
content::LevelSetLoad LoadLevels(const std::string& file) {
    std::vector<uint8_t> bytes;
    switch (platform::ReadFileBytes(file, bytes)) {
    case platform::FileRead::CannotOpen:
        return {{}, {file + ": (file): expected compact levels, got nothing (cannot open it)"}};
    case platform::FileRead::CannotRead:
        return {{}, {file + ": (file): cannot be read"}};
    case platform::FileRead::Read:
        break;
    }
    return content::CompactLevels::Read(bytes, file);
}

void PrintLine(const platform::LogLine& line) {
    // Standard error shows as a warning in the page's console, standard output as information.
    std::FILE* out = line.level == platform::LogLevel::Warning ? stderr : stdout;
    std::fprintf(out, "bakeline: %s\n", line.text.c_str());
}

} // namespace

std::unique_ptr<WebGame> WebGame::Start(const WebPaths& paths, std::string& error) {
    BakelineMark("bakeline-main");
    const content::LevelSetLoad levels = LoadLevels(paths.levels);
    BakelineMark("bakeline-levels");
    if (!levels.errors.empty()) {
        error = levels.errors.front();
        for (size_t i = 1; i < levels.errors.size(); ++i)
            error += "\n" + levels.errors[i];
        return nullptr;
    }
    std::unique_ptr<BrowserPage> page = BrowserPage::Open(paths.canvas, error);
    if (page == nullptr) return nullptr;
    BakelineMark("bakeline-context");
    render::RenderSettings settings;
    settings.fontPath = paths.font;
    std::unique_ptr<WebGame> game(new WebGame(OpenSave(), std::move(page), settings));
    game->_session.SetLogSink(&PrintLine);
    const std::vector<std::string> problems =
        game->_session.Build([&](platform::World& w) { return content::BuildMainScene(w, levels.levels); });
    if (!problems.empty()) {
        error = "the scene is wired wrong: " + problems.front();
        return nullptr;
    }
    BakelineMark("bakeline-scene");
    if (!game->_renderer.Initialize(error)) return nullptr;
    BakelineMark("bakeline-renderer");
    if (!game->_renderer.FontProblem().empty())
        std::fprintf(stderr, "bakeline: %s; drawing without text\n", game->_renderer.FontProblem().c_str());
    return game;
}

WebGame::WebGame(SessionSetup setup, std::unique_ptr<BrowserPage> page, render::RenderSettings settings)
    : _session(std::move(setup)), _page(std::move(page)), _renderer(std::move(settings)) {
    _page->SetOnLeave([this] { Leave(); });
    _page->SetOnGesture([this] { _session.GetWorld().GetAudio().OnUserGesture(); });
}

void WebGame::Leave() {
    // Coins still in the air are paid now: the page may never come back. Each frame already saves
    // what it changed; this also retries a save the storage refused before.
    _session.Quit();
    _paused = true;
}

void WebGame::Frame() {
    const double now = BrowserPage::Now();
    _session.GetWorld().GetAudio().SetHidden(_page->Hidden());
    if (_page->Hidden()) {
        _paused = true;
        ++_pausedFrames;
        return;
    }
    if (_paused) {
        // Hidden time is no play time: the clock starts again from this frame.
        _lastMs = now;
        _paused = false;
        _resuming = _pausedFrames > 0;
    }
    platform::World& world = _session.GetWorld();
    const glm::ivec2 size = _page->FitDrawingBuffer();
    world.Input().screenSize = platform::Vec2(size);
    _page->TakePointerEvents(_events);
    for (const platform::PointerEvent& e : _events)
        world.Input().Push(e);
    const double dt = std::clamp((now - _lastMs) / 1000.0, 0.0, MAX_FRAME_SECONDS);
    if (_resuming) _resumeStep = dt;
    _resuming = false;
    _session.Step(dt);
    _lastMs = now;
    _renderer.Render(world, size);
    if (!_drawn) {
        _drawn = true;
        BakelineMark("bakeline-first-frame");
    }
}

const std::string& WebGame::StateJson() {
    platform::World& world = _session.GetWorld();
    nlohmann::json state = query::State(world);
    const glm::ivec2 size = _page->DrawingBufferSize();
    const float scale = _page->PixelScale();
    nlohmann::json taps = nlohmann::json::object();
    for (const std::string& name : state["buttons"].get<std::vector<std::string>>()) {
        platform::Button* button = query::FindButton(world, name);
        auto* rect =
            button != nullptr ? button->GetGameObject().GetComponent<platform::RectTransform>() : nullptr;
        if (rect == nullptr) continue;
        const platform::Rect screen = rect->ScreenRect();
        if (screen.IsEmpty()) continue;
        const platform::Vec2 centre = screen.Center();
        taps[name] = {centre.x / scale, (static_cast<float>(size.y) - centre.y) / scale};
    }
    state["taps"] = std::move(taps);
    // Where the HUD's wallet and the screens' titles are (CSS pixels: left, top, right, bottom), so a
    // test can see that they keep apart at every size of page.
    nlohmann::json rects = nlohmann::json::object();
    for (const char* name :
         {"Wallet", "StartWallet", "ShopWallet", "Title", "WinTitle", "ShopTitle", "SteerHint"}) {
        platform::GameObject* object = world.Find(name);
        auto* rect = object != nullptr && object->ActiveInHierarchy()
                         ? object->GetComponent<platform::RectTransform>()
                         : nullptr;
        if (rect == nullptr) continue;
        const platform::Rect screen = rect->ScreenRect();
        const float height = static_cast<float>(size.y);
        rects[name] = {screen.min.x / scale, (height - screen.max.y) / scale, screen.max.x / scale,
                       (height - screen.min.y) / scale};
    }
    state["rects"] = std::move(rects);
    state["page"] = {{"drawingBuffer", {size.x, size.y}},
                     {"pixelScale", scale},
                     {"paused", _paused},
                     {"pausedFrames", _pausedFrames},
                     {"resumeStep", _resumeStep}};
    // Whether a cue played now would be heard, and how many voices are sounding.
    platform::AudioFacility& audio = _session.GetWorld().GetAudio();
    state["audio"] = {{"audible", audio.IsAudible()},
                      {"busyVoices", audio.BusyVoices()},
                      {"cuesPlayed", audio.CuesPlayed()}};
    _stateText = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return _stateText;
}

} // namespace app
