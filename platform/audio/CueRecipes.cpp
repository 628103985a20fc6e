/*
 * Holds the sound cues as constant data in two tables. In the first, each cue is a run of rows,
 * one per layer, giving the layer's wave, start, length, end frequencies, gain and envelope; the
 * second holds one peak per cue. The lookups find a cue's rows by the cue named in them but its
 * peak by position, so adding or moving a cue means keeping both tables in step. A cue's length is
 * not written down anywhere: it is worked out from the rows on each call, so it follows an edit to
 * them by itself.
 */
#include "platform/audio/CueRecipes.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

using C = SoundCue;
using W = CueWave;

// Notes of the tempered scale used by the tunes.
constexpr float C5 = 523.25f, E5 = 659.26f, F5 = 698.46f, G5 = 783.99f, A5 = 880.00f, B5 = 987.77f,
                C6 = 1046.50f, D6 = 1174.66f, E6 = 1318.51f, F6 = 1396.91f, G6 = 1567.98f, A6 = 1760.00f,
                C7 = 2093.00f, E7 = 2637.02f, G7 = 3135.96f;
// Partials of a struck bar relative to its fundamental: what makes a chime sound like metal.
constexpr float BAR2 = 2.76f, BAR3 = 5.40f;

// Rows of one cue stay together, in the order of the enumeration.
// clang-format off
constexpr CueLayer LAYERS[] = {
    // cue                wave         at     length  from       to         gain   attack   decay   q
    {C::Pop,            W::Sine,     0.00f, 0.11f, 880.0f,    480.0f,    1.00f, 0.002f,  0.035f, 0.0f},
    {C::Pop,            W::Noise,    0.00f, 0.02f, 1800.0f,   1800.0f,   0.25f, 0.0005f, 0.006f, 0.0f},

    {C::WhooshDough,    W::Noise,    0.00f, 0.36f, 350.0f,    1100.0f,   1.00f, 0.12f,   0.10f,  1.2f},
    {C::WhooshDough,    W::Sine,     0.00f, 0.20f, 180.0f,    120.0f,    0.25f, 0.01f,   0.06f,  0.0f},

    {C::WhooshCake,     W::Noise,    0.00f, 0.38f, 600.0f,    4200.0f,   1.00f, 0.10f,   0.12f,  2.5f},
    {C::WhooshCake,     W::Triangle, 0.05f, 0.33f, C5,        G5,        0.35f, 0.03f,   0.12f,  0.0f},

    {C::WhooshCream,    W::Noise,    0.00f, 0.42f, 3000.0f,   700.0f,    1.00f, 0.06f,   0.16f,  3.5f},
    {C::WhooshCream,    W::Sine,     0.04f, 0.38f, G5,        G5,        0.30f, 0.02f,   0.14f,  0.0f},
    {C::WhooshCream,    W::Sine,     0.04f, 0.38f, B5,        B5,        0.25f, 0.02f,   0.14f,  0.0f},

    {C::WhooshTopping,  W::Noise,    0.00f, 0.22f, 2000.0f,   6000.0f,   0.80f, 0.03f,   0.06f,  3.0f},
    {C::WhooshTopping,  W::Triangle, 0.03f, 0.14f, E6,        E6,        0.50f, 0.002f,  0.04f,  0.0f},
    {C::WhooshTopping,  W::Triangle, 0.10f, 0.18f, A6,        A6,        0.50f, 0.002f,  0.05f,  0.0f},

    {C::WhooshKingCake, W::Noise,    0.00f, 0.50f, 250.0f,    3000.0f,   0.90f, 0.15f,   0.15f,  1.5f},
    {C::WhooshKingCake, W::Triangle, 0.10f, 0.55f, F5,        F5,        0.40f, 0.005f,  0.25f,  0.0f},
    {C::WhooshKingCake, W::Triangle, 0.15f, 0.50f, A5,        A5,        0.40f, 0.005f,  0.25f,  0.0f},
    {C::WhooshKingCake, W::Triangle, 0.20f, 0.45f, C6,        C6,        0.40f, 0.005f,  0.25f,  0.0f},
    {C::WhooshKingCake, W::Triangle, 0.25f, 0.45f, F6,        F6,        0.45f, 0.005f,  0.20f,  0.0f},

    {C::Thud,           W::Sine,     0.00f, 0.28f, 120.0f,    42.0f,     1.00f, 0.003f,  0.08f,  0.0f},
    {C::Thud,           W::Noise,    0.00f, 0.06f, 500.0f,    300.0f,    0.60f, 0.001f,  0.015f, 0.0f},

    {C::Crumble,        W::Crackle,  0.00f, 0.55f, 3000.0f,   500.0f,    1.00f, 0.01f,   0.25f,  1.5f},
    {C::Crumble,        W::Sine,     0.00f, 0.45f, 400.0f,    110.0f,    0.25f, 0.01f,   0.15f,  0.0f},
    {C::Crumble,        W::Noise,    0.32f, 0.08f, 300.0f,    200.0f,    0.50f, 0.002f,  0.02f,  0.0f},

    {C::SellChime,      W::Sine,     0.00f, 0.50f, E6,        E6,        1.00f, 0.002f,  0.18f,  0.0f},
    {C::SellChime,      W::Sine,     0.00f, 0.30f, E6 * BAR2, E6 * BAR2, 0.35f, 0.002f,  0.06f,  0.0f},
    {C::SellChime,      W::Sine,     0.14f, 0.76f, C6,        C6,        1.00f, 0.002f,  0.25f,  0.0f},
    {C::SellChime,      W::Sine,     0.14f, 0.40f, C6 * BAR2, C6 * BAR2, 0.35f, 0.002f,  0.08f,  0.0f},
    {C::SellChime,      W::Sine,     0.14f, 0.20f, C6 * BAR3, C6 * BAR3, 0.12f, 0.002f,  0.03f,  0.0f},

    {C::CoinTick,       W::Sine,     0.00f, 0.07f, 2400.0f,   2400.0f,   1.00f, 0.001f,  0.015f, 0.0f},
    {C::CoinTick,       W::Sine,     0.00f, 0.05f, 3700.0f,   3700.0f,   0.50f, 0.001f,  0.010f, 0.0f},
    {C::CoinTick,       W::Noise,    0.00f, 0.01f, 6000.0f,   6000.0f,   0.30f, 0.0005f, 0.003f, 2.0f},

    {C::CashRegister,   W::Noise,    0.00f, 0.03f, 2500.0f,   2500.0f,   1.00f, 0.0005f, 0.008f, 2.0f},
    {C::CashRegister,   W::Noise,    0.05f, 0.08f, 400.0f,    250.0f,    0.90f, 0.001f,  0.025f, 0.0f},
    {C::CashRegister,   W::Sine,     0.08f, 0.65f, C7,        C7,        0.70f, 0.002f,  0.22f,  0.0f},
    {C::CashRegister,   W::Sine,     0.08f, 0.65f, E7,        E7,        0.50f, 0.002f,  0.20f,  0.0f},
    {C::CashRegister,   W::Sine,     0.08f, 0.50f, G7,        G7,        0.35f, 0.002f,  0.15f,  0.0f},
    {C::CashRegister,   W::Noise,    0.08f, 0.30f, 7000.0f,   7000.0f,   0.15f, 0.002f,  0.08f,  4.0f},

    {C::ElevatorDing,   W::Sine,     0.00f, 1.00f, 880.0f,    880.0f,    1.00f, 0.004f,  0.40f,  0.0f},
    {C::ElevatorDing,   W::Sine,     0.00f, 0.60f, 1760.0f,   1760.0f,   0.25f, 0.004f,  0.20f,  0.0f},
    {C::ElevatorDing,   W::Sine,     0.00f, 0.30f, 2640.0f,   2640.0f,   0.10f, 0.004f,  0.10f,  0.0f},

    {C::WinFanfare,     W::Brass,    0.00f, 0.14f, C5,        C5,        0.80f, 0.01f,   0.0f,   0.0f},
    {C::WinFanfare,     W::Brass,    0.13f, 0.14f, E5,        E5,        0.80f, 0.01f,   0.0f,   0.0f},
    {C::WinFanfare,     W::Brass,    0.26f, 0.14f, G5,        G5,        0.80f, 0.01f,   0.0f,   0.0f},
    {C::WinFanfare,     W::Brass,    0.39f, 0.90f, C5,        C5,        0.50f, 0.02f,   0.60f,  0.0f},
    {C::WinFanfare,     W::Brass,    0.39f, 0.90f, E5,        E5,        0.45f, 0.02f,   0.60f,  0.0f},
    {C::WinFanfare,     W::Brass,    0.39f, 0.90f, G5,        G5,        0.45f, 0.02f,   0.60f,  0.0f},
    {C::WinFanfare,     W::Brass,    0.39f, 0.90f, C6,        C6,        0.50f, 0.02f,   0.60f,  0.0f},

    {C::ButtonClick,    W::Noise,    0.00f, 0.012f, 4000.0f,  4000.0f,   1.00f, 0.0003f, 0.003f, 1.5f},
    {C::ButtonClick,    W::Sine,     0.00f, 0.035f, 1500.0f,  1100.0f,   0.50f, 0.0005f, 0.008f, 0.0f},

    {C::PurchaseJingle, W::Triangle, 0.00f, 0.16f, G5,        G5,        0.80f, 0.002f,  0.06f,  0.0f},
    {C::PurchaseJingle, W::Triangle, 0.07f, 0.16f, B5,        B5,        0.80f, 0.002f,  0.06f,  0.0f},
    {C::PurchaseJingle, W::Triangle, 0.14f, 0.16f, D6,        D6,        0.80f, 0.002f,  0.06f,  0.0f},
    {C::PurchaseJingle, W::Triangle, 0.21f, 0.38f, G6,        G6,        0.80f, 0.002f,  0.15f,  0.0f},
    {C::PurchaseJingle, W::Sine,     0.21f, 0.38f, G7,        G7,        0.20f, 0.002f,  0.10f,  0.0f},
    {C::PurchaseJingle, W::Noise,    0.20f, 0.30f, 8000.0f,   8000.0f,   0.15f, 0.01f,   0.08f,  3.0f},
};
// clang-format on

