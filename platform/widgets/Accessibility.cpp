#include "platform/widgets/Accessibility.h"

#include "platform/core/Plural.h"
#include "platform/widgets/AccessibleMenu.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// An empty widget whose showing a screen reader speaks: a notification of its name. It paints
// nothing, takes no focus and lets the mouse through, so only its accessible side is ever noticed.
// Each announcement is a new one: a screen reader keeps an object's texts once read, and the
// toolkit's reports of a change would not reach it.
//
// It stays readable while a screen reader may still come to it: a busy one asks for the name as
// the notification arrives and again, seconds later, when it speaks it, and of one gone by then
// it says the role without a word. So the window's latest announcement stays until a later one
// has shown, and an earlier one a while longer, KeptFor after it showed: no old text piles up in
// the window. A notification is spoken only as it shows, so one that stays is not said again.
class TAnnouncer : public QWidget
{
public:
    // Made without a parent and put into its window afterwards: the screen reader's side asks
    // for a child's interface as soon as it is added, and a widget still being made is no
    // announcer yet.
    static TAnnouncer *Make(QWidget *Window, const QString &Text)
    {
        auto *Announcer = new TAnnouncer;
        Announcer->setAccessibleName(Text);
        Announcer->setParent(Window);
        Announcer->setGeometry(0, 0, 1, 1);
        Announcer->lower();
        Announcer->show();
        QTimer::singleShot(KeptFor, Announcer, [Announcer] {
            Announcer->FKept = false;
            Announcer->GoIfDone();
        });
        return Announcer;
    }

    // A later announcement has shown.
    void Replace()
    {
        FReplaced = true;
        GoIfDone();
    }

private:
    TAnnouncer()
    {
        setObjectName("qt_announcer");
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void GoIfDone()
    {
        if (!FKept && FReplaced)
            deleteLater();
    }

    static constexpr int KeptFor = 30000; // ms
    bool FKept = true, FReplaced = false;
};

// What is to be announced in a window. What a handler asks for is said together once it has
// ended, in order, so that no announcement cuts off the one before; and not while a box is
// open, which the screen reader is reading then.
class TAnnouncements : public QObject
{
public:
    static TAnnouncements &Of(QWidget *Window)
    {
        for (QObject *Child : Window->children())
            if (auto *Found = dynamic_cast<TAnnouncements *>(Child))
                return *Found;
        return *new TAnnouncements(Window);
    }

    // A later word from the same control replaces an earlier one not yet said.
    void Add(const QWidget *From, const QString &Text)
    {
        FPending.erase(std::remove_if(FPending.begin(), FPending.end(),
                                      [From](const TPending &P) { return P.From == From; }),
                       FPending.end());
        FPending.push_back({From, Text});
        if (!FTimer.isActive())
            FTimer.start(0);
    }

private:
    explicit TAnnouncements(QWidget *Window) : QObject(Window), FWindow(Window)
    {
        FTimer.setSingleShot(true);
        connect(&FTimer, &QTimer::timeout, this, &TAnnouncements::Make);
    }

    void Make()
    {
        if (QWidget *Box = QApplication::activeModalWidget(); Box && Box != FWindow) {
            FTimer.start(100);
            return;
        }
        // All in the name, and no description: a screen reader says a notification's
        // description too, where it has not read it before, and so said it twice.
        QStringList Said;
        for (const TPending &P : FPending)
            Said << AccessibleText(P.Text).replace(u'\n', u' ');
        FPending.clear();
        QPointer<TAnnouncer> Earlier =
            std::exchange(FLatest, TAnnouncer::Make(FWindow, Said.join(u' ')));
        if (Earlier)
            Earlier->Replace();
    }

