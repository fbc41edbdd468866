#include "platform/widgets/Controls.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Fonts.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QStylePainter>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QValidator>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The control character a key press types, as the program's key filters see it, or none for a
// key that types no control character.
std::optional<char16_t> ControlCharacter(const QKeyEvent &Event)
{
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    if (Modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const int Key = Event.key();
    if (Modifiers & Qt::ControlModifier) {
        if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
            return static_cast<char16_t>(Key - Qt::Key_A + 1);
        if (Key == Qt::Key_Backspace)
            return u'\x7f';
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
            return u'\n';
        return std::nullopt;
    }
    switch (Key) {
    case Qt::Key_Backspace:
        return u'\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u'\r';
    case Qt::Key_Escape:
        return u'\x1b';
    default:
        return std::nullopt;
    }
}

bool IsControl(QChar Character)
{
    return Character.unicode() < u' ' || Character.unicode() == u'\x7f';
}

// The text a key press types into a line edit, or nothing for a key that types no text. A key's
// text may hold several characters, control characters among them; a text of control characters
// alone (Delete's, Tab's) types nothing. Any modifiers may be held (Alt+a types "a", a dead key
// or a compose sequence its result), except Ctrl alone or with Shift, which makes shortcuts;
// even then a formatting character (a zero-width joiner, a direction mark) is typed, as the line
// edit takes it so.
QString TypedText(const QKeyEvent &Event)
{
    const QString Text = Event.text();
    if (std::all_of(Text.begin(), Text.end(), IsControl))
        return {};
    const Qt::KeyboardModifiers Modifiers =
        Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool Formatting = std::any_of(Text.begin(), Text.end(), [](QChar Character) {
        return Character.category() == QChar::Other_Format;
    });
    if (Modifiers == Qt::ControlModifier && !Formatting)
        return {};
    return Text;
}

// How many characters Text holds, as a reader counts them: grapheme clusters.
qsizetype Characters(const QString &Text)
{
    QTextBoundaryFinder Finder(QTextBoundaryFinder::Grapheme, Text);
    qsizetype Count = 0;
    while (Finder.toNextBoundary() > 0)
        ++Count;
    return Count;
}

// The first Count characters of Text, each whole.
QString FirstCharacters(const QString &Text, qsizetype Count)
{
    QTextBoundaryFinder Finder(QTextBoundaryFinder::Grapheme, Text);
    qsizetype End = 0;
    for (qsizetype I = 0; I < Count; ++I) {
        const qsizetype Next = Finder.toNextBoundary();
        if (Next < 0)
            break;
        End = Next;
    }
    return Text.left(End);
}

// Cuts what a change put into Before, so that After holds at most Limit characters, each kept
// whole. What was put in ends at Cursor, the line edit's cursor after the change, and Cursor
// ends after what is kept of it. False when nothing of it fits.
bool CutInsertion(const QString &Before, QString &After, int &Cursor, qsizetype Limit)
{
    const qsizetype End = std::clamp<qsizetype>(Cursor, 0, After.size());
    const qsizetype Tail = std::min(After.size() - End, Before.size());
    qsizetype Head = 0;
    while (Head < End && Head < Before.size() - Tail && Before[Head] == After[Head])
        ++Head;
    // What stayed before it is counted in whole characters of the new text.
    QTextBoundaryFinder Finder(QTextBoundaryFinder::Grapheme, After);
    Finder.setPosition(Head);
    if (!Finder.isAtBoundary())
        Head = std::max<qsizetype>(Finder.toPreviousBoundary(), 0);
    const QString Stayed = After.left(Head) + After.right(Tail);
    const qsizetype Room = Limit - Characters(Stayed);
    if (Room <= 0)
        return false;
    const QString Kept = FirstCharacters(After.mid(Head, End - Head), Room);
    After = After.left(Head) + Kept + After.right(Tail);
    Cursor = static_cast<int>(Head + Kept.size());
    return true;
}

// Refuses a text longer than MaxEdited, and keeps the length it refused. In a TEdit it also cuts
// a change that would pass its MaxLength to the whole characters that fit, and refuses it
// silently where none does, as a full field takes no more.
class TLengthBound : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &Input, int &Cursor) const override
    {
        Refused = Input.size() > MaxEdited ? Input.size() : 0;
        if (Refused)
            return Invalid;
        const auto *Edit = qobject_cast<const TEdit *>(parent());
        if (!Edit || Edit->MaxLength() <= 0 || Characters(Input) <= Edit->MaxLength())
            return Acceptable;
        return CutInsertion(Edit->LastText(), Input, Cursor, Edit->MaxLength()) ? Acceptable
                                                                                : Invalid;
    }
    mutable qsizetype Refused = 0;
};

} // namespace

