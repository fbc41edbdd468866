/*
 * Turns the record of a run, or a matrix to transpose, into lines of fields to fill in, then
 * checks and scores what is typed. PracticeOf has TraceLines lay out the trace and passes each
 * line to the builder for its kind; TranspositionPractice works straight from the matrix.
 * TPracticeProgress owns the practice and a table of states of the same shape. Try judges a text
 * with Accepts and sends a wrong one to Help, so wrong tries and requests for help share one
 * counter per field. Score reads that table and SummaryText words the result.
 */
#include "ui/working/PracticeText.h"

#include "platform/core/Conversion.h"
#include "ui/working/WorkingText.h"

#include <cstdlib>
#include <utility>

namespace {

const std::string Yes = "да";
const std::string No = "нет";

// Latin and Cyrillic capitals as small letters, in UTF-8.
std::string Lower(const std::string &Text)
{
    std::string Result = Text;
    for (std::size_t I = 0; I < Result.size(); ++I) {
        // Read as unsigned because plain char may be signed, and a byte such as 0xD0 would then be
        // negative and fail the test below.
        unsigned char &C = reinterpret_cast<unsigned char &>(Result[I]);
        if (C >= 'A' && C <= 'Z') {
            C = static_cast<unsigned char>(C - 'A' + 'a');
        } else if (C == 0xD0 && I + 1 < Result.size()) {
            unsigned char &Next = reinterpret_cast<unsigned char &>(Result[I + 1]);
            // Small а..п share the lead byte 0xD0, so only the second byte moves: «Н», D0 9D,
            // becomes D0 BD.
            if (Next >= 0x90 && Next <= 0x9F) { // А..П
                Next = static_cast<unsigned char>(Next + 0x20);
            } else if (Next >= 0xA0 && Next <= 0xAF) { // Р..Я
                // Small р..я lie under the lead byte 0xD1, so both bytes change: «Р», D0 A0,
                // becomes D1 80.
                C = 0xD1;
                Next = static_cast<unsigned char>(Next - 0x20);
            }
            ++I;
        }
    }
    return Result;
}

// The running value's word in a sentence: its column's heading, in small letters.
std::string RunningWord(const TTrace &Trace)
{
    return Lower(TraceHeadings(Trace).back());
}

// What the step's test compares the element with, for a hint.
std::string ComparedWith(const TTrace &Trace, const TTraceStep &Step)
{
    switch (Trace.Task) {
    case TTask::CountGreater:
        return "с числом " + IntToStr(Step.Against);
    case TTask::MaxSecondaryDiagonal:
        return "с наибольшим до этого шага";
    case TTask::CountBelowRowMean:
        return "со средним арифметическим строки " + IntToStr(Trace.Row + 1);
    case TTask::MinDiagonalColumn:
    case TTask::Transpose:
        break;
    }
    return "с наименьшим до этого шага";
}

std::string RunningHint(TTask Task)
{
    switch (Task) {
    case TTask::MaxSecondaryDiagonal:
        return "Наибольший меняется, только если элемент больше наибольшего до этого шага.";
    case TTask::MinDiagonalColumn:
        return "Наименьший меняется, только если элемент меньше наименьшего до этого шага.";
    case TTask::CountGreater:
    case TTask::CountBelowRowMean:
    case TTask::Transpose:
        break;
    }
    return "Прибавьте 1 к подсчитанному до этого шага, если условие выполнено.";
}

// Builds the fields of one step. Whole must be a step line: the other kinds carry Step = -1, which
// the cast would turn into an index far outside Steps.
TPracticeLine StepLine(const TTrace &Trace, const TTraceLine &Whole)
{
    const TTraceStep &Step = Trace.Steps[static_cast<std::size_t>(Whole.Step)];
    const auto Text = [&Whole](TTraceColumn Column) {
        return Whole.Texts[static_cast<std::size_t>(Column)];
    };
    // Names and reason reuse the line's own texts, so they read as the finished table does. For
    // the smallest, the running text brings its column along: «3 < 5 — да, наименьший теперь 3, в
    // столбце 2.»
    const std::string Named = "шаг " + Text(TTraceColumn::Step) + ", ";
    const std::string Word = RunningWord(Trace);
    // «7 > 5 — да, наибольший теперь 7.»
    const std::string Reason = Text(TTraceColumn::Test) + " — " + Text(TTraceColumn::Outcome) +
                               ", " + Word + (Step.Holds ? " теперь " : " остаётся ") +
                               Text(TTraceColumn::Running) + ".";
    TPracticeLine Line;
    Line.Kind = TPracticeLine::TKind::Step;
    Line.Whole = Whole;
    Line.Col = Step.Col;
    Line.Row = Step.Row;
    Line.Fields.push_back(
        {TPracticeAsk::Outcome, Step.Holds ? Yes : No, 0, 0, Named + "выполнено",
         "Сравните " + IntToStr(Step.Value) + " " + ComparedWith(Trace, Step) + ".", Reason});
    // Expected comes from the step and not from the line's running text, which for the smallest
    // also names a column and so would not pass Normalised as a number.
    Line.Fields.push_back({TPracticeAsk::Running, IntToStr(Step.Running), 0, 0, Named + Word,
                           RunningHint(Trace.Task), Reason});
    if (Trace.Task == TTask::MinDiagonalColumn)
        Line.Fields.push_back({TPracticeAsk::RunningCol, IntToStr(Step.RunningCol + 1), 0, 0,
                               Named + "столбец наименьшего",
                               "Это столбец, в котором стоит наименьший после этого шага.",
                               Reason});
    return Line;
}

TPracticeLine MeanLine(const TTrace &Trace, const TTraceLine &Whole)
{
    const std::string Row = IntToStr(Trace.Row + 1);
    TPracticeLine Line;
    Line.Kind = TPracticeLine::TKind::Mean;
    Line.Whole = Whole;
    Line.Row = Trace.Row;
    Line.Fields.push_back({TPracticeAsk::Sum, SumText(Trace.Sum), 0, 0, "сумма строки " + Row,
                           "Сложите элементы строки " + Row + ".",
                           "Сумма элементов строки " + Row + " — " + SumText(Trace.Sum) + "."});
    Line.Fields.push_back({TPracticeAsk::Count, IntToStr(Trace.Cols), 0, 0,
                           "количество элементов строки " + Row,
                           "Сосчитайте элементы строки " + Row + ".",
                           "В строке " + Row + " элементов: " + IntToStr(Trace.Cols) + "."});
    // Sum and Cols go with this field so that Accepts can round the mean afresh. Expected may have
    // three decimals: for a sum of 1 over 8 columns it is «0,125», while the rounded form is 0.13,
    // and both are taken.
    Line.Fields.push_back({TPracticeAsk::Mean, MeanDecimalText(Trace.Sum, Trace.Cols), Trace.Sum,
                           Trace.Cols, "среднее арифметическое строки " + Row,
                           "Разделите сумму на количество элементов, до двух знаков.",
                           "Среднее арифметическое: " + MeanText(Trace.Sum, Trace.Cols) + "."});
    return Line;
}

TPracticeLine AnswerLine(const TTrace &Trace, const TTraceLine &Whole)
{
    TPracticeLine Line;
    Line.Kind = TPracticeLine::TKind::Answer;
    Line.Whole = Whole;
    const std::string Word = RunningWord(Trace);
    // Here the answer is the column and not the smallest value itself, so this case returns before
    // AnswerOf is used. AnswerColumnOf counts from 0.
    if (Trace.Task == TTask::MinDiagonalColumn) {
        const std::string Column = IntToStr(AnswerColumnOf(Trace) + 1);
        Line.Fields.push_back({TPracticeAsk::Answer, Column, 0, 0, "ответ",
                               "Ответ — столбец наименьшего после последнего шага.",
                               "После последнего шага наименьший в столбце " + Column + "."});
        return Line;
    }
    // A count over no elements (an empty matrix) has no last step.
    const std::string Value = IntToStr(AnswerOf(Trace));
    const std::string After = Trace.Steps.empty() ? "Элементов нет: " : "После последнего шага ";
    Line.Fields.push_back({TPracticeAsk::Answer, Value, 0, 0, "ответ",
                           "Ответ — " + Word + " после последнего шага.",
                           After + Word + " " + Value + "."});
    return Line;
}

// Spaces and tabs around a typed text do not count.
std::string Trimmed(const std::string &Text)
{
    // A blank text has no first character to keep, and substr would throw if given npos as its
    // start.
    const std::size_t First = Text.find_first_not_of(" \t");
    if (First == std::string::npos)
        return {};
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// A decimal text in one spelling: no sign for zero, no leading zeros, a point, no trailing
// zeros after it; empty where Text is not a decimal (or, without AllowPoint, not an integer).
std::string Normalised(const std::string &Text, bool AllowPoint)
{
    // Works on characters and never converts to a number, so a long run of digits cannot overflow.
    // For example "-007,50" splits into "007" and "50", loses the outer zeros and comes out as
    // "-7.5".
    std::size_t I = 0;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+'))
        Negative = Text[I++] == '-';
    std::string Whole, Fraction;
    // Digits tells a number from a lone sign or point: "-" and "," give an empty result, while
    // ",5" gives "0.5" and "5," gives "5".
    bool Point = false, Digits = false;
    for (; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C >= '0' && C <= '9') {
            (Point ? Fraction : Whole) += C;
            Digits = true;
        } else if ((C == ',' || C == '.') && AllowPoint && !Point) {
            Point = true;
        } else {
            return {};
        }
    }
    if (!Digits)
        return {};
    // For "000" there is no other digit to find, so npos as the count erases the whole text and
    // "0" is put back below.
    Whole.erase(0, Whole.find_first_not_of('0'));
    if (const std::size_t Last = Fraction.find_last_not_of('0'); Last == std::string::npos)
        Fraction.clear();
    else
        Fraction.erase(Last + 1);
    if (Whole.empty())
        Whole = "0";
    std::string Result = Whole;
    if (!Fraction.empty())
        Result += "." + Fraction;
    if (Negative && Result != "0")
        Result.insert(0, "-");
    return Result;
}

// Sum / Cols rounded to two decimals, halves away from zero.
std::string RoundedMean(std::int64_t Sum, std::int32_t Cols)
{
    // Negated as unsigned, because the smallest 64-bit value has no positive counterpart in the
    // signed type.
    const std::uint64_t Magnitude =
        Sum < 0 ? 0 - static_cast<std::uint64_t>(Sum) : static_cast<std::uint64_t>(Sum);
    const std::uint64_t Divisor = static_cast<std::uint64_t>(Cols);
    // No sum of nine 32-bit values times 100 comes near 64 bits.
    std::uint64_t Hundredths = Magnitude * 100 / Divisor;
    // Twice the remainder against the divisor finds a half without fractions. 1 over 8 gives 12
    // with remainder 4, and 8 >= 8 lifts it to 13; -7 over 3 gives 233 with remainder 1 and stays,
    // ending as "-2.33".
    if (2 * (Magnitude * 100 % Divisor) >= Divisor)
        ++Hundredths;
    // Appended piece by piece: GCC 12 at -O3 takes an insert at the front for an overlapping copy.
    std::string Text = Sum < 0 && Hundredths != 0 ? "-" : "";
    Text += std::to_string(Hundredths / 100);
    Text += '.';
    Text += static_cast<char>('0' + Hundredths / 10 % 10);
    Text += static_cast<char>('0' + Hundredths % 10);
    return Text;
}

// After «из» two forms are enough: 1 and 21 take «шага», while 2, 5 and 11 take «шагов».
std::string StepsWord(std::int32_t Count)
{
    return Count % 10 == 1 && Count % 100 != 11 ? " шага" : " шагов";
}

} // namespace

