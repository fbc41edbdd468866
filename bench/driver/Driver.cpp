// Runs the benchmark: start-up of the program against the reference, alternating, then click to
// repaint in each. Prints one line per figure. Starts its own Xvfb when there is no display.
//   bench_driver [--quick] [--runs N] [--clicks N] [--offscreen]
// With --instructions it counts each figure's instructions under valgrind's callgrind instead,
// on the offscreen platform (bench/README.md lists the figures), and measures both programs' peak
// memory at start-up and after many results.
//   bench_driver --instructions [--quick] [--clicks N] [--side N] [--runs N]
// With --long it gives the program's own figures on long texts and many pastes instead.
//   bench_driver --long [--quick] [--offscreen]

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The programs' probe reads the start time on the same clock: on Linux the steady clock is the
// system's monotonic clock, whose epoch every process shares.
using TClock = std::chrono::steady_clock;

// What Launch learned from one finished child. A default-constructed value means the pipe, the
// fork or the wait failed, so Ok is false while Status is still 0.
struct TRun
{
    // Kept even when Ok is false, so a run that was killed at its timeout still carries the
    // complete or partial lines it had written.
    std::vector<std::string> Lines;
    long PeakRssKb = 0;
    bool Ok = false;
    // The raw wait status, not the exit code: WIFEXITED and WEXITSTATUS take it apart.
    int Status = 0;
};

// Starts a program with the probe's descriptor and start time, collects what it reports and
// its peak memory.
TRun Launch(const std::string &Program, const std::vector<std::string> &Args, int TimeoutS)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return {};
    // Taken before the fork, so the first-paint time includes the cost of fork, exec and dynamic
    // loading.
    const TClock::time_point Start = TClock::now();
    const pid_t Child = fork();
    if (Child < 0) {
        close(Pipe[0]);
        close(Pipe[1]);
        return {};
    }
    if (Child == 0) {
        // Set in the child alone, so neither variable reaches the driver's environment or a later
        // child. The write end stays open across exec because the program reports through it.
        close(Pipe[0]);
        const auto StartNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Start.time_since_epoch()).count();
        setenv("KVELT_BENCH_FD", std::to_string(Pipe[1]).c_str(), 1);
        setenv("KVELT_BENCH_T0_NS", std::to_string(StartNs).c_str(), 1);
        std::vector<char *> Argv{const_cast<char *>(Program.c_str())};
        for (const std::string &A : Args)
            Argv.push_back(const_cast<char *>(A.c_str()));
        Argv.push_back(nullptr);
        // Keeps the program's stderr out of the benchmark's output. 126 here and 127 after a
        // failed exec are non-zero exits, which the parent sees as Ok being false.
        if (!freopen("/dev/null", "w", stderr))
            _exit(126);
        execv(Program.c_str(), Argv.data());
        _exit(127);
    }
    // While the parent held its own copy of the write end, read would never see end of file and
    // the loop would run to the deadline.
    close(Pipe[1]);
    TRun Run;
    std::string Buffer;
    const TClock::time_point Deadline = TClock::now() + std::chrono::seconds(TimeoutS);
    for (;;) {
        // Each pass waits for what is left of one overall deadline, so a program that keeps
        // writing cannot extend it. A timeout or a poll error kills the child; end of file, once
        // every write end is closed, leaves the loop without a kill.
        pollfd P{Pipe[0], POLLIN, 0};
        const auto Left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now())
                .count());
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
    // wait4 reaps the child and gives the usage of that child alone. RUSAGE_CHILDREN would give
    // the largest peak among all children reaped so far. On Linux ru_maxrss is in kilobytes.
    if (wait4(Child, &Status, 0, &Usage) != Child)
        return {};
    Run.PeakRssKb = Usage.ru_maxrss;
    Run.Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    Run.Status = Status;
    std::istringstream In(Buffer);
    for (std::string Line; std::getline(In, Line);)
        Run.Lines.push_back(Line);
    return Run;
}

// Quantile by linear interpolation between the two nearest sorted values; Q runs from 0 (minimum)
// to 1 (maximum). V is a copy, so the caller's order survives the sort. For {1, 2, 3, 4} and Q =
// 0.5, Pos is 1.5, Low 1 and High 2, which gives 2 + 1 * 0.5 = 2.5.
double Quantile(std::vector<double> V, double Q)
{
    // Without this, V.size() - 1 would wrap around for an empty vector. NAN passes through the
    // later ratios and is printed as such.
    if (V.empty())
        return NAN;
    std::sort(V.begin(), V.end());
    const double Pos = Q * static_cast<double>(V.size() - 1);
    const auto Low = static_cast<std::size_t>(std::floor(Pos));
    // At Q = 1 Low is already the last index, so High is held there instead of reading past the
    // end.
    const std::size_t High = std::min(Low + 1, V.size() - 1);
    return V[Low] + (V[High] - V[Low]) * (Pos - static_cast<double>(Low));
}