void BoundLength(QLineEdit *Field)
{
    auto *Bound = new TLengthBound(Field);
    Field->setValidator(Bound);
    // Only a change by the user is undone and tells of it; the word comes once the field's own
    // handling of it is over.
    QObject::connect(Field, &QLineEdit::inputRejected, Bound, [Bound] {
        const qsizetype Length = std::exchange(Bound->Refused, 0);
        if (Length > 0)
            QTimer::singleShot(
                0, Bound, [Length] { ShowMessage(TooLongToEdit("Вставка не сделана", Length)); });
    });
}

QAction *ShowingShortcut(const QMenu &Menu, QKeySequence::StandardKey Key)
{
    const QString Shown = u'\t' + QKeySequence(Key).toString(QKeySequence::NativeText);
    for (QAction *Action : Menu.actions())
        if (Action->text().endsWith(Shown))
            return Action;
    return nullptr;
}

bool PasteRefused(QLineEdit &Field, QClipboard::Mode Mode)
{
    const qsizetype Length = Field.text().size() - Field.selectedText().size() +
                             QGuiApplication::clipboard()->text(Mode).size();
    if (Length <= MaxEdited)
        return false;
    ShowMessage(TooLongToEdit("Вставка не сделана", Length));
    return true;
}

std::string TooLongToEdit(const char *Done, qsizetype Length)
{
    return (QString::fromUtf8(Done) + QStringLiteral(": текст в ") + CharacterCount(Length) +
            QStringLiteral(" слишком длинный для правки, правится не больше ") +
            CharacterCount(MaxEdited) + u'.')
        .toStdString();
}

QMargins FrameOf(const QWidget &Window)
{
    const QRect Frame = Window.frameGeometry();
    const QRect Inside = Window.geometry();
    return {Inside.left() - Frame.left(), Inside.top() - Frame.top(),
            Frame.right() - Inside.right(), Frame.bottom() - Inside.bottom()};
}

bool IsContextMenuKey(const QKeyEvent &Event)
{
    const Qt::KeyboardModifiers Modifiers = Event.modifiers() & ~Qt::KeypadModifier;
    return (Event.key() == Qt::Key_Menu && Modifiers == Qt::NoModifier) ||
           (Event.key() == Qt::Key_F10 && Modifiers == Qt::ShiftModifier);
}

void OpenContextMenuByKey(QWidget *Control)
{
    // The platform may turn the Menu key into a context menu request of its own as well; the
    // second request then finds the menu open.
    if (QApplication::activePopupWidget())
        return;
    const QPoint At = Control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, At, Control->mapToGlobal(At));
    QCoreApplication::sendEvent(Control, &Event);
}

void PopUpContextMenu(QMenu &Menu, const QContextMenuEvent &Event, const QPoint &At)
{
    Menu.popup(At);
    if (Event.reason() == QContextMenuEvent::Mouse)
        return;
    const QList<QAction *> Entries = Menu.actions();
    const auto First = std::find_if(Entries.begin(), Entries.end(), [](const QAction *Entry) {
        return Entry->isVisible() && Entry->isEnabled() && !Entry->isSeparator();
    });
    if (First == Entries.end())
        return;
    Menu.setActiveAction(*First);
    // The menu itself reports an entry's focus only when an arrow key or the mouse moves to it.
    if (QAccessible::isActive()) {
        QAccessibleEvent Focus(&Menu, QAccessible::Focus);
        Focus.setChild(static_cast<int>(First - Entries.begin()));
        QAccessible::updateAccessibility(&Focus);
    }
}

