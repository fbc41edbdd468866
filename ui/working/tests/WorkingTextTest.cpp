// The words of the working behind each answer, as the tooltip of the result shows them.

#include "ui/working/WorkingText.h"

#include "ValueMatrixFixture.h"
#include "matrix/Matrix.h"
#include "matrix/Trace.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Written as a subtraction because 2147483648 does not fit a 32-bit int: with a plain minus sign
// the literal would take a wider type before being negated.
constexpr std::int32_t Int32Min = -2147483647 - 1;
constexpr std::int32_t Int32Max = 2147483647;

// Each helper runs one task on the fixture's Matrix as it stands at the call and returns the full
// text of its working, so a test has to call Use first and again whenever it wants other values.
class WorkingTextTest : public TValueMatrixFixture
{
protected:
    static std::string CountGreaterText(std::int32_t X)
    {
        return WorkingText(RunTask(TTask::CountGreater, Matrix, X));
    }
    static std::string MaxSecondaryDiagonalText()
    {
        return WorkingText(RunTask(TTask::MaxSecondaryDiagonal, Matrix));
    }
    // P is the row's index from 0, while the text numbers rows from 1: P = 0 is reported as row 1.
    static std::string CountBelowRowMeanText(std::int32_t P)
    {
        return WorkingText(RunTask(TTask::CountBelowRowMean, Matrix, P));
    }
    static std::string MinDiagonalColumnText()
    {
        return WorkingText(RunTask(TTask::MinDiagonalColumn, Matrix));
    }
};

// Splits at each line feed. The list starts with one empty string, so back() is valid from the
// first character; an empty text gives one empty line, and a trailing line feed would give an
// empty last line.
std::vector<std::string> Lines(const std::string &Text)
{
    std::vector<std::string> Result(1);
    for (const char Character : Text)
        if (Character == '\n')
            Result.emplace_back();
        else
            Result.back() += Character;
    return Result;
}

// Counts UTF-8 characters rather than bytes, since limits on the texts are in characters and a
// Cyrillic letter takes two bytes. Bytes of the form 10xxxxxx continue a character and add 0; any
// other byte starts one and adds 1. The sign ≈ is three bytes and counts as 1.
int Characters(const std::string &Line)
{
    int Count = 0;
    for (const char Byte : Line)
        Count += (static_cast<unsigned char>(Byte) & 0xC0) != 0x80;
    return Count;
}

TEST_F(WorkingTextTest, CountGreaterNamesXAndTheGreaterElementsRowByRow)
{
    // The comparison is strict: the 5 equal to x is left out, which leaves 9 and 6 in row 1, 7 and
    // 6 in row 2.
    Use({{9, 5, 6}, {7, -3, 6}});
    EXPECT_EQ(CountGreaterText(5), "Введенное число: 5\n"
                                   "Элементов больше 5: 4\n"
                                   "строка 1: 9, 6\n"
                                   "строка 2: 7, 6");
    // No element can exceed the largest 32-bit value, so the text ends with the count: no row
    // lines and no trailing line feed.
    EXPECT_EQ(CountGreaterText(Int32Max), "Введенное число: 2147483647\n"
                                          "Элементов больше 2147483647: 0");
}

TEST_F(WorkingTextTest, MaxSecondaryDiagonalNamesTheDiagonalAndTheLargest)
{
    // The matrix's largest element, 4, lies off the secondary diagonal, so an answer of 3 shows
    // that only the diagonal 2, 3 was compared.
    Use({{1, 3}, {2, 4}});
    EXPECT_EQ(MaxSecondaryDiagonalText(), "Побочная диагональ, снизу слева вверх направо:\n"
                                          "2, 3\n"
                                          "Наибольший элемент: 3");
}

TEST_F(WorkingTextTest, CountBelowRowMeanNamesTheRowItsSumCountAndMean)
{
    Use({{1, 2}, {1, -100}});
    // The mean comes from one row, but the elements of the whole matrix are compared with it: 1 in
    // row 1, and 1 and -100 in row 2, are below 1,5.
    EXPECT_EQ(CountBelowRowMeanText(0), "Элементы строки 1: 1, 2\n"
                                        "Сумма: 3\n"
                                        "Количество: 2\n"
                                        "Среднее арифметическое: 3 / 2 = 1,5\n"
                                        "Элементов меньше среднего: 3\n"
                                        "строка 1: 1\n"
                                        "строка 2: 1, -100");
    // Only -100 is below -49,5. Row 1 has nothing to list and gets no line, so the list starts at
    // row 2.
    EXPECT_EQ(CountBelowRowMeanText(1), "Элементы строки 2: 1, -100\n"
                                        "Сумма: -99\n"
                                        "Количество: 2\n"
                                        "Среднее арифметическое: -99 / 2 = -49,5\n"
                                        "Элементов меньше среднего: 1\n"
                                        "строка 2: -100");
}

