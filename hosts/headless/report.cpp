/*
 * Has the bot play levels through Run and judges whether each can be both won and lost. Report
 * calls PlayOnce for a good and a careless run of a level, whose callbacks fill an Outcome; the
 * two outcomes make a Row, and the rows go to the text or JSON printer. The runs share the
 * process-wide preference store and app, so they go strictly one after another, each cleaned up
 * before the next. Levels that fail the judgement are named on stderr after the table and decide
 * the exit status.
 */
#include "hosts/headless/report.h"

#include "core/prefs/prefs_container.h"
#include "hosts/app.h"
#include "hosts/headless/runner.h"
#include "hosts/headless/scratch_dir.h"
#include "hosts/headless/script.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>

namespace Headless {

namespace {

// Bounds a list given by the user; the walk over the whole catalogue in Report does not pass
// through this check.
constexpr size_t kMaxListedLevels = 10'000;
// Turns a frame count into seconds of play, so it has to agree with the frame length that PlayOnce
// leaves at the runner's default.
constexpr double kFrameSeconds = 1.0 / 60.0;

// One run of one level: the first result the bot reached there.
struct Outcome {
  // Empty when the run ended before any result, for example at the runner's frame limit.
  std::optional<LevelResult> result;
  int alerts = 0;
  int status = 0;  // the run's exit status
};

// Careless, the bot is so from the second station, as its demo is; or,
// with `everywhere`, from the first.
Outcome PlayOnce(const ReportOptions& options, int level, bool carelessly, bool everywhere) {
  Outcome outcome;
  ScratchDir data("tarnwick-report");
  if (data.path().empty()) {
    outcome.status = 2;
    return outcome;
  }
  // A fresh data folder at the level, stored under the game's own key.
  Engine::Prefs::SetStore(Engine::SqlitePrefs::Open(data.path()));
  // SetLevel writes to whichever store is installed, so this has to stand between the two SetStore
  // calls.
  Core::PrefsContainer::SetLevel(level);
  // Takes the store out again before Run starts the game on the same folder.
  Engine::Prefs::SetStore(nullptr);
  std::ostringstream lines;  // the bot's level lines: the table says it all
  RunOptions run;
  run.content = options.content;
  run.dataDir = data.path();
  run.seed = options.seed;
  run.autoplay = !carelessly;
  run.autoplayBad = carelessly;
  // Run also scales its frame limit by this: one level gives 1 * 216000 frames before it gives up
  // with status 1.
  run.levels = 1;
  run.carelessEverywhere = everywhere;
  run.botOut = &lines;
  run.onLevel = [&outcome](const LevelResult& r) {
    outcome.result = r;
    return true;  // the first result is the one the table shows
  };
  run.onEvent = [&outcome](std::string_view event) {
    if (event == "alert") ++outcome.alerts;
  };
  outcome.status = Run(run);
  // Run resets the world but leaves the app started. It is stopped here, while the data folder's
  // object still lives and before another PlayOnce starts the app again.
  App::Stop();
  return outcome;
}

// If the careless run is repeated, the second outcome replaces the first, so the row shows the
// last one tried.
struct Row {
  int level;
  Outcome good, careless;
};

std::string ResultText(const Outcome& o) {
  if (!o.result) return "none";
  return o.result->won ? "Win" : "Lose";
}

// Whether the careless run shows the level can be lost: it lost, or the bot
// found no way to be careless there (nothing checked).
bool CarelessHolds(const Outcome& o) { return o.result && (!o.result->won || !o.result->careless); }
// A run without a result counts as not won, which also makes it safe for callers to read the
// result once this is true.
bool GoodHolds(const Outcome& o) { return o.result && o.result->won; }

// A dash means the bot won without having been careless, so the level was not tested. "Win"
// therefore appears only where it was careless and still won, which Report lists as a problem.
std::string CarelessText(const Outcome& o) {
  return o.result && o.result->won && !o.result->careless ? "-" : ResultText(o);
}

// Given only for a won run: 1234 frames are 20.566... seconds and print as "20.6".
std::string Seconds(const Outcome& o) {
  if (!GoodHolds(o)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(o.result->frames) * kFrameSeconds);
  return text;
}

void PrintText(const std::vector<Row>& rows, std::ostream& out) {
  // Names and widths, in the same order as the cells built for each row below; a new column needs
  // an entry in both. A width includes the gap to the next column, and 0 marks the last one, which
  // gets no padding.
  const std::vector<std::pair<const char*, int>> columns = {
      {"level", 6},   {"kind", 13}, {"theme", 6}, {"stations", 9}, {"enemies", 8}, {"good", 5},
      {"careless", 9}, {"kills", 6}, {"xp", 6},   {"shots", 6},    {"alerts", 7},  {"seconds", 0}};
  auto cell = [&out](const std::string& text, int width) {
    out << text;
    // The size becomes an int before the subtraction, so a text that is too long gives a negative
    // number instead of a huge unsigned one. Eight characters in a column of 6 give max(1, -2), a
    // single space.
    if (width > 0) out << std::string(size_t(std::max(1, width - int(text.size()))), ' ');
  };
  for (const auto& [name, width] : columns) cell(name, width);
  out << '\n';
  for (const Row& row : rows) {
    // What describes the level itself may come from either run, the good one first; the counts
    // further on come from the good run alone and are 0 without its result.
    const LevelResult shown = row.good.result ? *row.good.result : row.careless.result.value_or(LevelResult{});
    const std::vector<std::string> cells = {std::to_string(row.level),
                                            shown.kind.empty() ? "?" : shown.kind,
                                            shown.theme.empty() ? "?" : shown.theme,
                                            std::to_string(shown.stations),
                                            std::to_string(shown.enemies),
                                            ResultText(row.good),
                                            CarelessText(row.careless),
                                            std::to_string(row.good.result ? row.good.result->kills : 0),
                                            std::to_string(row.good.result ? row.good.result->xp : 0),
                                            std::to_string(row.good.result ? row.good.result->shots : 0),
                                            std::to_string(row.good.alerts),
                                            Seconds(row.good)};
    for (size_t i = 0; i < cells.size(); ++i) cell(cells[i], columns[i].second);
    out << '\n';
  }
}

void PrintJson(const std::vector<Row>& rows, std::ostream& out) {
  nlohmann::json list = nlohmann::json::array();
  for (const Row& row : rows) {
    const LevelResult shown = row.good.result ? *row.good.result : row.careless.result.value_or(LevelResult{});
    // Stays null where the text table has a dash, and is otherwise the unrounded number.
    nlohmann::json seconds = nullptr;
    if (GoodHolds(row.good)) seconds = double(row.good.result->frames) * kFrameSeconds;
    // Each inner pair begins with a string, so the library builds an object from the list, with
    // its keys in sorted order.
    list.push_back({{"level", row.level},
                    {"kind", shown.kind},
                    {"theme", shown.theme},
                    {"stations", shown.stations},
                    {"enemies", shown.enemies},
                    {"good", ResultText(row.good)},
                    {"careless", CarelessText(row.careless)},
                    {"kills", row.good.result ? row.good.result->kills : 0},
                    {"xp", row.good.result ? row.good.result->xp : 0},
                    {"shots", row.good.result ? row.good.result->shots : 0},
                    {"alerts", row.good.alerts},
                    {"seconds", seconds}});
  }
  out << list.dump(2) << '\n';
}

}  // namespace

bool ParseLevelList(const std::string& text, std::vector<int>& levels, std::string& error) {
  const long long top = Core::PrefsContainer::kMaxLevel;
  // The bound includes text.size(), so that the empty item after a trailing comma is still
  // examined. Without a further comma, start becomes size + 1 and the loop ends.
  for (size_t start = 0; start <= text.size();) {
    // In "0,3,8-11" the commas are found at 1 and 3, then the search fails and min gives 8, the
    // text's length; the items are "0", "3" and "8-11".
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    start = comma + 1;
    // The search starts at the second character, so a leading minus sign is not taken for a range:
    // "-3" goes to ParseWhole in one piece.
    const size_t dash = item.find('-', 1);
    long long from = 0, to = 0;
    // A single index becomes a range of one: the comma expression copies from into to and yields
    // true. A range that runs backwards, such as 11-8, is refused.
    const bool ok = dash == std::string::npos
                        ? ParseWhole(item, 0, top, from) && (to = from, true)
                        : ParseWhole(item.substr(0, dash), 0, top, from) &&
                              ParseWhole(item.substr(dash + 1), 0, top, to) && from <= to;
    if (!ok) {
      error = "expected level indices from 0 to " + std::to_string(top) +
              " and ranges of them (such as 0,3,8-11), not \"" + item + "\"";
      return false;
    }
    for (long long level = from; level <= to; ++level) {
      // Checked before each push, so a huge range stops at the cap. Duplicates count, and so does
      // whatever the vector held on entry.
      if (levels.size() >= kMaxListedLevels) {
        error = "at most " + std::to_string(kMaxListedLevels) + " levels";
        return false;
      }
      levels.push_back(int(level));
    }
  }
  if (levels.empty()) error = "expected at least one level index";
  return !levels.empty();
}

int Report(const ReportOptions& options, std::ostream& out) {
  // With no levels asked for, the list starts as level 0 alone and grows inside the loop: a
  // catalogue of 12 adds 1 to 11. If the good run of level 0 has no result, nothing is added.
  std::vector<int> levels = options.levels.empty() ? std::vector<int>{0} : options.levels;
  std::vector<Row> rows;
  std::vector<std::string> problems;
  // Goes by index and reads the size again each time, because the body may append to levels, which
  // would invalidate iterators.
  for (size_t i = 0; i < levels.size(); ++i) {
    Row row{levels[i], PlayOnce(options, levels[i], false, false), {}};
    // Leaves before anything is printed to out. Status 1 does not stop the report; such a run is
    // judged by its result, if it has one.
    if (row.good.status == 2) return 2;  // the game could not start: the reason is printed
    // A level whose second station shows no body may show one at its first.
    row.careless = PlayOnce(options, levels[i], true, false);
    if (!CarelessHolds(row.careless)) row.careless = PlayOnce(options, levels[i], true, true);
    // The catalogue's size is known once its first level has been played.
    if (options.levels.empty() && i == 0 && row.good.result)
      for (int level = 1; level < row.good.result->catalogue; ++level) levels.push_back(level);
    if (!GoodHolds(row.good)) problems.push_back("level " + std::to_string(row.level) + ": the good run did not win");
    if (!CarelessHolds(row.careless))
      problems.push_back("level " + std::to_string(row.level) + ": the careless run did not lose");
    // The row is moved from here, so the checks that read it come first.
    rows.push_back(std::move(row));
  }
  if (options.format == "json")
    PrintJson(rows, out);
  else
    PrintText(rows, out);
  for (const std::string& problem : problems) std::cerr << problem << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace Headless