TForm::TForm(QWidget *Parent) : QWidget(Parent) {}

TForm::~TForm()
{
    disconnect(FFollowFocus);
}

void TForm::HandleException(TObject *, const Exception &E)
{
    Application->ShowException(E.Message());
}

void TForm::Loaded()
{
    if (FClientWidth && FClientHeight) {
        FStoredSize = QSize(*FClientWidth, *FClientHeight);
        resize(*FStoredSize);
    }
    if (FLeft && FTop) {
        FStoredPlace = FPlace = QPoint(*FLeft, *FTop);
        move(FPlace);
    }

    for (QWidget *W = nextInFocusChain(); W != this; W = W->nextInFocusChain())
        if ((W->focusPolicy() & Qt::TabFocus) && W->isVisibleTo(this) && W->isEnabled()) {
            W->setFocus(Qt::OtherFocusReason);
            break;
        }
    // A control that moves or grows (the grid, at Create) takes the least size with it.
    for (QWidget *Control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        Control->installEventFilter(this);
    KeepControlsInside();
}

void TForm::KeepControlsInside()
{
    // From the window's corner, or the scrolling view's where they scroll: the controls' far
    // edges.
    const QWidget *Holder = FScroll ? FScroll->widget() : this;
    QSize Controls(0, 0);
    for (const QObject *Child : Holder->children()) {
        if (!Child->isWidgetType())
            continue;
        const auto *Control = static_cast<const QWidget *>(Child);
        if (!Control->isWindow() && Control != FScroll)
            Controls = Controls.expandedTo(
                QSize(Control->geometry().right() + 1, Control->geometry().bottom() + 1));
    }
    // A label that has grown with its text past the stored size is cut there, as it always was:
    // the window is never made larger than it is stored.
    QSize Least = Controls;
    if (FStoredSize)
        Least = Least.boundedTo(*FStoredSize);
    // The room PlaceOnScreen gives a window too large for the screen, so that the two agree.
    QScreen *Screen = FStoredPlace ? QGuiApplication::screenAt(*FStoredPlace) : nullptr;
    const QSize Room =
        (Screen ? Screen : screen())->availableGeometry().size().shrunkBy(FrameOf(*this));
    setMinimumSize(Least.boundedTo(Room).expandedTo(QSize(0, 0)));
}

void TForm::changeEvent(QEvent *Event)
{
    // The description sets the form's font before it creates any control, so mapping it here
    // means every control is made, and every label sized, with the font it keeps.
    if (Event->type() == QEvent::FontChange) {
        const QFont Shown = ScreenFont(font());
        if (Shown != font())
            setFont(Shown); // mapped already: the next change stops here
    }
    QWidget::changeEvent(Event);
}

void TForm::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    if (Event->spontaneous() || !FStoredPlace)
        return;
    PlaceOnScreen(false);
    // The frame is known once the window manager has put it around the window, at the latest
    // when the window is first exposed.
    if (QWindow *Window = windowHandle())
        Window->installEventFilter(this);
}

bool TForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if ((Event->type() == QEvent::Move || Event->type() == QEvent::Resize) && Watched != this &&
        Watched->parent() == (FScroll ? FScroll->widget() : this))
        KeepControlsInside();
    if (Event->type() == QEvent::Expose && Watched == windowHandle() &&
        windowHandle()->isExposed()) {
        Watched->removeEventFilter(this);
        PlaceOnScreen(true);
        FStoredPlace.reset(); // from now on the window is where the user puts it
        // The frame is known now, and with it the room the screen leaves inside it.
        KeepControlsInside();
    }
    return QWidget::eventFilter(Watched, Event);
}

