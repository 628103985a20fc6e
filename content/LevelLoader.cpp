/*
 * Turns JSON text into levels and hands a level out only when no fault was found in it. ParseLevel
 * makes one Checker for the text, reads the root fields, then sends each piece to the parser for
 * its type, which appends to the LevelFile being built. After a field fault the parsers go on with
 * fallback values, so one pass can report many faults. The end line has to be read before the
 * pieces, because it bounds their z. LoadLevelSet does this for a whole folder, where a level's
 * position in the index decides its start.
 */
#include "content/LevelLoader.h"

#include "game/Places.h"
#include "platform/core/JsonText.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {

using nlohmann::json;

namespace {

// A level for each start place.
constexpr int MAX_LEVELS = game::places::START_PLACE_COUNT;
constexpr size_t MAX_FILE_BYTES = size_t{4} * 1024 * 1024;

// Words a faulty value for the "got" part of a message. Lists and objects are named by kind
// instead of printed, which keeps the message short whatever they hold.
std::string Describe(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case json::value_t::string:
        return platform::JsonText::Quote(value.get<std::string>());
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    default:
        return value.dump();
    }
}

// Collects the faults of one file; every check names the field it looked at.
class Checker {
public:
    explicit Checker(std::string file) : _file(std::move(file)) {}

    // Adds a message such as "level01.json: pieces[2].x: expected a number, got null". It records
    // and returns, so the caller must still pick a value to go on with.
    void Fail(const std::string& field, const std::string& expected, const std::string& got) {
        _errors.push_back(fmt::format("{}: {}: expected {}, got {}", _file, field, expected, got));
    }
    void Fail(const std::string& field, const std::string& message) {
        _errors.push_back(fmt::format("{}: {}: {}", _file, field, message));
    }
    std::vector<std::string>& Errors() { return _errors; }

    // Refuses keys outside the allowed list. Without this, a misspelt optional key such as "widht"
    // would go unnoticed and the width would silently take its fallback. For pieces the list must
    // contain "type", which sits in the same object.
    void OnlyKeys(const json& object, const std::string& path, std::initializer_list<const char*> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* key : allowed)
                known |= it.key() == key;
            if (!known) {
                std::string list;
                for (const char* key : allowed)
                    list += (list.empty() ? "" : ", ") + std::string(key);
                Fail(Join(path, it.key()), "unknown key (expected one of " + list + ")");
            }
        }
    }

    // Empty both for an absent field and for a faulty one. An absent optional field leaves no
    // message; the other cases do, so callers need not report again.
    std::optional<float> Number(const json& object, const std::string& path, const char* key, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(Join(path, key), "a number", "nothing (the field is missing)");
            return std::nullopt;
        }
        if (!it->is_number()) {
            Fail(Join(path, key), "a number", Describe(*it));
            return std::nullopt;
        }
        // Checked as a double before it is narrowed to float: a value such as 1e300 is refused
        // here, where the cast could not hold it.
        const double v = it->get<double>();
        if (!std::isfinite(v) || std::abs(v) > 1e6) {
            Fail(Join(path, key), "a finite number of reasonable size", it->dump());
            return std::nullopt;
        }
        return static_cast<float>(v);
    }

    // The fallback also stands in for a faulty value; the message Number has recorded then keeps
    // the level from being handed out with it.
    float NumberOr(const json& object, const std::string& path, const char* key, float fallback) {
        return Number(object, path, key, false).value_or(fallback);
    }

    std::optional<std::string> String(const json& object, const std::string& path, const char* key,
                                      bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(Join(path, key), "a text", "nothing (the field is missing)");
            return std::nullopt;
        }
        if (!it->is_string()) {
            Fail(Join(path, key), "a text", Describe(*it));
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // Maps a text to the value paired with it, matching case exactly, so "Left" does not match
    // "left". A wrong text and a value of another kind end in the same message, which lists the
    // permitted words.
    template <class T>
    std::optional<T> Choice(const json& object, const std::string& path, const char* key, bool required,
                            std::initializer_list<std::pair<const char*, T>> choices) {
        std::string list;
        for (const auto& [name, value] : choices)
            list += (list.empty() ? "" : ", ") + std::string(name);
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(Join(path, key), "one of " + list, "nothing (the field is missing)");
            return std::nullopt;
        }
        if (it->is_string()) {
            for (const auto& [name, value] : choices)
                if (it->template get<std::string>() == name) return value;
        }
        Fail(Join(path, key), "one of " + list, Describe(*it));
        return std::nullopt;
    }

    // One bad part refuses the whole colour and is named by its index, as in "fog[1]". An absent
    // colour is no fault and leaves the default to the caller.
    std::optional<platform::Vec4> Color(const json& object, const std::string& path, const char* key) {
        auto it = object.find(key);
        if (it == object.end()) return std::nullopt;
        const std::string field = Join(path, key);
        if (!it->is_array() || (it->size() != 3 && it->size() != 4)) {
            Fail(field, "a colour [r, g, b] with each part from 0 to 1", Describe(*it));
            return std::nullopt;
        }
        // Starts with 1 in the alpha, so a colour of three parts comes out opaque.
        platform::Vec4 c{1.0f};
        for (size_t i = 0; i < it->size(); ++i) {
            const json& part = (*it)[i];
            if (!part.is_number() || part.get<double>() < 0.0 || part.get<double>() > 1.0) {
                Fail(fmt::format("{}[{}]", field, i), "a number from 0 to 1", Describe(part));
                return std::nullopt;
            }
            c[static_cast<int>(i)] = part.get<float>();
        }
        return c;
    }

    // Builds "pieces[3].x" from "pieces[3]" and "x"; fields of the root have an empty path and
    // stay bare, as in "endLine".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

