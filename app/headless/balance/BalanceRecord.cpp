/*
 * Converts the result of one level to JSON and back, one object per line of text. ToJson and
 * FromJson mirror each other key by key, and FromJson passes each field through Get, which checks
 * presence and kind before converting and stops at the first problem with a message that names the
 * field. Round belongs before writing or comparing, because equality of records is exact,
 * floating-point fields included.
 */
#include "app/headless/balance/BalanceRecord.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

namespace {

// Gives the nearest multiple of step, with halves going away from zero: 12.3456 with a step of
// 0.01 becomes about 12.35.
double Rounded(double value, double step) {
    return std::round(value / step) * step;
}

// Reads one field, naming it when it is missing or of the wrong kind.
template <typename T>
bool Get(const nlohmann::json& json, const char* key, T& out, std::string& error) {
    const auto it = json.find(key);
    if (it == json.end()) {
        error = fmt::format("'{}' is missing", key);
        return false;
    }
    // The kind is checked by hand because the library's get converts between numbers silently,
    // turning 2.7 into the int 2. The bool case must come first, since bool also counts as an
    // unsigned type. A floating-point field accepts whole numbers too, while an unsigned one
    // refuses negative values.
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>)
        fits = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        fits = it->is_string();
    else if constexpr (std::is_floating_point_v<T>)
        fits = it->is_number() && std::isfinite(it->template get<double>());
    else if constexpr (std::is_unsigned_v<T>)
        fits = it->is_number_unsigned();
    else
        fits = it->is_number_integer();
    if (!fits) {
        error = fmt::format("'{}' has the wrong kind of value: {}", key, it->dump());
        return false;
    }
    out = it->template get<T>();
    return true;
}

} // namespace

int BalanceRecord::Dropped(const std::string& kind) const {
    int sum = 0;
    for (const ItemDrop& d : drops) {
        // An empty kind matches every drop, which gives the total over all kinds.
        if (kind.empty() || d.kind == kind) sum += d.items;
    }
    return sum;
}

void BalanceRecord::Round() {
    for (ItemDrop& d : drops)
        d.z = Rounded(d.z, 0.01);
    seconds = Rounded(seconds, 0.001);
    startedAt = Rounded(startedAt, 0.001);
}

nlohmann::json BalanceRecord::ToJson() const {
    nlohmann::json lost = nlohmann::json::array();
    for (const ItemDrop& d : drops)
        lost.push_back({{"kind", d.kind}, {"z", d.z}, {"items", d.items}});
    return {{"profile", profile},
            {"run", run},
            {"seed", seed},
            {"level", level},
            {"itemsOnTrack", itemsOnTrack},
            {"taken", taken},
            {"atFinish", atFinish},
            {"drops", lost},
            {"moneyOfLevel", moneyOfLevel},
            {"payout", payout},
            {"wallet", wallet},
            {"elevator", elevator},
            {"seconds", seconds},
            {"startedAt", startedAt},
            {"purchases", {{"zone1", zone1}, {"zone2", zone2}, {"skins", skins}}}};
}

std::optional<BalanceRecord> BalanceRecord::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a run record is a JSON object";
        return std::nullopt;
    }
    BalanceRecord r;
    // The chain stops at the first field that fails, so error describes that one and is not
    // overwritten by later checks.
    if (!Get(json, "profile", r.profile, error) || !Get(json, "run", r.run, error) ||
        !Get(json, "seed", r.seed, error) || !Get(json, "level", r.level, error) ||
        !Get(json, "itemsOnTrack", r.itemsOnTrack, error) || !Get(json, "taken", r.taken, error) ||
        !Get(json, "atFinish", r.atFinish, error) || !Get(json, "moneyOfLevel", r.moneyOfLevel, error) ||
        !Get(json, "payout", r.payout, error) || !Get(json, "wallet", r.wallet, error) ||
        !Get(json, "elevator", r.elevator, error) || !Get(json, "seconds", r.seconds, error) ||
        !Get(json, "startedAt", r.startedAt, error))
        return std::nullopt;
    const auto purchases = json.find("purchases");
    if (purchases == json.end() || !purchases->is_object()) {
        error = "'purchases' must be an object";
        return std::nullopt;
    }
    if (!Get(*purchases, "zone1", r.zone1, error) || !Get(*purchases, "zone2", r.zone2, error) ||
        !Get(*purchases, "skins", r.skins, error)) {
        // Get knows only the inner key, so the prefix tells the reader which object "zone1" or
        // "skins" was looked up in.
        error = "purchases: " + error;
        return std::nullopt;
    }
    const auto drops = json.find("drops");
    if (drops == json.end() || !drops->is_array()) {
        error = "'drops' must be a list";
        return std::nullopt;
    }
    for (const nlohmann::json& d : *drops) {
        ItemDrop drop;
        if (!d.is_object() || !Get(d, "kind", drop.kind, error) || !Get(d, "z", drop.z, error) ||
            !Get(d, "items", drop.items, error)) {
            // For an entry that is not an object Get never ran and error holds nothing about it,
            // so a message of its own is used.
            error = "drops: " + (d.is_object() ? error : "each entry must be an object");
            return std::nullopt;
        }
        r.drops.push_back(drop);
    }
    return r;
}

// Without an indent argument dump puts everything on one line and escapes line breaks inside
// strings. The line end itself is left to the caller.
std::string BalanceRecord::Line() const {
    return ToJson().dump();
}

} // namespace app
