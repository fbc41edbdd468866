/*
 * Turns the program's arguments into a TCommandLine and carries out the requests that need no
 * window. ReadCommandLine gathers the options in whatever order they come, then checks how they
 * combine, and returns either a request or a Wrong line with its complaint in two languages.
 * RunWithoutWindow acts on the mode; for answers it builds one text for a variant or file and
 * writes it before the next. The overload without streams wraps stdout and stderr, remembers why a
 * write first failed and closes stdout, so nothing may be printed there after it.
 */
#include "app/commandline/CommandLine.h"

#include "app/load/Load.h"
#include "matrix/Variant.h"
#include "platform/core/CellStore.h"
#include "ui/classwork/AnswerKey.h"
#include "ui/classwork/MatrixFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ext/stdio_sync_filebuf.h>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace {

// The options that take a value.
constexpr std::string_view WithValue[] = {"--variant", "--variants", "--cols",
                                          "--rows",    "--range",    "--x",
                                          "--row",     "--format",   "--scale"};

// Reads a count of columns or rows: "7" gives 7, while "10", or text that DecimalNumber gives no
// number for, gives nullopt.
std::optional<std::int32_t> Count(std::string_view Text)
{
    const std::optional<std::int32_t> Number = DecimalNumber(Text);
    // The empty optional is tested first, since the comparisons after it dereference Number.
    if (!Number || *Number < 0 || *Number > 9)
        return std::nullopt;
    return Number;
}

// The scale is only checked here; the caller keeps the text itself. std::from_chars ignores the
// locale, so "1.5" is read the same way in a locale whose decimal sign is a comma.
bool IsScale(std::string_view Text)
{
    double Factor = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Factor);
    // The whole text has to be used up: "1,5" parses as 1 and stops at the comma, so End falls
    // short and it is refused. The bounds are written so that a NaN, which from_chars can read,
    // fails them too.
    return Error == std::errc() && End == Text.data() + Text.size() && Factor >= 0.5 && Factor <= 8;
}

// Starts from a fresh TCommandLine, so whatever options were read before the mistake are dropped.
// Both texts are filled because the language is chosen only when the complaint is printed.
TCommandLine Wrong(std::string Why, std::string InEnglish)
{
    TCommandLine Line;
    Line.Mode = TCommandLine::TMode::Wrong;
    Line.Error = std::move(Why);
    Line.ErrorInEnglish = std::move(InEnglish);
    return Line;
}

// A variant's request refused, after the option that gave it: Russian is the refusal's text.
TCommandLine WrongRequest(const std::string &Option, const std::string &Russian,
                          const std::variant<TVariantRequest, std::string> &InEnglish)
{
    // InEnglish must hold a refusal and not a request, or std::get throws. Callers get it by
    // repeating, in English, the read that has just failed.
    return Wrong(Option + ": " + Russian, Option + ": " + std::get<std::string>(InEnglish));
}

// Variants A-B, or one variant N.
bool ReadVariants(std::string_view Text, std::int32_t &First, std::int32_t &Last)
{
    // Without a dash, find gives npos and substr(0, npos) is the whole text, so "17" is read as A
    // and then copied to B: variants 17 to 17. "5-7" is cut into "5" and "7".
    const std::size_t Dash = Text.find('-');
    const std::optional<std::int32_t> A = DecimalNumber(Text.substr(0, Dash));
    const std::optional<std::int32_t> B =
        Dash == std::string_view::npos ? A : DecimalNumber(Text.substr(Dash + 1));
    // A is checked only from below and B only from above; with A no greater than B, that keeps
    // both within the limits.
    if (!A || !B || *A < FirstVariant || *B > LastVariant || *A > *B)
        return false;
    // First and Last are written only once everything has passed, so a refused text leaves them as
    // they were.
    First = *A;
    Last = *B;
    return true;
}

const char *Value(const char *Russian, const char *English, bool InRussian)
{
    return InRussian ? Russian : English;
}