void TForm::PlaceOnScreen(bool OnScreen)
{
    QScreen *Screen = QGuiApplication::screenAt(*FStoredPlace);
    const QRect Room = (Screen ? Screen : screen())->availableGeometry();
    QSize Outside = frameGeometry().size();
    const QMargins Frame = FrameOf(*this);
    if (Outside.width() > Room.width() || Outside.height() > Room.height() || FScroll) {
        ScrollControls();
        KeepControlsInside();
        // As large as the area allows, and no larger than the controls and the scroll bars that
        // the area leaves them need.
        const QSize Controls = FScroll->widget()->size();
        const QSize Most = Room.size().shrunkBy(Frame);
        const int Bar = FScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScroll);
        const bool Tall = Controls.height() > Most.height();
        const bool Wide = Controls.width() + (Tall ? Bar : 0) > Most.width();
        const QSize Inside =
            QSize(Controls.width() + (Tall ? Bar : 0), Controls.height() + (Wide ? Bar : 0))
                .boundedTo(Most);
        if (size() != Inside)
            resize(Inside);
        Outside = Inside.grownBy(Frame);
    }
    const QPoint Place(
        std::max(Room.left(), std::min(FStoredPlace->x(), Room.right() + 1 - Outside.width())),
        std::max(Room.top(), std::min(FStoredPlace->y(), Room.bottom() + 1 - Outside.height())));
    if (Place == FPlace)
        return;
    FPlace = Place;
    // The toolkit gives the window the widget's place when it shows it, so until then both are
    // set. The window's frame position asks the window manager to put the frame there, exactly,
    // even where the frame is not a whole number of the widget's pixels wide.
    if (!OnScreen)
        move(Place);
    if (windowHandle())
        windowHandle()->setFramePosition(Place);
}

void TForm::ScrollControls()
{
    if (FScroll)
        return;
    // The tab order, which moving a control to another parent would lose.
    std::vector<QWidget *> Order;
    for (QWidget *W = nextInFocusChain(); W != this; W = W->nextInFocusChain())
        if (W->parentWidget() == this && W->focusPolicy() != Qt::NoFocus)
            Order.push_back(W);
    QWidget *Focused = focusWidget();

    auto *Controls = new QWidget;
    Controls->setObjectName("qt_form_controls");
    Controls->setFixedSize(size());
    const QObjectList Children = children(); // changes as they move
    for (QObject *Child : Children) {
        auto *W = qobject_cast<QWidget *>(Child);
        if (!W || W->isWindow())
            continue;
        const QRect Place = W->geometry();
        const bool Hidden = W->isHidden();
        W->setParent(Controls);
        W->setGeometry(Place);
        W->setVisible(!Hidden);
    }
    for (std::size_t I = 1; I < Order.size(); ++I)
        QWidget::setTabOrder(Order[I - 1], Order[I]);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName("qt_form_scroll");
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setFocusPolicy(Qt::NoFocus);
    FScroll->setBackgroundRole(backgroundRole());
    FScroll->setWidget(Controls);
    FScroll->setGeometry(rect());
    FScroll->show();
    if (Focused)
        Focused->setFocus(Qt::OtherFocusReason);
    // Whatever moves the focus, by a key, a click or the program, the control is scrolled to.
    FFollowFocus = connect(qApp, &QApplication::focusChanged, FScroll,
                           [this](QWidget *, QWidget *Now) { ShowControl(Now); });
}

void TForm::ShowControl(QWidget *Control)
{
    QWidget *Controls = FScroll ? FScroll->widget() : nullptr;
    if (!Control || !Controls || !Controls->isAncestorOf(Control))
        return;
    // The view's own scrolling to a widget shows a text field's cursor alone.
    const QRect Where(Control->mapTo(Controls, QPoint(0, 0)), Control->size());
    const auto Show = [](QScrollBar *Bar, int First, int Last, int Room) {
        if (First < Bar->value() || Last - First + 1 > Room)
            Bar->setValue(First);
        else if (Last >= Bar->value() + Room)
            Bar->setValue(Last + 1 - Room);
    };
    Show(FScroll->verticalScrollBar(), Where.top(), Where.bottom(), FScroll->viewport()->height());
    Show(FScroll->horizontalScrollBar(), Where.left(), Where.right(), FScroll->viewport()->width());
}