// Starts a private X server and gives its display name, such as ":99". Server is the PID the
// caller must stop and reap; on failure it is 0 again and nothing is left running.
std::optional<std::string> StartXvfb(pid_t &Server)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return std::nullopt;
    Server = fork();
    if (Server < 0) {
        Server = 0;
        close(Pipe[0]);
        close(Pipe[1]);
        return std::nullopt;
    }
    if (Server == 0) {
        close(Pipe[0]);
        const std::string Fd = std::to_string(Pipe[1]);
        if (!freopen("/dev/null", "w", stderr))
            _exit(126);
        // With -displayfd the server picks a free display number itself and writes it to the pipe
        // once it is ready, so no number has to be guessed. -noreset keeps the server from
        // resetting each time its last client leaves, which happens between the benchmark's runs.
        execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(Pipe[1]);
    char Number[16] = {};
    pollfd P{Pipe[0], POLLIN, 0};
    // Waits up to ten seconds. If exec fails, the pipe closes and read gives 0, so that counts as
    // not started too. One byte of Number is never filled, which keeps the text terminated.
    const bool Started = poll(&P, 1, 10000) > 0 && read(Pipe[0], Number, sizeof Number - 1) > 0;
    close(Pipe[0]);
    if (!Started) {
        kill(Server, SIGKILL);
        waitpid(Server, nullptr, 0);
        Server = 0;
        return std::nullopt;
    }
    std::string Display = ":";
    Display += Number;
    // The server ends the number with a newline: ":99\n" becomes ":99". The colon guarantees that
    // a character to keep is found.
    Display.erase(Display.find_last_not_of("\n") + 1);
    return Display;
}

struct TOptions
{
    bool Offscreen = false;
    bool Instructions = false;
    bool Long = false;
    bool Quick = false;
    int Runs = 25;
    int Clicks = 300;
};

TOptions ParseOptions(const QCoreApplication &App)
{
    QCommandLineParser Parser;
    Parser.setApplicationDescription("Start-up, memory and click-to-result latency of the "
                                     "program against a plain Qt window.");
    Parser.addHelpOption();
    const QCommandLineOption Quick("quick", "A short run: 3 start-ups and 20 clicks unless given.");
    const QCommandLineOption Runs("runs", "Start-ups of each program (25).", "N");
    const QCommandLineOption Clicks("clicks", "Clicks of each task (300).", "N");
    const QCommandLineOption Offscreen("offscreen", "Qt's offscreen platform instead of X.");
    const QCommandLineOption Instructions(
        "instructions", "Instructions counted by valgrind's callgrind instead of times (50 "
                        "repeats a figure, 5 with --quick), and peak memory.");
    const QCommandLineOption Side("side", "With --instructions: the grids' side, 1 to 9 (9).", "N");
    const QCommandLineOption Long(
        "long", "The program's own figures on long texts and many pastes instead: the error box "
                "for 10^3 to 10^7 characters, memory after many pastes, an editor on 10 MB.");
    Parser.addOptions({Quick, Runs, Clicks, Offscreen, Instructions, Side, Long});
    Parser.process(App);
    if (!Parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "bench_driver: unexpected argument %s\n",
                     qPrintable(Parser.positionalArguments().first()));
        std::exit(2);
    }
    TOptions Options;
    Options.Offscreen = Parser.isSet(Offscreen);
    Options.Instructions = Parser.isSet(Instructions);
    Options.Long = Parser.isSet(Long);
    if (Parser.isSet(Side)) {
        bool Ok = false;
        const int N = Parser.value(Side).toInt(&Ok);
        if (!Ok || N < 1 || N > 9) {
            std::fprintf(stderr, "bench_driver: --side takes 1 to 9\n");
            std::exit(2);
        }
        setenv("KVELT_BENCH_SIDE", std::to_string(N).c_str(), 1);
    }
    if (Options.Instructions)
        Options.Clicks = 50;
    if (Parser.isSet(Quick)) {
        Options.Quick = true;
        Options.Runs = 3;
        Options.Clicks = Options.Instructions ? 5 : 20;
    }
    const std::pair<const QCommandLineOption *, int *> Counts[] = {{&Runs, &Options.Runs},
                                                                   {&Clicks, &Options.Clicks}};
    for (const auto &[Option, Value] : Counts) {
        if (!Parser.isSet(*Option))
            continue;
        bool Ok = false;
        *Value = Parser.value(*Option).toInt(&Ok);
        if (!Ok || *Value < 0) {
            std::fprintf(stderr, "bench_driver: --%s takes a count\n",
                         qPrintable(Option->names().first()));
            std::exit(2);
        }
    }
    return Options;
}

