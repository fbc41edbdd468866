// Plays random sessions on the real main window: typing and pasting anything into the fields and
// cells, Tab and arrows, Create, choosing tasks, Solve and Find, closing every box with OK. After
// each action it checks what must always hold. A failing session is cut down to the shortest
// list of its actions that still fails, and that list is printed.
//
//   ui_sessions [--sessions N] [--first K] [--actions A]
// Session K always plays the same actions, so a failure can be replayed with --first K
// --sessions 1.

#include "matrix/Matrix.h"
#include "platform/core/Conversion.h"
#include "platform/widgets/Application.h"
#include "ui/Unit1.h"
#include "ui/testing/FormDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// RandomActions casts a number from 0 to 7 to this type, so the kinds must run from 0 without gaps
// and a ninth needs that range widened. Reordering them changes what a given session number plays.
enum class TKind {
    TypeField,  // keys into Edit1, Edit2 or Edit3
    PasteField, // the context menu's Paste into a field, over its whole text
    TypeCell,   // a click on a cell, keys, then Enter, Tab or Escape
    Navigate,   // Tab, Shift+Tab or an arrow key to the focused control
    Create,
    ChooseTask,
    Solve,
    Find,
};

// The values are drawn without regard to the window's state, and TSession skips an action that
// does not apply when its turn comes. That is what lets Shortest drop actions and still play the
// rest.
struct TAction
{
    TKind Kind = TKind::Create;
    int A = 0; // field 1-3; cell column; task; navigation key
    // For example, 7 is row 2 ended by Tab: 7 / 3 = 2 and 7 % 3 = 1.
    int B = 0; // for a cell: row * 3 + how the edit ends (0 Enter, 1 Tab, 2 Escape)
    std::string Text;
};

std::string Describe(const TAction &Act)
{
    const std::string Quoted = "\"" + Act.Text + "\"";
    switch (Act.Kind) {
    case TKind::TypeField:
        return "type " + Quoted + " into Edit" + std::to_string(Act.A);
    case TKind::PasteField:
        return "paste " + Quoted + " over Edit" + std::to_string(Act.A);
    case TKind::TypeCell:
        return "type " + Quoted + " into cell (" + std::to_string(Act.A) + ", " +
               std::to_string(Act.B / 3) + ") then " +
               (Act.B % 3 == 0   ? "Enter"
                : Act.B % 3 == 1 ? "Tab"
                                 : "Escape");
    case TKind::Navigate: {
        // Same order as the key table in TSession::Do; the two must change together.
        static const char *const Keys[] = {"Tab", "Shift+Tab", "Left", "Right", "Up", "Down"};
        return std::string("press ") + Keys[Act.A];
    }
    case TKind::Create:
        return "click Create";
    case TKind::ChooseTask:
        return "choose task " + std::to_string(Act.A);
    case TKind::Solve:
        return "click Solve";
    case TKind::Find:
        return "click Find";
    }
    return "?";
}

// Texts a person might type or paste: numbers of every form, and everything else.
std::string RandomText(std::mt19937 &Random, bool TypableOnly)
{
    // A plain remainder of the generator's output: the standard fixes the sequence of mt19937, but
    // not how its distributions turn that into numbers.
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    switch (Pick(9)) {
    case 0:
        return std::to_string(Pick(10));
    case 1:
        return std::to_string(Pick(2000) - 1000);
    case 2:
        // Any 32-bit pattern, so about half of these are negative.
        return IntToStr(static_cast<std::int32_t>(Random()));
    case 3: {
        static const char *const Forms[] = {"$1F",       "x10",        "0X7fffffff", "-$80000000",
                                            "$FFFFFFFF", "$100000000", "007",        "+5",
                                            " 12",       "12 ",        "-0"};
        return Forms[Pick(11)];
    }
    case 4: {
        // Both sides of each end of the signed 32-bit range, and a number too long for 64 bits as
        // well.
        static const char *const Huge[] = {"2147483647", "2147483648", "-2147483648", "-2147483649",
                                           "99999999999999999999"};
        return Huge[Pick(5)];
    }
    case 5:
        return "";
    case 6:
        return std::string(static_cast<std::size_t>(Pick(3) + 1), ' ');
    case 7:
        // Texts that keys are not asked to produce are left to pasting. For typing, this case
        // falls through to the printable characters below, which then come up twice as often.
        if (!TypableOnly) {
            static const char *const Other[] = {"Ж", "<b>x</b>", "1\t2", "٣", "&1", "%s%n"};
            return Other[Pick(6)];
        }
        [[fallthrough]];
    default: {
        std::string Text;
        // Up to five characters from the space to the tilde (32 + 94 = 126); none at all when the
        // draw is 0.
        for (int I = Pick(6); I > 0; --I)
            Text += static_cast<char>(' ' + Pick(95));
        return Text;
    }
    }
}