    struct TPending
    {
        const QWidget *From; // only compared, never followed
        QString Text;
    };
    QWidget *FWindow;
    QPointer<TAnnouncer> FLatest;
    std::vector<TPending> FPending;
    QTimer FTimer;
};

// A drop-down list as the toolkit's own, which also gives its chosen item as its text: that is
// where a screen reader looks for a closed list's value, and without it says none when the list
// gets the focus.
class TDropDownInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TDropDownInterface(QComboBox *List) : QAccessibleWidget(List, QAccessible::ComboBox) {}

    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    // Its one child is the list that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int Index) const override
    {
        return Index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *Child) const override
    {
        return Child && Child->object() == List()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.expandable = true;
        State.expanded = List()->view()->isVisible();
        return State;
    }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Value ||
            (Kind == QAccessible::Name && List()->accessibleName().isEmpty()))
            return List()->currentText();
        return QAccessibleWidget::text(Kind);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &Name) override
    {
        if (Name == showMenuAction() || Name == pressAction())
            List()->showPopup();
        else
            QAccessibleWidget::doAction(Name);
    }

    // The text: the chosen item's, read-only, with no caret or selection of its own.
    QString text(int Start, int End) const override
    {
        return List()->currentText().mid(Start, End - Start);
    }
    int characterCount() const override { return static_cast<int>(List()->currentText().size()); }
    void selection(int, int *Start, int *End) const override { *Start = *End = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *Start, int *End) const override
    {
        *Start = *End = 0;
        return {};
    }

private:
    QComboBox *List() const { return static_cast<QComboBox *>(widget()); }
};

// The toolkit's own interface of an object, which this one owns and answers as, its texts given
// as AccessibleText gives them. What the layer changes of the toolkit's interface, it overrides.
class TToolkitInterface : public QAccessibleInterface
{
public:
    explicit TToolkitInterface(QAccessibleInterface *Toolkit) : FToolkit(Toolkit) {}
    ~TToolkitInterface() override
    {
        if (const QAccessible::Id Id = QAccessible::uniqueId(FToolkit))
            QAccessible::deleteAccessibleInterface(Id);
    }

    bool isValid() const override { return FToolkit->isValid(); }
    QObject *object() const override { return FToolkit->object(); }
    QWindow *window() const override { return FToolkit->window(); }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override
    {
        return FToolkit->relations(Match);
    }
    QAccessibleInterface *focusChild() const override { return FToolkit->focusChild(); }
    QAccessibleInterface *childAt(int X, int Y) const override { return FToolkit->childAt(X, Y); }
    QAccessibleInterface *parent() const override { return FToolkit->parent(); }
    QAccessibleInterface *child(int Index) const override { return FToolkit->child(Index); }
    int childCount() const override { return FToolkit->childCount(); }
    int indexOfChild(const QAccessibleInterface *Child) const override
    {
        return FToolkit->indexOfChild(Child);
    }
    QString text(QAccessible::Text Kind) const override
    {
        return AccessibleText(FToolkit->text(Kind));
    }
    void setText(QAccessible::Text Kind, const QString &Text) override
    {
        FToolkit->setText(Kind, Text);
    }
    QRect rect() const override { return FToolkit->rect(); }
    QAccessible::Role role() const override { return FToolkit->role(); }
    QAccessible::State state() const override { return FToolkit->state(); }
    QColor foregroundColor() const override { return FToolkit->foregroundColor(); }
    QColor backgroundColor() const override { return FToolkit->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        return FToolkit->interface_cast(Type);
    }

protected:
    QAccessibleInterface *const FToolkit;
};

// A grid's table as the toolkit gives it, except where the grid shows no cell: there the way it
// shows none counts 0 columns or rows, and it has no cells. The grid keeps at least one column
// and one row inside, which nobody sees, and a screen reader would announce them.
class TGridInterface : public TToolkitInterface, public QAccessibleTableInterface
{
public:
    TGridInterface(TStringGrid *Grid, QAccessibleInterface *Toolkit)
        : TToolkitInterface(Toolkit), FGrid(Grid), FTable(Toolkit->tableInterface())
    {
    }