void TForm::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    if (FScroll)
        FScroll->setGeometry(rect());
}

void TForm::setActiveControl(QWidget *Control)
{
    Control->setFocus(Qt::OtherFocusReason);
}

TLabel::TLabel(QWidget *Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
}

TLabel::~TLabel()
{
    if (FObserving)
        QAccessible::removeActivationObserver(this);
}

void TLabel::setToolTipSource(std::function<QString()> Source)
{
    FToolTipSource = std::move(Source);
    if (!FToolTipSource)
        return;
    // A screen reader reads the tooltip as the description, from the toolkit, at any time.
    if (QAccessible::isActive()) {
        MakeToolTip();
        return;
    }
    if (!FObserving) {
        QAccessible::installActivationObserver(this);
        FObserving = true;
    }
}

QString TLabel::ToolTip()
{
    MakeToolTip();
    return toolTip();
}

void TLabel::MakeToolTip()
{
    // It goes on observing: the toolkit calls each observer in turn by its place in a list, and
    // leaving the list from there would skip the next one.
    if (!FToolTipSource)
        return;
    const std::function<QString()> Source = std::move(FToolTipSource);
    FToolTipSource = nullptr;
    setToolTip(Source());
}

void TLabel::accessibilityActiveChanged(bool Active)
{
    if (Active)
        MakeToolTip();
}

bool TLabel::event(QEvent *Event)
{
    if (Event->type() == QEvent::ToolTip)
        MakeToolTip();
    return QLabel::event(Event);
}

void TLabel::setCaption(const QString &Caption)
{
    setText(Caption);
    adjustSize();
}

void TLabel::setCaption(const std::string &Caption)
{
    setCaption(QString::fromStdString(Caption));
}

void TLabel::setDimmed(bool Dimmed)
{
    if (Dimmed == FDimmed)
        return;
    FDimmed = Dimmed;
    update();
}

void TLabel::paintEvent(QPaintEvent *Event)
{
    if (!FDimmed) {
        QLabel::paintEvent(Event);
        return;
    }
    // The disabled colour is taken from the palette as it is at this moment, so a change of
    // palette or theme while dimmed shows at once. Drawn as the label draws a plain text.
    QPainter Painter(this);
    drawFrame(&Painter);
    QStyleOption Option;
    Option.initFrom(this);
    Option.palette.setCurrentColorGroup(QPalette::Disabled);
    const int Margin = margin();
    int Flags = QStyle::visualAlignment(layoutDirection(), alignment());
    if (wordWrap())
        Flags |= Qt::TextWordWrap;
    if (buddy())
        Flags |= Qt::TextShowMnemonic;
    style()->drawItemText(&Painter, contentsRect().adjusted(Margin, Margin, -Margin, -Margin),
                          Flags, Option.palette, true, text(), foregroundRole());
}

void TLabel::changeEvent(QEvent *Event)
{
    QLabel::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        adjustSize();
}

TEdit::TEdit(QWidget *Parent) : QLineEdit(Parent)
{
    // No limit unless the form sets one: the line edit's default would cut a long text.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    BoundLength(this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &Text) {
        FLastText = Text;
        emit OnChange(this);
    });
}

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string &Text)
{
    setText(QString::fromStdString(Text));
}

bool TEdit::FireKeyPress(char16_t &Key)
{
    return !OnKeyPress || Application->Guard(this, [&] { OnKeyPress(this, Key); });
}

QString TEdit::Filtered(const QString &Typed)
{
    QString Kept;
    for (const QChar Character : Typed) {
        char16_t Key = Character.unicode();
        if (!FireKeyPress(Key))
            Key = 0;
        if (Key != 0)
            Kept += QChar(Key);
    }
    return Kept;
}