// One program counting one figure under callgrind.
struct TCount
{
    std::string Program;
    std::string Figure;
    bool Whole = false; // start-up: every instruction until the process ends
    int Repeats = 1;
    std::vector<std::string> Args; // instead of "instructions FIGURE REPEATS"
    // Above 0 while the process runs; 0 before it starts and again once Finish has dealt with it.
    pid_t Child = 0;
    std::string OutFile;
    // Stays empty until a run that exited with 0 yields a summary, so an empty value marks a
    // failed count.
    std::optional<long long> Instructions;
};

// The child's PID, or -1 when it could not be started.
pid_t StartCount(const TCount &Count)
{
    const pid_t Child = fork();
    if (Child != 0)
        return Child;
    std::vector<std::string> Args = {"valgrind", "--tool=callgrind",
                                     "--callgrind-out-file=" + Count.OutFile};
    if (!Count.Whole)
        Args.push_back("--collect-atstart=no");
    Args.push_back(Count.Program);
    if (Count.Args.empty())
        Args.insert(Args.end(), {"instructions", Count.Figure, std::to_string(Count.Repeats)});
    else
        Args.insert(Args.end(), Count.Args.begin(), Count.Args.end());
    std::vector<char *> Argv;
    for (std::string &A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
        _exit(126);
    execvp("valgrind", Argv.data());
    _exit(127);
}

// The events callgrind collected, from its "summary:" line.
std::optional<long long> ReadSummary(const std::string &OutFile)
{
    QFile File(QString::fromStdString(OutFile));
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!File.atEnd()) {
        const QByteArray Line = File.readLine().trimmed();
        if (Line.startsWith("summary: ")) {
            bool Ok = false;
            // "summary: " is nine characters long, so the number starts at index 9. A line that
            // does not parse is passed over and the search goes on.
            const long long N = Line.mid(9).toLongLong(&Ok);
            if (Ok)
                return N;
        }
    }
    return std::nullopt;
}

// The grids' side the driver gives both programs.
int BenchSide()
{
    const char *Given = std::getenv("KVELT_BENCH_SIDE");
    const int N = Given ? std::atoi(Given) : 9;
    return N < 1 || N > 9 ? 9 : N;
}

// A figure: what each program is asked for, and whether it is counted once (the first time
// after start-up) rather than as the mean of the repeats.
struct TFigure
{
    std::string Name, Ours, Theirs;
    bool Once = false;
    bool TheirsIsOurs = false; // the edit: against the program's own edit without marks
    // A command line's whole run, counted from its first instruction: the programs and their
    // arguments.
    std::string WholeOurs, WholeTheirs;
    std::vector<std::string> OurArgs, TheirArgs;
};

std::vector<TFigure> Figures()
{
    std::vector<TFigure> All;
    const auto Add = [&All](const std::string &Name, bool Once = false,
                            const std::string &Theirs = {}) -> TFigure & {
        TFigure &Figure = All.emplace_back();
        Figure.Name = Figure.Ours = Name;
        Figure.Theirs = Theirs.empty() ? Name : Theirs;
        Figure.Once = Once;
        return Figure;
    };
    Add("start-up", true, "startup").Ours = "startup";
    for (int T = 0; T < 5; ++T)
        Add("cold-task" + std::to_string(T), true);
    for (int T = 0; T < 5; ++T)
        Add("click-task" + std::to_string(T));
    Add("edit-marked", false, "edit-plain").TheirsIsOurs = true;
    Add("trace-open", true);
    for (const char *Name : {"trace-step", "working-box", "paste", "undo", "redo", "typed-edit",
                             "fill-variant", "open-file"})
        Add(Name);
    // One line checked in «Проверить себя», each repeat a line not checked before.
    Add("practice-check");
    Add("create", true);
    // The answer key for 1,000 variants of 9 x 9 against a plain C++ program making and
    // answering the same matrices; and its start-up with one variant against the window's.
    const std::string Side = std::to_string(BenchSide());
    const auto Key = [&Side](const std::string &Variants) {
        return std::vector<std::string>{"--answers", "--cols", Side, "--rows", Side, "--variants",
                                        Variants,    "--x",    "0",  "--row",  "1"};
    };
    TFigure &Answers = Add("answers-1000", true);
    Answers.WholeOurs = KVELT_BENCH_PROGRAM;
    Answers.WholeTheirs = KVELT_BENCH_ANSWERS;
    Answers.OurArgs = Key("1-1000");
    Answers.TheirArgs = {Side, Side, "1", "1000", "0", "1"};
    TFigure &Started = Add("answers-startup", true);
    Started.WholeOurs = KVELT_BENCH_PROGRAM;
    Started.WholeTheirs = KVELT_BENCH_OURS;
    Started.OurArgs = Key("1");
    Started.TheirArgs = {"instructions", "startup"};
    return All;
}