    bool isValid() const override { return FGrid && FToolkit->isValid(); }
    QAccessibleInterface *focusChild() const override
    {
        return HasCells() ? FToolkit->focusChild() : nullptr;
    }
    QAccessibleInterface *childAt(int X, int Y) const override
    {
        return HasCells() ? FToolkit->childAt(X, Y) : nullptr;
    }
    QAccessibleInterface *child(int Index) const override
    {
        return HasCells() ? FToolkit->child(Index) : nullptr;
    }
    int childCount() const override { return HasCells() ? FToolkit->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface *Child) const override
    {
        return HasCells() ? FToolkit->indexOfChild(Child) : -1;
    }
    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableInterface)
            return FTable ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
        return TToolkitInterface::interface_cast(Type);
    }

    // The table: the toolkit's, with nothing in it where no cell shows.
    QAccessibleInterface *caption() const override { return FTable->caption(); }
    QAccessibleInterface *summary() const override { return FTable->summary(); }
    QAccessibleInterface *cellAt(int Row, int Column) const override
    {
        return HasCells() ? FTable->cellAt(Row, Column) : nullptr;
    }
    int selectedCellCount() const override { return HasCells() ? FTable->selectedCellCount() : 0; }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        return HasCells() ? FTable->selectedCells() : QList<QAccessibleInterface *>();
    }
    QString columnDescription(int Column) const override
    {
        return FTable->columnDescription(Column);
    }
    QString rowDescription(int Row) const override { return FTable->rowDescription(Row); }
    int columnCount() const override { return Shown().width() > 0 ? FTable->columnCount() : 0; }
    int rowCount() const override { return Shown().height() > 0 ? FTable->rowCount() : 0; }
    int selectedColumnCount() const override
    {
        return HasCells() ? FTable->selectedColumnCount() : 0;
    }
    int selectedRowCount() const override { return HasCells() ? FTable->selectedRowCount() : 0; }
    QList<int> selectedColumns() const override
    {
        return HasCells() ? FTable->selectedColumns() : QList<int>();
    }
    QList<int> selectedRows() const override
    {
        return HasCells() ? FTable->selectedRows() : QList<int>();
    }
    bool isColumnSelected(int Column) const override
    {
        return HasCells() && FTable->isColumnSelected(Column);
    }
    bool isRowSelected(int Row) const override { return HasCells() && FTable->isRowSelected(Row); }
    bool selectColumn(int Column) override { return HasCells() && FTable->selectColumn(Column); }
    bool selectRow(int Row) override { return HasCells() && FTable->selectRow(Row); }
    bool unselectColumn(int Column) override
    {
        return HasCells() && FTable->unselectColumn(Column);
    }
    bool unselectRow(int Row) override { return HasCells() && FTable->unselectRow(Row); }
    // The toolkit's table keeps its cells' interfaces by place, and follows the model's changes.
    void modelChange(QAccessibleTableModelChangeEvent *Event) override
    {
        FTable->modelChange(Event);
    }

private:
    QRect Shown() const { return FGrid ? FGrid->CellsArea() : QRect(); }
    bool HasCells() const { return FGrid && FGrid->ShowsCells(); }

    QPointer<TStringGrid> FGrid;
    QAccessibleTableInterface *const FTable;
};

