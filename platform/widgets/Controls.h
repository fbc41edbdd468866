#pragma once

#include "platform/core/Exceptions.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QContextMenuEvent;
class QKeyEvent;
class QAction;
class QMenu;
class QMouseEvent;
class QScrollArea;

// The sender of an event.
using TObject = QObject;

// Whether a key asks for the focused control's context menu: the Menu key, or Shift+F10 as on
// the other desktops.
bool IsContextMenuKey(const QKeyEvent &Event);
// Opens a control's context menu as a key asks for it, at the place the control gives for its
// text cursor (a line edit's cursor, a grid's current cell). Nothing opens while a popup is open.
void OpenContextMenuByKey(QWidget *Control);
// Shows a context menu that Event asked for, at At. Asked for by a key, it starts on its first
// entry that acts, highlighted and said by a screen reader, as such menus do on the other
// desktops; it would otherwise say nothing until an arrow key.
void PopUpContextMenu(QMenu &Menu, const QContextMenuEvent &Event, const QPoint &At);
// What the window manager's frame adds to a window on each side; nothing before it has one.
QMargins FrameOf(const QWidget &Window);

// A form's handlers are bound to the controls' events (OnClick, OnChange, OnKeyPress) with Bind
// (Events.h), which runs each inside the application's guard (TApplication::Guard), so a handler
// that ends in an error shows the error box and the program goes on; handlers themselves never
// catch.

// An edit field's key filter: it sees each typed character's code and may change it, or set it
// to 0 to discard the character.
using TKeyPressEvent = std::function<void(TObject *Sender, char16_t &Key)>;

// A window made from a stored form description. After its description has been set up, Loaded
// applies what the description stores that the toolkit has no setting for.
class TForm : public QWidget
{
    Q_OBJECT
    // The stored place and inside size, which Loaded applies; kept as the form's own, not as
    // properties added to it, which the toolkit reports to the form one by one.
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE setClientHeight)

public:
    explicit TForm(QWidget *Parent = nullptr);
    ~TForm() override;

    int Left() const { return FLeft.value_or(0); }
    void setLeft(int Value) { FLeft = Value; }
    int Top() const { return FTop.value_or(0); }
    void setTop(int Value) { FTop = Value; }
    int ClientWidth() const { return FClientWidth.value_or(0); }
    void setClientWidth(int Value) { FClientWidth = Value; }
    int ClientHeight() const { return FClientHeight.value_or(0); }
    void setClientHeight(int Value) { FClientHeight = Value; }

    // Reports an exception that ended an event handler of one of this form's controls
    // (Sender). The error box (TApplication::ShowException) unless a form does more.
    virtual void HandleException(TObject *Sender, const Exception &E);

    // Where the controls scroll (showEvent), scrolls them so that Control shows: all of it where
    // it fits, else its top-left corner. The focus is followed so by itself.
    void ShowControl(QWidget *Control);

protected:
    // Sizes the window's inside to its stored ClientWidth and ClientHeight, places the window at
    // its stored Left and Top, and puts the focus on the first control in tab order that can take
    // it. The description stores the place and size only so, not as a geometry besides.
    void Loaded();

    // Shows the stored font as ScreenFont maps it.
    void changeEvent(QEvent *Event) override;

    // A window that would reach past the screen's available area at its stored place is moved
    // so that as much of it as the area allows is seen, its top-left corner first. One larger
    // than the area is made as large as the area, and its controls then scroll: they move, as
    // they are and in their tab order, into a view of the window's stored size, which scrolls to
    // the control that takes the focus. A window that fits is not resized and keeps its controls
    // as they are. The window manager's frame counts: it is measured again once the window is
    // first shown on the screen, as it is known only then.
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

    // Moves the focus to a control of this form.
    void setActiveControl(QWidget *Control);

private:
    void PlaceOnScreen(bool OnScreen);
    // Moves the controls into a scrolling view, once; the window keeps its size.
    void ScrollControls();
    // The window cannot be made smaller than the box around its controls, shown or not, where
    // they are now; nor is that least size more than the stored size, or than the screen's
    // available area leaves for the window inside its frame.
    void KeepControlsInside();

    std::optional<int> FLeft, FTop, FClientWidth, FClientHeight; // as the description sets them
    std::optional<QPoint> FStoredPlace; // until the window is first on the screen
    std::optional<QSize> FStoredSize;   // the stored ClientWidth and ClientHeight, where stored
    QPoint FPlace;                      // where PlaceOnScreen last put the frame
    QScrollArea *FScroll = nullptr;     // a child, once the window is too large for the screen
    // The scrolling to the focused control, which ends with the form itself: the focus moves
    // while the form's controls go, after the form has stopped being one.
    QMetaObject::Connection FFollowFocus;
};

// A label that sizes itself to its text, which is always plain text.
class TLabel : public QLabel, private QAccessible::ActivationObserver
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    explicit TLabel(QWidget *Parent = nullptr);
    ~TLabel() override;

    QString caption() const { return text(); }
    void setCaption(const QString &Caption);
    void setCaption(const std::string &Caption);
    // Draws the text in the palette's disabled colour, as a result that no longer holds. The
    // colour is the palette's at each painting, so it follows a change of palette or theme.
    void setDimmed(bool Dimmed);
    // A tooltip worked out only when something reads it: when it is to be shown, when assistive
    // technology is or becomes active (which reads it as the description), or through ToolTip.
    // Until then toolTip() still holds the one before. An empty Source drops a pending one.
    void setToolTipSource(std::function<QString()> Source);
    // The tooltip, a pending one worked out first.
    QString ToolTip();

