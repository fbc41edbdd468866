// The reference: a plain Qt 6 window of the same size, with the same kinds and number of controls
// and the same font, built directly in code, its table created empty and its headers hidden
// before it is sized. A button sets a label to a result line of the same length as the program's.
//   bench_reference startup | clicks N
//   bench_reference instructions FIGURE [N]  the program's figure of the same name
//                          (bench/README.md): the buttons work the task out on a table holding
//                          the program's numbers and set the label to the program's result line,
//                          or transpose the table; F9 opens a dialog with a table of the steps of
//                          the secondary diagonal's task, whose chosen step shows on the grid;
//                          Shift+F1 shows the working in a message box; Ctrl+V, Ctrl+Z and
//                          Ctrl+Y paste, undo and redo a block of texts; typing edits a cell;
//                          a practice's dialog checks a line of typed values on Enter

#include "Probe.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableWidget>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A combo box that ends a text too long for its field in an ellipsis, as the program's does,
// rather than drawing it whole under a clip.
class TElidingComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter Painter(this);
        Painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox Option;
        initStyleOption(&Option);
        Painter.drawComplexControl(QStyle::CC_ComboBox, Option);
        const QRect Field = style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                    QStyle::SC_ComboBoxEditField, this);
        Option.currentText =
            fontMetrics().elidedText(Option.currentText, Qt::ElideRight, Field.width() - 2);
        Painter.drawControl(QStyle::CE_ComboBoxLabel, Option);
    }
};

// Read once at start-up, so the table size, the loop bounds and the cell coordinates below cannot
// disagree.
const int Side = BenchProbe::Side();

struct TWindow
{
    QWidget Form;
    QLabel *Result = nullptr;
    QPushButton *Solve = nullptr;
    QTableWidget *Grid = nullptr;
    QComboBox *Tasks = nullptr;
    QLabel *Prompt = nullptr;
    QLabel *Label3 = nullptr;
    // What asks for the number, shown only for the tasks that take one, as the program's Solve
    // shows it.
    QLineEdit *Number = nullptr;
    QPushButton *Find = nullptr;
    QPushButton *Create = nullptr;
    std::vector<QWidget *> Hidden;
    QUndoStack Undo;
    QString LastFolder; // where the file dialog opens, as the program's does
    // The trace's dialog, made when first opened, and the step shown on the grid.
    QDialog *Trace = nullptr;
    QTableWidget *Steps = nullptr;
    int ShownStep = -1;
    // The practice's dialog, made when first opened: its table of lines, the fields of each and
    // their texts, what each field expects, and the line being worked out.
    struct TPracticeLine
    {
        std::vector<QLabel *> Texts;
        std::vector<QLineEdit *> Fields;
        QStringList Expected, Whole;
    };
    QDialog *Practice = nullptr;
    QScrollArea *PracticeScroll = nullptr;
    QLabel *PracticeSaid = nullptr;
    std::vector<TPracticeLine> PracticeLines;
    std::size_t PracticeCurrent = 0;
    // The grid's keys beyond the table's own: paste, undo and redo.
    struct TKeys : QObject
    {
        TWindow *Window = nullptr;
        bool eventFilter(QObject *, QEvent *Event) override
        {
            if (Event->type() != QEvent::KeyPress)
                return false;
            const auto *Key = static_cast<QKeyEvent *>(Event);
            if (Key->modifiers() != Qt::ControlModifier)
                return false;
            if (Key->key() == Qt::Key_V)
                Window->Paste();
            else if (Key->key() == Qt::Key_Z)
                Window->Undo.undo();
            else if (Key->key() == Qt::Key_Y)
                Window->Undo.redo();
            else
                return false;
            return true;
        }
    } Keys;

