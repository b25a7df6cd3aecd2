#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "server/serve_send_request.h"
#include "server/serving_tick.h"
#include "server/serving_fixture.h"
#include "sim/sim_window_system.h"

namespace zorv::sequences {

// The robot's serving sequences end to end, against the simulated client in both layouts
// and both mail sources, at a small fixed latency and across the demo's range.

enum class MailSource { kFlashMail, kNewMail };

struct Latency {
  double min;
  double max;
};
inline constexpr Latency kSmall{0.05, 0.05};
inline constexpr Latency kDemo{0.05, 0.4};

struct Config {
  int generation = 3;
  MailSource source = MailSource::kFlashMail;
  Latency latency = kSmall;
  int seed = 1;
};

inline std::string ConfigText(const Config& c) {
  std::string name = "Gen" + std::to_string(c.generation);
  name += c.source == MailSource::kNewMail ? "NewMail" : "FlashMail";
  if (c.latency.min == c.latency.max) return name + "Fixed";
  return name + "RangeSeed" + std::to_string(c.seed);
}
inline std::string ConfigName(const ::testing::TestParamInfo<Config>& info) {
  return ConfigText(info.param);
}
inline void PrintTo(const Config& c, std::ostream* os) { *os << ConfigText(c); }

// Every generation and source at the small latency, and at the demo's range from three
// seeds.
inline std::vector<Config> Configs(std::vector<MailSource> sources = {MailSource::kFlashMail,
                                                                      MailSource::kNewMail}) {
  std::vector<Config> configs;
  for (int generation : {3, 25}) {
    for (MailSource source : sources) {
      configs.push_back({generation, source, kSmall, 1});
      for (int seed : {3, 7, 21}) configs.push_back({generation, source, kDemo, seed});
    }
  }
  return configs;
}

// The mails, by box: FlashMail lists Elvis, Gone, Stones, Queen; New Mail lists Beatles,
// Gone, Stones, Queen. "Gone for good" (index 1 in both) is no longer available. Bob's and
// Fred's mailboxes are full, Dave takes no instant messages, Eve is signed off, and the
// private room "vip" turns the robot away twice.
inline std::string ScenarioToml(const Config& c) {
  const std::string latency =
      c.latency.min == c.latency.max
          ? std::to_string(c.latency.min)
          : "[" + std::to_string(c.latency.min) + ", " + std::to_string(c.latency.max) + "]";
  return "[run]\nseed = " + std::to_string(c.seed) +
         "\n[client]\ngeneration = " + std::to_string(c.generation) +
         "\nscreen_name = \"ZorvBot\"\nlatency = " + latency +
         "\n[[mail]]\nsubject = \"Elvis - live 1977\"\n"
         "[[mail]]\nsubject = \"Beatles bootleg\"\nbox = \"new\"\n"
         "[[mail]]\nsubject = \"Gone for good\"\nbox = \"both\"\ndead = true\n"
         "[[mail]]\nsubject = \"Stones\"\nbox = \"both\"\n"
         "[[mail]]\nsubject = \"Queen - Live Aid 1985\"\nbox = \"both\"\n"
         "[[member]]\nname = \"Alice\"\n"
         "[[member]]\nname = \"Bob\"\nmailbox = \"full\"\n"
         "[[member]]\nname = \"Carol\"\n"
         "[[member]]\nname = \"Dave\"\nims = \"off\"\n"
         "[[member]]\nname = \"Eve\"\nin_room = false\nims = \"offline\"\n"
         "[[member]]\nname = \"Fred\"\nin_room = false\nmailbox = \"full\"\n"
         "[[private_room]]\nname = \"vip\"\nfull_for = 2\n";
}

inline std::vector<std::string> Subjects(MailSource source) {
  if (source == MailSource::kNewMail) {
    return {"Beatles bootleg", "Gone for good", "Stones", "Queen - Live Aid 1985"};
  }
  return {"Elvis - live 1977", "Gone for good", "Stones", "Queen - Live Aid 1985"};
}

// The robot as its load step leaves it, serving enabled, on the scenario of a Config; the
// operator picks the mail source on the menu and confirms the New Mail prompt two seconds
// after it shows.
class SequenceTest : public ServingTest {
 protected:
  void StartRobot(const Config& c) {
    ASSERT_NO_FATAL_FAILURE(StartServing(ScenarioToml(c), /*build=*/false));
    source_ = c.source;
    if (c.source == MailSource::kNewMail) Menu("itemNewMail");
    prompt_watch_ = std::make_unique<Timer>(loop_, [this] {
      const bool shown = robot().form2.form.visible;
      if (shown && !prompt_was_shown_) {
        ++prompts_shown_;
        loop_.PostTask(Seconds(2), [this] { Click("Form2.Label1"); });
      }
      prompt_was_shown_ = shown;
    });
    prompt_watch_->set_interval(1);
    prompt_watch_->set_enabled(true);
  }

