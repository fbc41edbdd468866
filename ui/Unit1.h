#pragma once

#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "ui/PracticeSession.h"
#include "ui/ResultTrace.h"
#include "ui/ShownResult.h"
#include "ui/VariantDialog.h"
#include "ui_Unit1.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class TTask : int;

// The program's one window. Its controls and their settings come from Unit1.ui; the handlers
// below are bound to them in one table right after the form is set up.
class TForm1 : public TForm, private Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *Parent = nullptr);

    // An error that ends Solve or Find also ends what the last result showed; a bad cell becomes
    // the grid's current one. Then the error box.
    void HandleException(TObject *Sender, const Exception &E) override;

    // Fills the grid's cells with the variant's numbers, as one undo step.
    void FillVariant(const TVariantRequest &Request);
    // What the command line starts the window with: «Создать» with the counts typed into their
    // fields, then the variant's numbers, which the variant dialog then shows.
    void StartWithVariant(std::int32_t Cols, std::int32_t Rows, const TVariantRequest &Request);

    // Opens the matrix file at Path: the counts from its shape and the grid created as «Создать»
    // does, with the file's texts, as one undo step. A file that cannot be opened is named in a
    // box with the reason, and nothing changes.
    void OpenMatrixFile(const QString &Path);
    // The same once the window is on the screen, for a file named on the command line.
    void OpenMatrixFileOnceShown(const QString &Path);
    // Writes the matrix's cells, their texts as they are, to Path (through a temporary file, so
    // that a failed write leaves what was there). True when it was written; otherwise a box says
    // why.
    bool SaveMatrixFile(const QString &Path);

    // The result shown, and when it is stale.
    TShownResult &Result() { return *FResult; }

private:
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void ComboBox1Change(TObject *Sender);
    void Edit3KeyPress(TObject *Sender, char16_t &Key);
    // Opens the «Ход решения» window on the current result (F9, the grid's menu).
    void TraceActionExecute();
    void WorkingActionExecute();
    // Fills the grid's cells with a variant's numbers, asked for in a dialog (Ctrl+R, the grid's
    // menu).
    void VariantActionExecute();
    // Opens a matrix file, or saves the matrix to one, chosen in the file dialog (Ctrl+O, Ctrl+S,
    // the grid's menu).
    void OpenActionExecute();
    void SaveActionExecute();
    // Starts a practice of the chosen task on the grid as it is (Ctrl+F9, the grid's menu).
    void PracticeActionExecute();
    void HelpActionExecute();

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    // A file dropped on the window opens as «Открыть…» opens it.
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

private:
    void RebuildMatrix();
    void SizeGridToMatrix();
    void AskForNumber(const std::string &Prompt);
    // The answer of a task other than the transposition, worked out from the matrix as read
    // just now, as Solve and Find work it out; false after the box that refuses it.
    // [out] Answer: set when true.
    struct TAnswer;
    bool WorkOut(TTask Task, TAnswer &Answer);
    void ShowAnswerOf(TTask Task);
    bool SecondaryDiagonalMaxAnswer(TAnswer &Answer);
    bool MinDiagonalColumnAnswer(TAnswer &Answer);
    bool CountGreaterAnswer(std::int32_t X, TAnswer &Answer);
    bool CountBelowRowMeanAnswer(std::int32_t RowNumber, TAnswer &Answer);
    void Transpose();
    // What the counts are and how the grid and the count fields show them.
    struct TShape
    {
        std::int32_t Cols = 0, Rows = 0;
        std::string ColsText, RowsText;
    };
    TShape Shape() const;
    // Puts the counts (and the grid's size) from From to To where they still are as From has
    // them, and then each count field that still shows what From has. False where the counts
    // were no longer From's, and nothing changed.
    bool Reshape(const TShape &From, const TShape &To);
    class TShapeStep;
    // How many times Create has made a matrix: a transposition's shape is undone or redone only
    // while no Create came after it.
    std::uint64_t FCreates = 0;

    // Made after the controls, and gone before them.
    std::unique_ptr<TShownResult> FResult;
    // Made after the result, and gone before it.
    std::unique_ptr<TResultTrace> FTrace;
    // Made after the trace, and gone before it.
    std::unique_ptr<TPracticeSession> FPractice;
    // What the variant dialog showed last, for the next time in this session.
    TVariantDialog::TTexts FVariantTexts;
    // Where the file dialogs start: the folder of the last file opened or saved.
    QString FMatrixFolder;
};

extern TForm1 *Form1;
