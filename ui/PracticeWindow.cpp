#include "ui/PracticeWindow.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/Controls.h"
#include "ui/working/PracticeText.h"
#include "ui/working/WorkingText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

const QString Title = QStringLiteral("Проверить себя");
const QString RestartText = QStringLiteral("Начать &заново");
const QString CloseText = QStringLiteral("Закрыть");
const QString AnswerWord = QStringLiteral("Ответ:");
const QString TableName = QStringLiteral("Решение");
const QString TurnedWords = QStringLiteral("Транспонированная матрица: ");
const QString Wrong = QString::fromUtf8(WrongWord);

// The wrong mark's least contrast with the field's ground: WCAG's 3 for a graphic.
constexpr double MarkContrast = 3;
// The notch's size and the zigzag's height, in pixels.
constexpr int Notch = 7;
constexpr int Zig = 2;

QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

// Keeps a widget's room in the table while it is hidden: a line keeps its height, and the columns
// their widths, as its fields give way to its texts.
void KeepRoom(QWidget &Widget)
{
    QSizePolicy Keeps = Widget.sizePolicy();
    Keeps.setRetainSizeWhenHidden(true);
    Widget.setSizePolicy(Keeps);
}

// Keeps the room a label's text takes, hidden or not, and clears the text until it is shown.
void KeepRoomOfText(QLabel &Text)
{
    Text.setMinimumSize(Text.sizeHint());
    Text.clear();
    KeepRoom(Text);
}

// What a checked line says: a step its step, then what it shows once checked, in the words of
// its columns ("шаг 2, 9 > 1: да, выполнено: да, наибольший 9."); a mean its line.
QString CheckedWords(const TPracticeLine &Of)
{
    if (Of.Whole.Spoken.empty())
        return {};
    if (Of.Kind != TPracticeLine::TKind::Step)
        return Q(Of.Whole.Spoken.front());
    QStringList Words{Q(Of.Whole.Spoken.front())};
    for (std::size_t C = static_cast<std::size_t>(TTraceColumn::Test); C < Of.Whole.Spoken.size();
         ++C)
        Words.push_back(Q(Of.Whole.Spoken[C]));
    return Words.join(QStringLiteral(", ")) + u'.';
}

} // namespace

TPracticeEdit::TPracticeEdit(const TPracticeField &Field, QWidget *Parent)
    : QLineEdit(Parent), FName(Q(Field.Name)), FOutcome(Field.Ask == TPracticeAsk::Outcome)
{
    setAccessibleName(FName);
    // A line edit reports its caret's first place the first time it places it: unset, that
    // would be on Tab into the field, before its report of the focus, and a screen reader that
    // hears of a caret move in an object that has the focus takes it as the new focus without a
    // word. Set now, an empty text places it here, long before the field can have the focus.
    setText(QString());
    // As the program's other fields: a paste is taken whole or refused with a word, never cut
    // to the line edit's own limit.
    setMaxLength(std::numeric_limits<int>::max());
    BoundLength(this);
    // Room for the notch, so that it never covers the text.
    setTextMargins(0, 0, Notch, 0);
    const QFontMetrics Metrics(font());
    const QString Widest = FOutcome ? QStringLiteral("нет") : QStringLiteral("-2147483648");
    setMinimumWidth(Metrics.horizontalAdvance(Widest) + Metrics.averageCharWidth() * 2 + Notch);
    setMaximumWidth(minimumWidth() * 2);
    connect(this, &QLineEdit::textEdited, this, [this] { SetWrong(false); });
}

void TPracticeEdit::SetWrong(bool Wrong)
{
    if (Wrong == FWrong)
        return;
    FWrong = Wrong;
    setAccessibleName(Wrong ? FName + ::Wrong : FName);
    update();
}

bool TPracticeEdit::event(QEvent *Event)
{
    // Without a selection the field has nothing of its own to copy: the window's Ctrl+C acts.
    if (Event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(Event)->matches(QKeySequence::Copy) && !hasSelectedText()) {
        Event->ignore();
        return true;
    }
    return QLineEdit::event(Event);
}