private:
    std::string _file;
    std::vector<std::string> _errors;
};

struct Bounds {
    float startZ;
    float endZ;
};

// halfWidth is the piece's reach to each side, so its edges are tested and not just its centre: x
// = 1 with a half width of 2 reaches 3 and passes, x = 1.5 reaches 3.5 and fails. The small
// allowance keeps a piece that exactly fills the track from failing by float rounding.
void CheckX(Checker& c, const std::string& path, float x, float halfWidth = 0.0f) {
    if (std::abs(x) + halfWidth > TRACK_HALF_WIDTH + 1e-4f) {
        c.Fail(Checker::Join(path, "x"),
               fmt::format("a place on the track (|x| + half width <= {})", TRACK_HALF_WIDTH),
               fmt::format("{}", x));
    }
}

void CheckZ(Checker& c, const std::string& path, float z, const Bounds& b) {
    if (z < b.startZ || z > b.endZ) {
        c.Fail(Checker::Join(path, "z"),
               fmt::format("a place between the start ({}) and the end line ({})", b.startZ, b.endZ),
               fmt::format("{}", z));
    }
}

// The required z of a piece, checked to lie on the level's stretch of track (0 when it is missing).
float TrackZ(Checker& c, const json& p, const std::string& path, const Bounds& b) {
    const std::optional<float> z = c.Number(p, path, "z", true);
    // The 0 is a filler: Number has already recorded the fault, so this level is not handed out.
    if (!z) return 0.0f;
    CheckZ(c, path, *z, b);
    return *z;
}

// Side::None has no word of its own: a gate expresses it by leaving the side out, and writing
// "none" is refused.
const std::initializer_list<std::pair<const char*, Side>> SIDES = {{"left", Side::Left},
                                                                   {"right", Side::Right}};

