// What `zorv simulate` tells besides the transcript: the summary at the end of every run
// and the progress line on a terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/progress_line.h"
#include "app/run_summary.h"
#include "app/simulation_run.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Captured {
  int exit_code;
  std::string out;
  std::string err;
};

class SimulationReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-report-");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Captured Run(const std::string& scenario, bool quiet, bool progress) {
    return RunFile(fs::path(ZORV_SOURCE_DIR) / "scenarios" / scenario, quiet, progress);
  }
  Captured RunFile(const fs::path& scenario, bool quiet, bool progress) {
    SimulationOptions options;
    options.scenario_path = scenario.string();
    options.data_dir = (dir_ / "data").string();
    options.events_path = (dir_ / "events.jsonl").string();
    options.quiet = quiet;
    options.progress = progress;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Captured captured;
    captured.exit_code = RunSimulation(options);
    captured.err = ::testing::internal::GetCapturedStderr();
    captured.out = ::testing::internal::GetCapturedStdout();
    return captured;
  }

  // The summary the event stream calls for, counted here from the stream itself.
  std::string ExpectedSummary() {
    int served = 0, dead = 0, full = 0, lists = 0, searches = 0, notes = 0;
    double end = 0;
    std::string reason;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json e = nlohmann::json::parse(line);
      const std::string type = e["type"];
      if (type == "mail" && e["via"] == "forward") ++served;
      if (type == "mail" && e["via"] == "compose") {
        const std::string subject = e["subject"];
        ++(subject.find("mail list") != std::string::npos ? lists : searches);
      }
      if (type == "mail_refused") ++(e["reason"] == "mailbox full" ? full : dead);
      if (type == "note") ++notes;
      if (type == "end") {
        end = e["t"];
        reason = e["reason"];
      }
    }
    return fmt::format(
        "Run ended by {} at {:.1f} s: served {}, refused {} (dead {}, full {}), lists mailed {}, "
        "searches mailed {}, notes {}\n",
        reason, end, served, dead + full, dead, full, lists, searches, notes);
  }

  fs::path dir_;
};

TEST_F(SimulationReportTest, EveryRunEndsWithItsSummaryOnTheStandardError) {
  for (const char* scenario : {"demo.toml", "operator_tour.toml"}) {
    SCOPED_TRACE(scenario);
    const Captured quiet = Run(scenario, /*quiet=*/true, /*progress=*/false);
    ASSERT_EQ(quiet.exit_code, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, ExpectedSummary());
  }
  EXPECT_NE(ExpectedSummary().find("served 7"), std::string::npos) << "the tour serves seven";
}

// A mail list long enough to go out in two numbered parts, one dead mail and two members
// with full mailboxes: each count in its own place.
TEST_F(SimulationReportTest, SummaryCountsNumberedListPartsAndEachKindOfRefusal) {
  std::string toml =
      "[run]\nduration = 900\n"
      "[client]\nscreen_name = \"ZorvBot\"\nin_room = true\nlatency = 0.05\n"
      "[[member]]\nname = \"Alice\"\n"
      "[[member]]\nname = \"Carol\"\nmailbox = \"full\"\n"
      "[[member]]\nname = \"Dan\"\nmailbox = \"full\"\n";
  for (int i = 0; i < 700; ++i) {
    toml += fmt::format("[[mail]]\nsubject = \"Live recording number {:04} - the long night\"\n{}",
                        i, i == 1 ? "dead = true\n" : "");
  }
  const auto event = [&](double at, const std::string& action) {
    toml += fmt::format("[[event]]\nat = {}\n{}\n", at, action);
  };
  event(2, "click = \"Server.Picture16\"");
  event(200, "click = \"Server.Picture13\"");
  event(230, "who = \"Alice\"\nsay = \"!ZorvBot send 1\"");
  event(240, "who = \"Carol\"\nsay = \"!ZorvBot send 0\"");
  event(250, "who = \"Dan\"\nsay = \"!ZorvBot send 2\"");
  event(260, "who = \"Alice\"\nsay = \"!ZorvBot send list\"");
  const fs::path file = dir_ / "long_list.toml";
  std::ofstream(file) << toml;

  const Captured run = RunFile(file, /*quiet=*/true, /*progress=*/false);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, ExpectedSummary());
  EXPECT_NE(run.err.find("refused 3 (dead 1, full 2), lists mailed 2, searches mailed 0"),
            std::string::npos)
      << run.err;
}

