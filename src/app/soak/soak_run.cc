#include "app/soak/soak_run.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "app/operator_recording.h"
#include "app/robot_world.h"
#include "app/soak/restart_run.h"
#include "app/soak/scenario_toml.h"
#include "app/soak/soak_checks.h"
#include "app/soak/soak_scenario.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"

namespace zorv::soak {
namespace {

// A directory no file can be made in, not even by root.
constexpr char kUnwritableDataDir[] = "/proc";
// Real time one seed may take before its child is taken for hung.
constexpr unsigned kSeedRealSeconds = 120;
// Peak memory of one child beyond which a run is taken to leak.
constexpr long kMostKilobytes = 1024 * 1024;

std::string DataDirFor(const SoakPlan& plan, const std::filesystem::path& scratch) {
  return plan.data_dir_unwritable ? kUnwritableDataDir : scratch.string();
}

// The folder failing seeds' scenarios go to, made when missing; tried before the first seed
// runs, so that a run of hours does not end in a folder that cannot take its findings.
bool PrepareKeepFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && !std::filesystem::is_directory(folder, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (!error && access(folder.c_str(), W_OK | X_OK) != 0) {
    error = std::error_code(errno, std::generic_category());
  }
  if (!error) return true;
  std::cerr << "zorv: soak: --keep " << folder << ": " << error.message() << "\n";
  return false;
}

// The shell command that puts the plan's hostile file into `dir`, "" for none.
std::string HostileFileCommand(const SoakPlan& plan, const std::string& dir) {
  switch (plan.hostile_file) {
    case SoakPlan::HostileFile::kSearchFileIsDirectory:
      return fmt::format("mkdir -p {}/zorv1.tmp", dir);
    case SoakPlan::HostileFile::kListFileIsDirectory:
      return fmt::format("mkdir -p {}/zorv.tmp", dir);
    case SoakPlan::HostileFile::kListFileIsFifo:
      return fmt::format("mkdir -p {0} && mkfifo {0}/zorv.tmp", dir);
    case SoakPlan::HostileFile::kListFileLinksToFull:
      return fmt::format("mkdir -p {0} && ln -s /dev/full {0}/zorv.tmp", dir);
    case SoakPlan::HostileFile::kNone:
      break;
  }
  return "";
}

// Puts the plan's hostile file into the run's empty data directory.
void MakeHostileFile(const SoakPlan& plan, const std::filesystem::path& dir) {
  std::error_code ignored;
  switch (plan.hostile_file) {
    case SoakPlan::HostileFile::kSearchFileIsDirectory:
      std::filesystem::create_directory(dir / "zorv1.tmp", ignored);
      break;
    case SoakPlan::HostileFile::kListFileIsDirectory:
      std::filesystem::create_directory(dir / "zorv.tmp", ignored);
      break;
    case SoakPlan::HostileFile::kListFileIsFifo:
      mkfifo((dir / "zorv.tmp").c_str(), 0600);
      break;
    case SoakPlan::HostileFile::kListFileLinksToFull:
      std::filesystem::create_symlink("/dev/full", dir / "zorv.tmp", ignored);
      break;
    case SoakPlan::HostileFile::kNone:
      break;
  }
}

std::string ReplayCommand(std::uint64_t seed, const SoakPlan& plan, const std::string& file) {
  const std::string dir = plan.data_dir_unwritable ? kUnwritableDataDir
                                                   : fmt::format("/tmp/zorv-seed-{}", seed);
  const std::string prepare = HostileFileCommand(plan, dir);
  return fmt::format("{}zorv simulate {} --data-dir {}",
                     prepare.empty() ? "" : fmt::format("rm -rf {} && {} && ", dir, prepare), file,
                     dir);
}

// One line per seed from a child: "SEED ok|fail LIVENESS\tVIOLATION\t...".
std::string ResultLine(const SeedResult& result) {
  std::string line = fmt::format("{} {} {}", result.seed, result.violations.empty() ? "ok" : "fail",
                                 result.liveness_checked ? 1 : 0);
  for (std::string v : result.violations) {
    for (char& c : v) {
      if (c == '\t' || c == '\n') c = ' ';
    }
    line += "\t" + v;
  }
  return line;
}

std::optional<SeedResult> ParseResultLine(const std::string& line) {
  SeedResult result;
  char verdict[8] = {};
  int liveness = 0;
  unsigned long long seed = 0;
  if (std::sscanf(line.c_str(), "%llu %7s %d", &seed, verdict, &liveness) != 3) return std::nullopt;
  result.seed = seed;
  result.liveness_checked = liveness != 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos;) {
    const std::size_t next = line.find('\t', tab + 1);
    result.violations.push_back(line.substr(tab + 1, next == std::string::npos ? next : next - tab - 1));
    tab = next;
  }
  if (std::string(verdict) == "fail" && result.violations.empty()) result.violations.push_back("?");
  return result;
}

// The runs of the seeds, in this process or in children, and what they found.
class Soak {
 public:
  explicit Soak(const SoakOptions& options) : options_(options) {}
  int Run();