// Reads an item and appends it even when it has faults, since the list is discarded with the level
// in that case. The stage has to be read before the toppings, because it decides whether they are
// permitted.
void ParseItem(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "x", "z", "y", "stage", "toppings"});
    ItemPiece item;
    item.position.x = c.NumberOr(p, path, "x", 0.0f);
    item.position.y = c.NumberOr(p, path, "y", 0.4f);
    const std::optional<float> z = c.Number(p, path, "z", true);
    item.stage = c.Choice<ItemStage>(p, path, "stage", false,
                                     {{"start", ItemStage::Start},
                                      {"flour", ItemStage::Flour},
                                      {"dough", ItemStage::Dough},
                                      {"cake", ItemStage::Cake},
                                      {"cake2", ItemStage::Cake2},
                                      {"king", ItemStage::King}})
                     .value_or(ItemStage::Start);
    // An item counts as 0.4 to each side, so x may run to about 2.6 either way.
    CheckX(c, path, item.position.x, 0.4f);
    if (z) {
        item.position.z = *z;
        CheckZ(c, path, *z, b);
    }
    if (item.position.y < 0.0f || item.position.y > 5.0f)
        c.Fail(Checker::Join(path, "y"), "a height from 0 to 5", fmt::format("{}", item.position.y));
    // Leaving the list out suits each stage, but a list that is present needs a cake form, so even
    // an empty one is refused on the others.
    if (auto it = p.find("toppings"); it != p.end()) {
        const std::string field = Checker::Join(path, "toppings");
        if (!it->is_array()) {
            c.Fail(field, "a list of toppings", Describe(*it));
        } else if (item.stage != ItemStage::Cake && item.stage != ItemStage::Cake2) {
            c.Fail(field, "no toppings (only the cake forms \"cake\" and \"cake2\" carry them)",
                   Describe(*it));
        } else {
            // Indexed by the Topping values in order: 0 cream, 1 cream2, 2 cherry, 3 cherry2, 4
            // chocolate. Reordering or extending that enum means changing this size and the tests
            // below.
            bool has[5] = {};
            for (size_t i = 0; i < it->size(); ++i) {
                const json& t = (*it)[i];
                const std::string tf = fmt::format("{}[{}]", field, i);
                static const std::pair<const char*, Topping> names[] = {{"cream", Topping::Cream},
                                                                        {"cream2", Topping::Cream2},
                                                                        {"cherry", Topping::Cherry},
                                                                        {"cherry2", Topping::Cherry2},
                                                                        {"chocolate", Topping::Chocolate}};
                bool found = false;
                for (const auto& [name, value] : names) {
                    if (t.is_string() && t.get<std::string>() == name) {
                        item.toppings.push_back(value);
                        has[static_cast<int>(value)] = true;
                        found = true;
                    }
                }
                if (!found) c.Fail(tf, "one of cream, cream2, cherry, cherry2, chocolate", Describe(t));
            }
            // Tested after the loop, so the order in the file does not matter. The two places are
            // independent: "cream" with "cherry2" passes.
            if (has[0] && has[2])
                c.Fail(field, "\"cream\" or \"cherry\" (the cherry takes the cream's place), not both",
                       "both");
            if (has[1] && has[3])
                c.Fail(field, "\"cream2\" or \"cherry2\" (the cherry takes the cream's place), not both",
                       "both");
            if (has[4] && !(has[0] || has[1] || has[2] || has[3]))
                c.Fail(field, "a cream or cherry under the chocolate", "chocolate alone");
        }
    }
    out.items.push_back(item);
}