TEST_F(WorkingTextTest, TheMeanIsExactOrRoundedToHundredths)
{
    // Each case is a matrix of one row. A mean with a short exact decimal is given after "=", even
    // with three decimals as in 15 / 8 = 1,875; one that never ends is rounded to hundredths after
    // "≈". The last two cases need a sum wider than 32 bits.
    const struct
    {
        const char *Name;
        std::vector<std::int32_t> Row;
        // The expected end of the mean's line, from the sum onwards. Between -1 and 0 the whole
        // part is 0, so the minus sign has to be kept separately, as in -0,33.
        const char *Mean;
    } Cases[] = {
        {"a whole number", {2, 4}, "6 / 2 = 3"},
        {"one element", {-7}, "-7 / 1 = -7"},
        {"zero", {-1, 1}, "0 / 2 = 0"},
        {"halves", {1, 2}, "3 / 2 = 1,5"},
        {"eighths, three decimals", {2, 2, 2, 2, 2, 2, 2, 1}, "15 / 8 = 1,875"},
        {"thirds, rounded down", {3, 3, 4}, "10 / 3 ≈ 3,33"},
        {"sixths, rounded up", {1, 1, 1, 1, 1, 2}, "7 / 6 ≈ 1,17"},
        {"ninths", {2, 2, 2, 2, 2, 2, 2, 2, 1}, "17 / 9 ≈ 1,89"},
        {"between -1 and 0", {-1, 0, 0}, "-1 / 3 ≈ -0,33"},
        {"sevenths: rounded by the digit after the hundredths",
         {1, 1, 1, 1, 0, 0, 0},
         "4 / 7 ≈ 0,57"},
        {"sevenths, rounded down", {1, 1, 1, 1, 1, 0, 0}, "5 / 7 ≈ 0,71"},
        {"sevenths, rounded up by the third digit", {1, 1, 1, 1, 1, 1, 0}, "6 / 7 ≈ 0,86"},
        {"a sum beyond 32 bits", {Int32Max, Int32Max, Int32Max}, "6442450941 / 3 = 2147483647"},
        {"the smallest elements",
         {Int32Min, Int32Min, Int32Min + 1},
         "-6442450943 / 3 ≈ -2147483647,67"},
    };
    for (const auto &Case : Cases) {
        Use({Case.Row});
        const std::vector<std::string> Text = Lines(CountBelowRowMeanText(0));
        // Stops the test before Text[3] could read past the end. The mean is the fourth line,
        // after the elements, the sum and the count, as long as the row is short enough for its
        // elements to stay on one line.
        ASSERT_GE(Text.size(), 4u) << Case.Name;
        EXPECT_EQ(Text[3], std::string("Среднее арифметическое: ") + Case.Mean) << Case.Name;
    }
}

TEST_F(WorkingTextTest, MinDiagonalColumnNamesTheDiagonalTheSmallestAndItsColumnFrom1)
{
    Use({{3}});
    EXPECT_EQ(MinDiagonalColumnText(), "Главная диагональ, сверху слева вниз направо:\n"
                                       "3\n"
                                       "Наименьший элемент: 3, в столбце 1");
    // The smallest value 2 stands in columns 2 and 3; the first is taken, and a closing line says
    // so. In the 1 by 1 matrix above there is no tie and no such line. The zeros off the diagonal
    // are smaller than 2 and must not be picked.
    Use({{5, 0, 0}, {0, 2, 0}, {0, 0, 2}});
    EXPECT_EQ(MinDiagonalColumnText(), "Главная диагональ, сверху слева вниз направо:\n"
                                       "5, 2, 2\n"
                                       "Наименьший элемент: 2, в столбце 2\n"
                                       "Из равных взят первый слева.");
}

