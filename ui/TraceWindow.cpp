#include "ui/TraceWindow.h"

#include "platform/core/TextBlock.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/Controls.h"
#include "ui/ShownResult.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSizePolicy>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

const QString Title = QStringLiteral("Ход решения");
const QString TableName = QStringLiteral("Шаги решения");
const QString CloseText = QStringLiteral("Закрыть");
const QString MarksText = QStringLiteral("На матрице ячейка выбранного шага подчёркнута, а ячейки "
                                         "шагов до него отмечены маленьким квадратом.");
const QString CopyText = QStringLiteral("&Копировать");

// A text as one cell of a tab-separated line: a tab or a line end in it would start another.
std::string OneCell(std::string Text)
{
    for (char &C : Text)
        if (C == '\t' || C == '\n' || C == '\r')
            C = ' ';
    return Text;
}

// The least contrast of a stale trace's lines with their ground: WCAG's 4.5 for text and, for
// the chosen line, the one being read, its enhanced 7; so that a thin glyph's smoothed pixels
// keep at least 3 and 4.5.
constexpr double DimmedContrast = 4.5;
constexpr double ChosenContrast = 7;

// Room left between the window and the main window, and around the screen's edge.
constexpr int Gap = 8;
// Room the table has beyond its columns and lines: a window manager may give a window a pixel
// less than it asked for where the scale is not a whole number.
constexpr int Spare = 2;
// The least room left around the table where the screen has none for the style's margins.
constexpr int LeastMargin = 2;

} // namespace

