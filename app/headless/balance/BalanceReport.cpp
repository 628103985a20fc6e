/*
 * Turns the runs' data into a folder of files: the summary as JSON and as text, a picture per
 * level, a money chart, and an HTML page that ties them together. Write drives it all: the
 * summaries go first, then Pictures draws on worker threads, and Page is written last, so the page
 * appears only after the images it shows. Everything reads the one summary made in the constructor
 * and nothing here changes it, so the drawing threads use it without a lock. The first failure
 * ends Write and leaves the files already made in the folder.
 */
#include "app/headless/balance/BalanceReport.h"

#include "app/headless/balance/BalanceFolder.h"
#include "app/headless/balance/BalanceLevelPicture.h"
#include "app/headless/balance/BalanceOverview.h"
#include "app/headless/balance/BalanceStyle.h"

#include <algorithm>
#include <atomic>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace app {

namespace {

// Goes through the text once, character by character, so the ampersands it inserts are not escaped
// again. Single quotes pass unchanged, so an attribute that holds the result must use double
// quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Returns finished markup, so the result must not go through Escape. `unit` follows the median
// alone: a median of 12, quartiles 10 and 14 and a worst value of 7 read as 12 [10–14] w5% 7.
std::string SpreadCell(const Spread& s, const char* unit = "") {
    using balance_style::Short;
    return fmt::format("<b>{}{}</b> <small>[{}–{}] w5% {}</small>", Short(s.median), unit, Short(s.q1),
                       Short(s.q3), Short(s.worst5));
}

// Goes into the page as an argument of fmt::format, not as part of the format string, so its
// braces stay single.
const char* STYLE = R"(body{font-family:DejaVu Sans,sans-serif;background:#faf8f2;color:#261f38;margin:24px}
table{border-collapse:collapse;font-size:13px}td,th{padding:3px 8px;border-bottom:1px solid #ddd;text-align:right}
th{background:#eee8f4}td.l,th.l{text-align:left}tr.first td{border-top:2px solid #bbb}
td{white-space:nowrap}td.l:last-child{white-space:normal}
img{max-width:100%;border:1px solid #ccc;margin:8px 0}code{background:#eee;padding:1px 4px}
section{margin:28px 0})";

} // namespace

// Pads to two digits: 7 gives level07.png, 112 gives level112.png. Pictures and Page both take the
// name from here, which keeps the image links in step with the files.
std::string BalanceReport::LevelPicture(int level) {
    return fmt::format("level{:02}.png", level);
}

// Workers draw the pictures in whatever order they get to them; the names and the error are then
// gathered on the calling thread in plan order.
bool BalanceReport::Pictures(const std::filesystem::path& folder, int threads,
                             std::vector<std::string>& written, std::string& error) const {
    const BalancePlan& plan = _data.plan;
    const size_t count = plan.levels.size() + 1; // the levels and the overview
    // One slot per picture: each thread writes only to the slot of the index it drew, so no lock
    // is needed.
    std::vector<std::string> errors(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one worker. With 3 levels, indexes 0 to 2 are the
        // levels and 3 is the money chart.
        for (size_t i = next++; i < count; i = next++) {
            if (i == plan.levels.size()) {
                BalanceOverview(plan, _summary).Write(folder / "money.png", errors[i]);
                continue;
            }
            const int level = plan.levels[i];
            // Level numbers count from 1 and `_levels` from 0, so level 7 is at index 6. The
            // subscript is unchecked: the plan's numbers must lie between 1 and the size of
            // `_levels`.
            BalanceLevelPicture(_levels[static_cast<size_t>(level - 1)], level, plan, _data.records, _summary)
                .Write(folder / LevelPicture(level), errors[i]);
        }
    };
    std::vector<std::thread> workers;
    // At least one worker even when `threads` is 0 or negative, and no more than there are
    // pictures: 8 threads for 3 levels start 4.
    for (int t = 0; t < std::max(1, std::min<int>(threads, static_cast<int>(count))); ++t)
        workers.emplace_back(work);
    // The workers use this method's locals by reference and fill `errors`, so all must have ended
    // before the results are read.
    for (std::thread& w : workers)
        w.join();
    // When several pictures fail, the first in plan order is reported, whichever thread failed
    // first. The names before it are already in `written` by then.
    for (size_t i = 0; i < count; ++i) {
        if (!errors[i].empty()) {
            error = errors[i];
            return false;
        }
        written.push_back(i == plan.levels.size() ? "money.png" : LevelPicture(plan.levels[i]));
    }
    return true;
}

// Builds the whole page in memory. Names and file names go through Escape; the image links are
// bare file names, so the folder can be moved as a whole.
std::string BalanceReport::Page(const std::vector<BalanceKeeper::Kept>& kept) const {
    const BalancePlan& plan = _data.plan;
    std::string names;
    for (const PlayerProfile& p : plan.profiles)
        names += (names.empty() ? "" : ", ") + Escape(p.name);
    // The last seed is inclusive: 100 runs from seed 1 show as seeds 1 to 100.
    std::string html =
        fmt::format("<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Balance report"
                    "</title><style>{}</style></head><body>\n<h1>Balance report</h1>\n<p>{} runs of "
                    "each profile ({}) on {} levels, seeds {} to {}.</p>\n",
                    STYLE, plan.runs, names, plan.levels.size(), plan.seed,
                    plan.seed + static_cast<uint64_t>(plan.runs) - 1);
    html += "<table><tr><th class=l>profile</th><th>reaction s</th><th>steering noise</th><th>overshoot</th>"
            "<th>misjudge chance</th><th>lookahead</th></tr>\n";
    for (const PlayerProfile& p : plan.profiles)
        html += fmt::format(
            "<tr><td class=l>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
            Escape(p.name), p.reactionSeconds, p.steeringNoise, p.overshoot, p.misjudgeChance, p.lookahead);
    html +=
        "</table>\n<section><h2>Summary</h2><p>Median, <small>[quartiles] and the worst 5 %</small>.</p>"
        "<table><tr><th class=l>level</th><th class=l>profile</th><th>runs</th><th>items kept</th><th>items "
        "taken</th><th>money of the level</th><th>payout</th><th>elevator</th><th>seconds</th>"
        "<th class=l>items lost per run</th></tr>\n";
    for (const BalanceSummary::Cell& c : _summary.Cells()) {
        std::string lost;
        // The means are already rounded to hundredths, so a kind that lost 1 item in 300 runs
        // counts as 0 and is left out.
        for (size_t k = 0; k < BalanceSummary::DROP_KINDS.size(); ++k) {
            if (c.dropsPerRun[k] > 0.0)
                lost += fmt::format("{}{} {}", lost.empty() ? "" : ", ", BalanceSummary::DROP_KINDS[k],
                                    balance_style::Short(c.dropsPerRun[k]));
        }
        // The cells come level by level with the profiles in plan order, so a row of the first
        // profile opens a new level and gets the dividing line.
        html += fmt::format(
            "<tr{}><td class=l>{} {}</td><td class=l>{}</td><td>{}</td><td>{} <small>of {}</small>"
            "</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td class=l>{}</td></tr>\n",
            c.profile == plan.profiles.front().name ? " class=first" : "", c.level, Escape(c.levelName),
            Escape(c.profile), c.runs, SpreadCell(c.atFinish), c.itemsOnTrack, SpreadCell(c.taken),
            SpreadCell(c.moneyOfLevel), SpreadCell(c.payout), SpreadCell(c.elevator), SpreadCell(c.seconds),
            lost.empty() ? "–" : lost);
    }
    html += "</table></section>\n<section><h2>Money and items per level</h2><img src=\"money.png\" "
            "alt=\"money per level\"></section>\n";
    if (!kept.empty()) {
        html +=
            "<section><h2>Worst runs kept</h2><p>Watch one with <code>bakeline replay FILE</code>, or "
            "see a moment of it with <code>bakeline shot --recording FILE --at SECONDS PICTURE.png</code>; "
            "each level starts at the game time shown.</p><table><tr><th class=l>file</th><th "
            "class=l>profile</th><th>run"
            "</th><th>seed</th><th class=l>worst on levels</th><th class=l>levels start at (s)</th></tr>\n";
        for (const BalanceKeeper::Kept& k : kept) {
            std::string starts;
            // `levels` and `startsAt` are read in parallel, so `startsAt` needs an entry for each
            // level. The text becomes, for example, 3: 0.0, 4: 41.5.
            for (size_t i = 0; i < k.levels.size(); ++i)
                starts += fmt::format("{}{}: {:.1f}", i == 0 ? "" : ", ", k.levels[i], k.startsAt[i]);
            // The file name is used twice, hence the numbered fields; fmt does not allow numbered
            // and automatic fields in one string.
            html += fmt::format("<tr><td class=l><a href=\"{0}\">{0}</a></td><td class=l>{1}</td><td>{2}</td>"
                                "<td>{3}</td><td class=l>{4}</td><td class=l>{5}</td></tr>\n",
                                Escape(k.file), Escape(k.profile), k.run, k.seed, fmt::join(k.worstOn, ", "),
                                starts);
        }
        html += "</table></section>\n";
    }
    for (size_t i = 0; i < plan.levels.size(); ++i) {
        // `levelNames` may be shorter than `levels`; a level without a name gets an empty one.
        html += fmt::format("<section><h2>Level {} – {}</h2><img src=\"{}\" alt=\"level {}\"></section>\n",
                            plan.levels[i], Escape(i < plan.levelNames.size() ? plan.levelNames[i] : ""),
                            LevelPicture(plan.levels[i]), plan.levels[i]);
    }
    return html + "</body></html>\n";
}

bool BalanceReport::Write(const std::filesystem::path& folder, int threads,
                          const std::vector<BalanceKeeper::Kept>& kept, std::vector<std::string>& written,
                          std::string& error) const {
    // The second file is tried only if the first succeeded, and both names are added to `written`
    // only when both files are there.
    if (!BalanceFolder::WriteText(folder / SUMMARY, _summary.ToJson().dump(2) + '\n', error) ||
        !BalanceFolder::WriteText(folder / "summary.txt", _summary.Table(), error))
        return false;
    written.push_back(SUMMARY);
    written.push_back("summary.txt");
    if (!Pictures(folder, threads, written, error)) return false;
    if (!BalanceFolder::WriteText(folder / "index.html", Page(kept), error)) return false;
    written.push_back("index.html");
    return true;
}

} // namespace app
