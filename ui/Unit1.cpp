#include "ui/Unit1.h"

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"
#include "matrix/Trace.h"
#include "matrix/Variant.h"
#include "platform/core/Conversion.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Events.h"
#include "ui/PracticeSession.h"
#include "ui/classwork/AnswerKey.h"
#include "ui/classwork/MatrixFile.h"
#include "ui/classwork/ResultText.h"
#include "ui/working/WorkingText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPointer>
#include <QSaveFile>
#include <QUndoCommand>
#include <QUrl>
#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <utility>

TForm1 *Form1 = nullptr;

namespace {

constexpr char PromptNumber[] = "Введите число:";
constexpr char PromptRowNumber[] = "Введите номер строки:";
// Only spoken, by a screen reader.
constexpr char NumberFieldAppeared[] = " Появились поле для числа и кнопка «Найти».";
constexpr char NoResult[] = "Нет результата.";

// A field whose text is not an integer. It names the field for a listener, who does not see
// which one the box is about, as ECellConvertError names the cell, and gives the field, which
// takes the focus once the box is closed.
class EFieldConvertError : public EConvertError
{
public:
    EFieldConvertError(const EConvertError &Error, std::string Field, TEdit &Edit)
        : EConvertError(Error), FField(std::move(Field)), FEdit(&Edit)
    {
    }
    // The field's label without its colon: "Столбцы".
    const std::string &Field() const { return FField; }
    TEdit &Edit() const { return *FEdit; }

private:
    std::string FField;
    TEdit *FEdit; // the form's, which handles the error
};

// The integer a field holds, by its Label's words where it holds none.
std::int32_t FieldToInt(TEdit &Field, const TLabel &Label)
{
    try {
        return StrToInt(Field.Text());
    } catch (const EConvertError &Error) {
        QString Words = Label.caption().trimmed();
        if (Words.endsWith(u':'))
            Words.chop(1);
        throw EFieldConvertError(Error, Words.toStdString(), Field);
    }
}
constexpr char NoTaskToPractise[] = "Задача не выбрана: проверять нечего.";
const QString AnswerHidden = QStringLiteral("Ответ скрыт до конца проверки.");

// For a screen reader, which sees nothing else of a transposition, nor of its Undo and Redo.
std::string TransposedText(std::int32_t Cols, std::int32_t Rows)
{
    return "Матрица транспонирована: " + SizeWords(Cols, Rows) + ".";
}

std::string ResizedText(std::int32_t Cols, std::int32_t Rows)
{
    return "Матрица: " + SizeWords(Cols, Rows) + ".";
}

const QString MatrixFilesFilter = QStringLiteral("Матрицы (*.tsv *.txt);;Все файлы (*)");
constexpr char NothingToSave[] = "Нечего сохранять: в матрице нет ячеек.";
// What F1 shows: the keys, by the window they work in, and the version.
constexpr char KeysHelp[] = "Квелт 2, версия " KVELT_VERSION "\n"
                            "\n"
                            "Окно:\n"
                            "Tab, Shift+Tab — следующий, предыдущий элемент окна\n"
                            "Shift+F1 — как получен ответ\n"
                            "F9 — ход решения\n"
                            "Ctrl+F9 — проверить себя\n"
                            "Ctrl+O, Ctrl+S — открыть, сохранить матрицу\n"
                            "F1 — эти клавиши\n"
                            "\n"
                            "Таблица:\n"
                            "стрелки, Tab, Shift+Tab — от ячейки к ячейке\n"
                            "Ctrl+Tab, Ctrl+Shift+Tab — выйти из таблицы\n"
                            "Enter, F2 — править ячейку; Enter — готово, Escape — отменить\n"
                            "Ctrl+C, Ctrl+V, Delete — копировать, вставить, очистить\n"
                            "Ctrl+Z; Ctrl+Shift+Z, Ctrl+Y — отменить; повторить\n"
                            "Ctrl+R — заполнить вариант\n"
                            "Shift+F10, клавиша меню — меню таблицы\n"
                            "\n"
                            "Ход решения:\n"
                            "Up, Down, PageUp, PageDown, Home, End — по шагам\n"
                            "Ctrl+C — копировать таблицу; Escape — закрыть\n"
                            "\n"
                            "Проверить себя:\n"
                            "Enter — проверить строку; F1 — подсказка к полю\n"
                            "Ctrl+C — копировать таблицу; Escape — закрыть";

// For a screen reader: what an opened file gave the grid.
std::string OpenedText(const QString &Path, std::int32_t Cols, std::int32_t Rows)
{
    return "Открыт файл «" + QFileInfo(Path).fileName().toStdString() +
           "»: " + SizeWords(Cols, Rows) + ".";
}

// The one local file a drag brings, if it brings exactly one.
QString DraggedFile(const QMimeData *Data)
{
    if (!Data || !Data->hasUrls() || Data->urls().size() != 1 ||
        !Data->urls().front().isLocalFile())
        return {};
    return Data->urls().front().toLocalFile();
}

} // namespace