// Builds from the copy kept in the practice, so the lines' step indexes stay good after Record is
// gone. Record must not be a transposition's, which TraceLines asserts against.
TPractice PracticeOf(const TTrace &Record, const std::string &Answer)
{
    TPractice Practice;
    Practice.Trace = Record;
    Practice.Task = Practice.Trace.Task;
    Practice.Headings = TraceHeadings(Practice.Trace);
    for (const TTraceLine &Whole : TraceLines(Practice.Trace, Answer)) {
        switch (Whole.Kind) {
        case TTraceLine::TKind::Mean:
            Practice.Lines.push_back(MeanLine(Practice.Trace, Whole));
            break;
        case TTraceLine::TKind::Step:
            Practice.Lines.push_back(StepLine(Practice.Trace, Whole));
            break;
        case TTraceLine::TKind::Answer:
            Practice.Lines.push_back(AnswerLine(Practice.Trace, Whole));
            break;
        }
    }
    return Practice;
}

TPractice TranspositionPractice(const matr &M)
{
    TPractice Practice;
    Practice.Task = TTask::Transpose;
    Practice.TableCols = MatrixRows;
    Practice.TableRows = MatrixCols;
    // The routine writes element (c, r) into cell (column r, row c), c by c: row by row of the
    // turned table.
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R) {
            // M is indexed by column and then row. With C = 2 and R = 0 the value M[2][0], from
            // column 3 and row 1, belongs in row 3 and column 1 of the turned table.
            const std::string Value = IntToStr(M[C][R]);
            const std::string Place = "строка " + IntToStr(C + 1) + ", столбец " + IntToStr(R + 1);
            const std::string From = "столбца " + IntToStr(C + 1) + ", строки " + IntToStr(R + 1);
            TPracticeLine Line;
            Line.Kind = TPracticeLine::TKind::Cell;
            // TTraceLine has no kind for a cell, so Step stands in; its index is -1 because no
            // trace step lies behind it.
            Line.Whole = {TTraceLine::TKind::Step, {Value}, -1, {Place + ": " + Value}};
            Line.Col = R;
            Line.Row = C;
            Line.FromCol = C;
            Line.FromRow = R;
            Line.Fields.push_back({TPracticeAsk::Cell, Value, 0, 0, Place,
                                   "Сюда идёт элемент матрицы из " + From + ".",
                                   "Сюда идёт элемент из " + From + ": " + Value + "."});
            Practice.Lines.push_back(std::move(Line));
        }
    return Practice;
}