// Appends a name as one field of a line: a tab or a line end in it would start another.
void AppendOneField(std::string &Text, std::string_view Name)
{
    // Marks where the name begins, so that the tabs already in Text as separators are left alone.
    const std::size_t From = Text.size();
    Text += Name;
    for (std::size_t I = From; I < Text.size(); ++I)
        if (Text[I] == '\t' || Text[I] == '\n' || Text[I] == '\r')
            Text[I] = ' ';
}

// Appends a number's decimal text, as the grid's cells hold a variant's numbers.
void AppendNumber(std::string &Text, std::int32_t Number)
{
    // The longest std::int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    char Digits[16];
    const auto End = std::to_chars(Digits, Digits + sizeof Digits, Number).ptr;
    // to_chars writes no terminating null, so the digits are appended up to the end it returned.
    Text.append(Digits, End);
}

// Between goes before each cell but the first, so the row ends without a separator; a row of no
// cells appends nothing. The line end is left to the caller.
void AppendRow(std::string &Text, const std::vector<std::string> &Cells, std::string_view Between)
{
    for (std::size_t C = 0; C < Cells.size(); ++C) {
        if (C)
            Text += Between;
        Text += Cells[C];
    }
}

// The answer on one line: the result line's two lines joined by a space, the turned matrix's
// rows by " / " and its cells by spaces.
void AppendAnswerLine(std::string &Text, const TAnswer &Answer)
{
    // Only task 3 with an empty Text is printed from Turned; a task 3 that has a Text is printed
    // like the other tasks. AppendKey makes the same choice for the text form, so the two
    // conditions have to change together.
    if (!Answer.Text.empty() || Answer.Task != 3) {
        AppendOneField(Text, Answer.Text);
        return;
    }
    // Turned rows {1, 2} and {3, 4} come out as "1 2 / 3 4", which holds no tab or line end of its
    // own and so fits one field.
    for (std::size_t R = 0; R < Answer.Turned.size(); ++R) {
        if (R)
            Text += " / ";
        AppendRow(Text, Answer.Turned[R], " ");
    }
}

// One matrix and its answers, as --answers prints them, appended to Text: under its heading,
// Kind and Name, the rows AppendRows appends (the cells' texts, a tab between them, a line
// each); or, tab-separated, a line an answer after Name.
template <typename TAppendRows>
void AppendKey(std::string &Text, const TCommandLine &Line, std::string_view Kind,
               std::string_view Name, const std::vector<TAnswer> &Key,
               const TAppendRows &AppendRows)
{
    // A line is the name, the task number and the answer, such as "17", "3" and "1 2 / 3 4" with
    // tabs between them. Kind and the matrix itself are left out, and AppendRows is not called.
    if (Line.Tsv) {
        for (const TAnswer &Answer : Key) {
            AppendOneField(Text, Name);
            Text += '\t';
            AppendNumber(Text, Answer.Task);
            Text += '\t';
            AppendAnswerLine(Text, Answer);
            Text += '\n';
        }
        return;
    }
    Text += Kind;
    Text += Name;
    Text += '\n';
    AppendRows(Text);
    for (const TAnswer &Answer : Key) {
        Text += "Задача ";
        AppendNumber(Text, Answer.Task);
        Text += ':';
        // The turned matrix starts on a line of its own, so that its tab-separated columns line up
        // from the left edge.
        if (Answer.Task == 3 && Answer.Text.empty()) {
            Text += '\n';
            for (const auto &Row : Answer.Turned) {
                AppendRow(Text, Row, "\t");
                Text += '\n';
            }
            continue;
        }
        Text += ' ';
        AppendOneField(Text, Answer.Text);
        Text += '\n';
    }
    // An empty line parts this matrix and its answers from the next heading.
    Text += '\n';
}

