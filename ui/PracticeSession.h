#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

class QWidget;
class TPracticeWindow;
class TResultTrace;
class TShownResult;
class TStringGrid;
struct TPractice;
struct TTrace;

// A practice of the chosen task on the grid as it is, and the «Проверить себя» window it is
// worked in.
//
// While a practice is under way the main window keeps the answer to itself: the result line is
// hidden, the grid shows the current line's cell as the trace marks a step (and no answer's
// marks), and the «Ход решения» window is closed. Closed early, the practice puts the main window
// back as it was. Once the grid changes (an edit, «Создать», another task, a transposition, any
// answer shown) the practice is stale: the window says so and offers to start again
// (RestartAsked). At its end the result is shown as «Решить»/«Найти» would show it; for the
// transposition, TranspositionDone asks the form to do it.
//
// It observes the result, the trace, the grid, the result line and the form, which must outlive
// it: the form holds it as a member declared after the trace.
class TPracticeSession : public QObject
{
    Q_OBJECT

public:
    TPracticeSession(TShownResult &Result, TResultTrace &Trace, TStringGrid &Grid, QWidget &Output,
                     QWidget &Form);
    ~TPracticeSession() override;

    // A practice of the answer that Caption and Record (its run on Matrix just now) show.
    void Start(const std::string &Caption, TTrace Record);
    // A practice of the transposition of Matrix, read just now.
    void StartTransposition();

    // Whether a practice is under way, with the answer kept from the main window.
    bool Hides() const { return FHiding; }

    // Empties the result line, as Find does before it shows its answer. The marks that go with
    // it are the practice's own and the matrix is as it was: a practice under way goes on, and
    // the answer, once shown, ends it.
    void ClearResult();

    // Makes a practice under way stale whenever Sender emits Signal.
    template <class TSender, class TSignal> void StaleBy(const TSender *Sender, TSignal Signal)
    {
        connect(Sender, Signal, this, [this] { Outdate(MatrixChanged); });
    }

    // What the window says of a stale practice.
    static const QString MatrixChanged;

signals:
    void RestartAsked();
    void TranspositionDone();

private:
    void Open(TPractice Practice);
    void ShowLine(int Line);
    void Outdate(const QString &Why);
    void Ended();
    void Closed();
    void Restore();

    TShownResult &FResult;
    TResultTrace &FTrace;
    TStringGrid &FGrid;
    QWidget &FOutput;
    QWidget &FForm;
    bool FHiding = false;
    bool FClearing = false; // in ClearResult
    std::string FCaption;
    std::unique_ptr<TTrace> FRecord; // none for the transposition
    // Made on first use. Declared last, so that it goes first: it reports to this object.
    std::unique_ptr<TPracticeWindow> FWindow;
};