// Counts every figure on both sides, a few programs at a time, and prints one line a figure.
int CountInstructions(int Repeats)
{
    if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "bench: --instructions needs valgrind (scripts/install-deps bench)\n");
        return 1;
    }
    const QTemporaryDir Folder;
    if (!Folder.isValid())
        return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string Ours = KVELT_BENCH_OURS, Reference = KVELT_BENCH_REFERENCE;
    const std::vector<TFigure> All = Figures();
    std::vector<TCount> Counts;
    for (const TFigure &Figure : All)
        for (const bool Own : {true, false}) {
            TCount &Count = Counts.emplace_back();
            Count.Program = Own || Figure.TheirsIsOurs ? Ours : Reference;
            Count.Figure = Own ? Figure.Ours : Figure.Theirs;
            Count.Whole = Figure.Name == "start-up";
            if (!Figure.WholeOurs.empty()) {
                Count.Program = Own ? Figure.WholeOurs : Figure.WholeTheirs;
                Count.Args = Own ? Figure.OurArgs : Figure.TheirArgs;
                Count.Whole = true;
            }
            Count.Repeats = Figure.Once ? 1 : Repeats;
        }
    for (std::size_t I = 0; I < Counts.size(); ++I)
        Counts[I].OutFile = Folder.filePath(QString::number(I)).toStdString();
    // Instruction counts do not depend on the machine's load; a few at once save time.
    const std::size_t AtOnce = std::max(4u, std::thread::hardware_concurrency() / 2);
    std::size_t Next = 0, Running = 0;
    int Failures = 0;
    const auto Finish = [&Failures](TCount &Count, int Status) {
        Count.Child = 0;
        if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
            Count.Instructions = ReadSummary(Count.OutFile);
        if (Count.Instructions)
            return;
        if (WIFEXITED(Status) && WEXITSTATUS(Status) == 3)
            std::fprintf(stderr, "bench: %s %s did not paint what was asked for\n",
                         Count.Program.c_str(), Count.Figure.c_str());
        else
            std::fprintf(stderr, "bench: %s %s counted nothing (wait status %d)\n",
                         Count.Program.c_str(), Count.Figure.c_str(), Status);
        ++Failures;
    };
    while (Next < Counts.size() || Running > 0) {
        while (Running < AtOnce && Next < Counts.size()) {
            TCount &Count = Counts[Next++];
            Count.Child = StartCount(Count);
            if (Count.Child < 0)
                Finish(Count, -1);
            else
                ++Running;
        }
        // Only this driver's own children, by their PIDs: any other child of the process
        // (a display server) is not ours to reap.
        bool Reaped = false;
        for (TCount &Count : Counts) {
            int Status = 0;
            if (Count.Child <= 0 || waitpid(Count.Child, &Status, WNOHANG) != Count.Child)
                continue;
            Finish(Count, Status);
            --Running;
            Reaped = true;
        }
        if (!Reaped && Running > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::size_t I = 0; I < All.size(); ++I) {
        const TCount &Ours = Counts[2 * I], &Theirs = Counts[2 * I + 1];
        if (!Ours.Instructions || !Theirs.Instructions)
            continue;
        // A figure of the first time is counted once; the others are the mean of the repeats.
        const double Per = static_cast<double>(std::max(Ours.Repeats, 1));
        const double Program = static_cast<double>(*Ours.Instructions) / Per;
        const double Ref = static_cast<double>(*Theirs.Instructions) / Per;
        std::printf("instructions %s program=%.0f reference=%.0f ratio=%.3f\n", All[I].Name.c_str(),
                    Program, Ref, Ref > 0 ? Program / Ref : NAN);
    }
    return Failures ? 1 : 0;
}