void ParseGate(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "tag", "x", "z", "width", "machine", "side"});
    GatePiece gate;
    gate.tag = c.Choice<std::string>(p, path, "tag", true,
                                     {{"Flour", "Flour"},
                                      {"Dough", "Dough"},
                                      {"Cake", "Cake"},
                                      {"Cake2", "Cake2"},
                                      {"KingCake", "KingCake"},
                                      {"Cream", "Cream"},
                                      {"Cream2", "Cream2"},
                                      {"Cherry", "Cherry"},
                                      {"Chocolate", "Chocolate"}})
                   .value_or("");
    gate.x = c.NumberOr(p, path, "x", 0.0f);
    gate.width = c.NumberOr(p, path, "width", 6.0f);
    gate.z = TrackZ(c, p, path, b);
    if (gate.width < 0.5f || gate.width > 2 * TRACK_HALF_WIDTH)
        c.Fail(Checker::Join(path, "width"), fmt::format("a width from 0.5 to {}", 2 * TRACK_HALF_WIDTH),
               fmt::format("{}", gate.width));
    // At the default width of 6 the gate fills the track, so x has to be 0 within the allowance; a
    // width of 3 permits x from -1.5 to 1.5.
    CheckX(c, path, gate.x, gate.width / 2);
    gate.machine =
        c.Choice<std::string>(p, path, "machine", false, {{"cream", "cream"}, {"cherry", "cherry"}})
            .value_or("");
    gate.side = c.Choice<Side>(p, path, "side", false, SIDES).value_or(Side::None);
    // Chocolate is a topping too, but it is left out here and so may not carry a side.
    const bool topping = gate.tag == "Cream" || gate.tag == "Cream2" || gate.tag == "Cherry";
    // A side other than None proves that the key is present, which nlohmann requires when a
    // constant object is indexed, as the message below does.
    if (gate.side != Side::None && !topping)
        c.Fail(Checker::Join(path, "side"),
               "no side marker (only \"Cream\", \"Cream2\" and \"Cherry\" gates shift the player)",
               Describe(p["side"]));
    out.gates.push_back(gate);
}

void ParseObstacle(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "kind", "x", "z", "width", "sweep", "period"});
    ObstaclePiece o;
    // The kind has to be read first, because the default sweep depends on it: 2 for a dynamic
    // obstacle, 0 for a static one.
    o.dynamic = c.Choice<bool>(p, path, "kind", true, {{"static", false}, {"dynamic", true}}).value_or(false);
    o.x = c.NumberOr(p, path, "x", 0.0f);
    o.width = c.NumberOr(p, path, "width", 1.0f);
    o.sweep = c.NumberOr(p, path, "sweep", o.dynamic ? 2.0f : 0.0f);
    o.period = c.NumberOr(p, path, "period", 2.0f);
    o.z = TrackZ(c, p, path, b);
    if (o.width < 0.2f || o.width > 2 * TRACK_HALF_WIDTH)
        c.Fail(Checker::Join(path, "width"), fmt::format("a width from 0.2 to {}", 2 * TRACK_HALF_WIDTH),
               fmt::format("{}", o.width));
    // Tests the outermost reach of the movement. With the default width and sweep a dynamic
    // obstacle reaches 0.5 + 2 = 2.5, so its x can be at most about 0.5 to either side.
    CheckX(c, path, o.x, o.width / 2 + o.sweep);
    // Asks whether the key is there, not what it holds, so even a sweep of 0 is refused on a
    // static obstacle.
    if (!o.dynamic && p.contains("sweep"))
        c.Fail(Checker::Join(path, "sweep"), "no sweep on a static obstacle", Describe(p["sweep"]));
    if (o.period < 0.2f)
        c.Fail(Checker::Join(path, "period"), "a period of at least 0.2 s", fmt::format("{}", o.period));
    out.obstacles.push_back(o);
}

// A pit takes a required side in place of an x. The Left used when it is missing merely fills the
// field of a level that is already refused.
void ParsePit(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "side", "z", "length"});
    PitPiece pit;
    pit.side = c.Choice<Side>(p, path, "side", true, SIDES).value_or(Side::Left);
    pit.length = c.NumberOr(p, path, "length", 2.0f);
    pit.z = TrackZ(c, p, path, b);
    if (pit.length < 0.5f || pit.length > 20.0f)
        c.Fail(Checker::Join(path, "length"), "a length from 0.5 to 20", fmt::format("{}", pit.length));
    out.pits.push_back(pit);
}

// An abyss has neither x nor width, so those keys count as unknown here.
void ParseAbyss(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "z", "length"});
    AbyssPiece a;
    a.length = c.NumberOr(p, path, "length", 6.0f);
    a.z = TrackZ(c, p, path, b);
    if (a.length < 1.0f || a.length > 40.0f)
        c.Fail(Checker::Join(path, "length"), "a length from 1 to 40", fmt::format("{}", a.length));
    out.abysses.push_back(a);
}