// The progress line goes to the standard error only: the transcript stays byte for byte.
TEST_F(SimulationReportTest, ProgressLineLeavesTheTranscriptAsItIs) {
  const Captured plain = Run("demo.toml", false, false);
  const Captured shown = Run("demo.toml", false, true);
  EXPECT_EQ(shown.out, plain.out);
  EXPECT_NE(shown.err.find("\r\x1b[K"), std::string::npos);
  EXPECT_NE(shown.err.find(" s of "), std::string::npos);
  const std::size_t summary = shown.err.rfind("Run ended by");
  ASSERT_NE(summary, std::string::npos);
  EXPECT_EQ(shown.err.substr(summary - 4, 4), "\r\x1b[K") << "the line is gone before it";
  EXPECT_EQ(Run("demo.toml", true, true).err.find('\r'), std::string::npos)
      << "--quiet shows no progress";
}

// A robot whose client is another process counts the requests from the engine's outcomes,
// and takes only the notes from its own records.
TEST(RunSummaryTest, OutcomesCountWhereTheMailsAreAnotherProcesssRecords) {
  RunSummary summary;
  summary.CountOnlyNotes();
  const std::pair<RequestKind, RequestEnd> outcomes[] = {
      {RequestKind::kSend, RequestEnd::kServed}, {RequestKind::kSend, RequestEnd::kServed},
      {RequestKind::kSend, RequestEnd::kDead},   {RequestKind::kSend, RequestEnd::kFull},
      {RequestKind::kList, RequestEnd::kServed}, {RequestKind::kFind, RequestEnd::kServed},
      {RequestKind::kSend, RequestEnd::kCleared}, {RequestKind::kFind, RequestEnd::kTakenBack},
  };
  for (const auto& [kind, end] : outcomes) summary.AddOutcome(kind, end);
  const auto record = [](nlohmann::json event) { return sim::EventRecorder::Record{1.0, event}; };
  summary.Add(record({{"type", "mail"}, {"via", "forward"}}));
  summary.Add(record({{"type", "note"}, {"text", "No chat client is signed on yet."}}));
  EXPECT_EQ(summary.Format(9.0, "SIGINT"),
            "Run ended by SIGINT at 9.0 s: served 2, refused 2 (dead 1, full 1), lists mailed 1, "
            "searches mailed 1, notes 1");
}

TEST(ProgressLineTest, RedrawsInPlaceAtMostEveryTenthOfASecond) {
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  ProgressLine line(out, 300, [&] { return now; });
  EXPECT_EQ(line.Text(12.34, 3, 2), "12.3 s of 300 s (4%)  served 3  queued 2");
  line.Show(1, 0, 0);
  now += 99ms;
  line.Show(2, 0, 1);  // too soon: not drawn
  now += 1ms;
  line.Show(3, 1, 0);
  EXPECT_EQ(out.str(), "\r\x1b[K1.0 s of 300 s (0%)  served 0  queued 0"
                       "\r\x1b[K3.0 s of 300 s (1%)  served 1  queued 0");
  out.str("");
  line.Clear();
  line.Clear();  // once off the screen, nothing more to erase
  line.Show(4, 1, 0);  // drawn again at once after a clear
  EXPECT_EQ(out.str(), "\r\x1b[K\r\x1b[K4.0 s of 300 s (1%)  served 1  queued 0");
}

}  // namespace
}  // namespace zorv