 private:
  struct Child {
    pid_t pid;
    int fd;
    std::deque<std::uint64_t> seeds;  // not yet reported
    std::string buffer;
  };

  void Record(const SeedResult& result);
  void Progress(bool last);
  void RunHere();
  void RunChildren();
  bool Spawn(std::uint64_t first, std::uint64_t count);
  void Reap(Child& child);
  void Report();

  const SoakOptions& options_;
  std::deque<std::pair<std::uint64_t, std::uint64_t>> batches_;  // first, count
  std::vector<Child> children_;
  std::map<std::uint64_t, SeedResult> failures_;
  std::uint64_t done_ = 0;
  std::uint64_t liveness_checked_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool terminal_ = isatty(STDERR_FILENO) != 0;
};

void Soak::Record(const SeedResult& result) {
  ++done_;
  if (result.liveness_checked) ++liveness_checked_;
  if (!result.violations.empty()) failures_[result.seed] = result;
  Progress(false);
}

void Soak::Progress(bool last) {
  if (!terminal_ && !last) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(stderr, "%sseeds %llu/%llu, %zu failing, %.1f seeds/s%s", terminal_ ? "\r" : "",
               static_cast<unsigned long long>(done_),
               static_cast<unsigned long long>(options_.seeds), failures_.size(),
               seconds > 0 ? static_cast<double>(done_) / seconds : 0.0, last ? "\n" : "");
  std::fflush(stderr);
}

void Soak::RunHere() {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / fmt::format("zorv-soak-{}", getpid());
  for (std::uint64_t seed = options_.first; seed < options_.first + options_.seeds; ++seed) {
    alarm(kSeedRealSeconds);
    const SeedResult result = options_.restarts
                                  ? RunRestartSeed(seed, options_.duration, scratch)
                                  : RunSeed(seed, options_.duration, scratch);
    alarm(0);
    if (options_.worker) {
      std::cout << ResultLine(result) << std::endl;
    } else {
      Record(result);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

bool Soak::Spawn(std::uint64_t first, std::uint64_t count) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::string first_text = std::to_string(first);
  const std::string count_text = std::to_string(count);
  const std::string duration_text = fmt::format("{}", options_.duration);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const char* argv[] = {options_.self.c_str(), "soak",           "--worker",
                          "--first",             first_text.c_str(), "--seeds",
                          count_text.c_str(),    "--duration",     duration_text.c_str(),
                          options_.restarts ? "--restarts" : nullptr, nullptr};
    execv(options_.self.c_str(), const_cast<char* const*>(argv));
    _exit(127);
  }
  close(fds[1]);
  Child child{pid, fds[0], {}, {}};
  for (std::uint64_t s = first; s < first + count; ++s) child.seeds.push_back(s);
  children_.push_back(std::move(child));
  return true;
}

// A child has closed its output: the seeds it did not report ended it (a crash or a
// hang); the first is a failure, the rest run again.
void Soak::Reap(Child& child) {
  close(child.fd);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (child.seeds.empty()) return;
  SeedResult crashed;
  crashed.seed = child.seeds.front();
  crashed.violations.push_back(
      WIFSIGNALED(status)
          ? fmt::format("the run crashed or did not end in {} s (signal {})", kSeedRealSeconds,
                        WTERMSIG(status))
          : fmt::format("the run ended its process (exit status {})", WEXITSTATUS(status)));
  Record(crashed);
  if (child.seeds.size() > 1) batches_.emplace_back(child.seeds[1], child.seeds.size() - 1);
}

void Soak::RunChildren() {
  const int jobs = options_.jobs > 0 ? options_.jobs : std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
  // Small batches keep the children busy to the end.
  const std::uint64_t batch = std::clamp<std::uint64_t>(options_.seeds / (jobs * 8ULL), 1, 50);
  for (std::uint64_t s = options_.first; s < options_.first + options_.seeds; s += batch) {
    batches_.emplace_back(s, std::min(batch, options_.first + options_.seeds - s));
  }
  while (!batches_.empty() || !children_.empty()) {
    while (!batches_.empty() && static_cast<int>(children_.size()) < jobs) {
      const auto [first, count] = batches_.front();
      batches_.pop_front();
      if (!Spawn(first, count)) {
        std::cerr << "zorv soak: cannot start a child process\n";
        return;
      }
    }
    std::vector<pollfd> polls;
    for (const Child& child : children_) polls.push_back(pollfd{child.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), 1000) < 0) continue;
    for (std::size_t i = 0; i < polls.size(); ++i) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& child = children_[i];
      char buffer[4096];
      const ssize_t got = read(child.fd, buffer, sizeof buffer);
      if (got > 0) {
        child.buffer.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t nl; (nl = child.buffer.find('\n')) != std::string::npos;) {
          const std::optional<SeedResult> result = ParseResultLine(child.buffer.substr(0, nl));
          child.buffer.erase(0, nl + 1);
          if (!result) continue;
          std::erase(child.seeds, result->seed);
          Record(*result);
        }
      } else {
        Reap(child);
        child.fd = -1;
      }
    }
    std::erase_if(children_, [](const Child& child) { return child.fd < 0; });
  }
}

