#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "FrameTimes.h"

namespace soak {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// With n at 0 the other figures are placeholders, not measurements.
struct Stats {
  size_t n = 0;
  double mean = 0, median = 0, p95 = 0, max = 0;
};

// Takes its own copy because it sorts. The early return for an empty list also guards the division
// and the index arithmetic below, where size() - 1 would wrap around.
Stats Of(std::vector<double> v) {
  Stats s;
  s.n = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  // For an even count this is the upper of the two middle values: 40, 41, 42, 43 gives 42.
  s.median = v[v.size() / 2];
  // Nearest rank, so the result is a value that occurred. 30 values give ceil(28.5) = 29 and index
  // 28, the second highest; 4 values give ceil(3.8) = 4 and index 3, the maximum.
  s.p95 = v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(v.size()))) - 1)];
  s.max = v.back();
  return s;
}

std::string Num(double x, int decimals = 1) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, x);
  return b;
}

// The member pointer picks the figure, so the test for "no values" stands in one place for all
// table cells.
std::string Cell(const Stats& s, double Stats::*field, int decimals = 1) {
  return s.n ? Num(s.*field, decimals) : "not measured";
}

// A key that is absent and one that holds something other than a number both give nullopt, which
// keeps a real 0 apart from no figure.
std::optional<double> Number(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// Compares whole JSON values, so ids may be numbers or strings. Anything but an array, such as the
// null passed for a missing key, has no duplicates.
bool HasDuplicates(const json& list) {
  if (!list.is_array()) return false;
  std::set<json> seen;
  for (const json& v : list)
    if (!seen.insert(v).second) return true;
  return false;
}

/// One stage of one match, as the summary told it.
struct StageRow {
  unsigned long long seed;
  // Holds the order of first appearance at first; WriteReport renumbers it once the groups are
  // sorted.
  int group;  // index into the (course, stage) groups
  // Points into the summary of a Match, so the matches must outlive the rows and stay unchanged.
  const json* stage;
};

/// Stages are compared on the same course at the same point of the match: the field and the
/// number of qualifiers differ from stage to stage.
struct Group {
  int course, stage;  // stage: 1-based, 0 when the summary has no index
  // Sorts by course and then by stage, which sets the order of the table rows and the numbers of
  // the data files.
  bool operator<(const Group& o) const { return course != o.course ? course < o.course : stage < o.stage; }
  bool operator==(const Group& o) const { return course == o.course && stage == o.stage; }
  std::string Label() const {
    return "course " + std::to_string(course) + (stage ? ", stage " + std::to_string(stage) : "");
  }
};

enum Problem { Crashed, Hung, Unfinished, OverLong, NaN, DuplicateIds, OutOfBounds, OverSpeed, kProblems };
const char* kProblemNames[kProblems] = {"crashed (signal, or no summary)",
                                        "hung (killed at the time limit)",
                                        "did not end (exit status 1: a stage never finalised)",
                                        "over-long stage",
                                        "NaN position in the race trace",
                                        "duplicated competitor ids",
                                        "out of bounds (a racer left the course's bounds)",
                                        "speed over 50 m/s (a step gave a racer's body more)"};
// The physics holds every body to this; a racer given more was struck by something wrong.
constexpr double kMaxRacerSpeed = 50.0;

// The command that plays one seed again with tracing on. The run's extra game flags are added
// because they may change the match.
std::string Repro(unsigned long long seed, const std::vector<std::string>& extra) {
  std::string s = "TM_TRACE=1 build/tumblemates --headless --autoplay --seed " + std::to_string(seed);
  for (const auto& e : extra) s += " " + e;
  return s;
}

// A gnuplot histogram, one series per group, of column `column` of the stages-<group>.dat files. Whole-number
// columns get one box per value, centred on it.
std::string Histogram(const std::string& png, const std::string& title, const std::string& xlabel, int column,
                      double bin, bool whole, const std::vector<Group>& groups) {
  // bin(x) rounds down to a multiple of the width and, unless `whole` is set, moves to the middle
  // of the bin: with width 0.5, 41.3 becomes 41.0 and then 41.25. Boxes take 0.9 of the width to
  // leave a gap between neighbours.
  std::ostringstream g;
  g << "set output '" << png << "'\n"
    << "set title \"" << title << "\"\nset xlabel \"" << xlabel << "\"\nset ylabel 'stages'\n"
    << "set boxwidth " << bin * 0.9 << "\nbin(x) = " << bin << " * floor(x / " << bin << ")"
    << (whole ? "" : " + " + std::to_string(bin / 2)) << "\nplot ";
  for (size_t i = 0; i < groups.size(); ++i) {
    // Every row counts as 1 and "smooth frequency" adds up rows with the same bin, so a box's
    // height is a number of stages. The file number is the group's index, which must match the
    // files WriteReport writes.
    g << (i ? ", " : "") << "'data/stages-" << i << ".dat' using (bin($" << column
      << ")):(1) smooth frequency with boxes title '" << groups[i].Label() << "'";
  }
  g << "\n";
  return g.str();
}

// How each way of playing the human fared over whole matches: the first stage, the final
// (the stage that leaves one competitor), the win and the place in the final.
std::string HumanOutcomes(const std::vector<Match>& all) {
  struct Row {
    int matches = 0, faulty = 0, firstQualified = 0, final = 0, won = 0;
    std::map<int, int> finalPlaces;
    std::map<int, std::pair<int, int>> courses;  // course: stages, qualified
  };
  std::map<std::string, Row> rows;
  std::set<int> courseIds;
  for (const Match& m : all) {
    Row& row = rows[m.mode];
    ++row.matches;
    if (m.hung || m.status != 0 || !m.summary) ++row.faulty;
    if (!m.summary) continue;
    const json& s = *m.summary;
    if (s.value("result", std::string()) == "won") ++row.won;
    const json stages = s.value("stages", json::array());
    for (size_t i = 0; i < stages.size(); ++i) {
      const json& st = stages[i];
      if (!st.is_object()) continue;
      const bool qualified = st.value("human_qualified", false);
      if (i == 0 && qualified) ++row.firstQualified;
      const int course = static_cast<int>(Number(st, "location_id").value_or(0));
      courseIds.insert(course);
      auto& [n, q] = row.courses[course];
      ++n;
      q += qualified ? 1 : 0;
      if (Number(st, "left_players").value_or(0) == 1) {
        ++row.final;
        ++row.finalPlaces[static_cast<int>(Number(st, "human_place").value_or(0))];
      }
    }
  }
  auto pct = [](int a, int b) { return b ? Num(100.0 * a / b) + " %" : std::string("–"); };
  std::ostringstream r;
  r << "\n## The human's outcome by way of playing\n\n"
       "Autopilot: steers along the route to the finish and jumps in jump zones. Idle: never touches the screen "
       "in a race (the run is forced forward). Straight: steers only onto the course's centre line and straight down "
       "it (at the middle door of every door wall), jumping in jump zones.\n\n"
       "| human | matches | faulty | qualified in stage 1 | reached the final | won | final places 1 / 2 / 3 / 4 |";
  for (int c : courseIds) r << " qualified on course " << c << " |";
  r << "\n|---|---|---|---|---|---|---|";
  for (size_t i = 0; i < courseIds.size(); ++i) r << "---|";
  r << "\n";
  for (const char* mode : {"autopilot", "idle", "straight"}) {
    auto it = rows.find(mode);
    if (it == rows.end()) continue;
    const Row& row = it->second;
    r << "| " << mode << " | " << row.matches << " | " << row.faulty << " | " << pct(row.firstQualified, row.matches)
      << " | " << pct(row.final, row.matches) << " | " << pct(row.won, row.matches) << " | ";
    for (int place = 1; place <= 4; ++place) {
      auto p = row.finalPlaces.find(place);
      r << (place > 1 ? " / " : "") << pct(p == row.finalPlaces.end() ? 0 : p->second, row.final);
    }
    r << " |";
    for (int c : courseIds) {
      auto cs = row.courses.find(c);
      r << " "
        << (cs == row.courses.end()
                ? std::string("–")
                : pct(cs->second.second, cs->second.first) + " of " + std::to_string(cs->second.first))
        << " |";
    }
    r << "\n";
  }
  return r.str();
}

// The spread of the bots' profiles as the rosters drew them.
std::string ProfileSpread(const std::vector<Match>& matches) {
  const char* traits[] = {"top_speed", "reaction_seconds", "jump_timing_error", "risky_line_chance", "stumble_chance"};
  std::map<std::string, std::vector<double>> values;
  for (const Match& m : matches) {
    if (!m.summary) continue;
    for (const json& b : m.summary->value("bot_profiles", json::array()))
      for (const char* t : traits)
        if (auto x = Number(b, t)) values[t].push_back(*x);
  }
  std::ostringstream r;
  r << "\n## The bots' profiles\n\n";
  if (values.empty()) return r.str() + "Not measured (the game's summary has no `bot_profiles`).\n";
  r << "| trait | bots | min | p5 | median | mean | p95 | max |\n|---|---|---|---|---|---|---|---|\n";
  for (const char* t : traits) {
    std::vector<double> v = values[t];
    if (v.empty()) continue;
    std::sort(v.begin(), v.end());
    const Stats s = Of(v);
    const double p5 = v[static_cast<size_t>(0.05 * static_cast<double>(v.size() - 1))];
    r << "| `" << t << "` | " << s.n << " | " << Num(v.front(), 3) << " | " << Num(p5, 3) << " | " << Num(s.median, 3)
      << " | " << Num(s.mean, 3) << " | " << Num(s.p95, 3) << " | " << Num(s.max, 3) << " |\n";
  }
  return r.str();
}

}  // namespace