// The trace's lines as a table. A mean or answer line holds its one text in the first column;
// the view lets it run across the line.
class TTraceModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Reset(std::vector<std::string> Headings, std::vector<TTraceLine> Lines)
    {
        beginResetModel();
        FHeadings.clear();
        for (const std::string &Heading : Headings)
            FHeadings.push_back(QString::fromStdString(Heading));
        FLines = std::move(Lines);
        FDimmed = false;
        endResetModel();
    }

    const std::vector<TTraceLine> &Lines() const { return FLines; }

    // The whole table as tab-separated rows: the headings, then every line as it is shown (a
    // line across the table in its first cell).
    QString TableText() const
    {
        TTextBlock Rows(1);
        for (const QString &Heading : FHeadings)
            Rows.front().push_back(OneCell(Heading.toStdString()));
        for (const TTraceLine &Line : FLines) {
            Rows.emplace_back();
            for (const std::string &Text : Line.Texts)
                Rows.back().push_back(OneCell(Text));
        }
        return QString::fromStdString(JoinTextBlock(Rows));
    }

    // Dimmed lines are drawn in colours the table's delegate works out from its palette.
    void SetDimmed(bool Dimmed)
    {
        if (Dimmed == FDimmed)
            return;
        FDimmed = Dimmed;
        if (!FLines.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    bool Dimmed() const { return FDimmed; }

    int rowCount(const QModelIndex &Parent = {}) const override
    {
        return Parent.isValid() ? 0 : static_cast<int>(FLines.size());
    }
    int columnCount(const QModelIndex &Parent = {}) const override
    {
        return Parent.isValid() ? 0 : TraceColumnCount;
    }

    QVariant data(const QModelIndex &Index, int Role) const override
    {
        if (!Index.isValid())
            return {};
        const TTraceLine &Line = FLines[static_cast<std::size_t>(Index.row())];
        const std::size_t Column = static_cast<std::size_t>(Index.column());
        switch (Role) {
        case Qt::DisplayRole:
            if (Column >= Line.Texts.size())
                return QString();
            return QString::fromStdString(Line.Texts[Column]);
        case Qt::AccessibleTextRole:
            if (Column >= Line.Spoken.size())
                return QString();
            return QString::fromStdString(Line.Spoken[Column]);
        default:
            return {};
        }
    }

    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
    {
        if (Orientation != Qt::Horizontal || Section < 0 || Section >= FHeadings.size())
            return {};
        if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
            return FHeadings[Section];
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &Index) const override
    {
        if (!Index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    QStringList FHeadings;
    std::vector<TTraceLine> FLines;
    bool FDimmed = false;
};

namespace {

// The colours of a stale trace's lines, from the table's palette as it is when they are painted,
// so that they follow a change of palette or theme. Dimmed lines are written in the palette's
// colour for disabled text, or nearer the text's own where that one is too faint to read on the
// table's ground. The chosen line is dimmed with them: its selection half way to the ground (or
// nearer it, where the selection's text would not stand out enough), its text as near the
// dimmed lines' colour as still reads well, as the line being read.
class TDimmedLines : public QStyledItemDelegate
{
public:
    TDimmedLines(const TTraceModel &Model, QObject *Parent)
        : QStyledItemDelegate(Parent), FModel(Model)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        if (!FModel.Dimmed())
            return;
        const QPalette Plain = Option->palette;
        for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
            const QColor Ground = Plain.color(Group, QPalette::Base);
            const QColor Ink = ReadableOn(Ground, Plain.color(QPalette::Disabled, QPalette::Text),
                                          Plain.color(Group, QPalette::Text), DimmedContrast);
            const QColor Highlight = Plain.color(Group, QPalette::Highlight);
            QColor Selection, Text;
            for (int Percent = 50; Percent >= 0; Percent -= 10) {
                Selection = Blend(Ground, Highlight, Percent);
                const QColor Plainly = Plain.color(Group, QPalette::Text);
                const QColor Selected = Plain.color(Group, QPalette::HighlightedText);
                Text = Contrast(Plainly, Selection) >= Contrast(Selected, Selection) ? Plainly
                                                                                     : Selected;
                if (Contrast(Text, Selection) >= ChosenContrast)
                    break;
            }
            Option->palette.setColor(Group, QPalette::Text, Ink);
            Option->palette.setColor(Group, QPalette::Highlight, Selection);
            Option->palette.setColor(Group, QPalette::HighlightedText,
                                     ReadableOn(Selection, Ink, Text, ChosenContrast));
        }
    }

private:
    const TTraceModel &FModel;
};

// A table whose lines are the steps: Home and End go to the first and the last step, as Up,
// Down, PageUp and PageDown go through them. A screen reader hears the current line when the
// table gets the focus, and after Home and End, as after any other move.
class TTraceTable : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void focusInEvent(QFocusEvent *Event) override
    {
        QTableView::focusInEvent(Event);
        // The table's own report of its focus says no line.
        ReportCurrentCellFocus(this);
    }

    void keyPressEvent(QKeyEvent *Event) override
    {
        const QPersistentModelIndex Before = currentIndex();
        QTableView::keyPressEvent(Event);
        // Home on the first line and End on the last move nowhere, so nothing reports a line.
        if ((Event->key() == Qt::Key_Home || Event->key() == Qt::Key_End) && Before.isValid() &&
            currentIndex() == Before)
            Announce(this, LineWords(Before.row()));
    }

    // A line's cells as they are spoken, one after another.
    QString LineWords(int Line) const
    {
        QStringList Words;
        for (int Column = 0; Column < model()->columnCount(); ++Column) {
            const QString Said =
                model()->index(Line, Column).data(Qt::AccessibleTextRole).toString();
            if (!Said.isEmpty())
                Words << Said;
        }
        return Words.join(QStringLiteral(", "));
    }

    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override
    {
        const int Column = std::max(currentIndex().column(), 0);
        if (Action == MoveHome)
            return model()->index(0, Column);
        if (Action == MoveEnd)
            return model()->index(model()->rowCount() - 1, Column);
        return QTableView::moveCursor(Action, Modifiers);
    }
};

} // namespace