// Compares texts brought to one spelling. An outcome goes by words, a mean by either of two
// decimals, and the rest must be whole numbers, so "7,0" is refused for 7.
bool Accepts(const TPracticeField &Field, const std::string &Typed)
{
    const std::string Text = Trimmed(Typed);
    switch (Field.Ask) {
    case TPracticeAsk::Outcome: {
        const std::string Said = Lower(Text);
        if (Said == "да" || Said == "д" || Said == "y" || Said == "yes")
            return Field.Expected == Yes;
        if (Said == "нет" || Said == "н" || Said == "n" || Said == "no")
            return Field.Expected == No;
        return false;
    }
    case TPracticeAsk::Mean: {
        const std::string Value = Normalised(Text, true);
        // Normalised gives an empty text for what is not a number, and the first test keeps that
        // from equalling an empty Expected. For a mean of 2,5 both "2.5" and "+2,50" are right.
        return !Value.empty() && (Value == Normalised(RoundedMean(Field.Sum, Field.Cols), true) ||
                                  Value == Normalised(Field.Expected, true));
    }
    case TPracticeAsk::Running:
    case TPracticeAsk::RunningCol:
    case TPracticeAsk::Sum:
    case TPracticeAsk::Count:
    case TPracticeAsk::Answer:
    case TPracticeAsk::Cell:
        break;
    }
    const std::string Value = Normalised(Text, false);
    return !Value.empty() && Value == Normalised(Field.Expected, false);
}