// Prints the variants first and then the files, in the order given. A file that cannot be read
// makes the status 1 but does not stop the files after it.
int RunAnswers(const TCommandLine &Line, std::ostream &Out, std::ostream &Err)
{
    // One text a variant, its storage kept from one to the next, and written at once.
    std::string Text;
    matr Values;
    // A LastVariant of 0 means that no variants were asked for. Without that test the default 0 to
    // 0 would run once, for variant 0, and dereference counts that may be empty.
    for (std::int32_t Variant = Line.FirstVariant; Line.LastVariant && Variant <= Line.LastVariant;
         ++Variant) {
        // ReadCommandLine refuses --variants unless both counts are given, so the optionals are
        // filled here. A TCommandLine put together by hand has to keep the same rule.
        const std::int32_t Cols = *Line.Cols, Rows = *Line.Rows;
        VariantMatrix(Variant, Cols, Rows, Line.From, Line.To, Values);
        const std::vector<TAnswer> Key = AnswerKey(Values, Cols, Rows, Line.X, Line.Row);
        std::string Name;
        AppendNumber(Name, Variant);
        Text.clear();
        // AppendKey calls the function before it returns, so it may capture the loop's locals by
        // reference.
        AppendKey(Text, Line, "Вариант ", Name, Key, [&](std::string &Into) {
            for (std::int32_t R = 0; R < Rows; ++R) {
                for (std::int32_t C = 0; C < Cols; ++C) {
                    if (C)
                        Into += '\t';
                    // Values is indexed by column and then row, while the text goes row by row.
                    AppendNumber(Into, Values[C][R]);
                }
                Into += '\n';
            }
        });
        Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    }
    int Status = 0;
    // A file not opened is said in the user's language, as a wrong option is.
    const TLanguage Language = RussianLocale() ? TLanguage::Russian : TLanguage::English;
    for (const std::string &File : Line.Files) {
        const auto Read = ReadMatrixFile(File, Language);
        // ReadMatrixFile gives either the rows or the reason it could not, so a string here means
        // failure.
        if (const auto *Reason = std::get_if<std::string>(&Read)) {
            Err << "kvelt2: " << NotOpenedText(File, *Reason, Language) << '\n';
            Status = 1;
            continue;
        }
        const TTextBlock &Rows = std::get<TTextBlock>(Read);
        // A new store for each file, so that no cell of a larger file read earlier is left in a
        // smaller one.
        TCellStore Cells;
        for (std::size_t R = 0; R < Rows.size(); ++R)
            for (std::size_t C = 0; C < Rows[R].size(); ++C)
                Cells.SetCell(static_cast<int>(C), static_cast<int>(R), Rows[R][C]);
        // The counts come from the file and not from --cols and --rows. The width is that of the
        // first row, and a file without rows has width 0, because front() may not be called on an
        // empty block.
        const auto RowCount = static_cast<std::int32_t>(Rows.size());
        const auto ColCount = static_cast<std::int32_t>(Rows.empty() ? 0 : Rows.front().size());
        const std::vector<TAnswer> Key = AnswerKey(Cells, ColCount, RowCount, Line.X, Line.Row);
        Text.clear();
        AppendKey(Text, Line, "Файл ", File, Key, [&](std::string &Into) {
            // The rows are printed from the store, the same cells that AnswerKey worked on, and
            // not from the text that was read.
            for (const auto &Row : CellRows(Cells, ColCount, RowCount)) {
                AppendRow(Into, Row, "\t");
                Into += '\n';
            }
        });
        Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    }
    return Status;
}

} // namespace