// In the order of the enumeration. The thud is the loudest: a hazard must be heard over the rest.
constexpr std::array<float, SOUND_CUE_COUNT> PEAKS = {
    0.50f, // Pop
    0.45f, // WhooshDough
    0.45f, // WhooshCake
    0.42f, // WhooshCream
    0.42f, // WhooshTopping
    0.50f, // WhooshKingCake
    0.70f, // Thud
    0.50f, // Crumble
    0.45f, // SellChime
    0.40f, // CoinTick
    0.50f, // CashRegister
    0.45f, // ElevatorDing
    0.55f, // WinFanfare
    0.40f, // ButtonClick
    0.45f, // PurchaseJingle
};

} // namespace

// The rows of all cues together, in table order. The table has static storage, so this span and
// the ones from Layers stay valid for the whole run.
std::span<const CueLayer> CueRecipes::All() {
    return LAYERS;
}

// Gives the cue's rows as a view into the table, copying nothing. The view is the single run that
// begins at the cue's first row, so it is complete only while those rows are adjacent: a CoinTick
// row placed after the CashRegister rows would be left out here, and so out of Length, without any
// error. For Pop the view is the first two rows and stops at the first WhooshDough row.
std::span<const CueLayer> CueRecipes::Layers(SoundCue cue) {
    const std::span<const CueLayer> all = LAYERS;
    // For a cue with no rows this is the end of the table; the next search then has nothing to
    // look at and returns the end too, so the result is an empty span.
    auto first = std::find_if(all.begin(), all.end(), [cue](const CueLayer& l) { return l.cue == cue; });
    // The search must start at first: from the top of the table it would stop at the Pop row for
    // any other cue, giving an end that lies before the start. After the last cue no differing row
    // follows, and the end of the table closes the run.
    auto last = std::find_if(first, all.end(), [cue](const CueLayer& l) { return l.cue != cue; });
    return {first, last};
}

// The peak is found by the cue's number alone, so a value inserted or dropped in the middle of the
// list gives every later cue its neighbour's peak.
float CueRecipes::Peak(SoundCue cue) {
    const auto index = static_cast<size_t>(cue);
    // A cue number outside the list gets 0 instead of a read past the array. A list shorter than
    // the enumeration still compiles, and the cues at its end then get 0 as well.
    return index < PEAKS.size() ? PEAKS[index] : 0.0f;
}

// Seconds from the cue's start to the end of its last sounding layer, at pitch 1. Layers overlap,
// so this is the latest end, not a sum: SellChime's rows end at 0.50, 0.30, 0.90, 0.54 and 0.34,
// which gives 0.90, although its longest layer lasts only 0.76. AudioFacility divides the result
// by the pitch when it takes a voice, so at pitch 2 that chime counts as 0.45.
float CueRecipes::Length(SoundCue cue) {
    float end = 0.0f;
    // Each row has to be looked at, because the one that ends last need not be the last listed: in
    // Crumble the first row ends at 0.55 and the third at 0.40.
    for (const CueLayer& layer : Layers(cue))
        end = std::max(end, layer.at + layer.length);
    return end;
}

} // namespace platform