  void TearDown() override {
    prompt_watch_.reset();
    ServingTest::TearDown();
  }

  // The operator's Get Mail button.
  void GetMail() {
    Click("Server.Picture16");
    ASSERT_EQ(robot().server.List2.ListCount(), 4);
  }

  // What one section call let the tick do.
  static std::string Flow(TickFlow flow) { return flow == TickFlow::kGoOn ? "go on" : "end tick"; }

  // Serves the SEND queue one request a tick, as Timer1 does, at most `ticks` times.
  std::vector<std::string> ServeQueue(int ticks = 10) {
    std::vector<std::string> flows;
    while (robot().server.List3.ListCount() > 0 && ticks-- > 0) {
      RunFor(0.055);
      flows.push_back(Flow(ServeSendRequest(engine())));
    }
    RunFor(2);  // the client finishes; housekeeping runs
    return flows;
  }

  sim::SimWindowSystem& windows() { return world().window_system(); }
  const sim::SimService& service() { return world().service(); }

  Hwnd Frame() { return FindClientFrame(desk()); }
  Hwnd Mdi() { return findchildbyclass(desk().windows, Frame(), "MDIClient"); }
  // The captions of the client's document windows, in window order.
  std::vector<std::string> Documents() {
    std::vector<std::string> captions;
    for (Hwnd w : windows().Children(Mdi())) captions.push_back(windows().WindowCaption(w));
    return captions;
  }
  // "class: caption" of every top-level window but the frame.
  std::vector<std::string> TopLevels() {
    std::vector<std::string> found;
    for (Hwnd w : windows().TopLevelWindows()) {
      if (w == Frame()) continue;
      found.push_back(windows().GetClassName(w) + ": " + windows().WindowCaption(w));
    }
    return found;
  }
  std::string MailboxCaption() const {
    return source_ == MailSource::kNewMail ? "New Mail" : "Incoming FlashMail";
  }
  // The windows a finished sequence leaves: the welcome, the room and the mailbox.
  void ExpectOnlyMailboxLeft() {
    EXPECT_THAT(Documents(),
                ::testing::ElementsAre("Welcome, ZorvBot!", "Lobby 12", MailboxCaption()));
    EXPECT_THAT(TopLevels(), ::testing::IsEmpty());
  }

  // The opening of every mail the robot writes, as code page 1252, for the scenario's four
  // mails, `pending` requests queued and `served` logged; with a `request`, the forward's
  // request line.
  std::string Banner(std::size_t pending, std::size_t served,
                     const std::string* request = nullptr) const {
    std::string banner = " Disclaimer\r\r\r\n\t"
                         "•§• òrmvàlè fìnàl sèrvèr\r\n\t"
                         "•§• !ZorvBot send list -  4 mails \r\n\t"
                         "•§• !ZorvBot send x · x is index\r\n\t"
                         "•§• !ZorvBot find x · x is search \r\n\t";
    if (request != nullptr) banner += "•§• your request -› " + *request + "\r\n\t";
    banner += "•§• pending requests " + std::to_string(pending) + "\r\n\t";
    banner += "•§• requests served " + std::to_string(served) + "\r\n\t";
    banner += "•§• Ormvale's Page <A HREF=\"" + settings_.home_page_address + "\"> here</A>";
    return Utf8ToCp1252(banner);
  }
  std::string ForwardBanner(const std::string& request, std::size_t pending,
                            std::size_t served = 0) const {
    return Banner(pending, served, &request) + "\r\r\r";
  }

  // The service's own records hold code page 1252; the recorder's lines are UTF-8.
  static std::string Cp(const std::string& utf8) { return Utf8ToCp1252(utf8); }

  MailSource source_ = MailSource::kFlashMail;
  std::unique_ptr<Timer> prompt_watch_;
  bool prompt_was_shown_ = false;
  int prompts_shown_ = 0;
};

}  // namespace zorv::sequences