TForm1::TForm1(QWidget *Parent) : TForm(Parent)
{
    setupUi(this);
    Bind(Button1, &TButton::OnClick, this, &TForm1::Button1Click);
    Bind(Button2, &TButton::OnClick, this, &TForm1::Button2Click);
    Bind(Button3, &TButton::OnClick, this, &TForm1::Button3Click);
    Bind(ComboBox1, &TComboBox::OnChange, this, &TForm1::ComboBox1Change);
    Bind(Edit3, &TEdit::OnKeyPress, this, &TForm1::Edit3KeyPress);
    Bind(WorkingAction, &QAction::triggered, this, &TForm1::WorkingActionExecute);
    Bind(TraceAction, &QAction::triggered, this, &TForm1::TraceActionExecute);
    Bind(VariantAction, &QAction::triggered, this, &TForm1::VariantActionExecute);
    Bind(OpenAction, &QAction::triggered, this, &TForm1::OpenActionExecute);
    Bind(SaveAction, &QAction::triggered, this, &TForm1::SaveActionExecute);
    Bind(HelpAction, &QAction::triggered, this, &TForm1::HelpActionExecute);
    Bind(PracticeAction, &QAction::triggered, this, &TForm1::PracticeActionExecute);
    Loaded();
    // What makes a shown result stale, besides the grid's texts and counts (TShownResult) and
    // the handlers that outdate it themselves (Transpose, HandleException, Find).
    FResult = std::make_unique<TShownResult>(*Output, *StringGrid1);
    FResult->OutdatedBy(ComboBox1, &TComboBox::OnChange);
    // Through the field's own signal: a listener to the line edit's would be taken for a control
    // the field steers.
    FResult->OutdatedBy(Edit3, &TEdit::OnChange);
    // Nothing else tells a listener that a result is there, or that it no longer holds.
    connect(FResult.get(), &TShownResult::Shown, this, [this] {
        Announce(Output, [this] {
            return QString::fromStdString(SpokenResult(FResult->Caption(), *FResult->Record()));
        });
    });
    connect(FResult.get(), &TShownResult::Outdated, this,
            [this] { Announce(Output, TShownResult::OutOfDate); });
    // The result line takes no focus: where the controls scroll, it is brought into sight.
    connect(FResult.get(), &TShownResult::Shown, this, [this] { ShowControl(Output); });
    connect(FResult.get(), &TShownResult::Shown, WorkingAction,
            [this] { WorkingAction->setEnabled(true); });
    connect(FResult.get(), &TShownResult::Outdated, WorkingAction,
            [this] { WorkingAction->setEnabled(false); });
    FTrace = std::make_unique<TResultTrace>(*FResult, *StringGrid1, *this, *TraceAction);
    setAcceptDrops(true);
    // What makes a practice stale, besides the grid's texts and counts and any answer shown
    // (TPracticeSession).
    FPractice = std::make_unique<TPracticeSession>(*FResult, *FTrace, *StringGrid1, *Output, *this);
    FPractice->StaleBy(Button1, &TButton::OnClick);
    FPractice->StaleBy(ComboBox1, &TComboBox::OnChange);
    connect(FPractice.get(), &TPracticeSession::RestartAsked, PracticeAction, &QAction::trigger);
    Bind(FPractice.get(), &TPracticeSession::TranspositionDone, this, &TForm1::Transpose,
         PracticeAction);
}

// An answer as Solve and Find show it: the result line's caption and the run's record.
struct TForm1::TAnswer
{
    std::string Caption;
    TTrace Record;
};

// Create.
void TForm1::Button1Click(TObject *)
{
    // Both counts are read before either is kept, so a bad row count changes nothing.
    const std::int32_t Cols = FieldToInt(*Edit1, *Label1);
    const std::int32_t Rows = FieldToInt(*Edit2, *Label2);
    MatrixCols = Cols;
    MatrixRows = Rows;
    ++FCreates;
    SizeGridToMatrix();
    StringGrid1->show();
    ComboBox1->show();
    Button2->show();
    Label3->show();
    setActiveControl(StringGrid1);
}