// Peak memory of both programs, on the offscreen platform: at start-up (the median of Runs) and
// after Results results, each with the trace opened and closed.
int MeasureMemory(int Runs, int Results)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string Programs[] = {KVELT_BENCH_OURS, KVELT_BENCH_REFERENCE};
    int Failures = 0;
    const auto Peak = [&Failures](const std::string &Program,
                                  const std::vector<std::string> &Args) {
        const TRun Run = Launch(Program, Args, 600);
        if (!Run.Ok) {
            std::fprintf(stderr, "bench: %s %s failed (wait status %d)\n", Program.c_str(),
                         Args.front().c_str(), Run.Status);
            ++Failures;
        }
        return static_cast<double>(Run.PeakRssKb);
    };
    double StartKb[2];
    for (int Side = 0; Side < 2; ++Side) {
        std::vector<double> Kb;
        for (int I = 0; I < std::max(Runs, 1); ++I)
            Kb.push_back(Peak(Programs[Side], {"startup"}));
        StartKb[Side] = Quantile(Kb, 0.5);
    }
    std::printf("memory start-up program=%.0f reference=%.0f difference=%.0f kB\n", StartKb[0],
                StartKb[1], StartKb[0] - StartKb[1]);
    const std::vector<std::string> Args = {"instructions", "results-memory",
                                           std::to_string(Results)};
    const double Ours = Peak(Programs[0], Args), Theirs = Peak(Programs[1], Args);
    std::printf("memory results-%d program=%.0f reference=%.0f difference=%.0f kB\n", Results, Ours,
                Theirs, Ours - Theirs);
    return Failures ? 1 : 0;
}

// The program's figures on long texts, each from a process of its own, one line each as it
// reports them, with the process's peak memory.
int RunLong(bool Quick)
{
    const std::string Ours = KVELT_BENCH_OURS;
    std::vector<std::pair<std::string, int>> Figures;
    // 65 504 digits make the longest box text shown whole (65 536 characters), 65 505 the
    // shortest one quoted.
    for (const int Length :
         Quick ? std::vector<int>{1000, 100000}
               : std::vector<int>{1000, 10000, 65504, 65505, 100000, 1000000, 10000000})
        Figures.emplace_back("box", Length);
    Figures.emplace_back("pastes", Quick ? 200 : 20000);
    Figures.emplace_back("large-pastes", Quick ? 3 : 50);
    Figures.emplace_back("editor", 1);
    for (const int Megabytes : Quick ? std::vector<int>{1} : std::vector<int>{1, 4})
        Figures.emplace_back("number-field", Megabytes);
    int Failures = 0;
    for (const auto &[Figure, Count] : Figures) {
        const TRun Run = Launch(Ours, {"long", Figure, std::to_string(Count)}, 1800);
        bool Reported = false;
        for (const std::string &Line : Run.Lines)
            if (Line.rfind("long ", 0) == 0) {
                std::printf("%s\n", Line.c_str());
                Reported = true;
            }
        std::printf("long peak_rss_kb_%s_%d %ld\n", Figure.c_str(), Count, Run.PeakRssKb);
        if (!Run.Ok || !Reported) {
            std::fprintf(stderr, "bench: long %s %d failed (wait status %d)\n", Figure.c_str(),
                         Count, Run.Status);
            ++Failures;
        }
        std::fflush(stdout);
    }
    return Failures ? 1 : 0;
}

} // namespace

int main(int Argc, char **Argv)
{
    const QCoreApplication App(Argc, Argv);
    // The toolkit takes the C library's locale from the environment; the figures are printed
    // with a full stop whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    const TOptions Options = ParseOptions(App);
    if (Options.Instructions) {
        const int Counted = CountInstructions(Options.Clicks);
        const int Measured = MeasureMemory(Options.Runs, Options.Quick ? 100 : 1000);
        return Counted || Measured;
    }
    const int Runs = Options.Runs, Clicks = Options.Clicks;
    const std::string Ours = KVELT_BENCH_OURS, Reference = KVELT_BENCH_REFERENCE;

    pid_t Server = 0;
    std::string Platform = "xcb";
    if (Options.Offscreen) {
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
    if (Options.Long) {
        const int Failed = RunLong(Options.Quick);
        if (Server > 0) {
            kill(Server, SIGTERM);
            waitpid(Server, nullptr, 0);
        }
        return Failed;
    }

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