void ParseSell(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "x", "z", "width"});
    SellPiece s;
    s.x = c.NumberOr(p, path, "x", 0.0f);
    s.width = c.NumberOr(p, path, "width", 6.0f);
    s.z = TrackZ(c, p, path, b);
    if (s.width < 0.5f || s.width > 2 * TRACK_HALF_WIDTH)
        c.Fail(Checker::Join(path, "width"), fmt::format("a width from 0.5 to {}", 2 * TRACK_HALF_WIDTH),
               fmt::format("{}", s.width));
    // The whole width has to lie on the track, as for a gate.
    CheckX(c, path, s.x, s.width / 2);
    out.sells.push_back(s);
}

void ParseHand(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "x", "z"});
    HandPiece h;
    h.x = c.NumberOr(p, path, "x", 0.0f);
    h.z = TrackZ(c, p, path, b);
    // A hand counts as 0.5 to each side, so x may run to about 2.5 either way.
    CheckX(c, path, h.x, 0.5f);
    out.hands.push_back(h);
}

// Decorations may stand beside and beyond the track, so CheckX and TrackZ are not used and wider
// limits are tested here.
void ParseDecoration(Checker& c, const json& p, const std::string& path, const Bounds& b, LevelFile& out) {
    c.OnlyKeys(p, path, {"type", "mesh", "x", "y", "z", "scale", "rotationY", "color"});
    DecorationPiece d;
    d.mesh = c.String(p, path, "mesh", true).value_or("");
    // A missing mesh has become an empty name and has been reported already, so it is not tested a
    // second time.
    if (!d.mesh.empty() &&
        d.mesh.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        c.Fail(Checker::Join(path, "mesh"), "a mesh name of lower-case letters, digits and _",
               platform::JsonText::Quote(d.mesh));
    d.position = {c.NumberOr(p, path, "x", 0.0f), c.NumberOr(p, path, "y", 0.0f), 0.0f};
    if (const auto z = c.Number(p, path, "z", true)) {
        d.position.z = *z;
        // Widens the stretch by 30 at both ends: a level from 0 to 100 takes decorations from -30
        // to 130.
        CheckZ(c, path, *z, {b.startZ - 30.0f, b.endZ + 30.0f});
    }
    if (std::abs(d.position.x) > 60.0f)
        c.Fail(Checker::Join(path, "x"), "a place within 60 of the track", fmt::format("{}", d.position.x));
    const float scale = c.NumberOr(p, path, "scale", 1.0f);
    // Excludes 0 but includes 50; the one number then scales the three axes alike.
    if (scale <= 0.0f || scale > 50.0f)
        c.Fail(Checker::Join(path, "scale"), "a scale above 0 and at most 50", fmt::format("{}", scale));
    d.scale = platform::Vec3(scale);
    d.rotationY = c.NumberOr(p, path, "rotationY", 0.0f);
    d.color = c.Color(p, path, "color").value_or(platform::Vec4(1.0f));
    out.decorations.push_back(d);
}

} // namespace

// Gives back the word ParseItem reads for the stage, so the two must change together. The switch
// has no default, which lets a compiler warn when a new stage is left out; "?" is reached by a
// value outside the enum.
const char* ItemStageName(ItemStage stage) {
    switch (stage) {
    case ItemStage::Start:
        return "start";
    case ItemStage::Flour:
        return "flour";
    case ItemStage::Dough:
        return "dough";
    case ItemStage::Cake:
        return "cake";
    case ItemStage::Cake2:
        return "cake2";
    case ItemStage::King:
        return "king";
    }
    return "?";
}

// The words match the table of names in ParseItem and must be kept in step with it.
const char* ToppingName(Topping topping) {
    switch (topping) {
    case Topping::Cream:
        return "cream";
    case Topping::Cream2:
        return "cream2";
    case Topping::Cherry:
        return "cherry";
    case Topping::Cherry2:
        return "cherry2";
    case Topping::Chocolate:
        return "chocolate";
    }
    return "?";
}