// The loop judges each value that can be judged alone, and the checks after it judge the options
// together. A mistake found in the loop returns at once, so "--colour --help" is Wrong and not
// Help. An option given twice keeps its last value, while files add up.
TCommandLine ReadCommandLine(const std::vector<std::string> &Arguments)
{
    TCommandLine Line;
    bool Answers = false, Help = false, Version = false, OptionsEnded = false;
    // Kept as text and checked only after --help and --version have had their turn: "--range 2..1
    // --help" still prints the help.
    std::optional<std::string> Range, Format;
    bool GaveVariants = false;
    for (std::size_t I = 0; I < Arguments.size(); ++I) {
        std::string Name = Arguments[I];
        // The size test comes before Name[0] and also makes a lone "-" a file name. After "--"
        // every argument is a file, even one that looks like an option.
        if (OptionsEnded || Name.size() < 2 || Name[0] != '-') {
            Line.Files.push_back(Name);
            continue;
        }
        if (Name == "--") {
            OptionsEnded = true;
            continue;
        }
        std::optional<std::string> Given;
        // Cuts at the first "=", so "--x=a=b" gives the value "a=b". Names with a single dash are
        // not cut: "-h=1" stays whole and is refused as unknown.
        if (const std::size_t Equals = Name.find('=');
            Name.starts_with("--") && Equals != std::string::npos) {
            Given = Name.substr(Equals + 1);
            Name.resize(Equals);
        }
        if (Name == "--help" || Name == "-h") {
            Help = true;
            continue;
        }
        if (Name == "--version") {
            Version = true;
            continue;
        }
        if (Name == "--answers") {
            Answers = true;
            continue;
        }
        bool Known = false;
        for (const std::string_view Option : WithValue)
            Known = Known || Name == Option;
        // Checked before a value is fetched, so that an unknown option is reported as such and not
        // as one lacking its value.
        if (!Known)
            return Wrong("неизвестный параметр «" + Name + "»", "unknown option '" + Name + "'");
        if (!Given) {
            if (I + 1 >= Arguments.size())
                return Wrong("у параметра " + Name + " нет значения",
                             "option " + Name + " needs a value");
            Given = Arguments[++I];
        }
        const std::string &Text = *Given;
        if (Name == "--cols" || Name == "--rows") {
            const std::optional<std::int32_t> Number = Count(Text);
            if (!Number)
                return Wrong(
                    Name + ": число столбцов и строк должно быть от 0 до 9, а не «" + Text + "»",
                    Name + ": the numbers of columns and rows are 0 to 9, not '" + Text + "'");
            (Name == "--cols" ? Line.Cols : Line.Rows) = Number;
        } else if (Name == "--variant") {
            // "0" and "0" only fill the range's place, as --range may still follow; the real
            // bounds are put in at the end. The read in English is made only once this one has
            // failed.
            const auto Read = ReadVariantRequest(Text, "0", "0");
            if (const auto *Why = std::get_if<std::string>(&Read))
                return WrongRequest(Name, *Why,
                                    ReadVariantRequest(Text, "0", "0", TLanguage::English));
            Line.Variant = std::get<TVariantRequest>(Read);
        } else if (Name == "--variants") {
            if (!ReadVariants(Text, Line.FirstVariant, Line.LastVariant))
                return Wrong("--variants: нужны номера вариантов от 1 до 9999, «A-B» с A не "
                             "больше B, а не «" +
                                 Text + "»",
                             "--variants: variant numbers 1 to 9999 are needed, 'A-B' with A no "
                             "greater than B, not '" +
                                 Text + "'");
            // Remembered apart from the numbers, for the checks after the loop to tell whether the
            // option was given.
            GaveVariants = true;
        } else if (Name == "--range") {
            Range = Text;
        } else if (Name == "--x") {
            Line.X = Text;
        } else if (Name == "--row") {
            Line.Row = Text;
        } else if (Name == "--format") {
            Format = Text;
        } else if (Name == "--scale") {
            if (!IsScale(Text))
                return Wrong(
                    "--scale: нужно число от 0.5 до 8 (например, 1.5), а не «" + Text + "»",
                    "--scale: a number from 0.5 to 8 is needed (such as 1.5), not '" + Text + "'");
            Line.Scale = Text;
        }
    }
    // Help is looked at before Version, and both before the checks on combinations, so "--answers
    // --help" prints the help although --answers alone is refused.
    if (Help) {
        Line.Mode = TCommandLine::TMode::Help;
        return Line;
    }
    if (Version) {
        Line.Mode = TCommandLine::TMode::Version;
        return Line;
    }
    if (Range) {
        // The variant number "1" is there only so that the range can be read by the same function;
        // just From and To are taken from the result. Without --range they keep -99 and 99.
        const auto Read = ReadVariantRequest("1", *Range);
        if (const auto *Why = std::get_if<std::string>(&Read))
            return WrongRequest("--range", *Why,
                                ReadVariantRequest("1", *Range, TLanguage::English));
        Line.From = std::get<TVariantRequest>(Read).From;
        Line.To = std::get<TVariantRequest>(Read).To;
    }
    if (Format && *Format != "tsv" && *Format != "text")
        return Wrong("--format: можно tsv или text, а не «" + *Format + "»",
                     "--format: tsv or text, not '" + *Format + "'");
    // An empty optional compares unequal to "tsv", so no --format and "--format text" both leave
    // the text form.
    Line.Tsv = Format == "tsv";
    const bool NeedCounts = Line.Variant || GaveVariants;
    // RunAnswers relies on this check when it dereferences Cols and Rows.
    if (NeedCounts && (!Line.Cols || !Line.Rows))
        return Wrong("с вариантами нужны и --cols, и --rows",
                     "variants need both --cols and --rows");
    // A range only shapes the numbers of a variant, so with files alone it is refused and not
    // silently ignored.
    if (Range && !NeedCounts)
        return Wrong("--range нужен с --variant или --variants",
                     "--range goes with --variant or --variants");
    // Everything for the answers is settled in this block; the checks below it apply to the window
    // alone.
    if (Answers) {
        if (Line.Variant)
            return Wrong("--variant открывает окно; для ответов нужен --variants",
                         "--variant opens the window; the answers need --variants");
        // Variants and files may be given together; only having neither is refused.
        if (!GaveVariants && Line.Files.empty())
            return Wrong("--answers: нужны --variants A-B с --cols и --rows или файлы",
                         "--answers: needs --variants A-B with --cols and --rows, or files");
        Line.Mode = TCommandLine::TMode::Answers;
        return Line;
    }
    // These options have an effect only on printed answers, so without --answers they are reported
    // and not dropped.
    if (GaveVariants || Line.X || Line.Row || Format)
        return Wrong("--variants, --x, --row и --format нужны только с --answers",
                     "--variants, --x, --row and --format go only with --answers");
    if (Line.Files.size() > 1)
        return Wrong("окно открывает один файл", "the window opens one file");
    if (Line.Variant && !Line.Files.empty())
        return Wrong("окно открывает либо вариант, либо файл",
                     "the window opens either a variant or a file");
    // A file brings its own counts, so --cols and --rows mean something to the window only beside
    // --variant.
    if ((Line.Cols || Line.Rows) && !Line.Variant)
        return Wrong("--cols и --rows нужны с --variant или --answers",
                     "--cols and --rows go with --variant or --answers");
    // Replaces the 0 to 0 put in while reading. Done after the loop, it gives variant 17 the range
    // -10 to 10 whether --range came before --variant or after it.
    if (Line.Variant) {
        Line.Variant->From = Line.From;
        Line.Variant->To = Line.To;
    }
    return Line;
}

