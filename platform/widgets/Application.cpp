#include "platform/widgets/Application.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QScrollBar>
#include <QStringView>
#include <QTextLayout>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif
#include <memory>
#include <optional>

namespace {

TApplication TheApplication;

#ifdef __GLIBC__
// The dynamic linker reads the relocations of the object this code is in once, as it loads it
// (those of calls into other libraries, bound at a function's first call, are another table,
// which stays); their pages would then stay mapped for nothing, about 50 kB of the window's
// library. Only whole pages of the table, in a segment that is never written, are let go: the
// system maps them again from the file if they are ever read.
void ReleaseLoadRelocations()
{
    dl_iterate_phdr(
        [](dl_phdr_info *Info, std::size_t, void *) -> int {
            const ElfW(Phdr) *const Begin = Info->dlpi_phdr;
            const ElfW(Phdr) *const End = Begin + Info->dlpi_phnum;
            // The segment loaded from the file that holds Size bytes at Address, or none.
            const auto LoadedAt = [&](ElfW(Addr) Address, ElfW(Addr) Size) -> const ElfW(Phdr) * {
                for (const ElfW(Phdr) *Segment = Begin; Segment != End; ++Segment) {
                    const ElfW(Addr) Start = Info->dlpi_addr + Segment->p_vaddr;
                    if (Segment->p_type == PT_LOAD && Address >= Start &&
                        Size <= Segment->p_filesz && Address - Start <= Segment->p_filesz - Size)
                        return Segment;
                }
                return nullptr;
            };
            if (!LoadedAt(reinterpret_cast<ElfW(Addr)>(&ReleaseLoadRelocations), 1))
                return 0; // another object
            for (const ElfW(Phdr) *Segment = Begin; Segment != End; ++Segment) {
                if (Segment->p_type != PT_DYNAMIC)
                    continue;
                ElfW(Addr) Table = 0, Size = 0;
                for (const auto *Entry =
                         reinterpret_cast<const ElfW(Dyn) *>(Info->dlpi_addr + Segment->p_vaddr);
                     Entry->d_tag != DT_NULL; ++Entry)
                    if (Entry->d_tag == DT_RELA)
                        Table = Entry->d_un.d_ptr;
                    else if (Entry->d_tag == DT_RELASZ)
                        Size = Entry->d_un.d_val;
                // The loader makes the addresses of a writable dynamic section absolute.
                if (Table && Table < Info->dlpi_addr)
                    Table += Info->dlpi_addr;
                const ElfW(Phdr) *Holder = Table && Size ? LoadedAt(Table, Size) : nullptr;
                if (!Holder || (Holder->p_flags & PF_W))
                    return 1;
                const auto Page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
                const ElfW(Addr) First = (Table + Page - 1) / Page * Page;
                const ElfW(Addr) Last = (Table + Size) / Page * Page;
                if (Last > First)
                    madvise(reinterpret_cast<void *>(First), Last - First, MADV_DONTNEED);
                return 1;
            }
            return 1;
        },
        nullptr);
}
#endif

QMargins Larger(const QMargins &A, const QMargins &B)
{
    return {std::max(A.left(), B.left()), std::max(A.top(), B.top()),
            std::max(A.right(), B.right()), std::max(A.bottom(), B.bottom())};
}

// How a box's view wraps Text: at word boundaries, and inside a word longer than a line. The
// toolkit looks for a word's end before it breaks inside the word, for each line anew, so a word
// far longer than a line would take time growing with the square of its length: a text holding
// such a word is broken anywhere, as that word would be.
QTextOption::WrapMode ViewWrapping(const QString &Text)
{
    constexpr qsizetype LongWord = 1024;
    qsizetype Run = 0;
    for (const QChar C : Text) {
        Run = C.isSpace() ? 0 : Run + 1;
        if (Run > LongWord)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// A message or error box that belongs to a window and fits the screen. While the box fits, it is
// the toolkit's message box as it lays itself out. When it would not, its label gives way to a
// read-only view of the same text, which wraps at word boundaries (inside a word longer than a
// line) and scrolls, and which is as large as the text needs up to two thirds of the available
// width and the whole available height. Either way the box keeps the whole text as its own, and
// sits centred on the available area of its owner's screen, not over its owner.
class TBox : public QMessageBox
{
public:
    // Spoken: what a screen reader says for the text, which it reads from the label or, once the
    // text is in the view, from the box's description.
    TBox(Icon BoxIcon, const QString &Text, const QString &Spoken, QWidget *Owner)
        : QMessageBox(BoxIcon, Application->Title(), QString(), QMessageBox::Ok, Owner),
          FOwner(Owner), FSpoken(AccessibleText(Spoken))
    {
        // The texts come from the user's input as often as not: never read them as markup.
        setTextFormat(Qt::PlainText);
        // The platform's box says OK in every language, on a plain button.
        button(QMessageBox::Ok)->setText("OK");
        button(QMessageBox::Ok)->setIcon(QIcon());
        FLabel = TextLabel();
        QLabel *const Label = FLabel;
        if (Label && FSpoken != Text)
            Label->setAccessibleName(FSpoken);
        // A text taller than the screen even in lines as wide as the screen is never laid out
        // as a label: the box measures its label before it shows, at the label's full height.
        const bool InView = Label && TallerThanTheRoom(Text);
        if (InView)
            Label->hide();
        setText(Text);
        if (InView)
            ShowTextInView();
    }

protected:
    void showEvent(QShowEvent *Event) override
    {
        QMessageBox::showEvent(Event); // sizes the box to its text and places it over its owner
        Fit();
    }

    bool event(QEvent *Event) override
    {
        // The toolkit's box sizes itself by its layout; with the view in it, the view's size is
        // then fitted again, which changes nothing where the two agree.
        const bool Handled = QMessageBox::event(Event);
        if (Event->type() == QEvent::LayoutRequest && FView && isVisible())
            Fit();
        return Handled;
    }

    void keyPressEvent(QKeyEvent *Event) override
    {
        // The keys reach the box from its OK button, which has the focus as it opens, and the
        // toolkit's box copies its text by them only on Windows: a selectable text takes them
        // from wherever the focus is in the box.
        const bool Selectable =
            FLabel && FLabel->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
        if (Selectable && Event->matches(QKeySequence::SelectAll)) {
            if (FView)
                FView->selectAll();
            else
                FLabel->setSelection(0, static_cast<int>(FLabel->text().size()));
            Event->accept();
            return;
        }
        if (Selectable && Event->matches(QKeySequence::Copy)) {
            if (FView)
                FView->copy();
            else if (FLabel->hasSelectedText()) {
                // The label gives its selection's line ends as the text layout's separators.
                QString Selected = FLabel->selectedText();
                Selected.replace(QChar::ParagraphSeparator, u'\n')
                    .replace(QChar::LineSeparator, u'\n');
                QGuiApplication::clipboard()->setText(Selected);
            }
            Event->accept();
            return;
        }
        QMessageBox::keyPressEvent(Event);
    }

private:
    // The label the toolkit's box shows its text in: the one that shows a text it is given, found
    // by a text no other label holds.
    QLabel *TextLabel()
    {
        const QString Probe(u'\uFFFC');
        setText(Probe);
        QLabel *Found = nullptr;
        for (QLabel *Label : findChildren<QLabel *>())
            if (Label->text() == Probe)
                Found = Label;
        setText(QString());
        return Found;
    }

    QScreen *Screen() const { return FOwner ? FOwner->screen() : screen(); }

    // The frame is not known before the window manager has put one around the box; the owner's,
    // from the same window manager, stands in for it until then.
    QMargins Frame() const
    {
        return FOwner ? Larger(FrameOf(*this), FrameOf(*FOwner)) : FrameOf(*this);
    }

    // The toolkit's box grows only so wide, and its label breaks lines between words only: a word
    // wider than that (a long number) would be cut.
    bool LabelCutsAWord() const
    {
        const QLabel *Label = FLabel;
        if (!Label || !Label->isVisible())
            return false;
        const QFontMetrics Metrics(Label->font());
        for (const QString &Word : text().split(u' '))
            for (const QString &Line : Word.split(u'\n'))
                if (Metrics.horizontalAdvance(Line) > Label->contentsRect().width())
                    return true;
        return false;
    }

    // Whether Text needs more lines than the room holds, broken anywhere to lines as wide as
    // the room; only as much of it as the room holds is laid out.
    bool TallerThanTheRoom(const QString &Text) const
    {
        const QRect Room = this->Room();
        const QFontMetrics Metrics(font());
        const int MostLines = Room.height() / std::max(1, Metrics.lineSpacing());
        QTextOption Anywhere;
        Anywhere.setWrapMode(QTextOption::WrapAnywhere);
        int Lines = 0;
        for (const QStringView Line : QStringView(Text).tokenize(u'\n')) {
            QTextLayout Layout(Line.toString(), font());
            Layout.setTextOption(Anywhere);
            Layout.beginLayout();
            int InLine = 0;
            for (QTextLine L = Layout.createLine(); L.isValid() && Lines + InLine <= MostLines;
                 L = Layout.createLine()) {
                L.setLineWidth(Room.width());
                ++InLine;
            }
            Layout.endLayout();
            Lines += std::max(1, InLine);
            if (Lines > MostLines)
                return true;
        }
        return false;
    }

    // The largest the box may be, without its frame.
    QRect Room() const { return Screen()->availableGeometry() - Frame(); }

    void Fit()
    {
        const QRect Room = this->Room();
        if (!FView)
            layout()->activate(); // the label's width, as the box will show it
        if (!FView && (width() > Room.width() || height() > Room.height() || LabelCutsAWord()))
            ShowTextInView();
        if (FView) {
            SizeView();
            // Only a change: a new size asks for a layout, which comes back here.
            const QSize Wanted = layout()->totalMinimumSize();
            if (minimumSize() != Wanted || maximumSize() != Wanted)
                setFixedSize(Wanted);
        }
        // Centred on the available area.
        const QRect Available = Screen()->availableGeometry();
        const QSize Outside = size().grownBy(this->Frame());
        const QPoint Place(Available.left() + (Available.width() - Outside.width()) / 2,
                           Available.top() + (Available.height() - Outside.height()) / 2);
        if (Place == FPlace)
            return;
        FPlace = Place;
        // Placed by its inside, where the frame's corner is at Place: the window manager puts the
        // frame around the inside where the box asks.
        const QMargins Frame = this->Frame();
        setGeometry(QRect(Place + QPoint(Frame.left(), Frame.top()), size()));
    }

    void ShowTextInView()
    {
        auto *Grid = qobject_cast<QGridLayout *>(layout());
        QLabel *const Label = FLabel;
        if (!Grid || !Label)
            return;
        int Row = 0, Column = 0, Rows = 1, Columns = 1;
        Grid->getItemPosition(Grid->indexOf(Label), &Row, &Column, &Rows, &Columns);
        Label->hide();
        // A screen reader reads a box's labels and, where it has none, its description; it does
        // not read a view.
        setAccessibleDescription(FSpoken);
        FView = new QPlainTextEdit(this);
        FView->setReadOnly(true);
        // Selectable from the keyboard too where the label was.
        if (textInteractionFlags() & Qt::TextSelectableByKeyboard)
            FView->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        FView->setWordWrapMode(ViewWrapping(text()));
        FView->setPlainText(text());
        Grid->addWidget(FView, Row, Column, Rows, Columns);
        // Now, not when the layout gets round to it: a hidden view takes no room, and the box
        // would reach the screen at the size of its buttons alone.
        FView->show();
        // A size to start from; SizeView measures what the box puts around it.
        FView->setFixedSize(1000, 1000);
        SizeView();
    }

    // As wide as the longest line and as tall as the wrapped text, each up to what the room
    // leaves beside the icon and above the button.
    void SizeView()
    {
        // What the box puts around the view: icon, button, margins.
        layout()->activate();
        const QSize Around = layout()->totalMinimumSize() - FView->minimumSize();
        const QRect Room = this->Room();
        const int WidestBox = std::min(Room.width(), Screen()->availableGeometry().width() * 2 / 3);
        const int Widest = std::max(1, WidestBox - Around.width());
        const int Tallest = std::max(1, Room.height() - Around.height());

        const int Margin = 2 * (FView->frameWidth() +
                                static_cast<int>(std::ceil(FView->document()->documentMargin())));
        const int Bar = FView->verticalScrollBar()->sizeHint().width();
        const QFontMetrics Metrics(FView->font());
        const QString Text = text();

        // Measured once: the box is fitted again whenever it is laid out.
        if (!FLongestLine) {
            const int Screen = this->Screen()->availableGeometry().width();
            FLongestLine = 0;
            for (const QStringView Line : QStringView(Text).tokenize(u'\n')) {
                FLongestLine = std::max(*FLongestLine, Metrics.horizontalAdvance(Line.toString()));
                if (*FLongestLine >= Screen)
                    break;
            }
        }
        const int Width = std::min(*FLongestLine + Margin + Bar, Widest);

        QTextOption Wrapping;
        Wrapping.setWrapMode(FView->wordWrapMode());
        int Height = Margin;
        for (const QStringView Line : QStringView(Text).tokenize(u'\n')) {
            QTextLayout Layout(Line.toString(), FView->font());
            Layout.setTextOption(Wrapping);
            Layout.beginLayout();
            int Lines = 0;
            // Lines past the tallest view would be scrolled to: no need to lay them out.
            for (QTextLine L = Layout.createLine();
                 L.isValid() && Height + Lines * Metrics.lineSpacing() < Tallest;
                 L = Layout.createLine()) {
                L.setLineWidth(std::max(1, Width - Margin - Bar));
                ++Lines;
            }
            Layout.endLayout();
            Height += std::max(1, Lines) * Metrics.lineSpacing();
            if (Height >= Tallest)
                break;
        }
        const QSize Size(Width, std::min(Height, Tallest));
        if (FView->minimumSize() != Size || FView->maximumSize() != Size)
            FView->setFixedSize(Size);
    }

    QWidget *FOwner;
    QString FSpoken;
    QPointer<QLabel> FLabel; // the toolkit's, which it owns
    QPlainTextEdit *FView = nullptr;
    std::optional<int> FLongestLine; // the width of the text's longest line in the view, up to
                                     // the screen's
    std::optional<QPoint> FPlace;    // where Fit last put the frame
};

// The program's icon at each size it has: square raw RGBA pixels, 8 bits a channel, row by row,
// taken as they are so that no image reader (and none of its plugins) is needed. A file's side
// follows from its length.
QIcon ProgramIconPixmaps()
{
    QIcon Icon;
    for (QDirIterator Sizes(":/MAINICON", QDir::Files); Sizes.hasNext();) {
        const QByteArray Pixels = QResource(Sizes.next()).uncompressedData();
        const auto Side = static_cast<int>(std::lround(std::sqrt(Pixels.size() / 4.0)));
        if (Side == 0 || qsizetype{4} * Side * Side != Pixels.size())
            continue;
        Icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(Pixels.constData()), Side,
                                      Side, 4 * Side, QImage::Format_RGBA8888)));
    }
    return Icon;
}

