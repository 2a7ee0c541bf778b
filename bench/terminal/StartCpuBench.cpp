// lunarcal against cal(1): the CPU time (user and system) of whole processes,
// from paired runs, one of each in turn, so that drift hits both alike; the
// ratio of their medians.
//   start_cpu_bench LUNARCAL CAL [PAIRS]
// A month: `lunarcal YYYY-MM` against `cal M YYYY`; a year: `lunarcal -y`
// against `cal -y`. Both write into a pipe, as in a shell prompt's $(...).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../RunProgram.h"

namespace {

double CpuMs(const rusage& u)
{
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Pair {
    const char* name;  // of the summary line
    std::vector<std::string> a, b;
    std::vector<double> aMs, bMs;
};

// The command as a line: the program's name without its folder, then its arguments.
std::string Shown(const std::vector<std::string>& command)
{
    std::string line;
    for (const std::string& word : command) {
        if (!line.empty()) line.push_back(' ');
        line.append(word, line.empty() ? word.rfind('/') + 1 : 0);
    }
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_cpu_bench LUNARCAL CAL [PAIRS]\n");
        return 2;
    }
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 201;
    StayOnThisProcessor();
    const std::string lunarcal = argv[1], cal = argv[2];
    Pair tests[] = {
        {"lunarcal_vs_cal", {lunarcal, "2017-07"}, {cal, "7", "2017"}, {}, {}},
        {"lunarcal_year_vs_cal_year", {lunarcal, "-y"}, {cal, "-y"}, {}, {}},
    };
    std::string output;
    rusage usage{};
    for (Pair& t : tests) {
        for (int round = -5; round < pairs; ++round) {  // five warm-up pairs
            for (int side = 0; side < 2; ++side) {
                const std::vector<std::string>& command = side == 0 ? t.a : t.b;
                if (!RunProgram(command, output, usage) || output.empty()) {
                    std::fprintf(stderr, "start_cpu_bench: %s failed\n", command.front().c_str());
                    return 1;
                }
                if (round >= 0) (side == 0 ? t.aMs : t.bMs).push_back(CpuMs(usage));
            }
        }
    }
    for (const Pair& t : tests)
        std::printf("%-20s CPU %5.2f ms   %-12s CPU %5.2f ms   (medians of %d pairs)\n", Shown(t.a).c_str(),
                    Median(t.aMs), Shown(t.b).c_str(), Median(t.bMs), pairs);
    std::printf("\n");
    for (const Pair& t : tests) std::printf("ratio %s %.2f\n", t.name, Median(t.aMs) / Median(t.bMs));
    return 0;
}