// Solve.
void TForm1::Button2Click(TObject *)
{
    StringGrid1->ClearErrorCell();
    RebuildMatrix();
    const std::optional<TTask> Task = TaskAt(ComboBox1->ItemIndex());
    if (!Task)
        return;
    switch (*Task) {
    case TTask::CountGreater:
        AskForNumber(PromptNumber);
        break;
    case TTask::MaxSecondaryDiagonal:
        ShowAnswerOf(*Task);
        break;
    case TTask::CountBelowRowMean:
        AskForNumber(PromptRowNumber);
        break;
    case TTask::Transpose:
        Transpose();
        break;
    case TTask::MinDiagonalColumn:
        ShowAnswerOf(*Task);
        break;
    }
}

// Find.
void TForm1::Button3Click(TObject *)
{
    StringGrid1->ClearErrorCell();
    RebuildMatrix();
    // Emptied through the practice: the marks that go with the line would read to it as a change
    // of the matrix.
    FPractice->ClearResult();
    const std::optional<TTask> Task = TaskAt(ComboBox1->ItemIndex());
    if (Task != TTask::CountGreater && Task != TTask::CountBelowRowMean)
        return;
    ShowAnswerOf(*Task);
}

void TForm1::ComboBox1Change(TObject *)
{
    Button3->hide();
    Label4->hide();
    Edit3->hide();
}

void TForm1::Edit3KeyPress(TObject *, char16_t &Key)
{
    if (Key != u'\b' && (Key < u'0' || Key > u'9'))
        Key = 0;
}

// The working of the current result, readable from the keyboard: it is otherwise only the
// result line's tooltip.
void TForm1::WorkingActionExecute()
{
    if (FPractice->Hides()) {
        Announce(this, AnswerHidden);
        return;
    }
    if (FResult->Holds())
        ShowSelectableMessage(Output->ToolTip().toStdString());
}

void TForm1::TraceActionExecute()
{
    if (FPractice->Hides()) {
        Announce(this, AnswerHidden);
        return;
    }
    FTrace->Open();
}

// The chosen task's practice on the grid as it is, refused as Solve and Find refuse the task.
void TForm1::PracticeActionExecute()
{
    const std::optional<TTask> Task = TaskAt(ComboBox1->ItemIndex());
    if (!Task) {
        ShowMessage(NoTaskToPractise);
        return;
    }
    // The number is asked for first, as Solve asks for it.
    if ((Task == TTask::CountGreater || Task == TTask::CountBelowRowMean) && !Edit3->isVisible()) {
        Button2Click(PracticeAction);
        return;
    }
    RebuildMatrix();
    if (Task == TTask::Transpose) {
        FPractice->StartTransposition();
        return;
    }
    TAnswer Answer;
    if (WorkOut(*Task, Answer))
        FPractice->Start(Answer.Caption, std::move(Answer.Record));
}

// In a box that the keyboard and a screen reader can read, as the working is.
void TForm1::HelpActionExecute()
{
    ShowSelectableMessage(KeysHelp);
}

void TForm1::VariantActionExecute()
{
    TVariantDialog Dialog(FVariantTexts, this);
    if (Dialog.exec() != QDialog::Accepted)
        return;
    FVariantTexts = Dialog.Texts();
    FillVariant(Dialog.Request());
}

void TForm1::FillVariant(const TVariantRequest &Request)
{
    // The cells Solve reads, which are the ones shown: none where the grid shows none.
    const std::int32_t Cols = StringGrid1->ShowsCells() ? MatrixCols : 0;
    const std::int32_t Rows = StringGrid1->ShowsCells() ? MatrixRows : 0;
    matr Values;
    VariantMatrix(Request.Variant, Cols, Rows, Request.From, Request.To, Values);
    StringGrid1->ChangeCells([&](TCellStore &Cells) {
        for (std::int32_t C = 0; C < Cols; ++C)
            for (std::int32_t R = 0; R < Rows; ++R)
                Cells.SetCell(C, R, IntToStr(Values[C][R]));
    });
    Announce(StringGrid1, QString::fromStdString(VariantFilledText(Request.Variant, Cols * Rows)));
}