// An index outside the table gives the first start place instead of reading past the array.
float StartZOfLevel(int index) {
    if (index < 0 || index >= MAX_LEVELS) return game::places::START_PLACES[0].z;
    return game::places::START_PLACES[index].z;
}

// startZ comes from the caller and not from the file, so the same text can pass for one start and
// fail for another. Broken JSON or a root that is no object ends the parse at once, since no field
// could be looked up; later faults are gathered to the end.
LevelLoad ParseLevel(const std::string& text, const std::string& fileName, float startZ) {
    LevelLoad result;
    Checker c(fileName);
    const platform::JsonReading reading = platform::JsonText::Read(text);
    if (!reading.Ok()) {
        c.Fail(reading.path.empty() ? "(file)" : reading.Field(), "valid JSON", reading.error);
        result.errors = std::move(c.Errors());
        return result;
    }
    const json& root = reading.value;
    if (!root.is_object()) {
        c.Fail("(file)", "an object with \"endLine\" and \"pieces\"", Describe(root));
        result.errors = std::move(c.Errors());
        return result;
    }
    c.OnlyKeys(root, "", {"name", "endLine", "fog", "pieces"});
    LevelFile level;
    level.file = fileName;
    level.startZ = startZ;
    level.name = c.String(root, "", "name", false).value_or(fileName);
    const std::optional<float> endLine = c.Number(root, "", "endLine", true);
    if (endLine) {
        level.endLine = *endLine;
        // For a start at 10 the end line may lie from 30 to 140.
        if (*endLine < startZ + 20.0f || *endLine > MAX_END_LINE_Z)
            c.Fail("endLine",
                   fmt::format("a z from {} (20 past the start) to {} (before the finish area)",
                               startZ + 20.0f, MAX_END_LINE_Z),
                   fmt::format("{}", *endLine));
    }
    if (auto fog = c.Color(root, "", "fog")) level.fogColor = *fog;
    // Without a usable end line the pieces are checked against the furthest permitted one, so that
    // a single missing field does not mark many of them as out of place.
    const Bounds bounds{startZ, endLine.value_or(MAX_END_LINE_Z)};

    auto pieces = root.find("pieces");
    if (pieces == root.end()) {
        c.Fail("pieces", "a list of pieces", "nothing (the field is missing)");
    } else if (!pieces->is_array()) {
        c.Fail("pieces", "a list of pieces", Describe(*pieces));
    } else {
        // A piece that cannot be read is reported and skipped, and the loop goes on. The index
        // counts from 0, so "pieces[2]" is the third one.
        for (size_t i = 0; i < pieces->size(); ++i) {
            const json& p = (*pieces)[i];
            const std::string path = fmt::format("pieces[{}]", i);
            if (!p.is_object()) {
                c.Fail(path, "an object with a \"type\"", Describe(p));
                continue;
            }
            const std::optional<std::string> type = c.String(p, path, "type", true);
            if (!type) continue;
            if (*type == "item")
                ParseItem(c, p, path, bounds, level);
            else if (*type == "gate")
                ParseGate(c, p, path, bounds, level);
            else if (*type == "obstacle")
                ParseObstacle(c, p, path, bounds, level);
            else if (*type == "pit")
                ParsePit(c, p, path, bounds, level);
            else if (*type == "abyss")
                ParseAbyss(c, p, path, bounds, level);
            else if (*type == "sell")
                ParseSell(c, p, path, bounds, level);
            else if (*type == "hand")
                ParseHand(c, p, path, bounds, level);
            else if (*type == "decoration")
                ParseDecoration(c, p, path, bounds, level);
            else
                c.Fail(path + ".type", "one of item, gate, obstacle, pit, abyss, sell, hand, decoration",
                       platform::JsonText::Quote(*type));
        }
    }
    // The messages are moved out first, so the test below has to look at result.errors and not at
    // the Checker.
    result.errors = std::move(c.Errors());
    if (result.errors.empty()) result.level = std::move(level);
    return result;
}

