// The reference: a plain Qt 6 window of the same size, with the same kinds and number of controls
// and the same font, built directly in code. A button sets a label to a result line of the same
// length as the program's.
//   bench_reference startup | clicks N
//   bench_reference instructions FIGURE [N]  one figure for callgrind to count: startup (until
//                          the first idle moment) or click-task0 .. click-task4, where the button
//                          works the task out on a table holding the program's numbers and
//                          sets the label to the program's result line, or transposes the table

#include "Probe.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Read once at start-up, so the table size, the loop bounds and the cell coordinates below cannot
// disagree.
const int Side = BenchProbe::Side();

// Every control is created with Form as its parent, so Form deletes them; the raw pointers here
// own nothing and stay valid as long as Form does.
struct TWindow
{
    QWidget Form;
    QLabel *Result = nullptr;
    QPushButton *Solve = nullptr;
    QTableWidget *Grid = nullptr;
    QComboBox *Tasks = nullptr;
    QLabel *Prompt = nullptr;
    // The controls the constructor creates invisible, which ShowGrid reveals in one pass. Anything
    // added with Shown false belongs here too, or ShowGrid leaves it out of sight.
    std::vector<QWidget *> Hidden;

    TWindow()
    {
        Form.setWindowTitle(QString::fromUtf8("Квелт 2. Зорвелин"));
        Form.setGeometry(192, 125, 353, 431);
        QFont Font("Liberation Sans");
        Font.setPixelSize(11);
        // Set before any label exists: AddLabel sizes each label with the inherited font, and a
        // later change would leave those sizes measured for another one.
        Form.setFont(Font);
        // Hiding a child explicitly keeps it hidden when Form is shown later; a child marked
        // visible appears only together with Form.
        const auto Place = [](QWidget *W, int X, int Y, int Width, int Height, bool Shown) {
            W->setGeometry(X, Y, Width, Height);
            W->setVisible(Shown);
        };
        const auto AddLabel = [&](const char *Text, int X, int Y, bool Shown) {
            auto *L = new QLabel(QString::fromUtf8(Text), &Form);
            L->move(X, Y);
            L->adjustSize();
            L->setVisible(Shown);
            return L;
        };
        AddLabel("Столбцы:", 8, 8, true);
        AddLabel("Строки:", 120, 8, true);
        Hidden.push_back(AddLabel("Выберите задачу:", 8, 291, false));
        Result = AddLabel("", 8, 392, true);
        Prompt = AddLabel("", 128, 336, false);
        Hidden.push_back(Prompt);
        Place(new QLineEdit(&Form), 64, 8, 41, 21, true);
        Place(new QLineEdit(&Form), 168, 8, 41, 21, true);
        Grid = new QTableWidget(2, 2, &Form);
        Grid->horizontalHeader()->hide();
        Grid->verticalHeader()->hide();
        Place(Grid, 8, 48, 65, 57, false);
        auto *Create = new QPushButton(QString::fromUtf8("Создать"), &Form);
        Place(Create, 224, 8, 75, 25, true);
        Tasks = new QComboBox(&Form);
        for (const char *Item :
             {"Найти кол-во элементов, больших введенному с формы",
              "Найти максимальный элемент на побочной диагонали",
              "Найти кол-во элементов, меньших среднего арифметического i-той строки",
              "Транспонирование матрицы",
              "Найти столбец, в котором находится минимальный элемент главной диагонали"})
            Tasks->addItem(QString::fromUtf8(Item));
        // Adding the first item to an empty combo box selects it, so the choice is cleared again
        // to start with no task chosen.
        Tasks->setCurrentIndex(-1);
        Place(Tasks, 8, 312, 289, 21, false);
        Solve = new QPushButton(QString::fromUtf8("Решить"), &Form);
        Place(Solve, 8, 350, 75, 27, false);
        Hidden.push_back(Grid);
        Hidden.push_back(Tasks);
        Hidden.push_back(Solve);
        auto *Number = new QLineEdit(&Form);
        Place(Number, 128, 352, 65, 21, false);
        Hidden.push_back(Number);
        auto *Find = new QPushButton(QString::fromUtf8("Найти"), &Form);
        Place(Find, 208, 352, 83, 25, false);
        Hidden.push_back(Find);
    }

