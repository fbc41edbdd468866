#pragma once

// Drives the real main window as a person would: keys to the focused control, clicks on
// buttons and list items, and every message or error box read and closed with its OK button.

#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

struct TShownBox
{
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
    bool Modal;
    bool CentredOnScreen;
};

// Watches for modal message boxes while it lives, records each one and clicks its OK button.
class TBoxCloser : public QObject
{
public:
    TBoxCloser();
    std::vector<TShownBox> Take();

private:
    void Poll();
    QTimer FTimer;
    std::vector<TShownBox> FShown;
};

class TFormDriver
{
public:
    explicit TFormDriver(QWidget *Form) : FForm(Form) {}

    template <class T> T *Find(const char *Name) const { return FForm->findChild<T *>(Name); }
    TEdit *Edit(const char *Name) const { return Find<TEdit>(Name); }
    TLabel *Label(const char *Name) const { return Find<TLabel>(Name); }
    TButton *Button(const char *Name) const { return Find<TButton>(Name); }
    TComboBox *Tasks() const { return Find<TComboBox>("ComboBox1"); }
    TStringGrid *Grid() const { return Find<TStringGrid>("StringGrid1"); }
    QString Output() const;

    // Keys go to whichever control of the window has the focus at that moment.
    void Type(const QString &Text);
    void Key(Qt::Key K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
    void Keys(const QKeySequence &Keys);
    // Plain characters typed, and keys named in braces as QKeySequence's portable text names
    // them: "12{Left}{Shift+Home}7{Return}". A name it does not know is a warning.
    void Press(const QString &Keys);
    void FocusAndType(QWidget *Control, const QString &Text);
    void Click(QWidget *Control);

    void Create(const QString &Cols, const QString &Rows);
    // The size Create gives the grid for Cols x Rows cells, from the grid's stored cell size:
    // each column its width, its line and a pixel to spare (32 pixels for the stored 30), each
    // row likewise (26 for 24).
    QSize GridSizeFor(int Cols, int Rows) const;
    // Types row by row into the grid's cells, each one opened by a click and closed by Enter.
    void FillGrid(const QList<QStringList> &Rows);
    void ClickCell(int Col, int Row);
    void DoubleClickCell(int Col, int Row);
    // Picks a task from the list; false when the list would not open or close.
    bool ChooseTask(int Index);
    void Solve() { Click(Button("Button2")); }
    void Find() { Click(Button("Button3")); }

    QString CellText(int Col, int Row) const;

private:
    void Activate();
    QPoint CellCentre(int Col, int Row) const;
    QWidget *FForm;
};

// Pastes a text through a line edit's own context menu, as a person would with the mouse. The
// menu's Paste is found by the standard shortcut its text shows, which reads the same in every
// language. False when the menu has no Paste, or it is disabled.
bool PasteThroughTheContextMenu(QLineEdit *Field, const QString &Text);
// Pastes a text through the menu a focused field opens itself on Shift+F10, chosen with Enter:
// the field's own handling of its menu's Paste. False when no menu opened, or it has no Paste.
bool PasteThroughTheFieldsOwnMenu(QLineEdit *Field, const QString &Text);

// The tooltip shown when the mouse rests over Widget's centre, as the window system asks for it;
// empty when none shows.
QString ToolTipShownOver(QWidget *Widget);

// The main window as the program starts it, with a driver and a box closer. The process-wide
// matrix state is put back to its start first.
struct TStartedWindow
{
    TStartedWindow();

    std::unique_ptr<TForm1> Window;
    TFormDriver UI;
    TBoxCloser Boxes;
};

// Puts the application's style back, where a test changed it, when it goes.
class TStyleKept
{
public:
    TStyleKept() : FName(QApplication::style()->name()) {}
    ~TStyleKept()
    {
        if (QApplication::style()->name() != FName)
            QApplication::setStyle(FName);
    }
    TStyleKept(const TStyleKept &) = delete;
    TStyleKept &operator=(const TStyleKept &) = delete;

private:
    QString FName;
};

// Collects the warnings and critical messages that Qt gives while it lives, so that a run can
// fail on them; other messages pass on as before. A fatal message ends the process as always,
// after the note saying what was being done. One trap at a time.
class TWarningTrap
{
public:
    TWarningTrap();
    ~TWarningTrap();
    TWarningTrap(const TWarningTrap &) = delete;
    TWarningTrap &operator=(const TWarningTrap &) = delete;

    std::vector<QString> Take();
    void SetNote(const std::string &WhatIsBeingDone);
};

// Makes every warning or critical message that Qt gives during the current QtTest function fail
// it. Call it in init().
void FailTestOnQtWarnings();
