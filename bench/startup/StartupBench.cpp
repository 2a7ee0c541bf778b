// Start-up of whole processes: the time from starting a program to its first
// painted frame, and its peak resident memory, as medians over repeated runs,
// for the two calendar windows beside a bare QCalendarWidget program.
//   startup_bench BARE TEST TOUCHCAL [RUNS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../RunProgram.h"

namespace {

struct Sample {
    double firstFrameMs;
    double peakRssMiB;
};

bool RunOnce(const std::string& program, Sample& out)
{
    std::string text;
    rusage usage{};
    const long long started = MonotonicNs();
    if (!RunProgram({program}, text, usage)) return false;
    const std::size_t at = text.find("first_frame_ns ");
    if (at == std::string::npos) return false;
    const long long frame = std::atoll(text.c_str() + at + std::strlen("first_frame_ns "));
    out.firstFrameMs = static_cast<double>(frame - started) / 1e6;
    out.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_bench BARE TEST TOUCHCAL [RUNS]\n");
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 15;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    StayOnThisProcessor();
    const char* names[3] = {"qcalendarwidget", "test", "touchcal"};
    std::vector<double> frame[3], rss[3];
    // One warm-up round, then the programs in turn, so that drift hits all alike.
    for (int round = -1; round < runs; ++round)
        for (int p = 0; p < 3; ++p) {
            Sample s{};
            if (!RunOnce(argv[1 + p], s)) {
                std::fprintf(stderr, "startup_bench: %s did not report its first frame\n", argv[1 + p]);
                return 1;
            }
            if (round < 0) continue;
            frame[p].push_back(s.firstFrameMs);
            rss[p].push_back(s.peakRssMiB);
        }
    for (int p = 0; p < 3; ++p)
        std::printf("%-16s first frame %7.1f ms   peak RSS %6.1f MiB   (median of %d)\n", names[p], Median(frame[p]),
                    Median(rss[p]), runs);
    std::printf("\n");
    std::printf("ratio first_frame_test_vs_qcalendarwidget %.2f\n", Median(frame[1]) / Median(frame[0]));
    std::printf("ratio first_frame_touchcal_vs_qcalendarwidget %.2f\n", Median(frame[2]) / Median(frame[0]));
    std::printf("ratio peak_rss_test_vs_qcalendarwidget %.2f\n", Median(rss[1]) / Median(rss[0]));
    std::printf("ratio peak_rss_touchcal_vs_qcalendarwidget %.2f\n", Median(rss[2]) / Median(rss[0]));
    return 0;
}