    // Every control shown, with a table of the program's numbers, and the button
    // answering the task instead of counting clicks.
    void ShowGrid(int Task)
    {
        for (QWidget *W : Hidden)
            W->show();
        // The prompt was created empty and sized for no text, so it has to be measured again after
        // the text is set.
        Prompt->setText(QString::fromUtf8("Введите число:"));
        Prompt->adjustSize();
        // The table must have its full size before the items go in, because it does not take an
        // item for a cell outside its range.
        Grid->setColumnCount(Side);
        Grid->setRowCount(Side);
        Grid->horizontalHeader()->setDefaultSectionSize(31);
        Grid->verticalHeader()->setDefaultSectionSize(25);
        // Allows one pixel more per cell than the section sizes above: a side of 9 would give 288
        // by 234.
        Grid->resize(32 * Side, 26 * Side);
        // The table is addressed by row, then column, while GridNumber takes the column first. The
        // table owns the items it is given.
        for (int C = 0; C < Side; ++C)
            for (int R = 0; R < Side; ++R)
                Grid->setItem(R, C,
                              new QTableWidgetItem(QString::number(BenchProbe::GridNumber(C, R))));
        Tasks->setCurrentIndex(Task);
        // Each call adds one more connection, so call ShowGrid once per window: with two, a single
        // click would transpose twice and put the table back. Task is captured by value because
        // the slot outlives this call.
        QObject::connect(Solve, &QPushButton::clicked, Result, [this, Task] { Answer(Task); });
    }

    // Takes the column first and swaps the order for the table. The cell must have an item, so
    // this works only after ShowGrid. The text is parsed on every call, so a changed cell counts
    // at once.
    int At(int C, int R) const { return Grid->item(R, C)->text().toInt(); }

    // Task is the index of the item in the Tasks list. Each case builds Line for the shared
    // ending, except the transposition, which returns early.
    void Answer(int Task)
    {
        QString Line;
        switch (Task) {
        case 0: {
            int Count = 0;
            for (int C = 0; C < Side; ++C)
                for (int R = 0; R < Side; ++R)
                    Count += At(C, R) > BenchProbe::AskedNumber();
            Line = QString::fromUtf8("Матрица содержит ") + QString::number(Count) +
                   QString::fromUtf8(" элементов больших введенному с формы");
            break;
        }
        case 1: {
            // Starts from an element of the diagonal itself, so a table of negative numbers also
            // gives a right maximum. For a side of 3 the cells are (0, 2), (1, 1) and (2, 0),
            // column first.
            int Max = At(Side - 1, 0);
            for (int C = 0; C < Side; ++C)
                Max = std::max(Max, At(C, Side - 1 - C));
            Line = QString::fromUtf8("Максимальный элемент на побочной диагонали это ") +
                   QString::number(Max);
            break;
        }
        case 2: {
            // The asked number serves as a row number counted from 1, so 3 means row index 2.
            const int Row = BenchProbe::AskedNumber() - 1;
            long long Sum = 0;
            for (int C = 0; C < Side; ++C)
                Sum += At(C, Row);
            // Converted before dividing to keep the fraction: a sum of 7 over 2 columns is 3.5,
            // not 3. The mean has to be complete before the second pass compares with it.
            const double Mean = static_cast<double>(Sum) / Side;
            int Count = 0;
            for (int C = 0; C < Side; ++C)
                for (int R = 0; R < Side; ++R)
                    Count += At(C, R) < Mean;
            Line =
                QString::fromUtf8("Матрица содержит ") + QString::number(Count) +
                QString::fromUtf8(" элементов меньших\nсреднего арифметического выбранной строки");
            break;
        }
        case 3:
            // Visits only the cells below the main diagonal, so each pair is swapped once; going
            // over the whole table would swap every pair back.
            for (int C = 0; C < Side; ++C)
                for (int R = C + 1; R < Side; ++R) {
                    const QString Text = Grid->item(R, C)->text();
                    Grid->item(R, C)->setText(Grid->item(C, R)->text());
                    Grid->item(C, R)->setText(Text);
                }
            return;
        case 4: {
            // The strict comparison keeps the leftmost column on a tie: a diagonal of 5, 2, 2
            // gives index 1, shown to the user as 2.
            int Column = 0;
            for (int C = 1; C < Side; ++C)
                if (At(C, C) < At(Column, Column))
                    Column = C;
            Line = QString::fromUtf8("Минимальный элемент главной диагонали находится в ") +
                   QString::number(Column + 1) + QString::fromUtf8(" столбце");
            break;
        }
        }
        Result->setText(Line);
        Result->adjustSize();
    }