bool HasProgramIcon()
{
    return QResource(":/MAINICON").isValid();
}

// The program's icon, whose pixmaps are made when something first asks for them: a window
// system asks once, as the window is made, and the offscreen platform never does. It answers as
// the toolkit's icon of those pixmaps, which it holds, answers at a device pixel ratio of 1: the
// caller has scaled the size already.
class TProgramIconEngine final : public QIconEngine
{
public:
    TProgramIconEngine() : FIcon(std::make_shared<std::optional<QIcon>>()) {}

    QPixmap pixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return Icon().pixmap(Size, 1.0, Mode, State);
    }

    QSize actualSize(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return pixmap(Size, Mode, State).size();
    }

    // As the toolkit's engine of pixmaps paints: the pixmap for the rectangle in the painted
    // device's pixels.
    void paint(QPainter *Painter, const QRect &Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        const QPaintDevice *Device = Painter->device();
        const qreal Ratio = Device ? Device->devicePixelRatio() : qApp->devicePixelRatio();
        Painter->drawPixmap(Rect, pixmap(Rect.size() * Ratio, Mode, State));
    }

    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override
    {
        return Icon().availableSizes(Mode, State);
    }

    bool isNull() override { return Icon().isNull(); }

    QString key() const override { return QStringLiteral("TProgramIconEngine"); }

    QIconEngine *clone() const override { return new TProgramIconEngine(*this); }