std::string HintText(const TPracticeField &Field, bool AfterTry)
{
    return AfterTry ? "Неверно. " + Field.Hint : Field.Hint;
}

std::string SpokenReason(const TPracticeField &Field)
{
    return Field.Name + ": " + Field.Reason;
}

std::string OutcomeForKey(char32_t Key)
{
    switch (Key) {
    case U'y':
    case U'Y':
    case U'д':
    case U'Д':
        return Yes;
    case U'n':
    case U'N':
    case U'н':
    case U'Н':
        return No;
    default:
        return {};
    }
}

std::string SummaryText(const TPracticeScore &Score)
{
    std::string Text = "Верно с первой попытки: " + IntToStr(Score.RightFirst) + " из " +
                       IntToStr(Score.Lines) + StepsWord(Score.Lines) +
                       ". Подсказок: " + IntToStr(Score.Hints) + ".";
    if (!Score.HasAnswer)
        return Text;
    switch (Score.Answer) {
    case TPracticeScore::TAnswer::Right:
        return Text + " Ответ: верно.";
    case TPracticeScore::TAnswer::RightLater:
        return Text + " Ответ: верно с подсказкой.";
    case TPracticeScore::TAnswer::Missed:
        break;
    }
    return Text + " Ответ: неверно.";
}