void TForm1::StartWithVariant(std::int32_t Cols, std::int32_t Rows, const TVariantRequest &Request)
{
    Edit1->SetText(IntToStr(Cols));
    Edit2->SetText(IntToStr(Rows));
    FVariantTexts = {QString::number(Request.Variant), QString::number(Request.From),
                     QString::number(Request.To)};
    // Create as its button does, an error and all; the numbers go only into the grid it made.
    Button1->click();
    if (MatrixCols == Cols && MatrixRows == Rows)
        FillVariant(Request);
}

// The keys of the working and the trace say so in a box while there is no result for them: a
// user could not otherwise tell a key that does nothing now from one that was not taken. The
// box is read as it opens, so nothing else announces it. Their actions are disabled then, and
// the key comes here from whichever control had it.
void TForm1::keyPressEvent(QKeyEvent *Event)
{
    for (const QAction *Action : {WorkingAction, TraceAction})
        if (!Action->isEnabled() && QKeySequence(Event->keyCombination()) == Action->shortcut()) {
            Event->accept();
            ShowMessage(NoResult);
            return;
        }
    TForm::keyPressEvent(Event);
}

// The bad cell is made current, and marked so that it shows wherever the focus is, so the user
// sees which cell to fix once the box is closed.
void TForm1::HandleException(TObject *Sender, const Exception &E)
{
    if (Sender == Button2 || Sender == Button3)
        FResult->Outdate();
    if (const auto *Cell = dynamic_cast<const ECellConvertError *>(&E)) {
        StringGrid1->SetCurrentCell(Cell->Col, Cell->Row);
        StringGrid1->SetErrorCell(Cell->Col, Cell->Row);
        // The box shows the message alone; a listener also hears where the cell is, and the
        // spaces in it that speech would not say: "Ячейка: строка 1, столбец 1. В ней: пробел в
        // конце."
        const QString Spaces = SpokenSpaces(StringGrid1->Cells().Cell(Cell->Col, Cell->Row));
        Application->ShowException(
            E.Message(), "Ячейка: " + CellPlace(Cell->Col, Cell->Row).toStdString() + "." +
                             (Spaces.isEmpty() ? "" : " В ней: " + Spaces.toStdString() + "."));
        return;
    }
    if (const auto *Field = dynamic_cast<const EFieldConvertError *>(&E)) {
        Application->ShowException(E.Message(), "Поле «" + Field->Field() + "».");
        // Back in the field to mend, not on the button that read it.
        Field->Edit().setFocus(Qt::OtherFocusReason);
        return;
    }
    TForm::HandleException(Sender, E);
}

void TForm1::RebuildMatrix()
{
    ResizeMatrix(Matrix);
    GridToMatrix(StringGrid1->Cells(), Matrix);
}

void TForm1::SizeGridToMatrix()
{
    // Each column gets its cell's stored width, its line and a pixel to spare, and each row
    // likewise: 32 and 26 pixels for the stored 30 x 24 cells.
    const int PixelsPerColumn = StringGrid1->DefaultColWidth() + 2;
    const int PixelsPerRow = StringGrid1->DefaultRowHeight() + 2;
    StringGrid1->setColCount(MatrixCols);
    StringGrid1->resize(PixelsPerColumn * MatrixCols, StringGrid1->height());
    StringGrid1->setRowCount(MatrixRows);
    StringGrid1->resize(StringGrid1->width(), PixelsPerRow * MatrixRows);
}

void TForm1::AskForNumber(const std::string &Prompt)
{
    // Said to appear only when they do; shown already, they are asked for again.
    const bool Appearing = Edit3->isHidden();
    Button3->show();
    Label4->show();
    Edit3->show();
    Label4->setCaption(Prompt);
    Announce(Label4, QString::fromStdString(Appearing ? Prompt + NumberFieldAppeared : Prompt));
}

bool TForm1::WorkOut(TTask Task, TAnswer &Answer)
{
    switch (Task) {
    case TTask::CountGreater:
    case TTask::CountBelowRowMean: {
        const std::string Text = Edit3->Text();
        if (Text.empty()) {
            ShowMessage(FieldMustNotBeEmpty);
            return false;
        }
        const std::int32_t Number = FieldToInt(*Edit3, *Label4);
        if (Task == TTask::CountGreater)
            return CountGreaterAnswer(Number, Answer);
        return CountBelowRowMeanAnswer(Number, Answer);
    }
    case TTask::MaxSecondaryDiagonal:
        return SecondaryDiagonalMaxAnswer(Answer);
    case TTask::Transpose:
        break;
    case TTask::MinDiagonalColumn:
        return MinDiagonalColumnAnswer(Answer);
    }
    assert(false && "the transposition answers with the grid itself");
    return false;
}