private:
    TProgramIconEngine(const TProgramIconEngine &) = default;

    const QIcon &Icon()
    {
        if (!*FIcon)
            *FIcon = ProgramIconPixmaps();
        return **FIcon;
    }

    // Shared by the engine's copies, which the toolkit makes of an icon it changes.
    std::shared_ptr<std::optional<QIcon>> FIcon;
};

void ShowBox(QMessageBox::Icon Icon, const std::string &Text, const std::string &SpokenNote = {},
             bool Selectable = false)
{
    QWidget *Owner = Application->MainForm();
    if (!Owner && QApplication::activeWindow())
        Owner = QApplication::activeWindow()->window();
    const QString Shown = ShownText(QString::fromStdString(Text));
    const QString Spoken =
        SpokenText(SpokenNote.empty() ? Shown : Shown + u' ' + QString::fromStdString(SpokenNote));
    TBox Box(Icon, Shown, Spoken, Owner);
    if (Selectable)
        Box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Box.exec();
}

} // namespace

TApplication *const Application = &TheApplication;

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    Terminate();
}

void TApplication::Terminate()
{
    FForms.clear();
    FOwnApplication.reset(); // and with it the translator
}

void TApplication::Initialize(const char *ProgramPath)
{
#ifdef __GLIBC__
    // Blocks of 128 kB and more (a window's pixels, a long text) get mappings of their own, which
    // go back to the system when freed. Left to itself the allocator raises that bound to the
    // largest block freed so far, and a window sized afresh each time it opens then leaves its
    // old pixels as a hole in the heap each time.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ReleaseLoadRelocations();
#endif
    if (!QApplication::instance()) {
        FProgramPath = ProgramPath ? ProgramPath : "";
        FArgv[0] = FProgramPath.data();
        FOwnApplication = std::make_unique<QApplication>(FArgc, FArgv);
        // Lets the desktop match the windows to the program's menu entry and icon.
        QGuiApplication::setDesktopFileName(Title());
    }
    InstallAccessibility();
    if (HasProgramIcon())
        QApplication::setWindowIcon(QIcon(new TProgramIconEngine));
    // The toolkit's own texts in the user's language, where Qt has them translated. In the C
    // locale they stay English, the toolkit's own: Qt's catalogues each name a language, so
    // none is looked for.
    const QLocale Locale;
    if (!FToolkitTexts && Locale.language() != QLocale::C) {
        auto *Texts = new QTranslator(QCoreApplication::instance());
        if (Texts->load(Locale, "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(Texts);
            FToolkitTexts = Texts;
        } else {
            delete Texts;
        }
    }
}

void TApplication::Run()
{
    if (FForms.empty())
        return;
    FForms.front()->show();
    QApplication::exec();
    // The toolkit must end before the program's static objects do: its own go first.
    Terminate();
}

QWidget *TApplication::MainForm() const
{
    return FForms.empty() ? nullptr : FForms.front().get();
}

QString TApplication::Title() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::HandleException(QObject *Sender, const Exception &E) noexcept
{
    // The form the sender is on, found afresh each time: no form registers itself for this, so
    // none can leave a registration behind.
    QObject *On = Sender;
    while (On && !On->isWidgetType())
        On = On->parent();
    if (auto *Form = On ? qobject_cast<TForm *>(static_cast<QWidget *>(On)->window()) : nullptr) {
        try {
            Form->HandleException(Sender, E);
            return;
        } catch (...) {
            // The form's handling of the error failed itself: show what it was given.
        }
    }
    ShowException(E.Message());
}

void TApplication::ShowException(const std::string &Message, const std::string &SpokenNote)
{
    ShowBox(QMessageBox::Critical, ErrorBoxText(Message), SpokenNote);
}

void ShowMessage(const std::string &Text)
{
    ShowBox(QMessageBox::NoIcon, Text);
}

void ShowSelectableMessage(const std::string &Text)
{
    ShowBox(QMessageBox::NoIcon, Text, {}, true);
}
