// Runs the benchmark: start-up of the program against the reference, alternating, then click to
// repaint in each. Prints one line per figure. Starts its own Xvfb when there is no display.
//   bench_driver [--quick] [--runs N] [--clicks N] [--offscreen]

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t NowNs()
{
    timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<std::int64_t>(T.tv_sec) * 1000000000 + T.tv_nsec;
}

struct TRun
{
    std::vector<std::string> Lines;
    long PeakRssKb = 0;
    bool Ok = false;
    int Status = 0;
};

// Starts a program with the probe's descriptor and start time, collects what it reports and
// its peak memory.
TRun Launch(const std::string &Program, const std::vector<std::string> &Args, int TimeoutS)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return {};
    const std::int64_t Start = NowNs();
    const pid_t Child = fork();
    if (Child == 0) {
        close(Pipe[0]);
        setenv("KVELT_BENCH_FD", std::to_string(Pipe[1]).c_str(), 1);
        setenv("KVELT_BENCH_T0_NS", std::to_string(Start).c_str(), 1);
        std::vector<char *> Argv{const_cast<char *>(Program.c_str())};
        for (const std::string &A : Args)
            Argv.push_back(const_cast<char *>(A.c_str()));
        Argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stderr))
            _exit(126);
        execv(Program.c_str(), Argv.data());
        _exit(127);
    }
    close(Pipe[1]);
    TRun Run;
    std::string Buffer;
    const std::int64_t Deadline = NowNs() + static_cast<std::int64_t>(TimeoutS) * 1000000000;
    for (;;) {
        pollfd P{Pipe[0], POLLIN, 0};
        const int Left = static_cast<int>((Deadline - NowNs()) / 1000000);
        if (Left <= 0 || poll(&P, 1, Left) <= 0) {
            kill(Child, SIGKILL);
            break;
        }
        char Chunk[65536];
        const ssize_t N = read(Pipe[0], Chunk, sizeof Chunk);
        if (N <= 0)
            break;
        Buffer.append(Chunk, static_cast<std::size_t>(N));
    }
    close(Pipe[0]);
    int Status = 0;
    rusage Usage{};
    wait4(Child, &Status, 0, &Usage);
    Run.PeakRssKb = Usage.ru_maxrss;
    Run.Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    Run.Status = Status;
    std::istringstream In(Buffer);
    for (std::string Line; std::getline(In, Line);)
        Run.Lines.push_back(Line);
    return Run;
}

double Quantile(std::vector<double> V, double Q)
{
    if (V.empty())
        return NAN;
    std::sort(V.begin(), V.end());
    const double Pos = Q * static_cast<double>(V.size() - 1);
    const auto Low = static_cast<std::size_t>(std::floor(Pos));
    const std::size_t High = std::min(Low + 1, V.size() - 1);
    return V[Low] + (V[High] - V[Low]) * (Pos - static_cast<double>(Low));
}

std::optional<std::string> StartXvfb(pid_t &Server)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return std::nullopt;
    Server = fork();
    if (Server == 0) {
        close(Pipe[0]);
        const std::string Fd = std::to_string(Pipe[1]);
        if (!freopen("/dev/null", "w", stderr))
            _exit(126);
        execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(Pipe[1]);
    char Number[16] = {};
    pollfd P{Pipe[0], POLLIN, 0};
    if (poll(&P, 1, 10000) <= 0 || read(Pipe[0], Number, sizeof Number - 1) <= 0)
        return std::nullopt;
    close(Pipe[0]);
    std::string Display = ":" + std::string(Number);
    Display.erase(Display.find_last_not_of("\n") + 1);
    return Display;
}

int Option(int Argc, char **Argv, const char *Name, int Default)
{
    for (int I = 1; I + 1 < Argc; ++I)
        if (std::strcmp(Argv[I], Name) == 0)
            return std::atoi(Argv[I + 1]);
    return Default;
}

bool Flag(int Argc, char **Argv, const char *Name)
{
    for (int I = 1; I < Argc; ++I)
        if (std::strcmp(Argv[I], Name) == 0)
            return true;
    return false;
}

} // namespace