void Soak::Report() {
  Progress(true);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::cout << fmt::format(
      "{} seeds of {} virtual seconds in {:.1f} s ({:.1f} seeds/s), {} failing; {}\n", done_,
      options_.duration, seconds, seconds > 0 ? static_cast<double>(done_) / seconds : 0.0,
      failures_.size(),
      options_.restarts ? "the robot killed and started again in each"
                        : fmt::format("liveness checked in {} seeds", liveness_checked_));
  int printed = 0;
  for (const auto& [seed, result] : failures_) {
    if (options_.restarts) {
      std::cout << fmt::format("\nseed {} failed:\n", seed);
      for (const std::string& v : result.violations) std::cout << "  " << v << "\n";
      std::cout << fmt::format("  check again: zorv soak --restarts --first {} --seeds 1 --duration {}\n",
                               seed, options_.duration);
      continue;
    }
    const SoakPlan plan = MakeSoakPlan(seed, options_.duration);
    const std::string toml = ScenarioToToml(plan.scenario);
    std::string file = fmt::format("seed-{}.toml", seed);
    if (options_.keep) {
      file = (std::filesystem::path(*options_.keep) / file).string();
      std::ofstream out(file, std::ios::binary);
      out << toml;
      out.close();
      if (!out) std::cerr << "zorv: soak: cannot write " << file << "\n";
    }
    std::cout << fmt::format("\nseed {} failed:\n", seed);
    for (const std::string& v : result.violations) std::cout << "  " << v << "\n";
    // The whole scenario for the first few; the rest are in --keep's folder.
    if (!options_.keep && printed++ < 3) {
      std::cout << "  its scenario (write it to " << file << "):\n" << toml;
    }
    std::cout << "  replay: " << ReplayCommand(seed, plan, file) << "\n";
    std::cout << fmt::format("  check again: zorv soak --first {} --seeds 1 --duration {}\n", seed,
                             options_.duration);
  }
}

int Soak::Run() {
  if (options_.worker || options_.jobs == 1) {
    RunHere();
    if (options_.worker) return 0;
  } else {
    RunChildren();
  }
  Report();
  return failures_.empty() ? 0 : 1;
}

}  // namespace

std::optional<sim::Scenario> PrepareSeed(const sim::Scenario& scenario,
                                         const std::filesystem::path& scratch, SeedResult& result) {
  sim::ScenarioLoadResult loaded =
      sim::LoadScenarioText(ScenarioToToml(scenario), fmt::format("seed-{}.toml", result.seed));
  if (!loaded.scenario) {
    result.violations.push_back("the scenario does not load: " + loaded.error->ToString());
    return std::nullopt;
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  std::filesystem::create_directories(scratch, ignored);
  return std::move(*loaded.scenario);
}

SeedResult RunSeed(std::uint64_t seed, double duration, const std::filesystem::path& scratch) {
  SeedResult result;
  result.seed = seed;
  const SoakPlan plan = MakeSoakPlan(seed, duration);
  std::optional<sim::Scenario> scenario = PrepareSeed(plan.scenario, scratch, result);
  if (!scenario) return result;
  if (!plan.data_dir_unwritable) MakeHostileFile(plan, scratch);

  Settings settings;
  settings.durable_working_files = false;
  settings.data_dir = DataDirFor(plan, scratch);
  EventLoop loop(ClockKind::kVirtual, settings);
  HeadlessFrontEnd front_end;
  RobotWorld run(std::move(*scenario), loop, settings, front_end);
  SoakChecks checks(plan, run.robot(), run.world());
  run.world().recorder().set_on_record(
      [&checks](const sim::EventRecorder::Record& record) { checks.OnRecord(record); });
  ReportToRecorder(front_end, run.world().recorder());
  run.PostStart();
  loop.PostTaskAt(Seconds(duration), [&] { loop.Quit(); });
  loop.RunUntil(Seconds(duration));
  result.violations = checks.Finish(loop.NowSeconds(), loop.NowSeconds() >= duration);
  result.liveness_checked = checks.liveness_checked();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  if (usage.ru_maxrss > kMostKilobytes) {
    result.violations.push_back(fmt::format("the process grew to {} MB", usage.ru_maxrss / 1024));
  }
  return result;
}

int RunSoak(const SoakOptions& options) {
  if (!options.worker && options.keep && !PrepareKeepFolder(*options.keep)) return 2;
  return Soak(options).Run();
}

}  // namespace zorv::soak
