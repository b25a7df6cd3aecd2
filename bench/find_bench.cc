// A search of the mail list, as a find request runs it: 100,000 mails with short terms,
// and a 1 MB term over 300 mails.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "forms/list_box.h"
#include "server/mail_list_search.h"

namespace zorv {
namespace {

// A mail list as Get Mail leaves it: "(" index ") " subject.
void FillMailList(ListBox& list, int count) {
  static const char* const kSubjects[] = {
      "Elvis - live 1977",     "Queen - Wembley 1986",      "Doors - LA Woman",
      "Elvis - Hawaii",        "Prince - 1999",             "The Beatles - Abbey Road",
      "Caf\xE9 del Mar vol. 3", "Pink Floyd - Live at Pompeii"};
  for (int i = 0; i < count; ++i) {
    list.AddItem("( " + std::to_string(i) + ") " + kSubjects[i % 8] + " #" + std::to_string(i));
  }
}

void RunSearch(benchmark::State& state, int mails, const std::string& term) {
  ListBox list;
  FillMailList(list, mails);
  std::size_t found = 0;
  for (auto _ : state) {
    found = MailsMatching(list, term).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * mails);
}

// Terms as the intake queues them: upper case.
void BM_FindPlain(benchmark::State& state) { RunSearch(state, 100'000, "ELVIS"); }
void BM_FindPlainMissing(benchmark::State& state) { RunSearch(state, 100'000, "MOTORHEAD"); }
void BM_FindWildcards(benchmark::State& state) { RunSearch(state, 100'000, "EL?IS*19##"); }
void BM_FindList(benchmark::State& state) { RunSearch(state, 100'000, "[DP]*LIVE"); }
void BM_FindManyStars(benchmark::State& state) {
  RunSearch(state, 100'000, "*E*L*V*I*S*-*L*I*V*E*1*9*7*8*");
}

// A 1 MB term: without wildcards, and made of stars and letters.
void BM_FindMegabyteTerm(benchmark::State& state) {
  std::string term;
  for (std::size_t i = 0; term.size() < (1u << 20); ++i) term += static_cast<char>('A' + i % 26);
  RunSearch(state, 300, term);
}
void BM_FindMegabyteStars(benchmark::State& state) {
  std::string term;
  while (term.size() < (1u << 20)) term += "E*";
  RunSearch(state, 300, term);
}

BENCHMARK(BM_FindPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPlainMissing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWildcards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindManyStars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMegabyteTerm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMegabyteStars)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv
