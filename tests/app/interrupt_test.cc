// A real-time run told to stop by SIGINT or SIGTERM ends as at its end: a well-formed event
// stream whose last record names the signal, a state dump, the summary line, and the exit
// status a shell expects of a process the signal ended.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include "support/event_stream.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace zorv {
namespace {

#ifdef ZORV_BINARY

int ReadLines(const std::string& path) {
  std::ifstream in(path);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

TEST(InterruptTest, ARealTimeRunEndsWellOnSignal) {
  struct Case {
    std::vector<std::string> command;
    int signal;
    const char* reason;
    int exit_code;
  };
  const std::string demo = ZORV_SOURCE_DIR "/scenarios/demo.toml";
  const Case cases[] = {
      {{"simulate", demo, "--realtime"}, SIGINT, "SIGINT", 130},
      {{"simulate", demo, "--realtime"}, SIGTERM, "SIGTERM", 143},
      // serve also keeps its journal: it is ended as well.
      {{"serve", demo, "--start", "--status", "off"}, SIGINT, "SIGINT", 130},
      {{"serve", demo, "--status", "off"}, SIGTERM, "SIGTERM", 143},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.reason);
    const std::filesystem::path dir = test::ScratchDir("zorv-interrupt");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string events = (dir / "events.jsonl").string();
    const std::string state = (dir / "state.json").string();
    const std::string err = (dir / "err.txt").string();
    const std::string out = (dir / "out.txt").string();
    std::vector<std::string> args = {ZORV_BINARY};
    args.insert(args.end(), c.command.begin(), c.command.end());
    for (const std::string& arg : {std::string("--data-dir"), (dir / "data").string(),
                                   std::string("--events"), events, std::string("--state"),
                                   state}) {
      args.push_back(arg);
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Once the run is under way: its transcript, printed as it goes, has the demo's
    // start-up sound and first announcement.
    for (int i = 0; i < 300 && ReadLines(out) < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(kill(pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << c.reason;
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);

    const std::vector<nlohmann::json> records = test::ReadStream(events);
    ASSERT_GE(records.size(), 3u) << c.reason;
    for (const nlohmann::json& record : records) {
      ASSERT_TRUE(record.is_object() && record["t"].is_number() && record["type"].is_string());
    }
    EXPECT_EQ(records.back()["type"], "end");
    EXPECT_EQ(records.back()["reason"], c.reason);
    EXPECT_LT(records.back()["t"].get<double>(), 30.0);
    std::ifstream state_in(state);
    EXPECT_TRUE(nlohmann::json::parse(state_in, nullptr, false).is_object()) << c.reason;
    std::ifstream err_in(err);
    const std::string summary((std::istreambuf_iterator<char>(err_in)), {});
    EXPECT_NE(summary.find(std::string("Run ended by ") + c.reason), std::string::npos) << summary;
    std::filesystem::remove_all(dir);
  }
}

#endif

}  // namespace
}  // namespace zorv