    TWindow()
    {
        Form.setWindowTitle(QString::fromUtf8("Квелт 2. Зорвелин"));
        Form.setGeometry(192, 125, 353, 431);
        QFont Font("Liberation Sans");
        Font.setPixelSize(11);
        Form.setFont(Font);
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
        Place(new QLineEdit(&Form), 64, 8, 41, 21, true);
        Place(new QLineEdit(&Form), 168, 8, 41, 21, true);
        Grid = new QTableWidget(&Form);
        Grid->horizontalHeader()->hide();
        Grid->verticalHeader()->hide();
        Place(Grid, 8, 48, 65, 57, false);
        Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        Grid->installEventFilter(&Keys);
        Keys.Window = this;
        Create = new QPushButton(QString::fromUtf8("Создать"), &Form);
        Place(Create, 224, 8, 75, 25, true);
        QObject::connect(Create, &QPushButton::clicked, Grid, [this] { CreateGrid(); });
        auto *TraceKey = new QShortcut(QKeySequence(Qt::Key_F9), &Form);
        QObject::connect(TraceKey, &QShortcut::activated, &Form, [this] { OpenTrace(); });
        auto *VariantKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &Form);
        QObject::connect(VariantKey, &QShortcut::activated, &Form, [this] { FillVariant(); });
        auto *OpenKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), &Form);
        QObject::connect(OpenKey, &QShortcut::activated, &Form, [this] {
            const QString Path = QFileDialog::getOpenFileName(
                &Form, QString::fromUtf8("Открыть матрицу"), LastFolder,
                QString::fromUtf8("Матрицы (*.tsv *.txt);;Все файлы (*)"));
            if (Path.isEmpty())
                return;
            LastFolder = QFileInfo(Path).absolutePath();
            OpenFile(Path);
        });
        auto *WorkingKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), &Form);
        QObject::connect(WorkingKey, &QShortcut::activated, &Form, [this] { ShowWorking(); });
        Tasks = new TElidingComboBox(&Form);
        for (const char *Item :
             {"Найти кол-во элементов, больших введенному с формы",
              "Найти максимальный элемент на побочной диагонали",
              "Найти кол-во элементов, меньших среднего арифметического i-той строки",
              "Транспонирование матрицы",
              "Найти столбец, в котором находится минимальный элемент главной диагонали"})
            Tasks->addItem(QString::fromUtf8(Item));
        Tasks->setCurrentIndex(-1);
        Place(Tasks, 8, 312, 289, 21, false);
        Label3 = static_cast<QLabel *>(Hidden.front());
        Solve = new QPushButton(QString::fromUtf8("Решить"), &Form);
        Place(Solve, 8, 350, 75, 27, false);
        Hidden.push_back(Grid);
        Hidden.push_back(Tasks);
        Hidden.push_back(Solve);
        Number = new QLineEdit(&Form);
        Place(Number, 128, 352, 65, 21, false);
        Find = new QPushButton(QString::fromUtf8("Найти"), &Form);
        Place(Find, 208, 352, 83, 25, false);
    }

    // What the program's Create does: the grid sized to the counts and shown, with the task list
    // and Solve.
    void CreateGrid()
    {
        Grid->setColumnCount(Side);
        Grid->setRowCount(Side);
        Grid->horizontalHeader()->setDefaultSectionSize(31);
        Grid->verticalHeader()->setDefaultSectionSize(25);
        Grid->resize(32 * Side, 26 * Side);
        for (QWidget *W : {static_cast<QWidget *>(Grid), static_cast<QWidget *>(Tasks),
                           static_cast<QWidget *>(Solve), static_cast<QWidget *>(Label3)})
            W->show();
        Grid->setFocus();
    }

    // The controls the program shows for Task, with a table of the program's numbers, and the
    // button answering the task instead of counting clicks: the prompt, the number typed and
    // Find only for the tasks that ask for a number.
    void ShowGrid(int Task)
    {
        CreateGrid();
        for (QWidget *W : Hidden)
            W->show();
        if (Task == 0 || Task == 2) {
            Prompt->setText(
                QString::fromUtf8(Task == 0 ? "Введите число:" : "Введите номер строки:"));
            Prompt->adjustSize();
            Number->setText(QString::number(BenchProbe::AskedNumber()));
            for (QWidget *W : {static_cast<QWidget *>(Prompt), static_cast<QWidget *>(Number),
                               static_cast<QWidget *>(Find)})
                W->show();
        }
        for (int C = 0; C < Side; ++C)
            for (int R = 0; R < Side; ++R)
                Grid->setItem(R, C,
                              new QTableWidgetItem(QString::number(BenchProbe::GridNumber(C, R))));
        Tasks->setCurrentIndex(Task);
        QObject::connect(Solve, &QPushButton::clicked, Result, [this, Task] { Answer(Task); });
    }

    // A block of texts from the clipboard, from the current cell on, as one undo step.
    class TPasteStep : public QUndoCommand
    {
    public:
        TPasteStep(QTableWidget *Grid, std::vector<std::tuple<int, int, QString>> Texts)
            : FGrid(Grid), FNew(std::move(Texts))
        {
            for (const auto &[R, C, Text] : FNew)
                FOld.emplace_back(R, C, FGrid->item(R, C) ? FGrid->item(R, C)->text() : QString());
        }
        void redo() override { Put(FNew); }
        void undo() override { Put(FOld); }

    private:
        void Put(const std::vector<std::tuple<int, int, QString>> &Texts)
        {
            for (const auto &[R, C, Text] : Texts)
                FGrid->item(R, C)->setText(Text);
        }
        QTableWidget *FGrid;
        std::vector<std::tuple<int, int, QString>> FNew, FOld;
    };

    void Paste()
    {
        const QString Block = QGuiApplication::clipboard()->text();
        const int Top = std::max(Grid->currentRow(), 0), Left = std::max(Grid->currentColumn(), 0);
        std::vector<std::tuple<int, int, QString>> Texts;
        const QStringList Lines = Block.split(u'\n', Qt::SkipEmptyParts);
        for (int R = 0; R < Lines.size() && Top + R < Side; ++R) {
            const QStringList Cells = Lines[R].split(u'\t');
            for (int C = 0; C < Cells.size() && Left + C < Side; ++C)
                Texts.emplace_back(Top + R, Left + C, Cells[C]);
        }
        Undo.push(new TPasteStep(Grid, std::move(Texts)));
    }

    // The texts of a file, a line a row and tabs between cells, from the top-left cell on, as
    // one undo step.
    void OpenFile(const QString &Path)
    {
        QFile File(Path);
        if (!File.open(QIODevice::ReadOnly))
            return;
        const QStringList Lines =
            QString::fromUtf8(File.readAll()).split(u'\n', Qt::SkipEmptyParts);
        std::vector<std::tuple<int, int, QString>> Texts;
        for (int R = 0; R < Lines.size() && R < Side; ++R) {
            const QStringList Cells = Lines[R].split(u'\t');
            for (int C = 0; C < Cells.size() && C < Side; ++C)
                Texts.emplace_back(R, C, Cells[C]);
        }
        Undo.push(new TPasteStep(Grid, std::move(Texts)));
        Grid->setFocus();
    }

    // A dialog asking for a variant's number and range; «Заполнить» fills the table with the
    // variant's numbers, as one undo step.
    void FillVariant()
    {
        QDialog Dialog(&Form);
        Dialog.setWindowTitle(QString::fromUtf8("Заполнить вариант"));
        auto *Variant = new QLineEdit(QStringLiteral("1"), &Dialog);
        Variant->setObjectName(QStringLiteral("VariantEdit"));
        auto *From = new QLineEdit(QStringLiteral("-99"), &Dialog);
        auto *To = new QLineEdit(QStringLiteral("99"), &Dialog);
        auto *Buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
        Buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("Заполнить"));
        Buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
        QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
        QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
        auto *Fields = new QFormLayout;
        Fields->addRow(QString::fromUtf8("Вариант:"), Variant);
        Fields->addRow(QString::fromUtf8("От:"), From);
        Fields->addRow(QString::fromUtf8("До:"), To);
        auto *Layout = new QVBoxLayout(&Dialog);
        Layout->addLayout(Fields);
        Layout->addWidget(Buttons);
        Variant->setFocus();
        if (Dialog.exec() != QDialog::Accepted)
            return;
        const int Low = From->text().toInt(), High = To->text().toInt();
        std::uint32_t State = Variant->text().toUInt() * 2654435761u + 1;
        std::vector<std::tuple<int, int, QString>> Texts;
        for (int C = 0; C < Side; ++C)
            for (int R = 0; R < Side; ++R) {
                State = State * 1664525u + 1013904223u;
                const int Number =
                    Low +
                    static_cast<int>((State >> 8) % static_cast<std::uint32_t>(High - Low + 1));
                Texts.emplace_back(R, C, QString::number(Number));
            }
        Undo.push(new TPasteStep(Grid, std::move(Texts)));
    }

    // The secondary diagonal's element at step I, from the bottom-left.
    int DiagonalAt(int I) const { return At(I, Side - 1 - I); }

    // Step I's texts in the trace's columns, Largest being the largest before it; then the
    // largest after it.
    QStringList DiagonalStep(int I, int &Largest) const
    {
        const int Value = DiagonalAt(I);
        const bool Holds = Value > Largest;
        const QStringList Texts = {QString::number(I + 1),
                                   QString::number(I + 1),
                                   QString::number(Side - I),
                                   QString::number(Value),
                                   QString::number(Value) + QStringLiteral(" > ") +
                                       QString::number(Largest),
                                   QString::fromUtf8(Holds ? "да" : "нет"),
                                   QString::number(std::max(Largest, Value))};
        Largest = std::max(Largest, Value);
        return Texts;
    }

    // What the program's «Ход решения» shows for the secondary diagonal's task: a line a step and
    // the result's line across the table.
    void OpenTrace()
    {
        if (!Trace) {
            Trace = new QDialog(&Form);
            Trace->setObjectName(QStringLiteral("TraceWindow"));
            Trace->setWindowTitle(QString::fromUtf8("Ход решения"));
            Trace->setFont(Form.font());
            Steps = new QTableWidget(Trace);
            Steps->setObjectName(QStringLiteral("TraceTable"));
            Steps->setColumnCount(7);
            Steps->setHorizontalHeaderLabels(
                {QString::fromUtf8("Шаг"), QString::fromUtf8("Столбец"),
                 QString::fromUtf8("Строка"), QString::fromUtf8("Значение"),
                 QString::fromUtf8("Проверка"), QString::fromUtf8("Выполнено"),
                 QString::fromUtf8("Наибольший")});
            Steps->verticalHeader()->hide();
            Steps->horizontalHeader()->setHighlightSections(false);
            Steps->setSelectionBehavior(QAbstractItemView::SelectRows);
            Steps->setSelectionMode(QAbstractItemView::SingleSelection);
            Steps->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // The line about the marks under the table, and the button's line, whose room for
            // the hidden «Результат устарел.» is kept, as in the program's window.
            auto *Marks = new QLabel(QString::fromUtf8("На матрице ячейка выбранного шага "
                                                       "подчёркнута, а ячейки шагов до него "
                                                       "отмечены маленьким квадратом."),
                                     Trace);
            Marks->setWordWrap(true);
            auto *Stale = new QLabel(QString::fromUtf8("Результат устарел."), Trace);
            QSizePolicy Keeps = Stale->sizePolicy();
            Keeps.setRetainSizeWhenHidden(true);
            Stale->setSizePolicy(Keeps);
            Stale->hide();
            auto *Close = new QPushButton(QString::fromUtf8("Закрыть"), Trace);
            QObject::connect(Close, &QPushButton::clicked, Trace, &QDialog::reject);
            auto *Buttons = new QHBoxLayout;
            Buttons->addWidget(Stale, 1);
            Buttons->addWidget(Close);
            auto *Layout = new QVBoxLayout(Trace);
            Layout->addWidget(Steps, 1);
            Layout->addWidget(Marks);
            Layout->addLayout(Buttons);
            QObject::connect(Steps->selectionModel(), &QItemSelectionModel::currentRowChanged,
                             Trace,
                             [this](const QModelIndex &Current) { ShowStep(Current.row()); });
            QObject::connect(Trace, &QDialog::finished, Trace, [this] { ShowStep(-1); });
        }
        Steps->setRowCount(Side + 1);
        int Largest = DiagonalAt(0);
        for (int I = 0; I < Side; ++I) {
            const QStringList Texts = DiagonalStep(I, Largest);
            for (int C = 0; C < 7; ++C)
                Steps->setItem(I, C, new QTableWidgetItem(Texts[C]));
        }
        Steps->setItem(Side, 0, new QTableWidgetItem(Result->text()));
        Steps->setSpan(Side, 0, 1, 7);
        Steps->resizeColumnsToContents();
        Steps->resizeRowsToContents();
        // Sized to show every line and column each time it opens, as the program's window is,
        // and no wider: the line about the marks wraps at the table's width.
        const int Frame = 2 * Steps->frameWidth() + 2;
        Steps->setMinimumSize(Steps->horizontalHeader()->length() + Frame,
                              Steps->horizontalHeader()->sizeHint().height() +
                                  Steps->verticalHeader()->length() + Frame);
        Trace->layout()->activate();
        const QMargins Around = Trace->layout()->contentsMargins();
        const int Width = Steps->minimumWidth() + Around.left() + Around.right();
        Trace->resize(Width, Trace->heightForWidth(Width));
        Trace->show();
        Steps->setFocus();
        Steps->setCurrentCell(0, 0);
    }

    // A step's cell underlined on the grid, the cells before it shaded; -1 for none.
    void ShowStep(int Step)
    {
        if (Step >= Side)
            Step = -1;
        const int From = std::min(Step, ShownStep), To = std::max(Step, ShownStep);
        for (int I = std::max(From, 0); I <= To; ++I) {
            QTableWidgetItem *Cell = Grid->item(Side - 1 - I, I);
            QFont Font = Grid->font();
            Font.setUnderline(I == Step);
            Cell->setFont(Font);
            Cell->setBackground(I < Step ? QBrush(Qt::lightGray) : QBrush());
        }
        ShownStep = Step;
    }

    // What the program's «Проверить себя» shows for the secondary diagonal's task: a table with
    // a line a step, its step, column, row and value given and its outcome and largest so far
    // to type, and the answer's line; Enter checks the current line. Made afresh each time.
    void OpenPractice()
    {
        if (!Practice) {
            Practice = new QDialog(&Form);
            Practice->setObjectName(QStringLiteral("PracticeWindow"));
            Practice->setWindowTitle(QString::fromUtf8("Проверить себя"));
            // In the form's font, as the program's window is.
            Practice->setAttribute(Qt::WA_WindowPropagation);
            Practice->setFont(Form.font());
            PracticeScroll = new QScrollArea(Practice);
            PracticeScroll->setWidgetResizable(true);
            PracticeScroll->setFocusPolicy(Qt::NoFocus);
            PracticeSaid = new QLabel(Practice);
            PracticeSaid->setWordWrap(true);
            auto *Stale = new QLabel(QString::fromUtf8("Матрица изменилась."), Practice);
            QSizePolicy Keeps = Stale->sizePolicy();
            Keeps.setRetainSizeWhenHidden(true);
            Stale->setSizePolicy(Keeps);
            Stale->hide();
            auto *Restart = new QPushButton(QString::fromUtf8("Начать &заново"), Practice);
            Restart->setAutoDefault(false);
            Restart->hide();
            auto *Close = new QPushButton(QString::fromUtf8("Закрыть"), Practice);
            Close->setAutoDefault(false);
            QObject::connect(Close, &QPushButton::clicked, Practice, &QDialog::reject);
            auto *Buttons = new QHBoxLayout;
            Buttons->addWidget(Stale, 1);
            Buttons->addWidget(Restart);
            Buttons->addWidget(Close);
            auto *Layout = new QVBoxLayout(Practice);
            Layout->addWidget(PracticeScroll, 1);
            Layout->addWidget(PracticeSaid);
            Layout->addLayout(Buttons);
        }
        // The old table goes with setWidget; the new one takes the window's font from the start.
        auto *Table = new QWidget(PracticeScroll);
        Table->setObjectName(QStringLiteral("PracticeTable"));
        auto *Lines = new QGridLayout(Table);
        const char *Headings[] = {"Шаг",      "Столбец",   "Строка",    "Значение",
                                  "Проверка", "Выполнено", "Наибольший"};
        for (int C = 0; C < 7; ++C) {
            auto *Heading = new QLabel(QString::fromUtf8(Headings[C]), Table);
            QFont Bold = Heading->font();
            Bold.setBold(true);
            Heading->setFont(Bold);
            Lines->addWidget(Heading, 0, C);
        }
        // A checked line keeps the room its fields took, and a column the width of the texts it
        // shows once its lines are done, so checking a line moves none of the others.
        const auto KeepRoom = [](QWidget *Widget) {
            QSizePolicy Keeps = Widget->sizePolicy();
            Keeps.setRetainSizeWhenHidden(true);
            Widget->setSizePolicy(Keeps);
        };
        const auto Field = [this, Table, &KeepRoom](bool Outcome) {
            auto *Edit = new QLineEdit(Table);
            KeepRoom(Edit);
            Edit->setTextMargins(0, 0, 7, 0);
            const QFontMetrics Metrics(Edit->font());
            Edit->setMinimumWidth(Metrics.horizontalAdvance(Outcome
                                                                ? QString::fromUtf8("нет")
                                                                : QStringLiteral("-2147483648")) +
                                  Metrics.averageCharWidth() * 2 + 7);
            Edit->setMaximumWidth(Edit->minimumWidth() * 2);
            Edit->setEnabled(false);
            QObject::connect(Edit, &QLineEdit::returnPressed, Table, [this] { CheckPractice(); });
            return Edit;
        };
        PracticeLines.assign(static_cast<std::size_t>(Side) + 1, {});
        int Largest = DiagonalAt(0);
        for (int I = 0; I < Side; ++I) {
            TPracticeLine &Line = PracticeLines[static_cast<std::size_t>(I)];
            Line.Whole = DiagonalStep(I, Largest);
            Line.Expected = {Line.Whole[5], Line.Whole[6]};
            for (int C = 0; C < 7; ++C) {
                auto *Text = new QLabel(Line.Whole[C], Table);
                if (C > 3) {
                    Text->setMinimumSize(Text->sizeHint());
                    Text->clear();
                    KeepRoom(Text);
                }
                Lines->addWidget(Text, I + 1, C);
                if (C > 4)
                    Text->hide();
                Line.Texts.push_back(Text);
            }
            for (int F = 0; F < 2; ++F) {
                Line.Fields.push_back(Field(F == 0));
                Lines->addWidget(Line.Fields.back(), I + 1, 5 + F);
            }
        }
        TPracticeLine &Answer = PracticeLines.back();
        auto *Asking = new QWidget(Table);
        auto *In = new QHBoxLayout(Asking);
        In->setContentsMargins(0, 0, 0, 0);
        In->addWidget(new QLabel(QString::fromUtf8("Ответ:"), Asking));
        Answer.Fields.push_back(Field(false));
        Answer.Fields.back()->setParent(Asking);
        In->addWidget(Answer.Fields.back());
        In->addStretch(1);
        Lines->addWidget(Asking, Side + 1, 0, 1, 7);
        Answer.Expected = {QString::number(Largest)};
        auto *Whole =
            new QLabel(QString::fromUtf8("Максимальный элемент на побочной диагонали это ") +
                           QString::number(Largest),
                       Table);
        KeepRoom(Whole);
        Whole->hide();
        Answer.Texts.push_back(Whole);
        Lines->addWidget(Whole, Side + 1, 0, 1, 7);
        Lines->setRowStretch(Lines->rowCount(), 1);
        Lines->setColumnStretch(Lines->columnCount(), 1);
        PracticeScroll->setWidget(Table);
        PracticeSaid->clear();
        // As large as the table wants.
        Lines->activate();
        Practice->layout()->activate();
        const QSize Around = Practice->sizeHint() - PracticeScroll->sizeHint();
        Practice->resize(Table->sizeHint().width() + 2 * PracticeScroll->frameWidth() + 2 +
                             PracticeScroll->verticalScrollBar()->sizeHint().width() +
                             std::max(Around.width(), 0),
                         Table->sizeHint().height() + 2 * PracticeScroll->frameWidth() + 2 +
                             std::max(Around.height(), 0));
        Practice->show();
        Practice->activateWindow();
        MakePracticeCurrent(0);
    }

    void MakePracticeCurrent(std::size_t Line)
    {
        PracticeCurrent = Line;
        ShowStep(static_cast<int>(Line));
        if (Line >= PracticeLines.size())
            return;
        for (QLineEdit *Edit : PracticeLines[Line].Fields)
            Edit->setEnabled(true);
        PracticeScroll->ensureWidgetVisible(PracticeLines[Line].Fields.front());
        PracticeLines[Line].Fields.front()->setFocus();
    }

    // The typed values against the expected ones: a wrong one is said under the table; a line
    // all right shows its texts in place of its fields, and the next line is current.
    void CheckPractice()
    {
        if (PracticeCurrent >= PracticeLines.size())
            return;
        TPracticeLine &Line = PracticeLines[PracticeCurrent];
        for (std::size_t F = 0; F < Line.Fields.size(); ++F)
            if (Line.Fields[F]->text().trimmed() != Line.Expected[static_cast<int>(F)]) {
                PracticeSaid->setText(QString::fromUtf8("Неверно."));
                Line.Fields[F]->setFocus();
                return;
            }
        PracticeSaid->setText(QString());
        for (QLineEdit *Edit : Line.Fields) {
            Edit->setReadOnly(true);
            Edit->hide();
        }
        if (Line.Whole.isEmpty()) {
            Line.Texts.front()->show();
        } else {
            for (std::size_t C = 4; C < Line.Texts.size(); ++C) {
                Line.Texts[C]->setText(Line.Whole[static_cast<int>(C)]);
                Line.Texts[C]->show();
            }
        }
        MakePracticeCurrent(PracticeCurrent + 1);
    }

    // What the program's Shift+F1 shows for the secondary diagonal's task.
    void ShowWorking()
    {
        QStringList Values;
        for (int I = 0; I < Side; ++I)
            Values << QString::number(DiagonalAt(I));
        int Largest = DiagonalAt(0);
        for (int I = 0; I < Side; ++I)
            Largest = std::max(Largest, DiagonalAt(I));
        QMessageBox Box(QMessageBox::NoIcon, Form.windowTitle(),
                        QString::fromUtf8("Побочная диагональ, снизу слева вверх направо:\n") +
                            Values.join(QStringLiteral(", ")) +
                            QString::fromUtf8("\nНаибольший элемент: ") + QString::number(Largest),
                        QMessageBox::Ok, &Form);
        Box.exec();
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

void ChangeCorners(TWindow &Window, int I)
{
    Window.Grid->item(Side - 1, 0)->setText(QString::number(BenchProbe::CornerNumber(I)));
    Window.Grid->item(0, 0)->setText(QString::number(BenchProbe::CornerNumber(I)));
}

// The program's figure of the same name, on the reference's controls. Ends the process.
[[noreturn]] void CountInstructions(TWindow &Window, const std::string &Figure, int Count)
{
    BenchProbe::NoTimers();
    BenchProbe::TCountedWindow Counted;
    if (Figure == "create") {
        BenchProbe::Settle();
        Counted.Watch(Window.Grid->viewport());
        Counted.Step(true, [&Window] { BenchProbe::Click(Window.Create); });
        _exit(0);
    }
    for (int Task = 0; Task < 5; ++Task) {
        const bool Cold = Figure == "cold-task" + std::to_string(Task);
        if (!Cold && Figure != "click-task" + std::to_string(Task))
            continue;
        Window.ShowGrid(Task);
        BenchProbe::Settle();
        Counted.Watch(Task == 3 ? Window.Grid->viewport() : Window.Result);
        for (int I = Cold ? 0 : -BenchProbe::WarmUps; I < (Cold ? 1 : Count); ++I) {
            ChangeCorners(Window, I);
            BenchProbe::Settle();
            Counted.Step(I >= 0, [&Window] { BenchProbe::Click(Window.Solve); });
        }
        _exit(0);
    }
    Window.ShowGrid(1);
    BenchProbe::Settle();
    if (Figure == "trace-open" || Figure == "trace-step" || Figure == "working-box" ||
        Figure == "results-memory") {
        BenchProbe::Click(Window.Solve);
        BenchProbe::Settle();
        if (Figure == "results-memory") {
            for (int I = 0; I < Count; ++I) {
                ChangeCorners(Window, I);
                BenchProbe::Click(Window.Solve);
                BenchProbe::Activate(&Window.Form);
                BenchProbe::Press(&Window.Form, Qt::Key_F9);
                BenchProbe::Settle();
                if (!Window.Trace->isVisible())
                    _exit(BenchProbe::TCountedWindow::NotPainted);
                BenchProbe::Press(Window.Trace, Qt::Key_Escape);
                BenchProbe::Settle();
            }
            _exit(0);
        }
        if (Figure == "working-box") {
            Counted.WatchMade(BenchProbe::IsBoxText);
            for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
                BenchProbe::Activate(&Window.Form);
                Counted.Step(I >= 0, [&Window] {
                    BenchProbe::Press(&Window.Form, Qt::Key_F1, Qt::ShiftModifier);
                });
            }
            _exit(0);
        }
        if (Figure == "trace-open") {
            Counted.WatchMade(BenchProbe::IsTraceLines);
            Counted.Step(true, [&Window] { BenchProbe::Press(&Window.Form, Qt::Key_F9); });
            _exit(0);
        }
        BenchProbe::Press(&Window.Form, Qt::Key_F9);
        BenchProbe::Settle();
        Counted.Watch(Window.Steps->viewport());
        Counted.Watch(Window.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            const bool Down = BenchProbe::StepsDown(I, Side);
            Counted.Step(I >= 0, [&Window, Down] {
                BenchProbe::Press(Window.Steps, Down ? Qt::Key_Down : Qt::Key_Up);
            });
        }
        _exit(0);
    }
    if (Figure == "practice-check") {
        QString Test;
        Counted.WatchMade(
            [&Test](const QWidget &W) { return BenchProbe::IsPracticeText(W, Test); });
        Counted.Watch(Window.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            const int Round = BenchProbe::PracticeRound(I), Line = BenchProbe::PracticeLine(I);
            if (Line == 0) {
                for (int C = 0; C < Side; ++C)
                    for (int R = 0; R < Side; ++R)
                        Window.Grid->item(R, C)->setText(
                            QString::number(BenchProbe::PracticeNumber(Round, C, R)));
                Window.OpenPractice();
                BenchProbe::Settle();
                BenchProbe::Activate(Window.Practice);
            }
            const BenchProbe::TPracticeStep Step = BenchProbe::PracticeStep(Round, Line);
            BenchProbe::TypePracticeStep(Window.Practice, Step);
            Test = Step.Test;
            Counted.Step(I >= 0, [&Window] {
                BenchProbe::Press(BenchProbe::Focused(Window.Practice), Qt::Key_Return);
            });
        }
        _exit(0);
    }
    if (Figure == "paste" || Figure == "undo" || Figure == "redo") {
        Window.Grid->setFocus();
        Counted.Watch(Window.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            Window.Grid->setCurrentCell(0, 0);
            QGuiApplication::clipboard()->setText(BenchProbe::PastedBlock(I));
            BenchProbe::Settle();
            QWidget *Grid = Window.Grid;
            Counted.Step(I >= 0 && Figure == "paste",
                         [Grid] { BenchProbe::Press(Grid, Qt::Key_V, Qt::ControlModifier); });
            if (Figure == "paste")
                continue;
            Counted.Step(I >= 0 && Figure == "undo",
                         [Grid] { BenchProbe::Press(Grid, Qt::Key_Z, Qt::ControlModifier); });
            if (Figure == "redo")
                Counted.Step(I >= 0,
                             [Grid] { BenchProbe::Press(Grid, Qt::Key_Y, Qt::ControlModifier); });
        }
        _exit(0);
    }
    if (Figure == "fill-variant" || Figure == "open-file")
        BenchProbe::CountDialogFill(Counted, Figure, Count, &Window.Form, Window.Grid->viewport());
    if (Figure == "typed-edit") {
        Window.Grid->setFocus();
        Counted.Watch(Window.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            Window.Grid->setCurrentCell(Side / 2, Side / 2);
            BenchProbe::Settle();
            Counted.Step(I >= 0, [&Window, I] { BenchProbe::TypeEdit(Window.Grid, I); });
        }
        _exit(0);
    }
    std::fprintf(stderr, "bench_reference: no figure %s\n", Figure.c_str());
    _exit(2);
}

} // namespace

int main(int Argc, char *Argv[])
{
    const std::optional<BenchProbe::TMode> Mode = BenchProbe::ParseMode(Argc, Argv);
    if (!Mode)
        return 2;
    int QtArgc = 1;
#ifdef __GLIBC__
    // The allocator's bound for blocks of their own, as the program sets it: without it, the
    // trace's pixels, made afresh as its dialog is sized to its lines each time it opens, would
    // come from the heap from the second time on and leave holes in it, and the memory figure
    // would compare the allocator's choices rather than the windows' own memory.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    QApplication App(QtArgc, Argv);
    TWindow Window;
    if (Mode->Instructions && *Mode->Instructions == "startup") {
        new BenchProbe::TExitWhenIdle(&Window.Form);
    } else if (Mode->Instructions) {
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
            Window.Form.close();
        });
    } else {
        new BenchProbe::TFirstPaint(&Window.Form);
    }
    Window.Form.show();
    return QApplication::exec();
}