// Trace lines look like "t=26.0 H(x,y,z) 3:(x,y,z) 4:(x,y,z)* ...".
void ReadTrace(const std::string& text, Match& m) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Other output may be mixed in with the trace; only lines that begin with "t=" are read.
    if (line.rfind("t=", 0) != 0) continue;
    if (line.find("nan") != std::string::npos) m.nan = true;
    // Starts empty for each line, because a competitor is expected again at the next point in
    // time.
    std::set<int> seen;
    std::istringstream words(line);
    std::string w;
    bool duplicate = false;
    while (words >> w) {
      // Only competitors have the form id:(x,y,z). The time and the human's H(...) lack ":(" and
      // are passed over.
      const size_t colon = w.find(":(");
      if (colon == std::string::npos) continue;
      try {
        // Only the text before the colon is converted, so marks after the closing bracket do not
        // matter. A word whose id is no number makes stoi throw and is ignored.
        if (!seen.insert(std::stoi(w.substr(0, colon))).second) duplicate = true;
      } catch (...) {
      }
    }
    // Counts lines, not ids: a line with two different repeated ids adds 1. The count adds to what
    // the match already holds.
    if (duplicate) ++m.duplicateIds;
  }
}

void SaveMatches(const std::vector<Match>& matches, const RunInfo& run, const fs::path& file) {
  std::ofstream out(file);
  out << json{{"run",
               {{"seconds", run.seconds},
                {"jobs", run.jobs},
                {"first_seed", run.firstSeed},
                {"long_stage", run.longStage},
                {"extra", run.extra},
                {"humans", run.humans}}}}
             .dump()
      << '\n';
  for (const Match& m : matches) {
    json j{{"seed", m.seed},
           {"mode", m.mode},
           {"status", m.status},
           {"hung", m.hung},
           {"wall", m.wall},
           {"nan", m.nan},
           {"duplicate_ids", m.duplicateIds},
           {"stderr_tail", m.stderrTail}};
    if (m.summary) j["summary"] = *m.summary;
    out << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  }
}