// The limits in the two texts are written out by hand: 0 to 9 repeats Count, 0.5 to 8 style values
// repeat IsScale's example, and -99 to 99 the defaults in TCommandLine. A change to an option has
// to be made in both languages as well.
std::string HelpText(bool Russian)
{
    if (Russian)
        return R"(Использование:
  kvelt2 [--scale F] [ФАЙЛ]
  kvelt2 --variant N --cols C --rows R [--range A..B] [--scale F]
  kvelt2 --answers (--variants A-B --cols C --rows R [--range A..B] | ФАЙЛ...)
         [--x N] [--row N] [--format tsv]

Упражнения с целочисленной матрицей. Без параметров открывает окно программы.

Окно:
  ФАЙЛ                открыть матрицу из файла: строка на строку, ячейки через табуляцию
  --variant N         заполнить вариант N (от 1 до 9999); нужны --cols и --rows
  --cols C, --rows R  число столбцов и строк, от 0 до 9
  --range A..B        числа варианта от A до B (без него от -99 до 99)
  --scale F           окно в F раз крупнее, например 1.5 или 2 (для проектора)

Ответы без окна (графический сеанс не нужен):
  --answers           напечатать матрицу и ответ каждой задачи для каждого варианта или файла
  --variants A-B      варианты с A по B (или один: --variants N)
  --x N               число для задачи 0 («Введите число:»)
  --row N             номер строки, от 1, для задачи 2
  --format tsv        для таблицы: вариант или файл, номер задачи (0-4), ответ
  --format text       как без него: матрица под заголовком, затем ответы задач

  -h, --help          эта справка
  --version           версия программы

Клавиши окна описаны в man kvelt2.
Код выхода: 0 — готово; 1 — файл не прочитан, вывод не записан или нет графического
сеанса; 2 — неверные параметры.
)";
    return R"(Usage:
  kvelt2 [--scale F] [FILE]
  kvelt2 --variant N --cols C --rows R [--range A..B] [--scale F]
  kvelt2 --answers (--variants A-B --cols C --rows R [--range A..B] | FILE...)
         [--x N] [--row N] [--format tsv]