void TEdit::TypeFiltered(const QString &Kept)
{
    QString Run;
    for (const QChar Character : Kept) {
        if (Character == u'\b') {
            if (!Run.isEmpty())
                insert(std::exchange(Run, {}));
            backspace();
        } else if (!IsControl(Character)) {
            Run += Character;
        }
    }
    if (!Run.isEmpty())
        insert(Run);
}

void TEdit::contextMenuEvent(QContextMenuEvent *Event)
{
    QMenu *Menu = createStandardContextMenu();
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction *Paste = ShowingShortcut(*Menu, QKeySequence::Paste)) {
        disconnect(Paste, &QAction::triggered, this, nullptr);
        connect(Paste, &QAction::triggered, this, [this] { this->Paste(QClipboard::Clipboard); });
    }
    PopUpContextMenu(*Menu, *Event, Event->globalPos());
}

void TEdit::Paste(QClipboard::Mode Mode)
{
    if (PasteRefused(*this, Mode))
        return;
    if (FMaxLength <= 0 && Mode == QClipboard::Clipboard) {
        paste();
        return;
    }
    QString Kept = text();
    if (hasSelectedText())
        Kept.remove(selectionStart(), selectedText().size());
    const QString Fits = FirstCharacters(QGuiApplication::clipboard()->text(Mode),
                                         std::max<qsizetype>(FMaxLength - Characters(Kept), 0));
    if (!Fits.isEmpty() || hasSelectedText())
        insert(Fits);
}