// A line edit as the toolkit gives it, its text given as AccessibleText gives it: where it
// holds a NUL, a screen reader gets the whole text, and offsets into it as the edit has them.
class TLineEditInterface : public TToolkitInterface, public QAccessibleTextInterface
{
public:
    explicit TLineEditInterface(QAccessibleInterface *Toolkit)
        : TToolkitInterface(Toolkit), FText(Toolkit->textInterface())
    {
    }

    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return FText ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
        return TToolkitInterface::interface_cast(Type);
    }

    QString text(QAccessible::Text Kind) const override { return TToolkitInterface::text(Kind); }
    QString text(int Start, int End) const override
    {
        return AccessibleText(FText->text(Start, End));
    }
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *Start,
                             int *End) const override
    {
        return AccessibleText(FText->textBeforeOffset(Offset, Boundary, Start, End));
    }
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *Start,
                            int *End) const override
    {
        return AccessibleText(FText->textAfterOffset(Offset, Boundary, Start, End));
    }
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *Start,
                         int *End) const override
    {
        return AccessibleText(FText->textAtOffset(Offset, Boundary, Start, End));
    }
    int characterCount() const override { return FText->characterCount(); }
    void selection(int Index, int *Start, int *End) const override
    {
        FText->selection(Index, Start, End);
    }
    int selectionCount() const override { return FText->selectionCount(); }
    void addSelection(int Start, int End) override { FText->addSelection(Start, End); }
    void removeSelection(int Index) override { FText->removeSelection(Index); }
    void setSelection(int Index, int Start, int End) override
    {
        FText->setSelection(Index, Start, End);
    }
    int cursorPosition() const override { return FText->cursorPosition(); }
    void setCursorPosition(int Position) override { FText->setCursorPosition(Position); }
    QRect characterRect(int Offset) const override { return FText->characterRect(Offset); }
    int offsetAtPoint(const QPoint &Point) const override { return FText->offsetAtPoint(Point); }
    void scrollToSubstring(int Start, int End) override { FText->scrollToSubstring(Start, End); }
    // The toolkit's line edit gives its attributes (none) for an empty run at each offset, and a
    // screen reader that builds a selection's text from the runs leaves out its last character:
    // "-36" was heard as "-3". The whole text is one run, from any offset in it or at its end;
    // an offset outside it has none.
    QString attributes(int Offset, int *Start, int *End) const override
    {
        const QString Attributes = FText->attributes(Offset, Start, End);
        const int Count = characterCount();
        if (Offset < 0 || Offset > Count) {
            *Start = *End = -1;
            return {};
        }
        *Start = 0;
        *End = Count;
        return Attributes;
    }

private:
    QAccessibleTextInterface *const FText;
};

// Set while the toolkit makes its own interface of an object, for a TToolkitInterface to own.
bool MakingToolkitInterface = false;

// The toolkit's own interface of Object, asked for with the layer's factory standing aside. The
// toolkit's register then gives the layer's for the object, and keeps the toolkit's under an id
// of its own until the layer's interface deletes it.
QAccessibleInterface *ToolkitInterfaceOf(QObject *Object)
{
    MakingToolkitInterface = true;
    QAccessibleInterface *Toolkit = QAccessible::queryAccessibleInterface(Object);
    MakingToolkitInterface = false;
    return Toolkit;
}

bool IsGridViewport(const QObject *Object)
{
    return Object && Object->objectName() == QLatin1String("qt_scrollarea_viewport") &&
           qobject_cast<TStringGrid *>(Object->parent());
}

QAccessibleInterface *LayerInterfaces(const QString &ClassName, QObject *Object)
{
    // The toolkit asks again under each class the object's class derives from: the answer for
    // the object's own class stands for them all.
    if (!Object || ClassName != QLatin1StringView(Object->metaObject()->className()))
        return nullptr;
    // An announcer has no class information of its own.
    if (Object->metaObject() == &QWidget::staticMetaObject)
        if (auto *Announcer = dynamic_cast<TAnnouncer *>(Object))
            return new QAccessibleWidget(Announcer, QAccessible::Notification);
    // A grid's open editor lies in its viewport. The toolkit's table knows no viewport among its
    // children and complains whenever it is asked for its place; as a pane it has one.
    if (auto *List = qobject_cast<TComboBox *>(Object); List && !List->isEditable())
        return new TDropDownInterface(List);
    if (IsGridViewport(Object))
        return new QAccessibleWidget(static_cast<QWidget *>(Object), QAccessible::Pane);
    if (MakingToolkitInterface)
        return nullptr;
    // A grid: the toolkit's own table inside the grid's interface.
    if (auto *Grid = qobject_cast<TStringGrid *>(Object)) {
        QAccessibleInterface *Toolkit = ToolkitInterfaceOf(Grid);
        return Toolkit ? new TGridInterface(Grid, Toolkit) : nullptr;
    }
    // A line edit (the fields, a grid's open editor): the toolkit's, with its text whole.
    if (auto *Edit = qobject_cast<QLineEdit *>(Object)) {
        QAccessibleInterface *Toolkit = ToolkitInterfaceOf(Edit);
        return Toolkit ? new TLineEditInterface(Toolkit) : nullptr;
    }
    // The grid's menu shows each entry's key; a screen reader says it too.
    if (auto *Menu = qobject_cast<QMenu *>(Object);
        Menu && qobject_cast<TStringGrid *>(Menu->parent()))
        return MenuWithKeysInterface(Menu);
    return nullptr;
}