// Gives each field a fresh state, so FStates[Line][Field] pairs with
// FPractice.Lines[Line].Fields[Field]; the other methods depend on that. The loop reads FPractice,
// since the parameter has been moved from.
TPracticeProgress::TPracticeProgress(TPractice Practice) : FPractice(std::move(Practice))
{
    for (const TPracticeLine &Line : FPractice.Lines)
        FStates.emplace_back(Line.Fields.size());
}

TPracticeProgress::TReply TPracticeProgress::Try(std::size_t Line, std::size_t Field,
                                                 const std::string &Typed)
{
    TState &State = FStates.at(Line).at(Field);
    if (State.Right || State.Missed)
        return State.Right ? TReply::Right : TReply::Shown;
    if (Trimmed(Typed).empty())
        return TReply::Empty;
    if (Accepts(FPractice.Lines[Line].Fields[Field], Typed)) {
        State.Right = true;
        return TReply::Right;
    }
    // A wrong try costs the same as asking for help, so one wrong try followed by one F1 already
    // shows the value.
    return Help(Line, Field);
}

TPracticeProgress::TReply TPracticeProgress::Help(std::size_t Line, std::size_t Field)
{
    TState &State = FStates.at(Line).at(Field);
    if (State.Right)
        return TReply::Right;
    // The first help makes Helps 1 and gives the hint, the second makes it 2 and gives up the
    // value. Missed is tested first, so later calls no longer raise the counter.
    if (State.Missed || ++State.Helps >= 2) {
        State.Missed = true;
        return TReply::Shown;
    }
    return TReply::Hint;
}

bool TPracticeProgress::Done(std::size_t Line, std::size_t Field) const
{
    const TState &State = FStates.at(Line).at(Field);
    return State.Right || State.Missed;
}

bool TPracticeProgress::LineDone(std::size_t Line) const
{
    for (std::size_t Field = 0; Field < FStates.at(Line).size(); ++Field)
        if (!Done(Line, Field))
            return false;
    return true;
}

TPracticeScore TPracticeProgress::Score() const
{
    TPracticeScore Score;
    for (std::size_t Line = 0; Line < FStates.size(); ++Line) {
        bool First = true;
        for (const TState &State : FStates[Line]) {
            First = First && State.Right && State.Helps == 0;
            // Adds one for a field however many helps it had. The answer line's field counts here
            // too, before that line is set apart.
            Score.Hints += State.Helps > 0;
        }
        if (FPractice.Lines[Line].Kind != TPracticeLine::TKind::Answer) {
            ++Score.Lines;
            Score.RightFirst += First;
            continue;
        }
        Score.HasAnswer = true;
        const TState &Answer = FStates[Line].front();
        // Missed comes first because a missed field also has Helps above zero and would otherwise
        // read as RightLater.
        Score.Answer = Answer.Missed  ? TPracticeScore::TAnswer::Missed
                       : Answer.Helps ? TPracticeScore::TAnswer::RightLater
                                      : TPracticeScore::TAnswer::Right;
    }
    return Score;
}