    void ConnectClickCounter()
    {
        QObject::connect(Solve, &QPushButton::clicked, Result, [this] {
            // The number runs from 1 to 81, then 0, and so on. It differs from one click to the
            // next, so the label gets a new text to paint, and it never exceeds two digits, which
            // keeps the line's length nearly constant.
            static int Clicks = 0;
            Result->setText(QString::fromUtf8("Матрица содержит ") +
                            QString::number(++Clicks % 82) +
                            QString::fromUtf8(" элементов больших введенному с формы"));
            Result->adjustSize();
        });
    }
};

// The program's figure of the same name, on the reference's controls. Ends the process.
[[noreturn]] void CountInstructions(TWindow &Window, const std::string &Figure, int Count)
{
    BenchProbe::NoTimers();
    // Stays -1 unless Figure is exactly one of click-task0 to click-task4.
    int Task = -1;
    for (int T = 0; T < 5; ++T)
        if (Figure == "click-task" + std::to_string(T))
            Task = T;
    if (Task < 0) {
        std::fprintf(stderr, "bench_reference: no figure %s\n", Figure.c_str());
        _exit(2);
    }
    Window.ShowGrid(Task);
    BenchProbe::Settle();
    for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
        // The bottom left cell lies on the secondary diagonal and the top left one on the main
        // diagonal, so both diagonal tasks read a number set in this round. The change is settled
        // before counting starts.
        Window.Grid->item(Side - 1, 0)->setText(QString::number(BenchProbe::CornerNumber(I)));
        Window.Grid->item(0, 0)->setText(QString::number(BenchProbe::CornerNumber(I)));
        BenchProbe::Settle();
        BenchProbe::CountedIf(I >= 0, [&Window] {
            BenchProbe::Click(Window.Solve);
            BenchProbe::Settle();
        });
    }
    _exit(0);
}

} // namespace

int main(int Argc, char *Argv[])
{
    const std::optional<BenchProbe::TMode> Mode = BenchProbe::ParseMode(Argc, Argv);
    if (!Mode)
        return 2;
    // Qt sees only the program name, not the mode arguments. QApplication keeps a reference to
    // this variable, so it must live as long as App.
    int QtArgc = 1;
    QApplication App(QtArgc, Argv);
    // Widgets need a QApplication, so Window is made after App and destroyed before it.
    TWindow Window;
    if (Mode->Instructions && *Mode->Instructions == "startup") {
        new BenchProbe::TExitWhenIdle(&Window.Form);
    } else if (Mode->Instructions) {
        // A zero timer fires only once the event loop runs, which is after Form.show() below.
        // Figure and Count are copied into the closure; Window outlives it because main stays in
        // exec.
        QTimer::singleShot(0, &Window.Form,
                           [&Window, Figure = *Mode->Instructions, Count = Mode->Count] {
                               CountInstructions(Window, Figure, Count);
                           });
    } else if (Mode->Clicks) {
        Window.ConnectClickCounter();
        QTimer::singleShot(0, &Window.Form, [&Window, Count = Mode->Count] {
            Window.Solve->show();
            BenchProbe::TPaintClock Clock;
            Clock.Watch(Window.Result);
            std::vector<double> Ms;
            for (int I = 0; I < Count; ++I)
                Ms.push_back(BenchProbe::ClickToPaintMs(Window.Solve, Clock));
            BenchProbe::ReportClicks("reference", Ms);
            // Closing the only window ends the event loop, and with it the process.
            Window.Form.close();
        });
    } else {
        new BenchProbe::TFirstPaint(&Window.Form);
    }
    Window.Form.show();
    return QApplication::exec();
}
