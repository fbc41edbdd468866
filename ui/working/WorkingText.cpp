#include "ui/working/WorkingText.h"

#include "platform/core/Conversion.h"
#include "platform/core/Plural.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char EnteredNumber[] = "Введенное число: ";
constexpr char GreaterThan[] = "Элементов больше ";
constexpr char SecondaryDiagonal[] = "Побочная диагональ, снизу слева вверх направо:";
constexpr char Largest[] = "Наибольший элемент: ";
constexpr char RowElements[] = "Элементы строки ";
constexpr char SumIs[] = "Сумма: ";
constexpr char HowMany[] = "Количество: ";
constexpr char MeanIs[] = "Среднее арифметическое: ";
constexpr char BelowMean[] = "Элементов меньше среднего: ";
constexpr char MainDiagonal[] = "Главная диагональ, сверху слева вниз направо:";
constexpr char Smallest[] = "Наименьший элемент: ";
constexpr char InColumn[] = ", в столбце ";
constexpr char LeftmostOfEqual[] = "Из равных взят первый слева.";
constexpr char RowWord[] = "строка ";
constexpr char Continued[] = "    ";

// Characters, not bytes: the texts are UTF-8 and Russian letters take two bytes each.
int Length(std::string_view Text)
{
    int Characters = 0;
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx, which the mask
    // turns into 0x80. Counting the other bytes counts characters: "строка" takes 12 bytes and
    // gives 6.
    for (const char Byte : Text)
        Characters += (static_cast<unsigned char>(Byte) & 0xC0) != 0x80;
    return Characters;
}

// The working's lines, written into one text as they come.
class TLines
{
public:
    void Add(std::string_view Line)
    {
        Begin();
        FText += Line;
    }

    // Prefix and then the values of the elements from First to Last separated by ", ", broken
    // after a comma where a line would grow past the width. A value never breaks.
    template <class TIterator>
    void AddValues(std::string_view Prefix, TIterator First, TIterator Last)
    {
        Begin();
        FText += Prefix;
        int LineLength = Length(Prefix); // kept as the line grows, not counted again
        bool Fresh = true;
        char Digits[16];
        for (; First != Last; ++First) {
            const bool Final = std::next(First) == Last;
            const char *const End = std::to_chars(Digits, Digits + sizeof Digits, First->Value).ptr;
            // Digits and a sign: a character a byte.
            const int ItemLength = static_cast<int>(End - Digits) + (Final ? 0 : 1);
            if (!Fresh && LineLength + 1 + ItemLength > WorkingTextWidth) {
                FText += '\n';
                FText += Continued;
                LineLength = Length(Continued);
                Fresh = true;
            }
            if (!Fresh) {
                FText += ' ';
                ++LineLength;
            }
            FText.append(Digits, static_cast<std::size_t>(End - Digits));
            if (!Final)
                FText += ',';
            LineLength += ItemLength;
            Fresh = false;
        }
    }

    template <class TElements> void AddValues(std::string_view Prefix, const TElements &Elements)
    {
        AddValues(Prefix, Elements.begin(), Elements.end());
    }

    std::string Text() && { return std::move(FText); }

private:
    // Lines are joined by line ends; an empty line before any other leaves no mark.
    void Begin()
    {
        if (!FText.empty())
            FText += '\n';
    }

    std::string FText;
};

// "1 столбец", "3 столбца", "5 столбцов".
std::string Counted(std::int32_t Count, const char *One, const char *Few, const char *Many)
{
    return IntToStr(Count) + " " + PluralForm(Count, One, Few, Many);
}

// One line per row holding any of the elements: "строка 2: 7, 9".
void AddByRow(TLines &Lines, const std::vector<TElement> &Elements)
{
    std::vector<TElement> ByRow = Elements;
    std::stable_sort(ByRow.begin(), ByRow.end(), [](const TElement &A, const TElement &B) {
        return A.Row != B.Row ? A.Row < B.Row : A.Col < B.Col;
    });
    for (auto First = ByRow.begin(); First != ByRow.end();) {
        const auto Last = std::find_if(
            First, ByRow.end(), [Row = First->Row](const TElement &E) { return E.Row != Row; });
        Lines.AddValues(RowWord + IntToStr(First->Row + 1) + ": ", First, Last);
        First = Last;
    }
}

void DescribeCountGreater(TLines &Lines, const TTrace &Trace)
{
    Lines.Add(EnteredNumber + IntToStr(Trace.X));
    Lines.Add(GreaterThan + IntToStr(Trace.X) + ": " + IntToStr(AnswerOf(Trace)));
    AddByRow(Lines, CountedOf(Trace));
}

void DescribeMaxSecondaryDiagonal(TLines &Lines, const TTrace &Trace)
{
    Lines.Add(SecondaryDiagonal);
    Lines.AddValues("", LineOf(Trace));
    Lines.Add(Largest + IntToStr(AnswerOf(Trace)));
}