Exercises on an integer matrix. Without options it opens the program's window.

The window:
  FILE                open a matrix file: a row a line, the cells at tabs
  --variant N         fill variant N (1 to 9999); needs --cols and --rows
  --cols C, --rows R  the numbers of columns and rows, 0 to 9
  --range A..B        the variant's numbers from A to B (-99 to 99 without it)
  --scale F           the window F times larger, such as 1.5 or 2 (for a projector)

Answers without a window (no graphical session needed):
  --answers           print the matrix and each task's answer for each variant or file
  --variants A-B      variants A to B (or one: --variants N)
  --x N               the number for task 0
  --row N             the row number, from 1, for task 2
  --format tsv        for a spreadsheet: variant or file, task number (0-4), answer
  --format text       as without it: each matrix under its heading, then the answers

  -h, --help          this help
  --version           the program's version

The window's keys are in man kvelt2.
Exit status: 0 done; 1 a file not read, the output not written, or no graphical session;
2 wrong options.
)";
}

std::string VersionText()
{
    return std::string("kvelt2 ") + KVELT_VERSION + "\n";
}

std::string NoDisplayText(bool Russian)
{
    if (Russian)
        return "kvelt2: нет графического сеанса: не заданы ни DISPLAY, ни WAYLAND_DISPLAY; "
               "запустите kvelt2 из терминала на рабочем столе, а ответы без окна печатает "
               "kvelt2 --answers (см. kvelt2 --help)\n";
    return "kvelt2: no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set; start "
           "kvelt2 from a terminal on the desktop, and kvelt2 --answers prints the answers "
           "without a window (see kvelt2 --help)\n";
}

// Looks only at the environment and tries no connection, so a display that is named but does not
// answer still counts. QT_QPA_PLATFORM is included because Qt can be told to use a platform that
// needs neither display.
bool GraphicalSessionNamed()
{
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *Value = std::getenv(Name);
        // A variable set to nothing counts as not set.
        if (Value && *Value)
            return true;
    }
    return false;
}

int RunWithoutWindow(const TCommandLine &Line, std::ostream &Out, std::ostream &Err)
{
    switch (Line.Mode) {
    case TCommandLine::TMode::Help:
        Out << HelpText(RussianLocale());
        return 0;
    case TCommandLine::TMode::Version:
        Out << VersionText();
        return 0;
    case TCommandLine::TMode::Answers:
        return RunAnswers(Line, Out, Err);
    case TCommandLine::TMode::Wrong: {
        // Both lines in the user's language, as the help is.
        const bool Russian = RussianLocale();
        // The complaint goes to Err alone, so output piped to another program stays empty.
        Err << "kvelt2: " << (Russian ? Line.Error : Line.ErrorInEnglish) << '\n'
            << Value("Подробнее: kvelt2 --help", "See kvelt2 --help", Russian) << '\n';
        return 2;
    }
    // The window is not opened from here: RunProgram handles this mode before it would call this
    // function, and a call with it prints nothing and returns 0.
    case TCommandLine::TMode::Window:
        break;
    }
    return 0;
}