// While a grid's editor is being opened: passes every event on to the screen reader's bridge,
// except what the new editor reports about its text before it has the focus. A screen reader
// that hears of a caret move in an object that has the focus by the time it looks takes that
// object as the new focus without a word, and then ignores its report of the focus: Tab from
// one open cell to the next would be silent. The editor's report of its focus says its text
// anyway.
//
// The toolkit has one update handler for the process, so the holds share it: the first one
// installs it over the handler it finds, and the last one to go puts that handler back. Each
// hold is the editor's child and goes when the event loop runs again, or with its editor: the
// toolkit updates a table's cache of cells before it calls a handler, so an event that changes a
// table's rows or columns would be taken into it twice; opening an editor changes none. A handler
// someone installed over this one meanwhile stays; this one, below it, then passes every event on.
class TTextReportHold : public QObject
{
public:
    static void Make(QWidget *Editor) { new TTextReportHold(Editor); }

    ~TTextReportHold() override
    {
        Holds.erase(std::find(Holds.begin(), Holds.end(), this));
        if (!Holds.empty())
            return;
        const QAccessible::UpdateHandler Above = QAccessible::installUpdateHandler(Former);
        if (Above != Filter)
            QAccessible::installUpdateHandler(Above);
    }

private:
    explicit TTextReportHold(QWidget *Editor) : QObject(Editor), FEditor(Editor)
    {
        if (Holds.empty()) {
            const QAccessible::UpdateHandler Found = QAccessible::installUpdateHandler(Filter);
            if (Found != Filter)
                Former = Found;
        }
        Holds.push_back(this);
        QTimer::singleShot(0, this, [this] { delete this; });
    }

    static void Filter(QAccessibleEvent *Event)
    {
        switch (Event->type()) {
        case QAccessible::Focus:
            for (TTextReportHold *Hold : Holds)
                if (Event->object() == Hold->FEditor)
                    Hold->FFocusReported = true;
            break;
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
            // The toolkit reports the focus once the focus-in handling is over, in which a line
            // edit selects its text.
            for (const TTextReportHold *Hold : Holds)
                if (Event->object() == Hold->FEditor &&
                    (!Hold->FEditor->hasFocus() || !Hold->FFocusReported))
                    return;
            break;
        default:
            break;
        }
        // The handler found (or the bridge) takes the event; then the handler on top is this
        // one again, or the one above that passed the event on. Where the one found passes it
        // back here, it goes to the bridge.
        const QAccessible::UpdateHandler Top =
            QAccessible::installUpdateHandler(Passing ? nullptr : Former);
        const bool WasPassing = std::exchange(Passing, true);
        QAccessible::updateAccessibility(Event);
        Passing = WasPassing;
        QAccessible::installUpdateHandler(Top);
    }

    QWidget *const FEditor; // the parent
    bool FFocusReported = false;
    static inline std::vector<TTextReportHold *> Holds;
    static inline QAccessible::UpdateHandler Former = nullptr;
    static inline bool Passing = false; // an event on to the handler found
};

// Holds what a line edit reports about its text as it gets the focus or loses it, as for a grid's
// new editor: Tab into a field selects its text before the toolkit reports the focus, and a
// screen reader said the text, then the field and the text again; the field left, losing its
// selection, had it say "unselected" first.
class TFieldFocusWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if ((Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) &&
            QAccessible::isActive())
            if (auto *Field = qobject_cast<QLineEdit *>(Watched))
                TTextReportHold::Make(Field);
        return false;
    }
};

