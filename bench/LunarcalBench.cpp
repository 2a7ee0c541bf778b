// lunarcal's heavier outputs: the iCalendar export of the whole table (one
// variant, into memory) and the year view. Each run's time is kept, and the
// median is printed at exit as a summary line ("ms ics_1901_2050",
// "us year_view"), beside the lines of the main's summary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "IcsExport.h"
#include "Lunarcal.h"

namespace {

struct Timings {
    const char* unit;
    double scale;  // seconds to the unit
    const char* name;
    std::vector<double> seconds;

    ~Timings()
    {
        if (seconds.empty()) return;
        std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2),
                         seconds.end());
        std::printf("%s %s %.2f\n", unit, name, seconds[seconds.size() / 2] * scale);
        std::fflush(stdout);
    }
};

// Printed in reverse order of construction: year view first, then the export.
Timings icsTimes{"ms", 1e3, "ics_1901_2050", {}};
Timings yearTimes{"us", 1e6, "year_view", {}};

template <typename F>
void Timed(benchmark::State& state, Timings& into, F&& work)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        into.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_Ics_1901_2050(benchmark::State& state)
{
    Timed(state, icsTimes, [] {
        const std::string text = IcsCalendarText(1901, 2050, PageVariant::Dialog, {}, 0);
        benchmark::DoNotOptimize(text.data());
    });
}
BENCHMARK(BM_Ics_1901_2050)->Unit(benchmark::kMillisecond);

void BM_YearView(benchmark::State& state)
{
    SetCurrentDateOverride(MakeDate(2017, 7, 23));
    Timed(state, yearTimes, [] {
        std::ostringstream out, err;
        RunLunarcal({"--color=never", "-y"}, out, err, LunarcalEnvironment{});
        benchmark::DoNotOptimize(out.str().data());
    });
    SetCurrentDateOverride(std::nullopt);
}
BENCHMARK(BM_YearView)->Unit(benchmark::kMicrosecond);

}  // namespace