std::vector<Match> LoadMatches(const fs::path& file, RunInfo& run) {
  std::vector<Match> matches;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) continue;
    if (j.contains("run")) {
      const json& r = j["run"];
      run.seconds = r.value("seconds", 0.0);
      run.jobs = r.value("jobs", 1);
      run.firstSeed = r.value("first_seed", 1ull);
      run.longStage = r.value("long_stage", run.longStage);
      run.extra = r.value("extra", std::vector<std::string>{});
      run.humans = r.value("humans", false);
      continue;
    }
    Match m;
    m.seed = j.value("seed", 0ull);
    m.mode = j.value("mode", std::string("autopilot"));
    m.status = j.value("status", 0);
    m.hung = j.value("hung", false);
    m.wall = j.value("wall", 0.0);
    m.nan = j.value("nan", false);
    m.duplicateIds = j.value("duplicate_ids", 0);
    m.stderrTail = j.value("stderr_tail", std::string());
    if (j.contains("summary")) m.summary = j["summary"];
    matches.push_back(std::move(m));
  }
  return matches;
}

int WriteReport(const std::vector<Match>& all, const RunInfo& run) {
  // The figures below are the autopilot's matches; the other ways of playing are compared
  // in their own table.
  std::vector<Match> matches;
  for (const Match& m : all)
    if (m.mode == "autopilot") matches.push_back(m);
  std::vector<std::vector<const Match*>> problems(kProblems);
  std::vector<Group> groups;
  std::vector<StageRow> stages;
  std::map<std::string, int> results;
  std::vector<double> wall, stagesPlayed;
  bool boundsMeasured = false, speedMeasured = false;  // older games print neither key
  for (const Match& m : matches) {
    wall.push_back(m.wall);
    const bool crashed = !m.hung && (m.status >= 128 || !m.summary);
    if (m.hung) problems[Hung].push_back(&m);
    if (crashed) problems[Crashed].push_back(&m);
    if (!m.hung && !crashed && m.status != 0) problems[Unfinished].push_back(&m);
    if (m.nan) problems[NaN].push_back(&m);
    bool duplicate = m.duplicateIds > 0;
    bool overLong = false, outOfBounds = false, overSpeed = false;
    if (m.summary) {
      const json& s = *m.summary;
      if (auto it = s.find("result"); it != s.end() && it->is_string()) ++results[it->get<std::string>()];
      if (auto it = s.find("stages"); it != s.end() && it->is_array()) {
        stagesPlayed.push_back(static_cast<double>(it->size()));
        for (const json& st : *it) {
          if (!st.is_object()) continue;
          const Group g{static_cast<int>(Number(st, "location_id").value_or(0)),
                        Number(st, "index") ? static_cast<int>(*Number(st, "index")) + 1 : 0};
          auto at = std::find(groups.begin(), groups.end(), g);
          if (at == groups.end()) at = groups.insert(groups.end(), g);
          stages.push_back({m.seed, static_cast<int>(at - groups.begin()), &st});
          duplicate = duplicate || HasDuplicates(st.value("finished", json())) ||
                      HasDuplicates(st.value("competitors", json()));
          overLong = overLong || Number(st, "sim_seconds").value_or(0.0) > run.longStage;
          boundsMeasured = boundsMeasured || Number(st, "out_of_bounds").has_value();
          speedMeasured = speedMeasured || Number(st, "max_racer_speed").has_value();
          outOfBounds = outOfBounds || Number(st, "out_of_bounds").value_or(0.0) > 0.0;
          overSpeed = overSpeed || Number(st, "max_racer_speed").value_or(0.0) > kMaxRacerSpeed;
        }
      }
    }
    if (duplicate) problems[DuplicateIds].push_back(&m);
    if (overLong) problems[OverLong].push_back(&m);
    if (outOfBounds) problems[OutOfBounds].push_back(&m);
    if (overSpeed) problems[OverSpeed].push_back(&m);
  }

  // Groups in course and stage order; rows follow their group to its new place.
  std::vector<int> order(groups.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return groups[a] < groups[b]; });
  std::vector<int> rank(groups.size());
  for (size_t i = 0; i < order.size(); ++i) rank[static_cast<size_t>(order[i])] = static_cast<int>(i);
  for (StageRow& r : stages) r.group = rank[static_cast<size_t>(r.group)];
  std::sort(groups.begin(), groups.end());

  // Figures per group; keys a game version does not print stay empty.
  auto column = [&](int group, const char* key) {
    std::vector<double> v;
    for (const StageRow& r : stages)
      if (r.group == group)
        if (auto x = Number(*r.stage, key)) v.push_back(*x);
    return v;
  };
  auto qualifyRate = [&](int group) -> std::string {
    int n = 0, q = 0;
    for (const StageRow& r : stages) {
      if (r.group != group) continue;
      auto it = r.stage->find("human_qualified");
      if (it == r.stage->end() || !it->is_boolean()) continue;
      ++n;
      q += it->get<bool>() ? 1 : 0;
    }
    return n ? Num(100.0 * q / n) + " %" : "not measured";
  };

  const fs::path data = run.out / "data";
  fs::create_directories(data);
  {
    // One file per group: gnuplot's frequency count restarts at every skipped point, so the
    // series cannot be filtered out of one file.
    std::vector<std::ofstream> files;
    for (size_t g = 0; g < groups.size(); ++g) {
      files.emplace_back(data / ("stages-" + std::to_string(g) + ".dat"));
      files.back() << "# " << groups[g].Label()
                   << ": seed group sim_seconds knockouts distinct_knocked_out longest_still_seconds human_place "
                      "human_qualified\n";
    }
    for (const StageRow& r : stages) {
      std::ofstream& d = files[static_cast<size_t>(r.group)];
      d << r.seed << ' ' << r.group;
      for (const char* key :
           {"sim_seconds", "knockouts", "distinct_knocked_out", "longest_still_seconds", "human_place"}) {
        const auto x = Number(*r.stage, key);
        d << ' ' << (x ? Num(*x, 3) : "?");
      }
      auto q = r.stage->find("human_qualified");
      d << ' ' << (q != r.stage->end() && q->is_boolean() ? (q->get<bool>() ? "1" : "0") : "?") << '\n';
    }
    std::ofstream w(data / "matches.dat");
    w << "# seed wall_seconds status\n";
    for (const Match& m : matches) w << m.seed << ' ' << Num(m.wall, 3) << ' ' << m.status << '\n';
  }

  // Plots, when gnuplot is there.
  struct Plot {
    std::string file, title;
  };
  std::vector<Plot> plots;
  std::ostringstream gp;
  gp << "set terminal pngcairo size 800,420 noenhanced font ',10'\nset datafile missing '?'\n"
     << "set style fill transparent solid 0.5 border\nset key top right\nset grid ytics\n";
  auto add = [&](const std::string& file, const std::string& title, const std::string& xlabel, int col, double bin,
                 bool whole, const char* key) {
    bool any = false;
    for (size_t g = 0; g < groups.size(); ++g) any = any || !column(static_cast<int>(g), key).empty();
    if (!any) return;
    gp << Histogram(file, title, xlabel, col, bin, whole, groups);
    plots.push_back({file, title});
  };
  add("stage_length.png", "Stage length per course and stage", "simulated seconds from the countdown's end", 3, 0.5,
      false, "sim_seconds");
  add("knockouts.png", "Knockouts per stage", "knockout events in the stage", 4, 1.0, true, "knockouts");
  add("distinct_knocked_out.png", "Competitors knocked out at least once per stage", "competitors", 5, 1.0, true,
      "distinct_knocked_out");
  add("longest_still.png", "Longest stand-still of a racing bot per stage", "seconds", 6, 1.0, false,
      "longest_still_seconds");
  add("human_place.png", "The human's place", "place (1 = first)", 7, 1.0, true, "human_place");
  gp << "set output 'match_wall.png'\nset title 'Wall time per match'\nset xlabel 'seconds'\nset ylabel 'matches'\n"
     << "set boxwidth 0.225\nplot 'data/matches.dat' using (0.25 * floor($2 / 0.25) + 0.125):(1) smooth frequency "
        "with boxes notitle\n";
  plots.push_back({"match_wall.png", "Wall time per match"});
  const std::optional<FrameTimeSection> frameTimes = FrameTimes(run.out);
  if (frameTimes) {
    gp << frameTimes->gnuplot;
    plots.push_back({frameTimes->png, frameTimes->title});
  }
  { std::ofstream(run.out / "plots.gp") << gp.str(); }
  const std::string command = "cd '" + run.out.string() + "' && gnuplot plots.gp 2>gnuplot.log";
  const bool drawn = std::system("command -v gnuplot >/dev/null 2>&1") == 0 && std::system(command.c_str()) == 0;

  // The report.
  std::ostringstream r;
  int bad = 0;
  for (int p = 0; p < kProblems; ++p)
    if (p != OverLong) bad += static_cast<int>(problems[static_cast<size_t>(p)].size());
  r << "# Soak report\n\n"
    << matches.size() << " seeded headless matches (seeds " << run.firstSeed << " to "
    << run.firstSeed + matches.size() - 1 << "), " << run.jobs << " at a time, in " << Num(run.seconds, 0)
    << " s of wall time";
  if (!run.extra.empty()) {
    r << "; game flags:";
    for (const auto& e : run.extra) r << ' ' << e;
  }
  r << ". Stages played: " << stages.size() << ".\n\n## Faults\n\n| fault | matches |\n|---|---|\n";
  for (int p = 0; p < kProblems; ++p) {
    r << "| " << kProblemNames[p];
    if (p == OverLong) r << " (over " << Num(run.longStage, 0) << " simulated s)";
    const bool measured = (p != OutOfBounds || boundsMeasured) && (p != OverSpeed || speedMeasured);
    r << " | " << (measured ? std::to_string(problems[static_cast<size_t>(p)].size()) : "not measured") << " |\n";
  }
  for (int p = 0; p < kProblems; ++p) {
    const auto& list = problems[static_cast<size_t>(p)];
    if (list.empty()) continue;
    r << "\n**" << kProblemNames[p] << "** (first " << std::min<size_t>(list.size(), 10) << "):\n\n";
    for (size_t i = 0; i < list.size() && i < 10; ++i) {
      r << "- seed " << list[i]->seed << ", status " << list[i]->status << ", " << Num(list[i]->wall) << " s: `"
        << Repro(list[i]->seed, run.extra) << "`";
      if (!list[i]->stderrTail.empty()) r << " — last message: `" << list[i]->stderrTail << "`";
      r << "\n";
    }
  }

  r << "\n## Stages per course and stage\n\n"
    << "| course, stage | stages | length mean | median | p95 | max | knockouts mean | max | distinct knocked out mean "
       "| longest bot stand-still mean | max |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (int c = 0; c < static_cast<int>(groups.size()); ++c) {
    const Stats len = Of(column(c, "sim_seconds")), ko = Of(column(c, "knockouts")),
                distinct = Of(column(c, "distinct_knocked_out")), still = Of(column(c, "longest_still_seconds"));
    r << "| " << groups[static_cast<size_t>(c)].Label() << " | " << len.n << " | " << Cell(len, &Stats::mean) << " s | "
      << Cell(len, &Stats::median) << " s | " << Cell(len, &Stats::p95) << " s | " << Cell(len, &Stats::max) << " s | "
      << Cell(ko, &Stats::mean) << " | " << Cell(ko, &Stats::max, 0) << " | " << Cell(distinct, &Stats::mean) << " | "
      << Cell(still, &Stats::mean) << " | " << Cell(still, &Stats::max) << " |\n";
  }
  // The seed behind each worst figure, to replay it with the trace.
  r << "\n## Worst stages\n\n| course, stage | longest stage | most knockouts | longest bot stand-still |\n"
       "|---|---|---|---|\n";
  for (int c = 0; c < static_cast<int>(groups.size()); ++c) {
    r << "| " << groups[static_cast<size_t>(c)].Label();
    for (const char* key : {"sim_seconds", "knockouts", "longest_still_seconds"}) {
      const StageRow* worst = nullptr;
      for (const StageRow& row : stages)
        if (row.group == c && Number(*row.stage, key) &&
            (!worst || *Number(*row.stage, key) > *Number(*worst->stage, key)))
          worst = &row;
      r << " | "
        << (worst ? Num(*Number(*worst->stage, key)) + " (seed " + std::to_string(worst->seed) + ")"
                  : std::string("not measured"));
    }
    r << " |\n";
  }
  r << "\n## The human per course and stage\n\n| course, stage | stages | place mean | median | p95 | qualify rate | "
       "crossed the "
       "finish mean | qualifiers (left_players) |\n|---|---|---|---|---|---|---|---|\n";
  for (int c = 0; c < static_cast<int>(groups.size()); ++c) {
    const Stats place = Of(column(c, "human_place")), crossed = Of(column(c, "crossed_finish")),
                left = Of(column(c, "left_players"));
    r << "| " << groups[static_cast<size_t>(c)].Label() << " | " << place.n << " | " << Cell(place, &Stats::mean)
      << " | " << Cell(place, &Stats::median, 0) << " | " << Cell(place, &Stats::p95, 0) << " | " << qualifyRate(c)
      << " | " << Cell(crossed, &Stats::mean) << " | " << Cell(left, &Stats::median, 0) << " |\n";
  }

  // Every numeric stage key the summary had, so new keys show without a change here.
  std::set<std::string> keys;
  for (const StageRow& row : stages)
    for (auto it = row.stage->begin(); it != row.stage->end(); ++it)
      if (it->is_number() && it.key() != "index" && it.key() != "location_id") keys.insert(it.key());
  r << "\n## Every numeric stage key\n\n| course, stage | key | stages | mean | median | p95 | max "
       "|\n|---|---|---|---|---|---|---|\n";
  for (int c = 0; c < static_cast<int>(groups.size()); ++c)
    for (const std::string& k : keys) {
      const Stats s = Of(column(c, k.c_str()));
      if (!s.n) continue;
      r << "| " << groups[static_cast<size_t>(c)].Label() << " | `" << k << "` | " << s.n << " | " << Num(s.mean, 2)
        << " | " << Num(s.median, 2) << " | " << Num(s.p95, 2) << " | " << Num(s.max, 2) << " |\n";
    }

  r << "\n## Matches\n\n";
  const Stats w = Of(wall), sp = Of(stagesPlayed);
  r << "Wall time per match: mean " << Num(w.mean, 2) << " s, median " << Num(w.median, 2) << " s, p95 "
    << Num(w.p95, 2) << " s, max " << Num(w.max, 2) << " s. Stages per match: mean " << Cell(sp, &Stats::mean, 2)
    << ", max " << Cell(sp, &Stats::max, 0) << ".";
  if (!results.empty()) {
    r << " Results:";
    for (const auto& [name, n] : results) r << " " << name << " " << n << ";";
  }
  r << "\n";

  if (frameTimes) r << frameTimes->markdown;
  r << HumanOutcomes(all) << ProfileSpread(matches);

  r << "\n## Plots\n\n";
  if (drawn) {
    for (const Plot& p : plots) r << "![" << p.title << "](" << p.file << ")\n\n";
  } else {
    r << "Not drawn: gnuplot is missing or failed (see gnuplot.log); the data is in data/ and the script in "
         "plots.gp.\n";
  }
  std::ofstream(run.out / "report.md") << r.str();
  std::fprintf(stderr, "soak: wrote %s (%d faulty matches)\n", (run.out / "report.md").c_str(), bad);
  return bad ? 1 : 0;
}

}  // namespace soak