namespace {

// The line said where the standard output could not be written, in Russian or in English, with
// the reason errno Error gives (none for 0).
std::string NotWrittenText(bool Russian, int Error)
{
    const struct
    {
        int Error;
        const char *Russian, *English;
    } Reasons[] = {
        {ENOSPC, "на диске нет места", "no space left on the device"},
        {EDQUOT, "превышена квота на диске", "the disk quota is exceeded"},
        {EFBIG, "файл слишком велик", "the file is too large"},
        {EIO, "ошибка ввода-вывода", "an input/output error"},
        {EBADF, "стандартный вывод закрыт", "the standard output is closed"},
        {EPIPE, "канал закрыт", "the pipe is closed"},
    };
    std::string Text = Russian ? "kvelt2: вывод не записан" : "kvelt2: the output is not written";
    for (const auto &Reason : Reasons)
        if (Reason.Error == Error)
            return Text + ": " + (Russian ? Reason.Russian : Reason.English) + "\n";
    // An errno outside the table is given by number: 13 adds " (error 13)" in English. With 0 the
    // sentence stands without a reason.
    if (Error) {
        Text += Russian ? " (ошибка " : " (error ";
        AppendNumber(Text, Error);
        Text += ')';
    }
    return Text + "\n";
}

// The standard output's buffer, which keeps why its first write failed: a stream that failed
// writes nothing more, and errno may be anyone's by its end.
class TOutputBuffer : public __gnu_cxx::stdio_sync_filebuf<char>
{
public:
    // The base class keeps no characters of its own and hands them to stdio, so a full disk may
    // show only when stdout is flushed.
    TOutputBuffer() : stdio_sync_filebuf(stdout) {}
    int Error() const { return FirstError; }

protected:
    // Blocks of text come through here and single characters through overflow, so both have to
    // watch for failure.
    std::streamsize xsputn(const char *Text, std::streamsize Count) override
    {
        const std::streamsize Put = stdio_sync_filebuf::xsputn(Text, Count);
        // Fewer characters taken than given means that the write failed. Failed is called at once,
        // before another call can change errno.
        if (Put != Count)
            Failed();
        return Put;
    }
    int_type overflow(int_type Char) override
    {
        const int_type Put = stdio_sync_filebuf::overflow(Char);
        // The end-of-file value in return for a real character means it was not written. A call
        // with that value as Char carries no character and is not counted as a failed write.
        if (traits_type::eq_int_type(Put, traits_type::eof()) &&
            !traits_type::eq_int_type(Char, traits_type::eof()))
            Failed();
        return Put;
    }

private:
    void Failed()
    {
        // Later failures do not replace the first reason, which is the one worth telling.
        if (!FirstError)
            FirstError = errno;
    }
    int FirstError = 0;
};

} // namespace

int RunWithoutWindow(const TCommandLine &Line)
{
    // The buffers are declared before the streams that point to them, so they are destroyed after
    // them.
    TOutputBuffer OutBuffer;
    __gnu_cxx::stdio_sync_filebuf<char> ErrBuffer(stderr);
    std::ostream Out(&OutBuffer), Err(&ErrBuffer);
    // As std::cerr is: what was printed before a complaint comes out before it.
    Err.tie(&Out);
    // Flushes Err after each output, so a complaint does not wait in a buffer.
    Err.setf(std::ios::unitbuf);
    int Status = RunWithoutWindow(Line, Out, Err);
    // What did not reach the standard output is said, or an answer key cut short on a full
    // disk would look done: the last of it is written by the flush, and some file systems say
    // only at the close that it did not fit. Nothing writes to it after this.
    errno = 0;
    // The chain stops at the first step that fails, so no later step overwrites its errno. ferror
    // also catches a failure that stdio noted earlier, even if the flush itself then succeeds.
    const bool Written = Out.flush().good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    // The reason kept by the buffer comes first, as errno was cleared after that write and now
    // tells only of the flush.
    int Error = OutBuffer.Error() ? OutBuffer.Error() : errno;
    // Closed even when the flush failed; its errno is used only if no earlier reason is known.
    const bool Closed = std::fclose(stdout) == 0;
    if (!Closed && !Error)
        Error = errno;
    // Lost output sets the status to 1 whatever the mode returned. stderr is still open at this
    // point, so the reason can be printed.
    if (!Written || !Closed) {
        Err << NotWrittenText(RussianLocale(), Error);
        Status = 1;
    }
    return Status;
}