TTraceWindow::TTraceWindow(QWidget *Owner)
    : QDialog(Owner), FModel(new TTraceModel(this)),
      FStaleLine(new QLabel(TShownResult::OutOfDate, this)), FTable(new TTraceTable(this)),
      FMarksLine(new QLabel(MarksText, this)), FClose(new QPushButton(CloseText, this))
{
    setObjectName(QStringLiteral("TraceWindow"));
    setWindowTitle(Title);
    setAccessibleName(Title);
    setModal(false);
    // The main window's font and colours, as its own windows have them.
    setAttribute(Qt::WA_WindowPropagation);

    FStaleLine->setObjectName(QStringLiteral("TraceStale"));
    // It stands beside the button, in room the button's line has anyway, and its room is kept
    // while it is hidden: once shown, it takes none from the table, whose lines, the chosen one
    // above all, stay in view. On a screen too narrow for it there, it takes two lines.
    QSizePolicy Keeps = FStaleLine->sizePolicy();
    Keeps.setRetainSizeWhenHidden(true);
    FStaleLine->setSizePolicy(Keeps);
    FStaleLine->setWordWrap(true);
    FStaleLine->hide();

    FTable->setObjectName(QStringLiteral("TraceTable"));
    FTable->setAccessibleName(TableName);
    FTable->setModel(FModel);
    FTable->setItemDelegate(new TDimmedLines(*FModel, FTable));
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the window's button, as in any other window.
    FTable->setTabKeyNavigation(false);
    FTable->setWordWrap(false);
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setHighlightSections(false);
    // The headings highlight nothing, so the chosen line is none of their business: with a
    // selection of their own, which stays empty, a step does not repaint them.
    FTable->horizontalHeader()->setSelectionModel(
        new QItemSelectionModel(FModel, FTable->horizontalHeader()));
    // It scrolls: on a screen too small for the window, the window may shrink to fit.
    FTable->setMinimumSize(1, 1);
    connect(FTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &Current) {
                if (Current.isValid())
                    emit LineChosen(Current.row());
            });

    FMarksLine->setObjectName(QStringLiteral("TraceMarks"));
    // On a window narrower than the line, it takes two.
    FMarksLine->setWordWrap(true);

    FClose->setObjectName(QStringLiteral("TraceClose"));
    // Enter in the table chooses nothing; only a press of the button itself closes.
    FClose->setAutoDefault(false);
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *Buttons = new QHBoxLayout;
    Buttons->addWidget(FStaleLine, 1);
    Buttons->addWidget(FClose);
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(FTable, 1);
    Layout->addWidget(FMarksLine);
    Layout->addLayout(Buttons);
    setTabOrder(FTable, FClose);
    FTable->setFocus();

    // Ctrl+C and the table's menu copy the whole table, for a report or a spreadsheet.
    auto *Copy = new QAction(CopyText, FTable);
    Copy->setObjectName(QStringLiteral("TraceCopy"));
    Copy->setShortcut(QKeySequence::Copy);
    Copy->setShortcutContext(Qt::WidgetShortcut);
    Copy->setShortcutVisibleInContextMenu(true);
    connect(Copy, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(FModel->TableText()); });
    FTable->addAction(Copy);
    FTable->setContextMenuPolicy(Qt::ActionsContextMenu);
}

TTraceWindow::~TTraceWindow() = default;

// Each time it opens, the keys go to the table, on its current line, so that Up and Down step at
// once; not to whichever control had them when it was closed.
void TTraceWindow::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FTable->setFocus();
}

void TTraceWindow::Fill(const TTrace &Trace, const std::string &Answer)
{
    std::vector<TTraceLine> Lines = TraceLines(Trace, Answer);
    FModel->Reset(TraceHeadings(Trace), std::move(Lines));
    FTable->clearSpans();
    const std::vector<TTraceLine> &Shown = FModel->Lines();
    for (std::size_t I = 0; I < Shown.size(); ++I)
        if (Shown[I].Kind != TTraceLine::TKind::Step)
            FTable->setSpan(static_cast<int>(I), 0, 1, TraceColumnCount);
    SetStale(false);
    FitToTable();
    SetCurrentLine(0);
}

const std::vector<TTraceLine> &TTraceWindow::Lines() const
{
    return FModel->Lines();
}

int TTraceWindow::CurrentLine() const
{
    const QModelIndex Current = FTable->currentIndex();
    return Current.isValid() ? Current.row() : -1;
}

