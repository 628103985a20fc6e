#pragma once
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

class GameSession;

// The driver protocol: one JSON object per line in, one JSON line out per command.
//   {"cmd":"step","frames":N,"dt":S}              run N frames (default 1) of S seconds (default 1/60)
//   {"cmd":"pointer","action":"down"|"move"|"up","x":X,"y":Y}   pointer input for the next frame
//   {"cmd":"screen"}  the screen size; with "width" and "height" it sets it
//   {"cmd":"click","name":"…"}                     press and release a button through the UI routing
//   {"cmd":"state"}, {"cmd":"find","name":"…"}, {"cmd":"events"}, {"cmd":"store"}, {"cmd":"quit"}
// Every answer has "ok"; a line that is not a good command gets {"ok":false,"error":"…"} and the
// game goes on as if it had not been sent.
class Driver {
public:
    static constexpr int MAX_FRAMES_PER_STEP = 1000000;
    static constexpr double MAX_DT = 1.0;

    explicit Driver(GameSession& session) : _session(session) {}

    // Answers one line.
    nlohmann::json Handle(const std::string& line);
    // Reads lines until the end of the input or a quit; answers each on its own line.
    void Run(std::istream& in, std::ostream& out);

    bool QuitRequested() const { return _quit; }

private:
    nlohmann::json Dispatch(const nlohmann::json& command);
    nlohmann::json Step(const nlohmann::json& command);
    nlohmann::json Pointer(const nlohmann::json& command);
    nlohmann::json Screen(const nlohmann::json& command);
    nlohmann::json Click(const nlohmann::json& command);
    nlohmann::json Find(const nlohmann::json& command);
    nlohmann::json Events();

    GameSession& _session;
    bool _quit = false;
};

} // namespace app