namespace {

// A name of a file in the folder itself: no folder part, no hidden or parent entries, and no NUL
// (which would cut the name short when the file is opened).
bool IsPlainFileName(const std::string& name) {
    // The explicit length of 3 makes the NUL part of the search set; without it the view would end
    // before the NUL. The test for a leading dot refuses "..", and the slashes keep
    // "sub/level.json" out.
    return !name.empty() && name[0] != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// The text of a file no larger than a level file may be; empty with a message naming it otherwise.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, const char* what,
                                         std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: (file): expected {}, got nothing (cannot open it)", path.string(), what);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > MAX_FILE_BYTES) {
        error = fmt::format("{}: (file): expected {} under 4 MiB, got a larger one", path.string(), what);
        return std::nullopt;
    }
    return std::move(text).str();
}

} // namespace

// A file that cannot be read gives one message and no level, the same shape as a parse fault, so
// callers can handle both alike.
LevelLoad LoadLevelFile(const std::filesystem::path& path, float startZ) {
    std::string error;
    const std::optional<std::string> text = ReadSmallFile(path, "a readable level file", error);
    if (!text) return {std::nullopt, {error}};
    return ParseLevel(*text, path.string(), startZ);
}

// A faulty name does not stop the parse, but broken JSON or a list of the wrong size returns no
// files at all.
LevelIndex ParseLevelIndex(const std::string& text, const std::string& fileName) {
    LevelIndex index;
    const platform::JsonReading reading = platform::JsonText::Read(text);
    if (!reading.Ok()) {
        index.errors.push_back(fmt::format("{}: {}: expected valid JSON, got {}", fileName,
                                           reading.path.empty() ? "(file)" : reading.Field(), reading.error));
        return index;
    }
    const json& root = reading.value;
    // The test with contains comes first because indexing a constant object needs an existing key.
    // A root that is no object also ends as null and is reported as "nothing".
    const json* list = root.is_object() && root.contains("levels") ? &root["levels"] : nullptr;
    if (list == nullptr || !list->is_array() || list->empty() || list->size() > MAX_LEVELS) {
        const std::string got = list == nullptr    ? std::string("nothing")
                                : list->is_array() ? fmt::format("{} names", list->size())
                                                   : Describe(*list);
        index.errors.push_back(fmt::format("{}: levels: expected a list of 1 to {} file names, got {}",
                                           fileName, MAX_LEVELS, got));
        return index;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& name = (*list)[i];
        const bool inFolder = name.is_string() && IsPlainFileName(name.get<std::string>());
        if (!inFolder)
            index.errors.push_back(fmt::format("{}: levels[{}]: expected a file name in this folder, got {}",
                                               fileName, i, Describe(name)));
        // A refused name still takes its slot, because the position selects the start place. If
        // the second of three were dropped, the third would be checked from the second start.
        index.files.push_back(inFolder ? name.get<std::string>() : std::string());
    }
    return index;
}

LevelIndex LoadLevelIndex(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "index.json";
    std::string error;
    const std::optional<std::string> text = ReadSmallFile(path, "the list of levels", error);
    if (!text) return {{}, {error}};
    return ParseLevelIndex(*text, path.string());
}

// A single fault in the index or in a level empties the result, but the remaining files are still
// loaded so that their faults are reported in the same run.
LevelSetLoad LoadLevelSet(const std::filesystem::path& folder) {
    LevelIndex index = LoadLevelIndex(folder);
    LevelSetLoad result;
    result.errors = std::move(index.errors);
    std::vector<LevelFile> levels;
    for (size_t i = 0; i < index.files.size(); ++i) {
        if (index.files[i].empty()) continue; // refused by the index, and listed
        LevelLoad one = LoadLevelFile(folder / index.files[i], StartZOfLevel(static_cast<int>(i)));
        for (auto& e : one.errors)
            result.errors.push_back(std::move(e));
        if (one.level) levels.push_back(std::move(*one.level));
    }
    // Skipped slots shift the later levels in this vector, but such a vector is not handed out,
    // because a refused slot has left a message.
    if (result.errors.empty()) result.levels = std::move(levels);
    return result;
}

} // namespace content