int main(int Argc, char **Argv)
{
    const bool Quick = Flag(Argc, Argv, "--quick");
    const int Runs = Option(Argc, Argv, "--runs", Quick ? 3 : 25);
    const int Clicks = Option(Argc, Argv, "--clicks", Quick ? 20 : 300);
    const std::string Ours = KVELT_BENCH_OURS, Reference = KVELT_BENCH_REFERENCE;

    pid_t Server = 0;
    std::string Platform = "xcb";
    if (Flag(Argc, Argv, "--offscreen")) {
        Platform = "offscreen";
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        const auto Display = StartXvfb(Server);
        if (!Display) {
            std::fprintf(stderr, "bench: no display, and Xvfb would not start\n");
            return 1;
        }
        setenv("DISPLAY", Display->c_str(), 1);
        Platform = "xcb on Xvfb " + *Display;
    }
    std::printf("bench cores=%u platform=%s startup_runs=%d clicks=%d\n",
                std::thread::hardware_concurrency(), Platform.c_str(), Runs, Clicks);

    std::map<std::string, std::vector<double>> StartMs, RssKb;
    const std::pair<const char *, std::string> Programs[] = {{"ours", Ours},
                                                             {"reference", Reference}};
    int Failures = 0;
    for (int I = -2; I < Runs; ++I) // two warm-up rounds fill the page cache
        for (const auto &[Name, Path] : Programs) {
            const TRun Run = Launch(Path, {"startup"}, 30);
            double Ns = -1;
            for (const std::string &Line : Run.Lines)
                if (Line.rfind("first_paint_ns ", 0) == 0)
                    Ns = std::atof(Line.c_str() + 15);
            if (!Run.Ok || Ns < 0) {
                std::fprintf(stderr, "bench: %s failed to start (wait status %d)\n", Name,
                             Run.Status);
                ++Failures;
                continue;
            }
            if (I < 0)
                continue;
            StartMs[Name].push_back(Ns / 1e6);
            RssKb[Name].push_back(static_cast<double>(Run.PeakRssKb));
        }
    for (const auto &[Name, Path] : Programs) {
        const auto &V = StartMs[Name];
        std::printf("startup_ms %-9s median=%.2f min=%.2f max=%.2f n=%zu\n", Name, Quantile(V, 0.5),
                    Quantile(V, 0), Quantile(V, 1), V.size());
    }
    const double StartRatio = Quantile(StartMs["ours"], 0.5) / Quantile(StartMs["reference"], 0.5);
    std::printf("startup_ratio ours/reference=%.3f goal<=1.05\n", StartRatio);
    const double OursRss = Quantile(RssKb["ours"], 0.5), RefRss = Quantile(RssKb["reference"], 0.5);
    std::printf("peak_rss_kb ours=%.0f reference=%.0f difference=%.0f goal<=2048\n", OursRss,
                RefRss, OursRss - RefRss);

    std::map<std::string, std::vector<double>> ClickMs;
    for (const auto &[Name, Path] : Programs) {
        const TRun Run = Launch(Path, {"clicks", std::to_string(Clicks)}, 600);
        if (!Run.Ok)
            ++Failures;
        for (const std::string &Line : Run.Lines) {
            std::istringstream In(Line);
            std::string Kind, Task;
            In >> Kind >> Task;
            if (Kind != "click_ms")
                continue;
            for (double V; In >> V;)
                ClickMs[Task].push_back(V);
        }
    }
    const double RefMedian = Quantile(ClickMs["reference"], 0.5);
    for (const auto &[Task, V] : ClickMs) {
        const bool Missed = std::any_of(V.begin(), V.end(), [](double X) { return X < 0; });
        std::printf("click_ms %-9s median=%.3f p99=%.3f n=%zu%s", Task.c_str(), Quantile(V, 0.5),
                    Quantile(V, 0.99), V.size(), Missed ? " (some clicks repainted nothing)" : "");
        if (Task != "reference")
            std::printf(" ratio=%.2f goal<=1.2 p99_goal<16", Quantile(V, 0.5) / RefMedian);
        std::printf("\n");
    }
    if (Server > 0) {
        kill(Server, SIGTERM);
        waitpid(Server, nullptr, 0);
    }
    if (Failures)
        std::printf("runs that failed: %d\n", Failures);
    return Failures ? 1 : 0;
}