void DescribeCountBelowRowMean(TLines &Lines, const TTrace &Trace)
{
    Lines.AddValues(RowElements + IntToStr(Trace.Row + 1) + ": ", LineOf(Trace));
    Lines.Add(SumIs + SumText(Trace.Sum));
    Lines.Add(HowMany + IntToStr(Trace.Cols));
    Lines.Add(MeanIs + MeanText(Trace.Sum, Trace.Cols));
    Lines.Add(BelowMean + IntToStr(AnswerOf(Trace)));
    AddByRow(Lines, CountedOf(Trace));
}

void DescribeMinDiagonalColumn(TLines &Lines, const TTrace &Trace)
{
    const std::vector<TElement> Diagonal = LineOf(Trace);
    const std::int32_t Min = AnswerOf(Trace);
    Lines.Add(MainDiagonal);
    Lines.AddValues("", Diagonal);
    Lines.Add(Smallest + IntToStr(Min) + InColumn + IntToStr(AnswerColumnOf(Trace) + 1));
    int Equal = 0;
    for (const TElement &Element : Diagonal)
        Equal += Element.Value == Min;
    if (Equal > 1)
        Lines.Add(LeftmostOfEqual);
}

// The short working a screen reader says after the caption: what was counted or compared, and
// how many.
std::string ShortWorking(const TTrace &Trace)
{
    const std::string Steps = IntToStr(static_cast<std::int32_t>(Trace.Steps.size()));
    switch (Trace.Task) {
    case TTask::CountGreater:
        return GreaterThan + IntToStr(Trace.X) + ": " + IntToStr(AnswerOf(Trace)) + ".";
    case TTask::MaxSecondaryDiagonal:
        return "Сравнено элементов побочной диагонали: " + Steps +
               ", наибольший: " + IntToStr(AnswerOf(Trace)) + ".";
    case TTask::CountBelowRowMean: {
        bool Rounded = false;
        const std::string Mean = MeanDecimalText(Trace.Sum, Trace.Cols, &Rounded);
        return "Среднее арифметическое строки " + IntToStr(Trace.Row + 1) + ": " +
               (Rounded ? "около " : "") + Mean + ". " + BelowMean + IntToStr(AnswerOf(Trace)) +
               ".";
    }
    case TTask::Transpose:
        return {};
    case TTask::MinDiagonalColumn:
        return "Сравнено элементов главной диагонали: " + Steps +
               ", наименьший: " + IntToStr(AnswerOf(Trace)) + ".";
    }
    NoSuchTask();
}

} // namespace

std::string SpokenResult(const std::string &Caption, const TTrace &Trace)
{
    std::string Said = Caption;
    std::replace(Said.begin(), Said.end(), '\n', ' ');
    if (const std::string Short = ShortWorking(Trace); !Short.empty())
        Said += ". " + Short;
    if (Length(Said) <= SpokenResultLength)
        return Said;
    // Whole characters up to the room left, then back to the last space before a word.
    const int Room = SpokenResultLength - Length(SpokenResultCut);
    std::size_t End = 0;
    for (int Kept = 0; End < Said.size() && Kept < Room; ++Kept)
        do
            ++End;
        while (End < Said.size() && (static_cast<unsigned char>(Said[End]) & 0xC0) == 0x80);
    if (Said[End] != ' ')
        if (const std::size_t Space = Said.rfind(' ', End); Space != std::string::npos)
            End = Space;
    // Punctuation left before the cut would be read out with it.
    while (End > 0 && (Said[End - 1] == ' ' || Said[End - 1] == ',' || Said[End - 1] == '.' ||
                       Said[End - 1] == ':' || Said[End - 1] == ';'))
        --End;
    return Said.substr(0, End) + SpokenResultCut;
}

std::string WorkingText(const TTrace &Trace)
{
    TLines Lines;
    switch (Trace.Task) {
    case TTask::CountGreater:
        DescribeCountGreater(Lines, Trace);
        return std::move(Lines).Text();
    case TTask::MaxSecondaryDiagonal:
        DescribeMaxSecondaryDiagonal(Lines, Trace);
        return std::move(Lines).Text();
    case TTask::CountBelowRowMean:
        DescribeCountBelowRowMean(Lines, Trace);
        return std::move(Lines).Text();
    case TTask::Transpose:
        return {};
    case TTask::MinDiagonalColumn:
        DescribeMinDiagonalColumn(Lines, Trace);
        return std::move(Lines).Text();
    }
    NoSuchTask();
}

// The row's sum may need 64 bits, beyond IntToStr; the format is the same.
std::string SumText(std::int64_t Sum)
{
    return std::to_string(Sum);
}