protected:
    bool event(QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;

private:
    void accessibilityActiveChanged(bool Active) override;
    void MakeToolTip();

    bool FDimmed = false;
    std::function<QString()> FToolTipSource;
    bool FObserving = false; // of assistive technology's activation, from the first source on
};

// The longest text a text field or an open cell takes from the user. A line edit lays out its
// whole text again at every change, and a longer text would keep the window from answering.
inline constexpr int MaxEdited = 65536;

// Refuses any change by the user that would make Field's text longer than MaxEdited (a paste, by
// any route), and says so in a message box; a text the program sets is kept whatever its length.
void BoundLength(QLineEdit *Field);

// The entry of a line edit's standard menu that shows a standard shortcut after its text.
QAction *ShowingShortcut(const QMenu &Menu, QKeySequence::StandardKey Key);

// Whether a paste of the clipboard's (or, with QClipboard::Selection, the desktop selection's)
// text into Field would make its text longer than MaxEdited; if so, says so as BoundLength does.
// Asked before the line edit takes the text, which it would take a character at a time.
bool PasteRefused(QLineEdit &Field, QClipboard::Mode Mode);

// What the program says of a text too long to be edited, of Length characters: Done says what
// was not done ("Вставка не сделана").
std::string TooLongToEdit(const char *Done, qsizetype Length);

// A one-line edit field whose typed characters can be filtered. Every character typed, by any
// route (a key, with or without Alt or Meta, a dead key, a compose sequence, an input method), is
// offered to OnKeyPress first (inside the application's guard; a filter that ends in an error
// discards the character), one at a time, each character of a key's text in turn; so are the
// control characters of keys (Enter is 13, Backspace and Ctrl+H 8, Ctrl+V 22). A handler that
// sets the code to 0 discards the character; one that changes it types the new one; a backspace
// code let through deletes as Backspace does. Keys that type nothing (arrows, Delete,
// Shift+Insert) and text pasted through the context menu are not offered. The text has no length
// limit unless MaxLength sets one. Shift+F10 and the Menu key open the context menu.
class TEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)

public:
    explicit TEdit(QWidget *Parent = nullptr);

    // The most characters the user can give the field, 0 for no limit. A character is what a
    // reader sees as one (a grapheme cluster: an emoji, a flag, a letter with its combining
    // marks). Whatever the user puts in, by any route, is cut to the whole characters that fit
    // (a text the program sets too); where none fits, the field stays as it was. The setter hides
    // the line edit's own (which the stored form reaches by the same name): that one counts UTF-16
    // units and would keep half of a character outside the Basic Multilingual Plane.
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int Characters) { FMaxLength = Characters; }
    // The text as it was before the change being made now, once the change is over the text.
    const QString &LastText() const { return FLastText; }

    std::string Text() const;
    void SetText(const std::string &Text);

    // A plain callback, not a signal: the filter changes the code it is given, which a queued
    // or second listener could not.
    TKeyPressEvent OnKeyPress;

signals:
    // The text has changed, by any route. Unlike the line edit's own signal, whoever listens to
    // this is not taken for a control the field steers (a screen reader's "controller for").
    void OnChange(TObject *Sender);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void inputMethodEvent(QInputMethodEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    // Offers one character to OnKeyPress; false when the handler ended in an error, which
    // discards the character.
    bool FireKeyPress(char16_t &Key);
    // What is left of a typed text once OnKeyPress has seen each of its characters.
    QString Filtered(const QString &Typed);
    // Types what OnKeyPress let through, in order: a backspace code deletes as Backspace does,
    // other control characters do nothing, and every other character is typed.
    void TypeFiltered(const QString &Kept);
    // Pastes from Mode as the line edit does, cut to MaxLength's room by whole characters.
    void Paste(QClipboard::Mode Mode);
    // The line edit's own handling of a key, but a paste there goes through Paste.
    void LineEditKey(QKeyEvent *Event);

    int FMaxLength = 0;
    QString FLastText;
};

class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *Parent = nullptr);

signals:
    void OnClick(TObject *Sender);
};

// A drop-down list to choose from. OnChange fires on every choice the user makes. The closed box
// keeps its size, and its text may be cut; the list it opens is as wide as its widest item, as
// far as the screen allows, so that every item can be read whole while choosing.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *Parent = nullptr);

    // The chosen item, or -1 when none is.
    int ItemIndex() const { return currentIndex(); }

    void showPopup() override;
    void hidePopup() override;

signals:
    void OnChange(TObject *Sender);

protected:
    // The chosen item's text, ending in an ellipsis where the box is too narrow for it; the open
    // list and a screen reader have it whole.
    void paintEvent(QPaintEvent *Event) override;

private:
    // Widens the list to its widest item, laid out as the list lays it out.
    void FitListToItems();
    // The open list has just closed, and a choice made now was made in it.
    bool FListClosing = false;
};