// One generator, seeded with the session number, makes every draw. An extra draw, or one moved,
// therefore changes all that follows it. A smaller Count gives the beginning of the same session:
// 30 actions are the first 30 of 60.
std::vector<TAction> RandomActions(unsigned Session, int Count)
{
    std::mt19937 Random(Session);
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    std::vector<TAction> Actions;
    for (int I = 0; I < Count; ++I) {
        TAction Act;
        Act.Kind = static_cast<TKind>(Pick(8));
        switch (Act.Kind) {
        case TKind::TypeField:
            Act.A = 1 + Pick(3);
            // The two count fields mostly get one digit, so that Create often succeeds and the
            // session gets past its first state.
            Act.Text = Act.A == 3 ? RandomText(Random, true) : std::to_string(Pick(10));
            // One time in four any typable text takes the place of the one above, so the counts
            // also meet empty, malformed and oversized numbers.
            if (Pick(4) == 0)
                Act.Text = RandomText(Random, true);
            break;
        case TKind::PasteField:
            Act.A = 1 + Pick(3);
            Act.Text = RandomText(Random, false);
            break;
        case TKind::TypeCell:
            // Columns and rows 0 to 9, which is the square that Verify compares; widen both
            // together. TypeCell skips those outside the current matrix.
            Act.A = Pick(10);
            Act.B = Pick(10) * 3 + Pick(3);
            Act.Text = RandomText(Random, true);
            break;
        case TKind::Navigate:
            Act.A = Pick(6);
            break;
        case TKind::ChooseTask:
            Act.A = Pick(5);
            break;
        default:
            break;
        }
        Actions.push_back(Act);
    }
    return Actions;
}

// One played session: the real window, and what its cells must hold.
class TSession
{
public:
    // The three pointers lead into Started, which must stay declared before them: members are
    // initialised in the order of declaration, not in that of this list.
    TSession() : Window(Started.Window.get()), UI(&Started.UI), Boxes(&Started.Boxes) {}

    // Plays one action; returns a description of what went wrong, or nothing.
    std::optional<std::string> Play(const TAction &Act)
    {
        // An error the form handles ends in a box and is judged by CheckBoxes. What arrives here
        // got past that, or was thrown by Do itself when the task list refused a choice; either
        // way the action counts as failed and Verify is not run.
        try {
            Do(Act);
        } catch (const std::exception &E) {
            return std::string("an exception escaped: ") + E.what();
        } catch (...) {
            return std::string("an exception escaped");
        }
        return Verify();
    }