TEST_F(WorkingTextTest, ALongListGoesOnIndentedAfterAComma)
{
    Use(TValueRows(9, std::vector<std::int32_t>(9, Int32Min)));
    EXPECT_EQ(MaxSecondaryDiagonalText(),
              "Побочная диагональ, снизу слева вверх направо:\n"
              "-2147483648, -2147483648, -2147483648, -2147483648,\n"
              "    -2147483648, -2147483648, -2147483648, -2147483648,\n"
              "    -2147483648\n"
              "Наибольший элемент: -2147483648");
}

// A line of a list holds 60 characters, and the item that would make it 61 goes on the next.
TEST_F(WorkingTextTest, AListLineHoldsSixtyCharactersAndNoMore)
{
    TValueRows Rows(5, std::vector<std::int32_t>(5, Int32Min));
    Rows[0][4] = -1000000; // the diagonal's last item: four of 12 characters, then 8
    Use(Rows);
    // Four items with their commas and following spaces take 4 * 13 = 52, and the last 8
    // characters bring the line to exactly 60. The last item has no comma to fit in.
    EXPECT_EQ(MaxSecondaryDiagonalText(),
              "Побочная диагональ, снизу слева вверх направо:\n"
              "-2147483648, -2147483648, -2147483648, -2147483648, -1000000\n"
              "Наибольший элемент: -1000000");
    Rows[0][4] = -10000000; // one more
    Use(Rows);
    EXPECT_EQ(MaxSecondaryDiagonalText(), "Побочная диагональ, снизу слева вверх направо:\n"
                                          "-2147483648, -2147483648, -2147483648, -2147483648,\n"
                                          "    -10000000\n"
                                          "Наибольший элемент: -10000000");
}

// What is said when a result appears: the caption once, then what was counted or compared and
// how many; never the whole working, which Shift+F1 shows.
TEST_F(WorkingTextTest, AResultIsSpokenOnceWithAShortWorking)
{
    Use({{9, 5, 6}, {7, -3, 6}});
    TTrace Working = RunTask(TTask::CountGreater, Matrix, 5);
    EXPECT_EQ(SpokenResult("Матрица содержит 4 элементов больших введенному с формы", Working),
              "Матрица содержит 4 элементов больших введенному с формы. Элементов больше 5: 4.");
    Use({{1, 3}, {2, 4}});
    Working = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
    EXPECT_EQ(SpokenResult("Максимальный элемент на побочной диагонали это 3", Working),
              "Максимальный элемент на побочной диагонали это 3. "
              "Сравнено элементов побочной диагонали: 2, наибольший: 3.");
    // The same matrix as before, now read along its main diagonal 1, 4.
    Working = RunTask(TTask::MinDiagonalColumn, Matrix);
    EXPECT_EQ(SpokenResult("Минимальный элемент главной диагонали находится в 1 столбце", Working),
              "Минимальный элемент главной диагонали находится в 1 столбце. "
              "Сравнено элементов главной диагонали: 2, наименьший: 1.");
    // The caption's line end is a space; a rounded mean says so.
    Use({{3, 3, 4}, {1, 9, 2}});
    Working = RunTask(TTask::CountBelowRowMean, Matrix, 0);
    EXPECT_EQ(SpokenResult("Матрица содержит 4 элементов меньших\nсреднего", Working),
              "Матрица содержит 4 элементов меньших среднего. "
              "Среднее арифметическое строки 1: около 3,33. Элементов меньше среднего: 4.");
    // Row 2 sums to 12, so its mean is exactly 4 and is said without "около". The 4 in row 1
    // equals the mean and is not counted, which leaves 3, 3, 1 and 2.
    Working = RunTask(TTask::CountBelowRowMean, Matrix, 1);
    EXPECT_EQ(SpokenResult("Ответ", Working),
              "Ответ. Среднее арифметическое строки 2: 4. Элементов меньше среднего: 4.");
}

