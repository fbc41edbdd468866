#pragma once

#include "platform/core/CellStore.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QWidget;

// What the layer's controls give a screen reader beyond what the toolkit's accessibility does by
// itself: announcements, the focus on a grid's current cell, and spoken texts for long messages.
// Only what is spoken changes; nothing here changes what is drawn.
//
// Change events for a name or a description are not used to make anything heard: the toolkit's
// bridge sends them without the new text, and a screen reader drops them.

// Installs the interfaces the layer's controls need (the announcer's, the grid viewport's). Once
// per process; the application object does it when it starts.
void InstallAccessibility();

// Has a screen reader say Text (its line ends as spaces) as a notification, once the handler
// running now has ended and no box is open; what one handler announces is said together, in
// order. Nothing changes on the screen: the announcer is an empty child of From's window, which
// stays readable, for a screen reader that comes to it late, until a later one has shown and a
// while after.
void Announce(QWidget *From, const QString &Text);
// The same for the text Words gives, which is worked out only where assistive technology is
// active: with none, nothing is made for it.
void Announce(QWidget *From, const std::function<QString()> &Words);

// Keeps what a grid's new editor reports about its text from a screen reader until it has the
// focus and that has been reported (its report of the focus says the text); for the editor being
// opened now. The layer does the same for any line edit as it gets the focus or loses it.
void HoldTextReportsUntilFocused(QWidget *Editor);

// Reports the focus on View's current cell, as moving to it does, once the view has the focus
// and no editor is open; the view's own report of its focus comes first. Nothing is reported
// when the focus has gone elsewhere by then.
void ReportCurrentCellFocus(QAbstractItemView *View);

// Text as it goes to assistive technology: a NUL character, at which the text would end on its
// way there (a D-Bus string ends at one), as the symbol for null, "␀" (U+2400), which is also
// what a screen without a face for either draws for both: one character for one, so that
// offsets into a control's text (its caret, a selection) stay as the control has them.
QString AccessibleText(QString Text);

// What a cell's spaces say, which speech would not: how many for a cell of spaces alone ("3
// пробела"), each run of them around a value ("пробел в начале, 2 пробела в конце"), or
// nothing.
QString SpokenSpaces(const std::string &Text);

// A cell's text as it is spoken: "пусто" for an empty one, "3 пробела" for one of spaces alone,
// otherwise as ShownText gives it, with AccessibleText, and a long word in it as SpokenText
// says it ("2914… (65 536 знаков)"), without the spaces around it and then SpokenSpaces ("7,
// пробел в конце").
QString SpokenCellText(const std::string &Text);

// A cell's place as it is spoken: "строка 2, столбец 3" (counted from 1).
QString CellPlace(int Col, int Row);

// What a change to a grid's texts is spoken as: what was done, then the one cell changed with its
// Text (its text before or after the change), or how many cells changed, or that none did:
// "Отменено: строка 1, столбец 2: пусто.", "Вставлено: изменено ячеек: 6.", "Удалено: ничего не
// изменилось." A long text is spoken as SpokenText has it,
// and a text past MaxShown characters as ShownText gives it.
QString SpokenCellChanges(const QString &Done, const std::vector<TCellChange> &Changes,
                          std::string TCellChange::*Text);

// Text as it is best spoken: a word longer than a listener can follow (a pasted number of
// thousands of digits) keeps its first characters and gives its length instead of the rest,
// "'7526…' (5 000 знаков)". Quotes and punctuation around such a word stay.
QString SpokenText(const QString &Text);

// A number of characters as the texts above say it: "5 000 знаков", "41 знак".
QString CharacterCount(qsizetype Count);

// Text as a box shows it: whole up to MaxShown characters. A longer one keeps the first
// characters of what lies between its first and its last apostrophe (of all of it, where there
// are not two or too much lies outside them) and gives that part's length, in the words of
// SpokenText: "'1234…' (1 000 000 знаков) is not a valid integer value." Laying out a text takes
// time growing with its length, and no screen holds more.
inline constexpr qsizetype MaxShown = 65536;
QString ShownText(const QString &Text);