// "5 000": thousands apart, as Russian writes them.
QString Grouped(qsizetype Number)
{
    QString Digits = QString::number(Number);
    for (qsizetype At = Digits.size() - 3; At > 0; At -= 3)
        Digits.insert(At, u' ');
    return Digits;
}

QString CharactersWord(qsizetype Count)
{
    return QString::fromUtf8(PluralForm(Count, "знак", "знака", "знаков"));
}

bool Punctuation(QChar C)
{
    return !C.isLetterOrNumber() && C != u'$' && C != u'-' && C != u'+';
}

// Before, the first characters of Long and an ellipsis, After, and Long's length: "'7526…'
// (5 000 знаков)". A character written as two UTF-16 units is kept whole.
QString Abridged(QStringView Before, QStringView Long, QStringView After)
{
    constexpr qsizetype Kept = 4;
    qsizetype Keep = std::min(Kept, Long.size());
    if (Keep > 0 && Keep < Long.size() && Long[Keep - 1].isHighSurrogate())
        ++Keep;
    QString Text = Before.toString();
    Text.append(Long.left(Keep)).append(u'…').append(After);
    return Text + QStringLiteral(" (") + CharacterCount(Long.size()) + u')';
}

} // namespace

void InstallAccessibility()
{
    static const bool Installed = [] {
        QAccessible::installFactory(LayerInterfaces);
        QCoreApplication::instance()->installEventFilter(
            new TFieldFocusWatch(QCoreApplication::instance()));
        return true;
    }();
    (void)Installed;
}

void Announce(QWidget *From, const QString &Text)
{
    if (!From || !QAccessible::isActive())
        return;
    TAnnouncements::Of(From->window()).Add(From, Text);
}

void Announce(QWidget *From, const std::function<QString()> &Words)
{
    if (From && QAccessible::isActive())
        Announce(From, Words());
}

void HoldTextReportsUntilFocused(QWidget *Editor)
{
    if (QAccessible::isActive())
        TTextReportHold::Make(Editor);
}

void ReportCurrentCellFocus(QAbstractItemView *View)
{
    if (!QAccessible::isActive())
        return;
    // After the toolkit's report of the view's own focus, which follows the focus-in event.
    QTimer::singleShot(0, View, [View = QPointer<QAbstractItemView>(View)] {
        // An open editor has the focus itself and reports it.
        if (!View || !View->hasFocus() || !View->currentIndex().isValid())
            return;
        QAccessibleInterface *Table = QAccessible::queryAccessibleInterface(View);
        QAccessibleTableInterface *Cells = Table ? Table->tableInterface() : nullptr;
        if (!Cells)
            return;
        const QModelIndex Current = View->currentIndex();
        QAccessibleInterface *Cell = Cells->cellAt(Current.row(), Current.column());
        const int Child = Cell ? Table->indexOfChild(Cell) : -1;
        if (Child < 0)
            return;
        QAccessibleEvent Focus(View.data(), QAccessible::Focus);
        Focus.setChild(Child);
        QAccessible::updateAccessibility(&Focus);
    });
}

namespace {

// "3 пробела", "65 536 пробелов".
QString SpaceCount(std::size_t Count)
{
    return Grouped(static_cast<qsizetype>(Count)) + u' ' +
           QString::fromUtf8(
               PluralForm(static_cast<std::int64_t>(Count), "пробел", "пробела", "пробелов"));
}

} // namespace

QString SpokenSpaces(const std::string &Text)
{
    const std::size_t Before = Text.find_first_not_of(' ');
    // Spaces alone would say nothing: such a cell is neither empty nor a number.
    if (Before == std::string::npos)
        return Text.empty() ? QString() : SpaceCount(Text.size());
    // Spaces before or after a value would say nothing either, and a space after a number is
    // what makes it no number: each run of them, counted where there is more than one. Only
    // the space character counts, the one the conversion skips before a number; a cell holds no
    // tab or line end (a paste splits at them).
    const std::size_t After = Text.size() - 1 - Text.find_last_not_of(' ');
    QStringList Runs;
    if (Before > 0)
        Runs << (Before == 1 ? QStringLiteral("пробел") : SpaceCount(Before)) +
                    QStringLiteral(" в начале");
    if (After > 0)
        Runs << (After == 1 ? QStringLiteral("пробел") : SpaceCount(After)) +
                    QStringLiteral(" в конце");
    return Runs.join(QStringLiteral(", "));
}