TEST_F(WorkingTextTest, ALongResultIsCutAfterAWordAndPointsToShiftF1)
{
    // The single element is the whole secondary diagonal, and one working serves every case; only
    // the caption's length varies.
    Use({{Int32Min}});
    const TTrace Working = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
    const std::string Working1 =
        ". Сравнено элементов побочной диагонали: 1, наибольший: -2147483648.";
    // The closing pointer to Shift+F1 takes 20 characters, so a cut text has room for 180 before
    // it. One over the limit, the caption has 133 characters and the text up to "1" reaches 175;
    // the next word would pass 180.
    const struct
    {
        const char *Name;
        std::string Caption, Said;
    } Cases[] = {
        // 200 characters exactly: said whole.
        {"at the limit", std::string(200 - Characters(Working1), 'a'),
         std::string(200 - Characters(Working1), 'a') + Working1},
        // One more: cut after the last whole word that leaves room, its comma left out.
        {"one over", std::string(201 - Characters(Working1), 'a'),
         std::string(201 - Characters(Working1), 'a') +
             ". Сравнено элементов побочной диагонали: 1… подробно: Shift+F1"},
        // A caption of Russian words: characters are counted, not bytes.
        {"Russian words",
         [] {
             // Forty words of five letters with a space after each, then a last word of five: 245
             // characters, and nearly twice as many bytes.
             std::string Words;
             for (int I = 0; I < 40; ++I)
                 Words += "слово ";
             return Words + "конец";
         }(),
         [] {
             // Thirty words with 29 spaces between them make 179 characters. A thirty-first would
             // make 185, over the room of 180.
             std::string Words;
             for (int I = 0; I < 30; ++I)
                 Words += I ? " слово" : "слово";
             return Words + "… подробно: Shift+F1";
         }()},
        // One word longer than the room is cut inside it.
        {"one long word", std::string(300, '7'), std::string(180, '7') + "… подробно: Shift+F1"},
    };
    for (const auto &Case : Cases) {
        const std::string Said = SpokenResult(Case.Caption, Working);
        EXPECT_EQ(Said, Case.Said) << Case.Name;
        EXPECT_LE(Characters(Said), SpokenResultLength) << Case.Name;
    }
}

// The last digit picks the form: 1 takes the first, 2 to 4 the second, the rest the third. Numbers
// whose last two digits are 11 to 14 take the third form regardless, so 21 gives "строка" but 111
// gives "строк", and 112 gives "столбцов".
TEST(SizeWordsTest, EachCountTakesItsWordInTheRightForm)
{
    const struct
    {
        std::int32_t Cols, Rows;
        const char *Words;
    } Cases[] = {
        {1, 1, "1 столбец, 1 строка"},
        {2, 3, "2 столбца, 3 строки"},
        {4, 5, "4 столбца, 5 строк"},
        {0, 9, "0 столбцов, 9 строк"},
        {11, 12, "11 столбцов, 12 строк"},
        {14, 21, "14 столбцов, 21 строка"},
        {22, 25, "22 столбца, 25 строк"},
        {101, 111, "101 столбец, 111 строк"},
        {112, 1004, "112 столбцов, 1004 строки"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(SizeWords(Case.Cols, Case.Rows), Case.Words) << Case.Cols << " x " << Case.Rows;
}

TEST_F(WorkingTextTest, NoLineOfAFullMatrixIsTooLong)
{
    for (const std::int32_t Value : {Int32Min, Int32Max}) {
        Use(TValueRows(9, std::vector<std::int32_t>(9, Value)));
        // The threshold is the opposite extreme: for the smallest value nothing is greater, for
        // the largest all elements are. Row index 8 is the last of the nine.
        const std::string Texts[] = {CountGreaterText(Value == Int32Min ? Int32Max : Int32Min),
                                     MaxSecondaryDiagonalText(), CountBelowRowMeanText(8),
                                     MinDiagonalColumnText()};
        for (const std::string &Text : Texts) {
            for (const std::string &Line : Lines(Text))
                EXPECT_LE(Characters(Line), WorkingTextWidth) << Line;
            // The wording is Russian, so these Latin letters could only come from a floating-point
            // number that was not finite.
            EXPECT_EQ(Text.find("inf"), std::string::npos) << Text;
            EXPECT_EQ(Text.find("nan"), std::string::npos) << Text;
        }
    }
    // Every one of the 81 elements is listed when all are greater than x.
    Use(TValueRows(9, std::vector<std::int32_t>(9, Int32Max)));
    // With x = 0 the lines that name x and the count do not contain the searched number, so each
    // match below is a listed element.
    const std::string Text = CountGreaterText(0);
    int Listed = 0;
    for (std::size_t At = Text.find("2147483647"); At != std::string::npos;
         At = Text.find("2147483647", At + 1))
        ++Listed;
    EXPECT_EQ(Listed, 81);
    // Index 2 is the first list line, after x and the count. The row's label takes up part of the
    // width too: 10 characters, then 47 for four items with their commas, make 57, so a fifth item
    // does not fit.
    EXPECT_EQ(Lines(Text)[2], "строка 1: 2147483647, 2147483647, 2147483647, 2147483647,");
}

} // namespace