    int BoxesSeen = 0;

private:
    void Do(const TAction &Act)
    {
        switch (Act.Kind) {
        case TKind::TypeField:
            if (TEdit *Field = VisibleField(Act.A)) {
                UI->Click(Field);
                // Without the selection the keys would join the old text instead of replacing it.
                Field->selectAll(); // as a double-click would
                UI->Type(QString::fromStdString(Act.Text));
            }
            break;
        case TKind::PasteField:
            if (TEdit *Field = VisibleField(Act.A)) {
                // A paste sends no key press, so it can bring into Edit3 what Edit3KeyPress keeps
                // out: everything but digits and backspace.
                QApplication::clipboard()->setText(QString::fromStdString(Act.Text));
                Field->selectAll();
                // Qt hands the menu over to the caller, who must delete it.
                std::unique_ptr<QMenu> Menu(Field->createStandardContextMenu());
                for (QAction *Item : Menu->actions())
                    if (Item->text().startsWith("&Paste") && Item->isEnabled())
                        Item->trigger();
            }
            break;
        case TKind::TypeCell:
            TypeCell(Act.A, Act.B / 3, Act.B % 3, Act.Text);
            break;
        case TKind::Navigate: {
            static const Qt::Key Keys[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Left,
                                           Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down};
            // With no focused control the key has nowhere to go. Qt reports Shift+Tab as Backtab
            // with the Shift modifier still set, so both are sent.
            if (Window->focusWidget())
                UI->Key(Keys[Act.A], Act.A == 1 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case TKind::Create:
            Create();
            break;
        case TKind::ChooseTask:
            if (UI->Tasks()->isVisible() && !UI->ChooseTask(Act.A))
                throw std::runtime_error("the task list would not take a choice");
            break;
        case TKind::Solve:
            if (UI->Button("Button2")->isVisible())
                Solve();
            break;
        case TKind::Find:
            if (UI->Button("Button3")->isVisible())
                UI->Find();
            break;
        }
        // Runs even when the action was skipped. A wrong text is only noted here; Verify, called
        // next, reports it.
        BoxesSeen += static_cast<int>(CheckBoxes());
    }

    TEdit *VisibleField(int Number)
    {
        // The temporary string lives until the end of this statement, so the pointer holds for the
        // whole call.
        TEdit *Field = UI->Edit(("Edit" + std::to_string(Number)).c_str());
        return Field->isVisible() ? Field : nullptr;
    }

    void TypeCell(int Col, int Row, int Ending, const std::string &Text)
    {
        TStringGrid *Grid = UI->Grid();
        // Asks the matrix and not the grid, which keeps at least one column and one row even when
        // a count is 0.
        if (!Grid->isVisible() || Col >= MatrixCols || Row >= MatrixRows)
            return; // not a cell a person can see
        UI->ClickCell(Col, Row);
        UI->Type(QString::fromStdString(Text));
        static const Qt::Key Endings[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape};
        UI->Key(Endings[Ending]);
        // Escape gives up the edit, and with no keys none was begun, so in both cases the cell
        // keeps its old text. Otherwise the cell must hold exactly what was typed: "007" stays
        // "007" until a transposition rewrites it.
        if (!Text.empty() && Ending != 2)
            Expected[{Col, Row}] = Text;
    }

    void Create()
    {
        // Reads a count with the same conversion as the form, giving nothing where the form would
        // refuse it.
        const auto Count = [](TEdit *Field) -> std::optional<int> {
            try {
                return StrToInt(Field->Text());
            } catch (const EConvertError &) {
                return std::nullopt;
            }
        };
        // Tests that both counts can be read, not that they are above zero: a count of 0 also
        // shows the grid.
        const bool WillSucceed = Count(UI->Edit("Edit1")) && Count(UI->Edit("Edit2"));
        UI->Click(UI->Button("Button1"));
        // Never goes back to false, because a Create that fails leaves the grid as it was.
        // Expected is left alone too: cells cut off by a smaller matrix keep their texts.
        Created = Created || WillSucceed;
    }

    void Solve()
    {
        // The transposition writes cells: work out what they become, from what was typed.
        const bool Transposes = UI->Tasks()->ItemIndex() == 3;
        // A copy, so that the loop reads old texts while it writes new ones, and cells outside the
        // new shape keep theirs. With 3 columns and 1 row, cell (2, 0) goes to (0, 2), while (2,
        // 0) itself stays as it was.
        std::map<std::pair<int, int>, std::string> After = Expected;
        bool Readable = true;
        for (int C = 0; C < MatrixCols && Readable; ++C)
            for (int R = 0; R < MatrixRows && Readable; ++R) {
                const std::string &Text = ExpectedText(C, R);
                try {
                    // The grid gets numbers written back, not the typed texts: "007" becomes "7"
                    // and an empty cell in the matrix becomes "0".
                    After[{R, C}] = IntToStr(Text.empty() ? 0 : StrToInt(Text));
                } catch (const EConvertError &) {
                    // Ends both loops: the form reads every cell before it starts a task, so one
                    // bad text means that nothing is transposed.
                    Readable = false;
                }
            }
        // Must come after the loop, since a transposition swaps the very counts the loop runs
        // over.
        UI->Solve();
        if (Transposes && Readable)
            Expected = After;
    }

    const std::string &ExpectedText(int Col, int Row) const
    {
        // Static because a reference to it is returned. Looking up with find also keeps a mere
        // question from adding an entry to Expected.
        static const std::string Empty;
        const auto Found = Expected.find({Col, Row});
        return Found == Expected.end() ? Empty : Found->second;
    }

    std::size_t CheckBoxes()
    {
        const std::vector<TShownBox> Shown = Boxes->Take();
        for (const TShownBox &Box : Shown)
            if (!IsProgramText(Box))
                BoxFault = "a box showed \"" + Box.Text.toStdString() + "\"";
        return Shown.size();
    }

    static bool IsProgramText(const TShownBox &Box)
    {
        static const QStringList Refusals = {
            "Матрица должна быть квадратной", "Поле не должно быть пустым",
            "Матрица не должна быть пустой", "В матрице нет строк"};
        // The range never ends in 0, because a matrix without rows is refused earlier with a
        // message of its own.
        static const QRegularExpression RowRange("^Номер строки должен быть от 1 до [1-9]$");
        // The quoted part is the user's own text and may hold anything, line breaks included,
        // which a dot would not match by default.
        static const QRegularExpression Conversion("^'.*' is not a valid integer value\\.$",
                                                   QRegularExpression::DotMatchesEverythingOption);
        // Plain messages carry no icon and errors the critical one; a known text under the wrong
        // icon is a fault too.
        if (Box.Icon == QMessageBox::NoIcon)
            return Refusals.contains(Box.Text) || RowRange.match(Box.Text).hasMatch();
        return Box.Icon == QMessageBox::Critical &&
               (Box.Text == "Invalid floating point operation." ||
                Conversion.match(Box.Text).hasMatch());
    }

    std::optional<std::string> Verify()
    {
        if (!BoxFault.empty())
            return BoxFault;
        // The three states are the count fields alone, the grid with its task controls, and these
        // with the number field and Find as well.
        const bool GridShown = UI->Grid()->isVisible();
        const bool NumberAsked = UI->Edit("Edit3")->isVisible();
        if (UI->Tasks()->isVisible() != GridShown ||
            UI->Button("Button2")->isVisible() != GridShown ||
            UI->Label("Label3")->isVisible() != GridShown ||
            UI->Label("Label4")->isVisible() != NumberAsked ||
            UI->Button("Button3")->isVisible() != NumberAsked || (NumberAsked && !GridShown))
            return std::string("the window is in none of its three states");
        if (GridShown != Created)
            return std::string("the grid is shown without a Create, or hidden after one");

        TStringGrid *Grid = UI->Grid();
        if (Created) {
            // Each column takes 30 + 2 pixels and each row 24 + 2, as SizeGridToMatrix reckons: 3
            // columns by 2 rows make 96 x 52.
            if (Grid->size() != QSize(32 * MatrixCols, 26 * MatrixRows))
                return "the grid is " + std::to_string(Grid->width()) + " x " +
                       std::to_string(Grid->height()) + " pixels for " +
                       std::to_string(MatrixCols) + " x " + std::to_string(MatrixRows);
            // A count of 0 leaves one column or row in the grid, though the size checked above is
            // then 0 pixels that way.
            if (Grid->ColCount() != std::max(MatrixCols, 1) ||
                Grid->RowCount() != std::max(MatrixRows, 1))
                return std::string("the grid's counts do not follow the matrix");
        }
        // Goes through the whole square of cells that actions can reach, not just the matrix, so a
        // text lost or written outside the visible part is found as well.
        for (int C = 0; C < 10; ++C)
            for (int R = 0; R < 10; ++R)
                if (Grid->Cells().Cell(C, R) != ExpectedText(C, R))
                    return "cell (" + std::to_string(C) + ", " + std::to_string(R) + ") holds \"" +
                           Grid->Cells().Cell(C, R) + "\", not \"" + ExpectedText(C, R) + "\"";
        return std::nullopt;
    }

    TStartedWindow Started;
    TForm1 *Window;
    TFormDriver *UI;
    TBoxCloser *Boxes;
    // Keyed by column, then row. A cell with no entry must be empty.
    std::map<std::pair<int, int>, std::string> Expected;
    bool Created = false;
    std::string BoxFault;
};

// Plays the actions in a fresh window; the first fault, with the number of actions played.
std::optional<std::pair<std::string, std::size_t>> Replay(const std::vector<TAction> &Actions,
                                                          int *BoxesSeen = nullptr)
{
    TSession Session;
    // The number returned includes the failing action, so main can cut the list right after it.
    for (std::size_t I = 0; I < Actions.size(); ++I)
        if (auto Fault = Session.Play(Actions[I]))
            return std::pair{*Fault, I + 1};
    // Filled in only when no action failed, so the total main prints leaves out the boxes of
    // failed sessions.
    if (BoxesSeen)
        *BoxesSeen = Session.BoxesSeen;
    return std::nullopt;
}

// Drops chunks of actions, smaller and smaller, for as long as the rest still fails.
std::vector<TAction> Shortest(std::vector<TAction> Actions)
{
    // Expects a list that fails and keeps it so, since a shorter one is taken only if it fails
    // too. Twelve actions are tried in chunks of 6, 3 and 1; a single action is returned as it is.
    for (std::size_t Chunk = Actions.size() / 2; Chunk >= 1; Chunk /= 2)
        for (std::size_t Start = 0; Start < Actions.size();) {
            std::vector<TAction> Fewer(Actions.begin(), Actions.begin() + static_cast<long>(Start));
            const std::size_t End = std::min(Actions.size(), Start + Chunk);
            Fewer.insert(Fewer.end(), Actions.begin() + static_cast<long>(End), Actions.end());
            // Any fault will do, not just the first one seen. After a cut Start stays put, because
            // the next actions have moved into the gap; otherwise the chunk is needed and is
            // stepped over.
            if (Replay(Fewer))
                Actions = Fewer;
            else
                Start += Chunk;
        }
    return Actions;
}

int Option(int Argc, char **Argv, const char *Name, int Default)
{
    // Stops one short of the end so that a value always follows the name: a name given last is
    // ignored and Default holds. The first match wins, and a value that is no number reads as 0.
    for (int I = 1; I + 1 < Argc; ++I)
        if (std::string(Argv[I]) == Name)
            return std::atoi(Argv[I + 1]);
    return Default;
}

} // namespace

int main(int Argc, char **Argv)
{
    // Qt needs the application object before any widget is made, and every replay makes a window.
    QApplication App(Argc, Argv);
    Application->Initialize(Argv[0]);
    const int Sessions = Option(Argc, Argv, "--sessions", 20);
    const int First = Option(Argc, Argv, "--first", 1);
    const int Length = Option(Argc, Argv, "--actions", 60);

    int Failed = 0;
    long Boxes = 0;
    for (int S = First; S < First + Sessions; ++S) {
        const std::vector<TAction> Actions = RandomActions(static_cast<unsigned>(S), Length);
        int SessionBoxes = 0;
        const auto Fault = Replay(Actions, &SessionBoxes);
        Boxes += SessionBoxes;
        if (!Fault)
            continue;
        ++Failed;
        // Actions after the fault had no part in it, so cutting starts without them.
        std::vector<TAction> Played(Actions.begin(),
                                    Actions.begin() + static_cast<long>(Fault->second));
        const std::vector<TAction> Short = Shortest(Played);
        // The shortened list may fail in another way than the full one, so the fault printed is
        // the one that belongs to the actions listed.
        const auto Again = Replay(Short);
        std::printf("session %d failed: %s\nshortest actions that fail (%zu):\n", S,
                    (Again ? Again->first : Fault->first).c_str(), Short.size());
        for (const TAction &Act : Short)
            std::printf("  %s\n", Describe(Act).c_str());
    }
    std::printf("sessions %d to %d, %d actions each, %ld boxes closed\n", First,
                First + Sessions - 1, Length, Boxes);
    std::printf("%d passed, %d failed\n", Sessions - Failed, Failed);
    // The exit status tells a calling script or test runner whether any session failed.
    return Failed == 0 ? 0 : 1;
}
