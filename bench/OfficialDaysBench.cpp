// Taiwan's office calendar: reading and checking a whole year from its file
// ("us official_year_load"), and looking a day up in the years read
// ("ns official_day_lookup"), each per item in the summary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "OfficialDayStore.h"

namespace {

void PerItem(benchmark::State& state, std::size_t items)
{
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                                                    benchmark::Counter::kInvert);
}

void BM_OfficialYearLoad(benchmark::State& state)
{
    for (auto _ : state) {
        OfficialCalendar calendar({OFFICIAL_DAYS_DATA});  // nothing read yet
        benchmark::DoNotOptimize(calendar.Year(2025));
    }
    PerItem(state, 1);
}
BENCHMARK(BM_OfficialYearLoad);

void BM_OfficialDayLookup(benchmark::State& state)
{
    OfficialCalendar calendar({OFFICIAL_DAYS_DATA});
    std::vector<TDateTime> days;
    for (TDateTime t = MakeDate(2017, 1, 1); t <= MakeDate(2027, 12, 31); t += 1) days.push_back(t);
    std::shuffle(days.begin(), days.end(), std::mt19937(20250208));
    for (TDateTime t : days) calendar.Find(t);  // every year read before the timing
    for (auto _ : state)
        for (TDateTime t : days) benchmark::DoNotOptimize(calendar.Find(t));
    PerItem(state, days.size());
}
BENCHMARK(BM_OfficialDayLookup);

}  // namespace
