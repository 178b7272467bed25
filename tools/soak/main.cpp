// Soak run: N seeded headless matches of the game, several processes at once, and a report
// (soak/report.md with gnuplot plots) to find crashes, hangs and broken states and to
// balance the courses. Reads whatever keys the match summary has; a key that a version of
// the game does not print yet is reported as not measured.
//
//   soak N [--jobs J] [--first-seed S] [--out DIR] [--game PATH] [--timeout SECONDS]
//          [--long SECONDS] [--humans] [-- extra game flags]
//   --humans  every seed is also played by a human who never touches the screen in a race
//             and by one who only holds the stick in the middle; the report compares the three
//   soak --report DIR     writes DIR/report.md again from DIR/data/matches.jsonl
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameTimes.h"
#include "Report.h"

// Runs a batch of seeded game processes side by side, captures what each prints, and turns the
// results into saved data and a report. main parses the flags into a Config and hands it to
// RunAll, which keeps up to `jobs` children alive through Launch, collects their output with
// ReadSome and turns each ended child into a Match with Finish. A Running holds the live process
// and its pipes until then. A signal handler shares one flag with RunAll, which does the actual
// stopping. With --report no match is run: main loads the saved matches and goes straight to
// WriteReport.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;
using soak::Match;
using soak::WriteReport;
using Clock = std::chrono::steady_clock;

namespace {

// The handler only sets this flag, since little else is allowed inside a signal handler; RunAll
// tests it on each pass and does the killing and clean-up.
volatile sig_atomic_t g_Stop = 0;
void OnStop(int) { g_Stop = 1; }

struct Config {
  long matches = 100;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  unsigned long long firstSeed = 1;
  fs::path out = "soak";
  fs::path game;
  double timeout = 600.0;    // wall seconds before a match counts as hung
  double longStage = 120.0;  // simulated seconds beyond which a stage is over-long
  std::vector<std::string> extra;
  bool humans = false;
};

/// The human's ways of playing a seed, and the flags that ask for each.
struct Mode {
  const char* name;
  const char* flag;  // nullptr: the plain autopilot
};
constexpr Mode kModes[] = {{"autopilot", nullptr}, {"idle", "--idle"}, {"straight", "--straight"}};

/// One running match.
struct Running {
  pid_t pid = -1;
  int out = -1, err = -1;
  // Output gathers here for the whole match and is parsed only in Finish, so a line split over two
  // reads does no harm.
  std::string stdoutText, stderrText;
  Clock::time_point start;
  Match match;
  fs::path dataDir;
};

// Does one read and returns true while more may follow: after data, or after a signal interrupted
// the read. End of file and other errors give false. The pipes are blocking, so RunAll calls it
// when poll has reported something or once the child has ended.
bool ReadSome(int fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) into.append(buffer, static_cast<size_t>(n));
  return n > 0 || (n < 0 && errno == EINTR);
}

Running Launch(const Config& c, unsigned long long seed, const Mode& mode) {
  Running r;
  r.match.seed = seed;
  r.match.mode = mode.name;
  r.dataDir = c.out / "runs" / (std::to_string(seed) + "-" + mode.name);
  fs::remove_all(r.dataDir);
  fs::create_directories(r.dataDir);
  std::vector<std::string> args = {c.game.string(),      "--headless", "--autoplay",      "--seed",
                                   std::to_string(seed), "--data-dir", r.dataDir.string()};
  if (mode.flag) {
    args.push_back(mode.flag);
  } else {  // frame profiles are the autopilot's: one file a seed
    fs::create_directories(soak::FrameProfileFile(c.out, seed).parent_path());
    args.insert(args.end(), {"--profile-frames", soak::FrameProfileFile(c.out, seed).string()});
  }
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    std::perror("soak: pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The trace (every 2 s of race time) shows duplicated ids and NaN positions.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("TM_TRACE=1");
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&r.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::fprintf(stderr, "soak: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  r.out = out[0];
  r.err = err[0];
  r.start = Clock::now();
  return r;
}

// Expects a child that has been waited for and pipes that are already drained; it closes the pipes
// and deletes the data folder.
Match Finish(Running& r, int status, bool hung) {
  Match m = r.match;
  m.wall = std::chrono::duration<double>(Clock::now() - r.start).count();
  m.hung = hung;
  // A child killed by signal 11 gets 128 + 11 = 139, which RunAll counts as a crash because it is
  // at least 128.
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The summary is the last line that parses as a JSON object.
  std::istringstream out(r.stdoutText);
  std::string line;
  while (std::getline(out, line)) {
    // The false turns off exceptions, so ordinary log lines come back as discarded values.
    json j = json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.is_object()) m.summary = std::move(j);
  }
  soak::ReadTrace(r.stderrText, m);
  std::istringstream err(r.stderrText);
  while (std::getline(err, line))
    if (line.rfind("t=", 0) != 0 && !line.empty()) m.stderrTail = line;
  ::close(r.out);
  ::close(r.err);
  fs::remove_all(r.dataDir);
  return m;
}

std::vector<Match> RunAll(const Config& c) {
  std::vector<Match> done;
  std::vector<Running> running;
  // Every seed once per way of playing asked for.
  std::vector<std::pair<unsigned long long, const Mode*>> queue;
  for (long i = 0; i < c.matches; ++i)
    for (const Mode& m : kModes)
      if (c.humans || !m.flag) queue.emplace_back(c.firstSeed + static_cast<unsigned long long>(i), &m);
  size_t next = 0;
  const auto start = Clock::now();
  int crashes = 0, hung = 0;
  auto progress = [&] {
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = s > 0 ? done.size() / s : 0.0;
    const double eta = rate > 0 ? static_cast<double>(queue.size() - done.size()) / rate : 0.0;
    std::fprintf(stderr, "\rsoak: %zu/%zu matches, %d crashed, %d hung, %.1f matches/s, %.0f s left   ", done.size(),
                 queue.size(), crashes, hung, rate, eta);
    std::fflush(stderr);
  };
  while (done.size() < queue.size()) {
    if (g_Stop) {
      // Interrupted: no match outlives the run.
      for (Running& r : running) {
        ::kill(r.pid, SIGKILL);
        ::waitpid(r.pid, nullptr, 0);
        fs::remove_all(r.dataDir);
      }
      std::fprintf(stderr, "\nsoak: interrupted after %zu matches\n", done.size());
      std::exit(130);
    }
    while (static_cast<int>(running.size()) < c.jobs && next < queue.size()) {
      running.push_back(Launch(c, queue[next].first, *queue[next].second));
      ++next;
    }
    std::vector<pollfd> fds;
    for (auto& r : running) {
      fds.push_back({r.out, POLLIN, 0});
      fds.push_back({r.err, POLLIN, 0});
    }
    ::poll(fds.data(), fds.size(), 200);
    for (size_t i = 0; i < running.size();) {
      Running& r = running[i];
      if (fds[2 * i].revents & (POLLIN | POLLHUP)) ReadSome(r.out, r.stdoutText);
      if (fds[2 * i + 1].revents & (POLLIN | POLLHUP)) ReadSome(r.err, r.stderrText);
      int status = 0;
      bool timedOut = std::chrono::duration<double>(Clock::now() - r.start).count() > c.timeout;
      if (timedOut) ::kill(r.pid, SIGKILL);
      if (::waitpid(r.pid, &status, timedOut ? 0 : WNOHANG) == r.pid) {
        while (ReadSome(r.out, r.stdoutText)) {
        }
        while (ReadSome(r.err, r.stderrText)) {
        }
        Match m = Finish(r, status, timedOut);
        if (m.hung) ++hung;
        if (!m.hung && m.status >= 128) ++crashes;
        done.push_back(std::move(m));
        running.erase(running.begin() + static_cast<long>(i));
        progress();
        continue;
      }
      ++i;
    }
  }
  std::fprintf(stderr, "\n");
  std::sort(done.begin(), done.end(),
            [](const Match& a, const Match& b) { return a.seed != b.seed ? a.seed < b.seed : a.mode < b.mode; });
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "soak: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return args[++i];
    };
    try {
      if (a == "--jobs") {
        c.jobs = std::max(1, std::stoi(value()));
      } else if (a == "--first-seed") {
        c.firstSeed = std::stoull(value());
      } else if (a == "--out") {
        c.out = value();
      } else if (a == "--game") {
        c.game = value();
      } else if (a == "--timeout") {
        c.timeout = std::stod(value());
      } else if (a == "--humans") {
        c.humans = true;
      } else if (a == "--long") {
        c.longStage = std::stod(value());
      } else if (a == "--report") {
        // Writes the report again from a finished run's data.
        soak::RunInfo run;
        run.out = value();
        const auto matches = soak::LoadMatches(run.out / "data" / "matches.jsonl", run);
        if (matches.empty()) {
          std::fprintf(stderr, "soak: no matches in %s\n", (run.out / "data" / "matches.jsonl").c_str());
          return 2;
        }
        return WriteReport(matches, run);
      } else if (a == "--") {
        c.extra.assign(args.begin() + static_cast<long>(i) + 1, args.end());
        break;
      } else if (!a.empty() && a[0] != '-') {
        c.matches = std::stol(a);
      } else {
        std::fprintf(stderr,
                     "usage: soak N [--jobs J] [--first-seed S] [--out DIR] [--game PATH] [--timeout S] "
                     "[--long S] [--humans] [-- game flags]\n       soak --report DIR\n");
        return 2;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "soak: '%s' needs a number\n", a.c_str());
      return 2;
    }
  }
  if (c.game.empty()) c.game = fs::read_symlink("/proc/self/exe").parent_path() / "tumblemates";
  if (!fs::exists(c.game)) {
    std::fprintf(stderr, "soak: no game at %s (use --game)\n", c.game.c_str());
    return 2;
  }
  if (c.matches < 1) {
    std::fprintf(stderr, "soak: N must be 1 or more\n");
    return 2;
  }
  fs::create_directories(c.out);
  fs::remove_all(c.out / "frames");  // profiles of an earlier run's seeds would join this one's
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  std::fprintf(stderr, "soak: %ld matches from seed %llu, %d at a time, %s\n", c.matches, c.firstSeed, c.jobs,
               c.game.c_str());
  const auto start = Clock::now();
  const std::vector<Match> matches = RunAll(c);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  fs::remove_all(c.out / "runs");
  const soak::RunInfo run{c.out, c.longStage, seconds, c.jobs, c.firstSeed, c.extra, c.humans};
  fs::create_directories(c.out / "data");
  soak::SaveMatches(matches, run, c.out / "data" / "matches.jsonl");
  return WriteReport(matches, run);
}
