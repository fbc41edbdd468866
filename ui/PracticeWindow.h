#pragma once

#include <QDialog>
#include <QLineEdit>
#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class TPracticeProgress;
struct TPractice;
struct TPracticeField;

// A field the student fills in. A wrong one is marked by a shape of its own, a zigzag under its
// text and a notch in its corner, in a colour that stands out from its ground, and its name for a
// screen reader says so. An outcome field takes only «да» and «нет», typed as one key (д, н, Y,
// N). With nothing selected, Ctrl+C is the window's (it copies the whole table), not the field's.
// A paste is taken whole, or refused with a word where it is too long to edit, by any route.
// Shift+F10 and the Menu key open its context menu.
class TPracticeEdit : public QLineEdit
{
    Q_OBJECT

public:
    TPracticeEdit(const TPracticeField &Field, QWidget *Parent);

    void SetWrong(bool Wrong);
    bool Wrong() const { return FWrong; }

protected:
    bool event(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;

private:
    QString FName;
    bool FOutcome;
    bool FWrong = false;
};

// The «Проверить себя» window: the practice of a task as a table whose lines the student fills
// in one by one, checked line by line. It is a window of its own, not modal, owned by the main
// window; closing it (Escape, «Закрыть», the title bar) ends the practice.
//
// Enter checks the current line; F1 helps with the focused field. A wrong field keeps its text
// and is marked; the line under the table gives the field's hint, and the second time its right
// value with the reason. A line all done is shown as the trace shows it and the next one becomes
// current; after the last one the line under the table sums up and Finished follows. Ctrl+C
// copies the table and that line as tab-separated text.
//
// It knows nothing of the grid: it says which line is current (LineChosen) and leaves the rest to
// its owner.
class TPracticeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TPracticeWindow(QWidget *Owner);
    ~TPracticeWindow() override;

    // Starts a practice afresh: its lines replace any earlier ones, the first line is current and
    // its first field has the keys.
    void Fill(TPractice Practice);
    const TPractice &Practice() const;
    // The current line's index in the practice's lines; -1 once it is over.
    int CurrentLine() const { return FCurrent; }
    bool Over() const { return FOver; }

    // The matrix (or the answer shown) changed under the practice: every field is closed, the
    // line under the table says Why and «Начать заново» takes the keys.
    void SetStale(const QString &Why);
    bool Stale() const { return FStale; }

    // The table as tab-separated lines, and the line under it.
    QString Text() const;

signals:
    void LineChosen(int Line);
    void Finished();
    void RestartAsked();

protected:
    bool focusNextPrevChild(bool Next) override;

private:
    struct TLineWidgets;
    void Clear();
    void AddLine(std::size_t Line);
    void AddCell(std::size_t Line);
    void Check();
    void Help();
    void MakeCurrent(int Line);
    void ShowWhole(std::size_t Line);
    void FieldDone(std::size_t Line, std::size_t Field);
    void Say(const QString &Text);
    int FocusedField() const;
    void FitToContents();

    std::unique_ptr<TPracticeProgress> FProgress;
    std::vector<TLineWidgets> FLines;
    int FCurrent = -1;
    bool FOver = false;
    bool FStale = false;

    QScrollArea *FScroll;
    QWidget *FTable;
    QGridLayout *FGrid;
    QLabel *FSaid;
    QLabel *FStaleLine;
    QPushButton *FRestart;
    QPushButton *FClose;
};