void TTraceWindow::SetCurrentLine(int Line)
{
    const QModelIndex Index = FModel->index(Line, 0);
    if (!Index.isValid())
        return;
    FTable->selectionModel()->setCurrentIndex(Index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    FTable->scrollTo(Index);
}

void TTraceWindow::SetStale(bool Stale)
{
    FModel->SetDimmed(Stale);
    FStaleLine->setVisible(Stale);
    FTable->setAccessibleDescription(Stale ? TShownResult::OutOfDate : QString());
    // A screen reader says the table's name on coming back to the window, and neither its
    // description nor the short line beside the button: the name says it too, while stale.
    FTable->setAccessibleName(Stale ? TableName + QStringLiteral(". ") + TShownResult::OutOfDate
                                    : TableName);
    // The chosen line stays in view.
    if (FTable->currentIndex().isValid())
        FTable->scrollTo(FTable->currentIndex());
}

bool TTraceWindow::Stale() const
{
    return FModel->Dimmed();
}

// Every column and every line that runs across the table wide enough for its text. An open
// window keeps the size it has, which its user may have chosen; PlaceBeside sizes a new one.
void TTraceWindow::FitToTable()
{
    FTable->resizeColumnsToContents();
    FTable->resizeRowsToContents();
    const QFontMetrics Metrics(FTable->font());
    // A line running across the table needs room for its longest line of text, with the
    // margins a cell gives its text.
    int Across = 0;
    for (const TTraceLine &Line : FModel->Lines())
        if (Line.Kind != TTraceLine::TKind::Step && !Line.Texts.empty())
            for (const QString &Part : QString::fromStdString(Line.Texts.front()).split('\n'))
                Across = std::max(Across, Metrics.horizontalAdvance(Part) + 3 * Gap);
    const int Width = ColumnsWidth();
    if (Across > Width)
        FTable->setColumnWidth(TraceColumnCount - 1,
                               FTable->columnWidth(TraceColumnCount - 1) + Across - Width);
}

int TTraceWindow::ColumnsWidth() const
{
    int Width = 0;
    for (int C = 0; C < TraceColumnCount; ++C)
        Width += FTable->columnWidth(C);
    return Width;
}

// The window sized to show the whole table where Room allows. Where it does not, the table
// scrolls that way, and its scroll bar takes room of its own, which the window takes from the
// other way where it can; and the room around the table shrinks before any column or line is
// given up.
void TTraceWindow::FitInto(const QSize &Room)
{
    auto *Own = static_cast<QBoxLayout *>(layout());
    Own->unsetContentsMargins();
    const QMargins Styled = Own->contentsMargins();
    const int Margin = std::max({Styled.left(), Styled.top(), Styled.right(), Styled.bottom()});
    // Under the table: the line about the marks, as high as it is at the table's width, and the
    // line of the button (and of «Результат устарел.»), the layout's last.
    const int Buttons = Own->spacing() + Own->itemAt(Own->count() - 1)->sizeHint().height();
    const auto MarksLine = [&](int Width) {
        return Own->spacing() + FMarksLine->heightForWidth(std::max(Width, 1));
    };
    // On a screen too low for it and a few of the table's lines, the table keeps the room.
    constexpr int LeastLines = 4;
    const int LeastTable = FTable->horizontalHeader()->sizeHint().height() +
                           LeastLines * FTable->verticalHeader()->defaultSectionSize() +
                           2 * FTable->frameWidth() + Spare;
    const bool WithMarksLine =
        2 * LeastMargin + LeastTable + Buttons + MarksLine(Room.width() - 2 * LeastMargin) <=
        Room.height();
    FMarksLine->setVisible(WithMarksLine);
    const auto Below = [&](int Width) { return (WithMarksLine ? MarksLine(Width) : 0) + Buttons; };

    int Height = FTable->horizontalHeader()->sizeHint().height();
    for (int R = 0; R < FModel->rowCount(); ++R)
        Height += FTable->rowHeight(R);
    const int Frame = 2 * FTable->frameWidth() + Spare;
    QSize Table(ColumnsWidth() + Frame, Height + Frame);
    // The lines under the table wrap at the width the window gets, which the screen may make
    // narrower than the table.
    const auto Window = [&Below, &Room](const QSize &Inside, int Around) {
        return Inside + QSize(2 * Around, 2 * Around + Below(std::min(Inside.width(),
                                                                      Room.width() - 2 * Around)));
    };
    bool Low = false, Narrow = false;
    for (bool Again = true; Again;) {
        const QSize Least = Window(Table, LeastMargin);
        Again = false;
        if (!Low && Least.height() > Room.height()) {
            Low = Again = true;
            Table.rwidth() += FTable->verticalScrollBar()->sizeHint().width();
        }
        if (!Narrow && Least.width() > Room.width()) {
            Narrow = Again = true;
            Table.rheight() += FTable->horizontalScrollBar()->sizeHint().height();
        }
    }
    const int Around = std::clamp(
        std::min((Room.width() - Table.width()) / 2,
                 (Room.height() - Below(std::min(Table.width(), Room.width() - 2 * LeastMargin)) -
                  Table.height()) /
                     2),
        LeastMargin, std::max(Margin, LeastMargin));
    Own->setContentsMargins(Around, Around, Around, Around);
    Own->activate();
    resize(Window(Table, Around).boundedTo(Room).expandedTo(minimumSizeHint().boundedTo(Room)));
}

void TTraceWindow::PlaceBeside(const QWidget &Form, const QRect &Keep)
{
    const QScreen *Screen = Form.screen();
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    // The frames a window manager adds, as the main window has them; none before it shows.
    const QMargins Frame = FrameOf(Form);
    FitInto((Screen->availableGeometry() - Frame).size());
    // move() places the frame's top-left corner.
    move(PlaceBesideForm(Form, Keep, size().grownBy(Frame)));
}

QPoint PlaceBesideForm(const QWidget &Form, const QRect &Keep, const QSize &Outer)
{
    const QScreen *Screen = Form.screen();
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    return PlaceBeside(Screen->availableGeometry(), Form.frameGeometry(), Keep, Outer);
}

QPoint PlaceBeside(const QRect &Available, const QRect &Owner, const QRect &Keep,
                   const QSize &Outer)
{
    // The places worth trying: beside or below the main window or the cells, against an edge
    // of the screen. The best covers the least of the cells, then of the main window, and is
    // nearest the right of the main window.
    const int Lefts[] = {Owner.right() + 1 + Gap, Owner.left() - Gap - Outer.width(),
                         Keep.right() + 1 + Gap,  Keep.left() - Gap - Outer.width(),
                         Available.left() + Gap,  Available.right() + 1 - Gap - Outer.width(),
                         Available.left(),        Available.right() + 1 - Outer.width()};
    const int Tops[] = {Owner.top(),
                        Owner.bottom() + 1 + Gap,
                        Keep.bottom() + 1 + Gap,
                        Keep.top() - Gap - Outer.height(),
                        Available.top() + Gap,
                        Available.bottom() + 1 - Gap - Outer.height(),
                        Available.top(),
                        Available.bottom() + 1 - Outer.height()};
    const auto Area = [](const QRect &A, const QRect &B) {
        const QRect Over = A & B;
        return Over.isEmpty() ? 0LL : static_cast<long long>(Over.width()) * Over.height();
    };
    const QPoint Preferred(Owner.right() + 1 + Gap, Owner.top());
    QPoint Best;
    std::tuple<long long, long long, int> BestCost{-1, 0, 0};
    for (const int Left : Lefts)
        for (const int Top : Tops) {
            const QPoint At(
                std::clamp(Left, Available.left(),
                           std::max(Available.left(), Available.right() + 1 - Outer.width())),
                std::clamp(Top, Available.top(),
                           std::max(Available.top(), Available.bottom() + 1 - Outer.height())));
            const QRect Place(At, Outer);
            const std::tuple<long long, long long, int> Cost{Area(Place, Keep), Area(Place, Owner),
                                                             (At - Preferred).manhattanLength()};
            if (std::get<0>(BestCost) < 0 || Cost < BestCost) {
                BestCost = Cost;
                Best = At;
            }
        }
    return Best;
}