void TForm1::ShowAnswerOf(TTask Task)
{
    TAnswer Answer;
    if (WorkOut(Task, Answer))
        FResult->Show(Answer.Caption, std::move(Answer.Record));
}

bool TForm1::SecondaryDiagonalMaxAnswer(TAnswer &Answer)
{
    if (const std::optional<std::string> Refusal = WhyNoDiagonal(MatrixCols, MatrixRows)) {
        ShowMessage(*Refusal);
        return false;
    }
    Answer.Record = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
    Answer.Caption = SecondaryMaxText(AnswerOf(Answer.Record));
    return true;
}

bool TForm1::MinDiagonalColumnAnswer(TAnswer &Answer)
{
    if (const std::optional<std::string> Refusal = WhyNoDiagonal(MatrixCols, MatrixRows)) {
        ShowMessage(*Refusal);
        return false;
    }
    Answer.Record = RunTask(TTask::MinDiagonalColumn, Matrix);
    Answer.Caption = MinDiagonalColumnText(AnswerColumnOf(Answer.Record));
    return true;
}

// The shape a transposition gave a matrix that is not square, as its part of the grid's step:
// Undo takes the shape back with the texts, and Redo turns the matrix round again.
class TForm1::TShapeStep : public QUndoCommand
{
public:
    TShapeStep(TForm1 &Form, TShape Before, TShape After)
        : FForm(&Form), FCreates(Form.FCreates), FBefore(std::move(Before)),
          FAfter(std::move(After))
    {
    }

    void undo() override { Turn(FAfter, FBefore); }
    void redo() override { Turn(FBefore, FAfter); }

private:
    // The grid says that its texts changed; the new size is said after it. The first time, the
    // transposition says the size itself.
    void Turn(const TShape &From, const TShape &To)
    {
        // A Create since the transposition made a matrix of its own, whatever its shape.
        if (!FForm || FForm->FCreates != FCreates)
            return;
        if (FForm->Reshape(From, To) && std::exchange(FTurned, true))
            Announce(FForm, QString::fromStdString(ResizedText(To.Cols, To.Rows)));
    }

    // The form owns the grid, which owns the step: the step only observes it.
    const QPointer<TForm1> FForm;
    const std::uint64_t FCreates;
    const TShape FBefore, FAfter;
    bool FTurned = false; // done at least once
};

void TForm1::Transpose()
{
    // The transposed matrix has the other shape: the grid, the counts and their fields follow it.
    std::unique_ptr<QUndoCommand> TurnedRound;
    if (MatrixCols != MatrixRows)
        TurnedRound = std::make_unique<TShapeStep>(
            *this, Shape(),
            TShape{MatrixRows, MatrixCols, IntToStr(MatrixRows), IntToStr(MatrixCols)});
    // One step, which Undo on the grid takes back whole.
    StringGrid1->ChangeCells([](TCellStore &Cells) { TransposeIntoGrid(Cells, Matrix); },
                             std::move(TurnedRound));
    // Even where no text changed, the cells are no longer the ones the last result read.
    FResult->Outdate();
    // Nothing shows the change but the grid itself.
    Announce(Output, QString::fromStdString(TransposedText(MatrixCols, MatrixRows)));
}

TForm1::TShape TForm1::Shape() const
{
    return {MatrixCols, MatrixRows, Edit1->Text(), Edit2->Text()};
}

bool TForm1::Reshape(const TShape &From, const TShape &To)
{
    // What the user has changed since (the counts by Create, a field typed into) stays as the
    // user left it.
    if (MatrixCols != From.Cols || MatrixRows != From.Rows)
        return false;
    MatrixCols = To.Cols;
    MatrixRows = To.Rows;
    SizeGridToMatrix();
    if (Edit1->Text() == From.ColsText)
        Edit1->SetText(To.ColsText);
    if (Edit2->Text() == From.RowsText)
        Edit2->SetText(To.RowsText);
    return true;
}

bool TForm1::CountGreaterAnswer(std::int32_t X, TAnswer &Answer)
{
    Answer.Record = RunTask(TTask::CountGreater, Matrix, X);
    Answer.Caption = CountGreaterText(AnswerOf(Answer.Record));
    return true;
}