void TPracticeEdit::keyPressEvent(QKeyEvent *Event)
{
    // A paste too long to edit is refused before the line edit takes any of it.
    if (Event->matches(QKeySequence::Paste) && !isReadOnly() &&
        PasteRefused(*this, QClipboard::Clipboard)) {
        Event->accept();
        return;
    }
    if (IsContextMenuKey(*Event)) {
        OpenContextMenuByKey(this);
        Event->accept();
        return;
    }
    const QString Typed = Event->text();
    const bool Character = !Typed.isEmpty() && Typed.at(0).isPrint() &&
                           !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (FOutcome && !isReadOnly() && Character) {
        const std::string Said = OutcomeForKey(Typed.toUcs4().value(0));
        if (!Said.empty() && Q(Said) != text()) {
            setText(Q(Said));
            emit textEdited(text());
        }
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TPracticeEdit::contextMenuEvent(QContextMenuEvent *Event)
{
    QMenu *Menu = createStandardContextMenu();
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction *Paste = ShowingShortcut(*Menu, QKeySequence::Paste)) {
        disconnect(Paste, &QAction::triggered, this, nullptr);
        connect(Paste, &QAction::triggered, this, [this] {
            if (!PasteRefused(*this, QClipboard::Clipboard))
                paste();
        });
    }
    PopUpContextMenu(*Menu, *Event, Event->globalPos());
}

void TPracticeEdit::mouseReleaseEvent(QMouseEvent *Event)
{
    // The middle button pastes the desktop's selection.
    if (Event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection() &&
        PasteRefused(*this, QClipboard::Selection)) {
        Event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}

void TPracticeEdit::paintEvent(QPaintEvent *Event)
{
    QLineEdit::paintEvent(Event);
    if (!FWrong)
        return;
    // The mark is drawn in a red that reads on the field's ground, or nearer the text's colour
    // where that red would not.
    const QColor Ground = palette().color(QPalette::Base);
    const QColor Ink =
        ReadableOn(Ground, QColor(0xC0, 0x00, 0x00), palette().color(QPalette::Text), MarkContrast);
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect Inside = rect().adjusted(2, 2, -2, -2);
    // The notch: a triangle in the top-right corner.
    QPainterPath Corner;
    Corner.moveTo(Inside.right() + 1 - Notch, Inside.top());
    Corner.lineTo(Inside.right() + 1, Inside.top());
    Corner.lineTo(Inside.right() + 1, Inside.top() + Notch);
    Corner.closeSubpath();
    Painter.fillPath(Corner, Ink);
    // The zigzag along the bottom, under the text.
    QPen Pen(Ink, 1.5);
    Painter.setPen(Pen);
    QPolygon Zigzag;
    const int Bottom = Inside.bottom() + 1;
    for (int X = Inside.left(), Up = 0; X <= Inside.right() - Notch; X += Zig, Up ^= 1)
        Zigzag << QPoint(X, Bottom - Up * Zig);
    Painter.drawPolyline(Zigzag);
}

// The widgets of a line: its fields and the texts it shows. A step's texts are its columns; a
// mean's or an answer's one text is the whole line, shown once it is done, over the fields and
// their words (Asking).
struct TPracticeWindow::TLineWidgets
{
    std::vector<TPracticeEdit *> Fields;
    std::vector<QLabel *> Texts;
    QWidget *Asking = nullptr;
};

TPracticeWindow::TPracticeWindow(QWidget *Owner)
    : QDialog(Owner), FScroll(new QScrollArea(this)), FTable(new QWidget),
      FGrid(new QGridLayout(FTable)), FSaid(new QLabel(this)), FStaleLine(new QLabel(this)),
      FRestart(new QPushButton(RestartText, this)), FClose(new QPushButton(CloseText, this))
{
    setObjectName(QStringLiteral("PracticeWindow"));
    setWindowTitle(Title);
    setAccessibleName(Title);
    setModal(false);
    setAttribute(Qt::WA_WindowPropagation);

    FTable->setObjectName(QStringLiteral("PracticeTable"));
    FTable->setAccessibleName(TableName);
    FScroll->setWidget(FTable);
    FScroll->setWidgetResizable(true);
    FScroll->setFocusPolicy(Qt::NoFocus);
    FScroll->setMinimumSize(1, 1);

    FSaid->setObjectName(QStringLiteral("PracticeSaid"));
    // What it says is announced as it changes; a name of its own keeps a screen reader from
    // saying it a second time as the line's new name.
    FSaid->setAccessibleName(QStringLiteral("Подсказка"));
    FSaid->setWordWrap(true);
    FSaid->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FStaleLine->setObjectName(QStringLiteral("PracticeStale"));
    FStaleLine->setWordWrap(true);
    // Its room is kept while it is hidden, so the buttons keep their size and place.
    KeepRoom(*FStaleLine);
    FStaleLine->hide();
    FRestart->setObjectName(QStringLiteral("PracticeRestart"));
    FRestart->setAutoDefault(false);
    FRestart->hide();
    connect(FRestart, &QPushButton::clicked, this, &TPracticeWindow::RestartAsked);
    FClose->setObjectName(QStringLiteral("PracticeClose"));
    // Enter in a field checks its line; only a press of a button itself acts.
    FClose->setAutoDefault(false);
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *Buttons = new QHBoxLayout;
    Buttons->addWidget(FStaleLine, 1);
    Buttons->addWidget(FRestart);
    Buttons->addWidget(FClose);
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(FScroll, 1);
    Layout->addWidget(FSaid);
    Layout->addLayout(Buttons);

    auto *HelpAction = new QAction(this);
    HelpAction->setShortcut(Qt::Key_F1);
    HelpAction->setShortcutContext(Qt::WindowShortcut);
    connect(HelpAction, &QAction::triggered, this, &TPracticeWindow::Help);
    addAction(HelpAction);
    auto *CopyAction = new QAction(QStringLiteral("&Копировать"), this);
    CopyAction->setObjectName(QStringLiteral("PracticeCopy"));
    CopyAction->setShortcut(QKeySequence::Copy);
    CopyAction->setShortcutContext(Qt::WindowShortcut);
    CopyAction->setShortcutVisibleInContextMenu(true);
    connect(CopyAction, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(Text()); });
    addAction(CopyAction);
    // And in the table's menu, wherever a field does not open its own.
    FTable->addAction(CopyAction);
    FTable->setContextMenuPolicy(Qt::ActionsContextMenu);
}

TPracticeWindow::~TPracticeWindow() = default;

const TPractice &TPracticeWindow::Practice() const
{
    return FProgress->Practice();
}

void TPracticeWindow::Clear()
{
    FLines.clear();
    while (QLayoutItem *Item = FGrid->takeAt(0)) {
        delete Item->widget();
        delete Item;
    }
}

void TPracticeWindow::Fill(TPractice Practice)
{
    Clear();
    FProgress = std::make_unique<TPracticeProgress>(std::move(Practice));
    FCurrent = -1;
    FOver = FStale = false;
    FSaid->clear();
    // Its room is kept while hidden: without its words it takes none across.
    FStaleLine->clear();
    FStaleLine->hide();
    FRestart->hide();
    const TPractice &Shown = FProgress->Practice();
    FLines.resize(Shown.Lines.size());
    if (Shown.Task == TTask::Transpose) {
        auto *Caption = new QLabel(TurnedWords + Q(SizeWords(Shown.TableCols, Shown.TableRows)));
        FGrid->addWidget(Caption, 0, 0, 1, std::max(Shown.TableCols, 1));
        for (std::size_t I = 0; I < Shown.Lines.size(); ++I)
            AddCell(I);
    } else {
        for (std::size_t C = 0; C < Shown.Headings.size(); ++C) {
            auto *Heading = new QLabel(Q(Shown.Headings[C]));
            QFont Bold = Heading->font();
            Bold.setBold(true);
            Heading->setFont(Bold);
            FGrid->addWidget(Heading, 0, static_cast<int>(C));
        }
        for (std::size_t I = 0; I < Shown.Lines.size(); ++I)
            AddLine(I);
    }
    FGrid->setRowStretch(FGrid->rowCount(), 1);
    FGrid->setColumnStretch(FGrid->columnCount(), 1);
    // Lines added to a table already shown (a practice started again) would show only at the
    // next turn of the event loop, after the window has been sized and its first field given the
    // keys; they are shown now, as the first practice's are with the window.
    if (FTable->isVisible())
        for (QWidget *Child : FTable->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!Child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                Child->show();
    FitToContents();
    MakeCurrent(0);
}

void TPracticeWindow::AddLine(std::size_t Line)
{
    const TPracticeLine &Of = FProgress->Practice().Lines[Line];
    TLineWidgets &Widgets = FLines[Line];
    const int Row = static_cast<int>(Line) + 1;
    const auto Field = [&](std::size_t I) {
        auto *Edit = new TPracticeEdit(Of.Fields[I], FTable);
        KeepRoom(*Edit);
        Edit->setEnabled(false);
        connect(Edit, &QLineEdit::returnPressed, this, &TPracticeWindow::Check);
        Widgets.Fields.push_back(Edit);
        return Edit;
    };
    const auto Label = [&](const std::string &Text, const std::string &Spoken) {
        auto *Shown = new QLabel(Q(Text), FTable);
        Shown->setAccessibleName(Q(Spoken));
        return Shown;
    };
    if (Of.Kind == TPracticeLine::TKind::Step) {
        for (int C = 0; C < TraceColumnCount; ++C) {
            const bool Given = C <= static_cast<int>(TTraceColumn::Value);
            const std::size_t At = static_cast<std::size_t>(C);
            QLabel *Text = Label(Of.Whole.Texts[At], Given ? Of.Whole.Spoken[At] : std::string());
            // Room for the text it shows once the line is done, and none of it until then.
            if (!Given)
                KeepRoomOfText(*Text);
            Widgets.Texts.push_back(Text);
            FGrid->addWidget(Text, Row, C);
            if (C > static_cast<int>(TTraceColumn::Test))
                Text->hide();
        }
        FGrid->addWidget(Field(0), Row, static_cast<int>(TTraceColumn::Outcome));
        if (Of.Fields.size() == 2) {
            FGrid->addWidget(Field(1), Row, static_cast<int>(TTraceColumn::Running));
            return;
        }
        // The smallest so far and its column, as the trace writes them.
        auto *Both = new QWidget(FTable);
        KeepRoom(*Both);
        auto *In = new QHBoxLayout(Both);
        In->setContentsMargins(0, 0, 0, 0);
        In->addWidget(Field(1));
        In->addWidget(new QLabel(QStringLiteral(", в столбце"), Both));
        In->addWidget(Field(2));
        Widgets.Asking = Both;
        FGrid->addWidget(Both, Row, static_cast<int>(TTraceColumn::Running));
        return;
    }
    // A mean or an answer: its fields in a line of their own, with their words.
    auto *Asking = new QWidget(FTable);
    KeepRoom(*Asking);
    auto *In = new QHBoxLayout(Asking);
    In->setContentsMargins(0, 0, 0, 0);
    if (Of.Kind == TPracticeLine::TKind::Answer) {
        In->addWidget(new QLabel(AnswerWord, Asking));
        In->addWidget(Field(0));
    } else {
        In->addWidget(new QLabel(Q("Строка " + std::to_string(Of.Row + 1) + ": сумма"), Asking));
        In->addWidget(Field(0));
        In->addWidget(new QLabel(QStringLiteral("количество"), Asking));
        In->addWidget(Field(1));
        In->addWidget(new QLabel(QStringLiteral("среднее арифметическое"), Asking));
        In->addWidget(Field(2));
    }
    In->addStretch(1);
    Widgets.Asking = Asking;
    FGrid->addWidget(Asking, Row, 0, 1, TraceColumnCount);
    // It keeps the room of its words while hidden, but gets them only when it shows: hidden,
    // they would still be read out of the accessibility tree.
    QLabel *Whole = Label(Of.Whole.Texts.front(), {});
    KeepRoomOfText(*Whole);
    Whole->hide();
    Widgets.Texts.push_back(Whole);
    FGrid->addWidget(Whole, Row, 0, 1, TraceColumnCount);
}

void TPracticeWindow::AddCell(std::size_t Line)
{
    const TPracticeLine &Of = FProgress->Practice().Lines[Line];
    auto *Edit = new TPracticeEdit(Of.Fields.front(), FTable);
    Edit->setEnabled(false);
    connect(Edit, &QLineEdit::returnPressed, this, &TPracticeWindow::Check);
    FLines[Line].Fields.push_back(Edit);
    FGrid->addWidget(Edit, Of.Row + 1, Of.Col);
}

void TPracticeWindow::MakeCurrent(int Line)
{
    const int Count = static_cast<int>(FLines.size());
    if (Line >= Count) {
        FCurrent = -1;
        FOver = true;
        const QString Summary = Q(SummaryText(FProgress->Score()));
        FSaid->setText(FSaid->text().isEmpty() ? Summary : FSaid->text() + '\n' + Summary);
        Announce(this, Summary);
        FClose->setFocus();
        emit Finished();
        return;
    }
    FCurrent = Line;
    TPracticeEdit *First = nullptr;
    for (TPracticeEdit *Edit : FLines[static_cast<std::size_t>(Line)].Fields) {
        Edit->setEnabled(true);
        if (!First)
            First = Edit;
    }
    emit LineChosen(Line);
    if (First) {
        FScroll->ensureWidgetVisible(First);
        First->setFocus();
    }
}

int TPracticeWindow::FocusedField() const
{
    if (FCurrent < 0)
        return -1;
    const auto &Fields = FLines[static_cast<std::size_t>(FCurrent)].Fields;
    for (std::size_t I = 0; I < Fields.size(); ++I)
        if (Fields[I]->hasFocus())
            return static_cast<int>(I);
    return -1;
}

void TPracticeWindow::FieldDone(std::size_t Line, std::size_t Field)
{
    TPracticeEdit *Edit = FLines[Line].Fields[Field];
    Edit->SetWrong(false);
    Edit->setText(Q(FProgress->Practice().Lines[Line].Fields[Field].Expected));
    Edit->setReadOnly(true);
    Edit->setFocusPolicy(Qt::NoFocus);
}

void TPracticeWindow::ShowWhole(std::size_t Line)
{
    const TPracticeLine &Of = FProgress->Practice().Lines[Line];
    TLineWidgets &Widgets = FLines[Line];
    if (Of.Kind == TPracticeLine::TKind::Cell)
        return;
    // A line's texts say what its fields were for, and are their labels now that the fields are
    // hidden for good. A text that labels nothing is read by a screen reader with the window each
    // time it presents a notification in it: every checked line before each hint. The fields
    // are never focused again, so their labels are never read as their names.
    for (QLabel *Text : Widgets.Texts)
        Text->setBuddy(Widgets.Fields.front());
    if (Of.Kind == TPracticeLine::TKind::Step) {
        // The trace's own texts, in the trace's own columns.
        for (std::size_t C = static_cast<std::size_t>(TTraceColumn::Test); C < Widgets.Texts.size();
             ++C) {
            Widgets.Texts[C]->setText(Q(Of.Whole.Texts[C]));
            Widgets.Texts[C]->setAccessibleName(Q(Of.Whole.Spoken[C]));
            Widgets.Texts[C]->show();
        }
        for (TPracticeEdit *Edit : Widgets.Fields)
            Edit->hide();
        if (Widgets.Asking)
            Widgets.Asking->hide();
        return;
    }
    Widgets.Asking->hide();
    Widgets.Texts.front()->setText(Q(Of.Whole.Texts.front()));
    Widgets.Texts.front()->setAccessibleName(Q(Of.Whole.Spoken.front()));
    Widgets.Texts.front()->show();
}

void TPracticeWindow::Check()
{
    if (FCurrent < 0 || FStale)
        return;
    const std::size_t Line = static_cast<std::size_t>(FCurrent);
    const TPracticeLine &Of = FProgress->Practice().Lines[Line];
    TLineWidgets &Widgets = FLines[Line];
    // What the line under the table shows, and what a screen reader hears of it.
    QString Said, Spoken;
    TPracticeEdit *Next = nullptr, *Empty = nullptr;
    for (std::size_t F = 0; F < Widgets.Fields.size(); ++F) {
        if (FProgress->Done(Line, F))
            continue;
        TPracticeEdit *Edit = Widgets.Fields[F];
        switch (FProgress->Try(Line, F, Edit->text().toStdString())) {
        case TPracticeProgress::TReply::Empty:
            if (!Empty)
                Empty = Edit;
            break;
        case TPracticeProgress::TReply::Right:
            FieldDone(Line, F);
            break;
        case TPracticeProgress::TReply::Hint:
            Edit->SetWrong(true);
            // The keys go to the first wrong field, which this hint is for.
            if (Said.isEmpty())
                Said = Spoken = Q(HintText(Of.Fields[F], true));
            if (!Next)
                Next = Edit;
            break;
        case TPracticeProgress::TReply::Shown:
            FieldDone(Line, F);
            if (Said.isEmpty()) {
                Said = Q(Of.Fields[F].Reason);
                Spoken = Q(SpokenReason(Of.Fields[F]));
            }
            break;
        }
    }
    if (Said.isEmpty() && Empty)
        Said = Spoken = QString::fromUtf8(FillInTheLine);
    FSaid->setText(Said);
    if (!Spoken.isEmpty())
        Announce(this, Spoken);
    if (!FProgress->LineDone(Line)) {
        if (!Next)
            Next = Empty;
        if (Next)
            Next->setFocus();
        return;
    }
    ShowWhole(Line);
    // A step or a mean right as typed shows the trace's words in place of its fields, and says
    // them for a screen reader; a wrong one has said its reason, the answer is followed by the
    // summary, and a cell of the transposition shows what was typed.
    if (Said.isEmpty() &&
        (Of.Kind == TPracticeLine::TKind::Step || Of.Kind == TPracticeLine::TKind::Mean))
        Announce(this, std::function<QString()>([&Of] { return CheckedWords(Of); }));
    MakeCurrent(FCurrent + 1);
}

void TPracticeWindow::Help()
{
    if (FCurrent < 0 || FStale)
        return;
    const std::size_t Line = static_cast<std::size_t>(FCurrent);
    // The focused field, or else the first one not done.
    int Field = FocusedField();
    for (std::size_t F = 0; Field < 0 && F < FLines[Line].Fields.size(); ++F)
        if (!FProgress->Done(Line, F))
            Field = static_cast<int>(F);
    if (Field < 0)
        return;
    const std::size_t F = static_cast<std::size_t>(Field);
    const TPracticeField &Of = FProgress->Practice().Lines[Line].Fields[F];
    // Asked for, the hint comes before any try: a wrong try would have given it already.
    if (FProgress->Help(Line, F) == TPracticeProgress::TReply::Hint) {
        FSaid->setText(Q(HintText(Of, false)));
        Announce(this, FSaid->text());
        return;
    }
    FieldDone(Line, F);
    FSaid->setText(Q(Of.Reason));
    Announce(this, Q(SpokenReason(Of)));
    if (!FProgress->LineDone(Line)) {
        for (std::size_t Other = 0; Other < FLines[Line].Fields.size(); ++Other)
            if (!FProgress->Done(Line, Other)) {
                FLines[Line].Fields[Other]->setFocus();
                break;
            }
        return;
    }
    ShowWhole(Line);
    MakeCurrent(FCurrent + 1);
}

void TPracticeWindow::SetStale(const QString &Why)
{
    if (FStale)
        return;
    FStale = true;
    for (TLineWidgets &Widgets : FLines)
        for (TPracticeEdit *Edit : Widgets.Fields)
            Edit->setEnabled(false);
    FStaleLine->setText(Why);
    FStaleLine->show();
    FRestart->show();
    FRestart->setFocus();
    Announce(this, Why);
}

// Tab goes round the current line's fields that are still to fill; elsewhere, as in any window.
bool TPracticeWindow::focusNextPrevChild(bool Next)
{
    const int Focused = FocusedField();
    if (Focused < 0 || FStale)
        return QDialog::focusNextPrevChild(Next);
    const auto &Fields = FLines[static_cast<std::size_t>(FCurrent)].Fields;
    const int Count = static_cast<int>(Fields.size());
    for (int Step = 1; Step < Count; ++Step) {
        const int I = ((Focused + (Next ? Step : -Step)) % Count + Count) % Count;
        if (!FProgress->Done(static_cast<std::size_t>(FCurrent), static_cast<std::size_t>(I))) {
            Fields[static_cast<std::size_t>(I)]->setFocus(Next ? Qt::TabFocusReason
                                                               : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

QString TPracticeWindow::Text() const
{
    QStringList Lines;
    if (!FProgress)
        return {};
    const TPractice &Shown = FProgress->Practice();
    const auto Typed = [](const TPracticeEdit *Edit) { return Edit->text(); };
    if (Shown.Task == TTask::Transpose) {
        for (std::int32_t R = 0; R < Shown.TableRows; ++R) {
            QStringList Cells;
            for (std::int32_t C = 0; C < Shown.TableCols; ++C)
                Cells.push_back(Typed(
                    FLines[static_cast<std::size_t>(R * Shown.TableCols + C)].Fields.front()));
            Lines.push_back(Cells.join('\t'));
        }
    } else {
        QStringList Headings;
        for (const std::string &Heading : Shown.Headings)
            Headings.push_back(Q(Heading));
        Lines.push_back(Headings.join('\t'));
        for (std::size_t I = 0; I < Shown.Lines.size(); ++I) {
            const TPracticeLine &Of = Shown.Lines[I];
            const TLineWidgets &Widgets = FLines[I];
            QStringList Cells;
            if (Of.Kind == TPracticeLine::TKind::Step) {
                for (int C = 0; C <= static_cast<int>(TTraceColumn::Test); ++C)
                    Cells.push_back(Widgets.Texts[static_cast<std::size_t>(C)]->text());
                Cells.push_back(Typed(Widgets.Fields[0]));
                QString Running = Typed(Widgets.Fields[1]);
                if (Widgets.Fields.size() == 3)
                    Running += QStringLiteral(", в столбце ") + Typed(Widgets.Fields[2]);
                Cells.push_back(Running);
            } else if (Widgets.Texts.front()->isVisible() || FProgress->LineDone(I)) {
                Cells.push_back(Widgets.Texts.front()->text().replace('\n', ' '));
            } else {
                for (const TPracticeEdit *Edit : Widgets.Fields)
                    Cells.push_back(Typed(Edit));
            }
            Lines.push_back(Cells.join('\t'));
        }
    }
    if (!FSaid->text().isEmpty())
        Lines.push_back(FSaid->text().replace('\n', ' '));
    return Lines.join('\n') + '\n';
}

// As large as the table wants, within the screen; it scrolls where the screen is smaller.
void TPracticeWindow::FitToContents()
{
    FGrid->activate();
    const QScreen *Screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    const QSize Room = Screen->availableGeometry().size() - QSize(16, 48);
    const QSize Table = FTable->sizeHint();
    const int Frame = 2 * FScroll->frameWidth() + 2;
    layout()->activate();
    const QSize Around = sizeHint() - FScroll->sizeHint();
    QSize Wanted(Table.width() + Frame + FScroll->verticalScrollBar()->sizeHint().width(),
                 Table.height() + Frame);
    Wanted += QSize(std::max(Around.width(), 0), std::max(Around.height(), 0));
    Wanted.rwidth() = std::max(Wanted.width(), sizeHint().width());
    resize(Wanted.boundedTo(Room).expandedTo(minimumSizeHint().boundedTo(Room)));
}