void TEdit::LineEditKey(QKeyEvent *Event)
{
    if (FMaxLength > 0 && !isReadOnly() && Event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TEdit::mouseReleaseEvent(QMouseEvent *Event)
{
    // The middle button pastes the desktop's selection.
    if (Event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection() &&
        (FMaxLength > 0 || PasteRefused(*this, QClipboard::Selection))) {
        if (FMaxLength > 0) {
            deselect();
            Paste(QClipboard::Selection);
        }
        Event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}

void TEdit::keyPressEvent(QKeyEvent *Event)
{
    if (IsContextMenuKey(*Event)) {
        OpenContextMenuByKey(this);
        Event->accept();
        return;
    }
    if (const std::optional<char16_t> Control = ControlCharacter(*Event)) {
        char16_t Key = *Control;
        if (!FireKeyPress(Key) || Key == 0) {
            Event->accept();
            return;
        }
        // A control character let through as it came does what its key does (Enter, Ctrl+V),
        // except a backspace code, which deletes whichever key typed it (Ctrl+H too).
        if (Key != *Control || Key == u'\b') {
            TypeFiltered(QString(QChar(Key)));
            Event->accept();
            return;
        }
        LineEditKey(Event);
        return;
    }
    if (const QString Typed = TypedText(*Event); !Typed.isEmpty()) {
        const QString Kept = Filtered(Typed);
        if (Kept == Typed && std::none_of(Kept.begin(), Kept.end(), IsControl)) {
            QLineEdit::keyPressEvent(Event);
            return;
        }
        TypeFiltered(Kept);
        Event->accept();
        return;
    }
    if (!Event->text().isEmpty()) {
        // A key that types nothing here (a shortcut with Ctrl, Delete) still does what it does,
        // but the line edit must not take its text unfiltered.
        QKeyEvent Bare(Event->type(), Event->key(), Event->modifiers(), Event->nativeScanCode(),
                       Event->nativeVirtualKey(), Event->nativeModifiers(), QString(),
                       Event->isAutoRepeat(), static_cast<quint16>(Event->count()));
        LineEditKey(&Bare);
        Event->setAccepted(Bare.isAccepted());
        return;
    }
    LineEditKey(Event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *Event)
{
    // An input method commits what it composed as text, without key presses.
    const QString Committed = Event->commitString();
    const QString Kept = Filtered(Committed);
    if (Kept == Committed && std::none_of(Kept.begin(), Kept.end(), IsControl)) {
        QLineEdit::inputMethodEvent(Event);
        return;
    }
    if (std::any_of(Kept.begin(), Kept.end(), IsControl)) {
        // Control characters are typed as keys type them: the composition ends, and what is
        // left is typed one character after another.
        QInputMethodEvent Ended;
        QLineEdit::inputMethodEvent(&Ended);
        TypeFiltered(Kept);
        return;
    }
    QInputMethodEvent Filtered(Event->preeditString(), Event->attributes());
    Filtered.setCommitString(Kept, Event->replacementStart(), Event->replacementLength());
    QLineEdit::inputMethodEvent(&Filtered);
}

TButton::TButton(QWidget *Parent) : QPushButton(Parent)
{
    // Enter presses a focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { emit OnClick(this); });
}

TComboBox::TComboBox(QWidget *Parent) : QComboBox(Parent)
{
    connect(this, &QComboBox::activated, this, [this] {
        emit OnChange(this);
        // A choice made with the keys on the closed box changes only its text, which a screen
        // reader does not follow there; the open list speaks its items itself, and the box its
        // text when the list closes. Said after what the choice itself made known.
        if (hasFocus() && !view()->isVisible() && !FListClosing)
            Announce(this, currentText());
    });
}

void TComboBox::hidePopup()
{
    // The list closes before it reports the choice made in it.
    FListClosing = true;
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { FListClosing = false; });
}

void TComboBox::showPopup()
{
    // At every opening, so that items added or renamed since, and a change of font or screen,
    // count.
    FitListToItems();
    QComboBox::showPopup();
    // With nothing chosen yet, the keys start from the first item: Enter takes it, Down goes on
    // to the second.
    if (currentIndex() < 0 && count() > 0)
        view()->setCurrentIndex(model()->index(0, modelColumn(), rootModelIndex()));
}

void TComboBox::paintEvent(QPaintEvent *)
{
    // As the box paints itself, but for the text's end.
    QStylePainter Painter(this);
    Painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox Option;
    initStyleOption(&Option);
    Painter.drawComplexControl(QStyle::CC_ComboBox, Option);
    // The styles draw the label a pixel in from each side of the edit field.
    const QRect Field =
        style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, this);
    Option.currentText =
        fontMetrics().elidedText(Option.currentText, Qt::ElideRight, Field.width() - 2);
    Painter.drawControl(QStyle::CE_ComboBoxLabel, Option);
}

void TComboBox::FitListToItems()
{
    QAbstractItemView *List = view();
    QAbstractItemDelegate *Delegate = List->itemDelegate();
    const QFontMetrics Metrics(List->font());
    // Each item as the list's delegate sizes it around its text in the list's font: a style that
    // draws the items as menu items sizes them, as a menu does, from their text's size.
    QStyleOptionViewItem Option;
    Option.initFrom(List);
    Option.font = List->font();
    Option.fontMetrics = Metrics;
    int Widest = 0;
    for (int Row = 0; Row < count(); ++Row) {
        const QModelIndex Index = model()->index(Row, modelColumn(), rootModelIndex());
        const int Text = Metrics.horizontalAdvance(itemText(Row));
        Option.rect = QRect(0, 0, Text, Metrics.height());
        Widest = std::max({Widest, Text, Delegate ? Delegate->sizeHint(Option, Index).width() : 0});
    }
    int Needed = Widest + 2 * List->frameWidth();
    if (count() > maxVisibleItems() && List->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        Needed += List->verticalScrollBar()->sizeHint().width();
    List->setMinimumWidth(Needed);
    // The list's frame around it must still fit on the screen, which Qt keeps the list inside.
    QWidget *Frame = List->parentWidget();
    if (!Frame || !screen())
        return;
    if (QLayout *Layout = Frame->layout())
        Layout->invalidate();
    const int Over = Frame->minimumSizeHint().width() - screen()->availableGeometry().width();
    if (Over > 0)
        List->setMinimumWidth(std::max(Needed - Over, 0));
}