QString SpokenCellText(const std::string &Text)
{
    if (Text.empty())
        return QStringLiteral("пусто");
    const std::size_t Before = Text.find_first_not_of(' ');
    if (Before == std::string::npos)
        return SpokenSpaces(Text);
    const std::size_t After = Text.size() - 1 - Text.find_last_not_of(' ');
    const QString Spaces = SpokenSpaces(Text);
    // A long word as SpokenText says it: moving onto a cell, or opening it, would otherwise
    // have a screen reader say thousands of pasted digits. The open editor's text stays whole.
    const std::string Value = Text.substr(Before, Text.size() - Before - After);
    return SpokenText(AccessibleText(ShownText(QString::fromStdString(Value)))) +
           (Spaces.isEmpty() ? QString() : QStringLiteral(", ") + Spaces);
}

QString AccessibleText(QString Text)
{
    return Text.replace(QChar(0), u'\u2400');
}

QString CellPlace(int Col, int Row)
{
    return QStringLiteral("строка %1, столбец %2").arg(Row + 1).arg(Col + 1);
}

QString SpokenCellChanges(const QString &Done, const std::vector<TCellChange> &Changes,
                          std::string TCellChange::*Text)
{
    QString What;
    if (Changes.empty()) {
        What = QStringLiteral("ничего не изменилось");
    } else if (Changes.size() != 1) {
        What = QStringLiteral("изменено ячеек: %1").arg(Changes.size());
    } else {
        const TCellChange &Change = Changes.front();
        What =
            CellPlace(Change.Col, Change.Row) + QStringLiteral(": ") + SpokenCellText(Change.*Text);
    }
    return Done + QStringLiteral(": ") + SpokenText(What) + u'.';
}

QString SpokenText(const QString &Text)
{
    // Longer than this, a word is no longer followed when it is read out character by character.
    constexpr qsizetype LongestWord = 40;
    QString Spoken;
    qsizetype At = 0;
    while (At < Text.size()) {
        qsizetype End = At;
        while (End < Text.size() && !Text[End].isSpace())
            ++End;
        qsizetype First = At, Last = End; // the word without its quotes and punctuation
        while (First < Last && Punctuation(Text[First]))
            ++First;
        while (Last > First && Punctuation(Text[Last - 1]))
            --Last;
        if (Last - First > LongestWord) {
            const QStringView Whole(Text);
            Spoken += Abridged(Whole.mid(At, First - At), Whole.mid(First, Last - First),
                               Whole.mid(Last, End - Last));
        } else {
            Spoken += Text.mid(At, End - At);
        }
        At = End;
        while (At < Text.size() && Text[At].isSpace())
            Spoken += Text[At++];
    }
    return Spoken;
}

QString ShownText(const QString &Text)
{
    if (Text.size() <= MaxShown)
        return Text;
    // The quoted part: a conversion error quotes the text it was given.
    qsizetype First = Text.indexOf(u'\''), Last = Text.lastIndexOf(u'\'');
    if (First < 0 || Last <= First || Text.size() - (Last - First) > MaxShown) {
        First = -1;
        Last = Text.size();
    }
    // The closing quote and what sticks to it, as SpokenText keeps a word's punctuation.
    qsizetype End = Last;
    while (End < Text.size() && !Text[End].isSpace())
        ++End;
    const QStringView Whole(Text);
    return Abridged(Whole.left(First + 1), Whole.mid(First + 1, Last - First - 1),
                    Whole.mid(Last, End - Last)) +
           Text.mid(End);
}

QString CharacterCount(qsizetype Count)
{
    return Grouped(Count) + u' ' + CharactersWord(Count);
}
