// Plays random sessions on the real main window: typing and pasting anything into the fields,
// editing cells as a person does (moving the cursor, selecting, deleting, undoing), Tab and
// arrows, Create, choosing tasks, Solve and Find, closing every box with OK; on a range of cells,
// Undo, Redo, Copy, Paste, Delete and Select all, by their keys or from the grid's context menu
// picked with the keys. Most sessions play on a grid of up to 9 x 9 cells, made by typing both
// counts and pressing Create, and often filled with many different numbers, which the grid paints
// each in its own way. After each action it checks what must always hold, against what the
// session itself typed: the fields' texts, the grid's size, every cell, the selected cells, what
// Copy put on the clipboard, which entries of the grid's menu are enabled, and inside an open
// cell editor its text, cursor and selection after each key. Any warning Qt gives is a fault
// too. A failing session is cut down to the shortest list of its actions that still fails, and
// that list is printed.
//
//   ui_sessions [--sessions N] [--first K] [--actions A]
// Session K always plays the same actions, so a failure can be replayed with --first K
// --sessions 1.

#include "Actions.h"
#include "Session.h"
#include "Shrinker.h"
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Sessions;

namespace {

struct TOptions
{
    int Sessions = 20;
    int First = 1;
    int Actions = 60;
};

std::optional<TOptions> ReadOptions(const QApplication &App)
{
    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        "Plays random sessions on the main window and prints the shortest actions of each one "
        "that fails.");
    Parser.addHelpOption();
    const QCommandLineOption Sessions("sessions", "How many sessions to play.", "N", "20");
    const QCommandLineOption First("first", "The number of the first session.", "K", "1");
    const QCommandLineOption Actions("actions", "How many actions each session plays.", "A", "60");
    Parser.addOptions({Sessions, First, Actions});
    Parser.process(App);
    TOptions Options;
    const std::array<std::pair<const QCommandLineOption *, int *>, 3> Numbers = {
        {{&Sessions, &Options.Sessions}, {&First, &Options.First}, {&Actions, &Options.Actions}}};
    for (const auto &[Option, Number] : Numbers) {
        bool Whole = false;
        *Number = Parser.value(*Option).toInt(&Whole);
        if (!Whole || *Number < 0) {
            std::fprintf(stderr, "--%s takes a whole number, not \"%s\"\n",
                         qPrintable(Option->names().front()), qPrintable(Parser.value(*Option)));
            return std::nullopt;
        }
    }
    return Options;
}

// An abort ends the process without a word from the sessions (a failed assertion in the
// program, or a sanitizer's report), so its handler says which session was playing, to be
// replayed with --first. Only SIGABRT: the sanitizers report a crash themselves.
char AbortNote[80];
std::size_t AbortNoteLength = 0;

extern "C" void SayWhichSessionAborted(int Signal)
{
    const ssize_t Written = write(STDERR_FILENO, AbortNote, AbortNoteLength);
    static_cast<void>(Written);
    // The handler was reset as it was called, so the abort now ends the process as always.
    std::raise(Signal);
}

void NoteSessionOnAbort()
{
    struct sigaction Action = {};
    Action.sa_handler = SayWhichSessionAborted;
    Action.sa_flags = SA_RESETHAND;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGABRT, &Action, nullptr);
}

} // namespace

int main(int Argc, char **Argv)
{
    QApplication App(Argc, Argv);
    Application->Initialize(Argv[0]);
    const std::optional<TOptions> Options = ReadOptions(App);
    if (!Options)
        return 2;

    TReplayer Player;
    NoteSessionOnAbort();
    int Failed = 0;
    TSession::TTally Seen;
    for (int S = Options->First; S < Options->First + Options->Sessions; ++S) {
        Player.Warnings.SetNote("session " + std::to_string(S) +
                                " was playing when Qt gave this fatal message:");
        const int Length = std::snprintf(AbortNote, sizeof AbortNote,
                                         "session %d was playing when the process aborted\n", S);
        AbortNoteLength = Length > 0 ? std::min<std::size_t>(Length, sizeof AbortNote - 1) : 0;
        const std::vector<TAction> Actions =
            RandomActions(static_cast<unsigned>(S), Options->Actions);
        const auto Fault = Player.Replay(Actions, &Seen);
        if (!Fault)
            continue;
        ++Failed;
        std::vector<TAction> Played(Actions.begin(),
                                    Actions.begin() + static_cast<long>(Fault->second));
        const std::vector<TAction> Short = Player.Shortest(Played);
        const auto Again = Player.Replay(Short);
        std::printf("session %d failed: %s\nshortest actions that fail (%zu):\n", S,
                    (Again ? Again->first : Fault->first).c_str(), Short.size());
        for (const TAction &Act : Short)
            std::printf("  %s\n", Describe(Act).c_str());
    }
    std::printf("sessions %d to %d, %d actions each, %ld boxes closed\n", Options->First,
                Options->First + Options->Sessions - 1, Options->Actions, Seen.Boxes);
    // How much of the playing reached the grid's cells, in the sessions that passed.
    std::printf("%ld of %ld actions on cells found them, %ld of %ld commands on a range\n",
                Seen.FoundCells, Seen.OnCells, Seen.FoundRanges, Seen.OnRanges);
    std::printf("%d passed, %d failed\n", Options->Sessions - Failed, Failed);
    return Failed == 0 ? 0 : 1;
}
