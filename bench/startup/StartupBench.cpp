// Start-up of whole processes: the time from starting a program to its first
// painted frame, and its peak resident memory, as medians over repeated runs,
// for the two calendar windows beside a bare QCalendarWidget program.
//   startup_bench BARE TEST TOUCHCAL [RUNS]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double firstFrameMs;
    double peakRssMiB;
};

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool RunOnce(const std::string& program, Sample& out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const long long started = NowNs();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    const std::size_t at = text.find("first_frame_ns ");
    if (at == std::string::npos) return false;
    const long long frame = std::atoll(text.c_str() + at + std::strlen("first_frame_ns "));
    out.firstFrameMs = static_cast<double>(frame - started) / 1e6;
    out.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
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