bool TForm1::CountBelowRowMeanAnswer(std::int32_t RowNumber, TAnswer &Answer)
{
    if (const std::optional<std::string> Refusal = WhyNoRow(MatrixCols, MatrixRows, RowNumber)) {
        ShowMessage(*Refusal);
        return false;
    }
    // The user counts rows from 1; the smallest number wraps round, as the platform's integers do.
    const auto Row = static_cast<std::int32_t>(std::int64_t{RowNumber} - 1);
    Answer.Record = RunTask(TTask::CountBelowRowMean, Matrix, Row);
    Answer.Caption = CountBelowRowMeanText(AnswerOf(Answer.Record));
    return true;
}

void TForm1::OpenActionExecute()
{
    const QString Path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть матрицу"),
                                                      FMatrixFolder, MatrixFilesFilter);
    if (Path.isEmpty())
        return;
    OpenMatrixFile(Path);
}

void TForm1::SaveActionExecute()
{
    if (MatrixCols == 0 || MatrixRows == 0 || !StringGrid1->ShowsCells()) {
        ShowMessage(NothingToSave);
        return;
    }
    QFileDialog Dialog(this, QStringLiteral("Сохранить матрицу"),
                       QFileInfo(FMatrixFolder, QStringLiteral("матрица.tsv")).filePath(),
                       MatrixFilesFilter);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix to a name typed without one before it looks for that file, so
    // it asks before replacing it.
    Dialog.setDefaultSuffix(QStringLiteral("tsv"));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return;
    SaveMatrixFile(Dialog.selectedFiles().front());
}

void TForm1::OpenMatrixFile(const QString &Path)
{
    const auto Read = ReadMatrixFile(QFile::encodeName(Path).toStdString());
    if (const auto *Reason = std::get_if<std::string>(&Read)) {
        ShowMessage(NotOpenedText(Path.toStdString(), *Reason));
        return;
    }
    FMatrixFolder = QFileInfo(Path).absolutePath();
    const TTextBlock &Rows = std::get<TTextBlock>(Read);
    const auto Cols = static_cast<std::int32_t>(Rows.front().size());
    const auto RowCount = static_cast<std::int32_t>(Rows.size());
    // The texts and the shape, as one step that Undo takes back whole.
    StringGrid1->ChangeCells(
        [&](TCellStore &Cells) {
            for (std::int32_t R = 0; R < RowCount; ++R)
                for (std::int32_t C = 0; C < Cols; ++C)
                    Cells.SetCell(C, R, Rows[R][C]);
        },
        std::make_unique<TShapeStep>(*this, Shape(),
                                     TShape{Cols, RowCount, IntToStr(Cols), IntToStr(RowCount)}));
    // As «Создать» leaves the window.
    StringGrid1->show();
    ComboBox1->show();
    Button2->show();
    Label3->show();
    setActiveControl(StringGrid1);
    Announce(StringGrid1, QString::fromStdString(OpenedText(Path, Cols, RowCount)));
}

void TForm1::OpenMatrixFileOnceShown(const QString &Path)
{
    RunLater(this, &TForm1::OpenMatrixFile, Path);
}

bool TForm1::SaveMatrixFile(const QString &Path)
{
    const QByteArray Text = QByteArray::fromStdString(
        JoinTextBlock(CellRows(StringGrid1->Cells(), MatrixCols, MatrixRows)));
    // Refused before anything is written, so that a file already there stays as it was.
    if (const std::optional<std::string> Reason =
            WhyNotSaved(static_cast<std::size_t>(Text.size()))) {
        ShowMessage(NotSavedText(Path.toStdString(), *Reason));
        return false;
    }
    QSaveFile File(Path);
    // Unbuffered, so that a write cut short (a full disk, a file size limit) is seen here: a
    // buffered one can lose the rest on its way out and still commit the short file.
    const bool Written = File.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         File.write(Text) == Text.size() && File.commit();
    if (!Written) {
        ShowMessage(NotSavedText(Path.toStdString(), File.errorString().toStdString() + "."));
        return false;
    }
    FMatrixFolder = QFileInfo(Path).absolutePath();
    return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent *Event)
{
    if (!DraggedFile(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *Event)
{
    const QString Path = DraggedFile(Event->mimeData());
    if (Path.isEmpty())
        return;
    Event->acceptProposedAction();
    // After the drop has ended: the box a bad file gets must not hold the dragging program.
    OpenMatrixFileOnceShown(Path);
}