// Worked out from the sum itself, so the text is exact where it is not rounded. With at most nine
// columns a fraction is at least 1/9 away from a whole number, so two decimals already tell which
// elements lie below the mean.
std::string MeanDecimalText(std::int64_t Sum, std::int32_t Cols, bool *Rounded)
{
    assert(Cols > 0 && "a mean over no columns raises before it has a working");
    const std::uint64_t Divisor = static_cast<std::uint64_t>(Cols);
    // The digits are worked out without the sign, which is put back at the end. Subtracting in
    // unsigned arithmetic is defined even for the smallest 64-bit sum, whose negation would
    // overflow a signed type.
    const std::uint64_t Magnitude =
        Sum < 0 ? 0 - static_cast<std::uint64_t>(Sum) : static_cast<std::uint64_t>(Sum);
    std::uint64_t Whole = Magnitude / Divisor;
    std::uint64_t Rest = Magnitude % Divisor;

    std::string Digits;
    // Long division, one decimal per pass, stopping early once nothing remains. For 15 / 8 the
    // remainder 7 gives 8, then 7, then 5 with nothing left, so "1,875" is exact.
    for (int Place = 0; Place < 3 && Rest != 0; ++Place) {
        Rest *= 10;
        Digits += static_cast<char>('0' + Rest / Divisor);
        Rest %= Divisor;
    }
    if (Rounded)
        *Rounded = Rest != 0;
    // A remainder here means that the loop made all three passes, so Digits[0] and Digits[1]
    // exist.
    if (Rest != 0) {
        // Round to two decimals from the first two digits and what follows them.
        std::uint64_t Hundredths =
            static_cast<std::uint64_t>((Digits[0] - '0') * 10 + (Digits[1] - '0'));
        // Starts again from the first remainder and skips two decimals, leaving what follows the
        // hundredths. For 6 / 7 that is 5, and 2 * 5 >= 7 raises 85 to 86; for 4 / 7 it is 1, and
        // 57 stays. An exact half rounds away from zero.
        std::uint64_t After = Magnitude % Divisor;
        for (int Place = 0; Place < 2; ++Place)
            After = After * 10 % Divisor;
        if (2 * After >= Divisor)
            ++Hundredths;
        // Carries into the whole part: 299 / 300 is 0,9966…, its 99 hundredths round up to 100,
        // and the text becomes "1,00".
        if (Hundredths == 100) {
            ++Whole;
            Hundredths = 0;
        }
        Digits = {static_cast<char>('0' + Hundredths / 10),
                  static_cast<char>('0' + Hundredths % 10)};
    }
    // A negative mean that rounds to nothing loses its minus: -1 / 300 gives "0,00". Empty Digits
    // count as zero too, so a sum of 0 gives plain "0".
    const bool Zero = Whole == 0 && Digits.find_first_not_of('0') == std::string::npos;
    // The sign as a count of characters: GCC 12 misreads assigning "-" here under -O3
    // (-Wrestrict).
    std::string Mean(Sum < 0 && !Zero ? 1 : 0, '-');
    Mean += std::to_string(Whole);
    if (!Digits.empty()) {
        Mean += ',';
        Mean += Digits;
    }
    return Mean;
}

std::string MeanText(std::int64_t Sum, std::int32_t Cols)
{
    // The call has a statement of its own because Rounded must be set before the expression below
    // chooses between "≈" and "=".
    bool Rounded = false;
    const std::string Mean = MeanDecimalText(Sum, Cols, &Rounded);
    return SumText(Sum) + " / " + IntToStr(Cols) + (Rounded ? " ≈ " : " = ") + Mean;
}

std::string SizeWords(std::int32_t Cols, std::int32_t Rows)
{
    return Counted(Cols, "столбец", "столбца", "столбцов") + ", " +
           Counted(Rows, "строка", "строки", "строк");
}

namespace {

// What each kind of mark means for a task.
struct TMeaning
{
    std::string InLine, Counted, Found;
};

TMeaning MeaningOfMarks(const TTrace &Trace)
{
    switch (Trace.Task) {
    case TTask::CountGreater:
        return {"", "посчитан: больше " + IntToStr(Trace.X), ""};
    case TTask::MaxSecondaryDiagonal:
        return {"побочная диагональ", "", "ответ: наибольший"};
    case TTask::CountBelowRowMean:
        return {"выбранная строка", "посчитан: меньше среднего", ""};
    case TTask::Transpose:
        return {};
    case TTask::MinDiagonalColumn:
        return {"главная диагональ", "", "ответ: наименьший"};
    }
    NoSuchTask();
}

} // namespace

std::map<std::pair<std::int32_t, std::int32_t>, std::string> MarkWords(const TTrace &Trace)
{
    const TMeaning Meaning = MeaningOfMarks(Trace);
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> Words;
    for (const TCellMark &Cell : MarksOf(Trace)) {
        std::string Said;
        const auto Add = [&Said](bool Marked, const std::string &Word) {
            if (!Marked || Word.empty())
                return;
            Said += Said.empty() ? Word : ", " + Word;
        };
        Add(Cell.Marks.InLine, Meaning.InLine);
        Add(Cell.Marks.Counted, Meaning.Counted);
        Add(Cell.Marks.Found, Meaning.Found);
        if (!Said.empty())
            Words[{Cell.Col, Cell.Row}] = Said;
    }
    return Words;
}
