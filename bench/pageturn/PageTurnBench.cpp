// Page turns of whole windows: the time from the input event that turns the
// page to the end of the repaint, as medians over all turns of repeated runs,
// for the two calendar windows beside the bare QCalendarWidget program.
//   page_turn_bench BARE TEST TOUCHCAL [TURNS] [RUNS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../RunProgram.h"

namespace {

// The turn times a run printed, in microseconds, added to `out`.
bool RunOnce(const std::string& program, int turns, std::vector<double>& out)
{
    std::string text;
    rusage usage{};
    if (!RunProgram({program, std::to_string(turns)}, text, usage)) return false;
    static const std::string key = "page_turn_ns ";
    int seen = 0;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1), ++seen)
        out.push_back(static_cast<double>(std::atoll(text.c_str() + at + key.size())) / 1e3);
    return seen == turns;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: page_turn_bench BARE TEST TOUCHCAL [TURNS] [RUNS]\n");
        return 2;
    }
    const int turns = argc > 4 ? std::max(50, std::atoi(argv[4])) : 60;
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 5;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    StayOnThisProcessor();
    const char* names[3] = {"qcalendarwidget", "test", "touchcal"};
    std::vector<double> turn[3];
    // The programs in turn, so that drift hits all alike.
    for (int round = 0; round < runs; ++round)
        for (int p = 0; p < 3; ++p)
            if (!RunOnce(argv[1 + p], turns, turn[p])) {
                std::fprintf(stderr, "page_turn_bench: %s did not report its page turns\n", argv[1 + p]);
                return 1;
            }
    for (int p = 0; p < 3; ++p)
        std::printf("%-16s page turn %8.1f us   (median of %zu turns in %d runs)\n", names[p], Median(turn[p]),
                    turn[p].size(), runs);
    std::printf("\n");
    std::printf("ratio page_turn_test_vs_qcalendarwidget %.2f\n", Median(turn[1]) / Median(turn[0]));
    std::printf("ratio page_turn_touchcal_vs_qcalendarwidget %.2f\n", Median(turn[2]) / Median(turn[0]));
    for (int p = 0; p < 3; ++p) std::printf("us page_turn_%s %.1f\n", names[p], Median(turn[p]));
    return 0;
}
