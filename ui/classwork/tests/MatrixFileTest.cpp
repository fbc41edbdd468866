/*
 * Checks how the bytes of a matrix file become either a block of text cells or a sentence saying
 * why the file is refused. Tables of cases go through MatrixFromBytes, whose variant result holds
 * the block or the refusal, once with the default Russian wording and once in English. The choice
 * between splitting at tabs alone and splitting as a paste does is made from the file's name by
 * ReadAtTabsOnly, which has its own test. The tests share no changing state, so their order does
 * not matter.
 */
#include "ui/classwork/MatrixFile.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace {

using TRead = std::variant<TTextBlock, std::string>;

// Each way of breaking UTF-8 in the table gives this same sentence, whichever byte is at fault.
const std::string NotText = "Это не текст в UTF-8.";

// The largest block the limit of 9 lets through: eight tabs part nine cells in each of nine rows.
// The ten-column case goes one past it.
std::string NineByNine()
{
    std::string Rows;
    for (int R = 0; R < 9; ++R)
        Rows += "1\t1\t1\t1\t1\t1\t1\t1\t1\n";
    return Rows;
}

// No file name takes part here: TabsOnly stands for what the suffix decides.
TEST(MatrixFileTest, AFileReadsAsItsSuffixSays)
{
    // The refused sizes also cover the Russian number forms: 10 столбцов, 21 столбец, 22 строки.
    const struct
    {
        const char *Name;
        // A std::string with its own length, because "1\0" built from the literal alone would end
        // before the NUL byte that case is about.
        std::string Bytes;
        // When true, only a tab parts cells, so "1 2" stays one cell; when false it becomes "1"
        // and "2". A comma parts cells only when false and with no semicolon to do it: "1,2;3"
        // gives "1,2" and "3".
        bool TabsOnly;
        // Variants are equal only when they hold the same alternative, so a refusal never matches
        // a block.
        TRead Expected;
    } Cases[] = {
        // What «Сохранить» writes.
        {"tabs", "1\t2\n3\t4\n", true, TTextBlock{{"1", "2"}, {"3", "4"}}},
        {"one column with spaces, at tabs only", "1 2\na;b\n", true, TTextBlock{{"1 2"}, {"a;b"}}},
        {"one column with spaces, as a paste", "1 2\na;b\n", false,
         TTextBlock{{"1", "2"}, {"a", "b"}}},
        {"CR LF", "1\t2\r\n3\t4\r\n", true, TTextBlock{{"1", "2"}, {"3", "4"}}},
        {"commas", "1, 2,3\r\n-4 ,5,\n", false, TTextBlock{{"1", "2", "3"}, {"-4", "5", ""}}},
        {"commas beside semicolons", "1,2;3\n", false, TTextBlock{{"1,2", "3"}}},
        {"commas in a .tsv", "1,2\t3\n", true, TTextBlock{{"1,2", "3"}}},
        {"one comma-separated line", "7,8\n", false, TTextBlock{{"7", "8"}}},
        {"no line end at the end", "5\t6", true, TTextBlock{{"5", "6"}}},
        {"short rows padded", "1\t2\t3\n4\n", true, TTextBlock{{"1", "2", "3"}, {"4", "", ""}}},
        {"a byte order mark",
         "\xEF\xBB\xBF"
         "7\t8\n",
         true, TTextBlock{{"7", "8"}}},
        {"letters of other scripts", "Ёж\t\xF0\x9F\x98\x80\n", true,
         TTextBlock{{"Ёж", "\xF0\x9F\x98\x80"}}},
        {"nine by nine", NineByNine(), true, TTextBlock(9, std::vector<std::string>(9, "1"))},
        // A .tsv of one column keeps cells that hold nothing or spaces alone.
        {"one empty cell, at tabs only", "\n", true, TTextBlock{{""}}},
        {"one column of empty cells, at tabs only", "\n\n\n", true, TTextBlock{{""}, {""}, {""}}},
        {"one column of spaces, at tabs only", "  \n\n \n", true, TTextBlock{{"  "}, {""}, {" "}}},
        {"CR LF alone, at tabs only", "\r\n", true, TTextBlock{{""}}},
        // Not opened.
        {"ten columns", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n", true,
         std::string("В файле 10 столбцов, а можно не больше 9.")},
        {"twenty-one columns", std::string(20, '\t') + "\n", true,
         std::string("В файле 21 столбец, а можно не больше 9.")},
        {"twenty-two rows", std::string(22, '\n'), false, std::string("Файл пуст.")},
        {"twenty-two empty rows, at tabs only", std::string(22, '\n'), true,
         std::string("В файле 22 строки, а можно не больше 9.")},
        {"twenty-two rows of cells",
         [] {
             // Each row needs a cell here: when not read at tabs alone, 22 bare line ends count as
             // an empty file, and the row limit would not be what refuses it.
             std::string Rows;
             for (int I = 0; I < 22; ++I)
                 Rows += "1\n";
             return Rows;
         }(),
         false, std::string("В файле 22 строки, а можно не больше 9.")},
        {"nothing", "", true, std::string("Файл пуст.")},
        {"spaces and line ends", " \r\n \n", false, std::string("Файл пуст.")},
        {"only a byte order mark", "\xEF\xBB\xBF", true, std::string("Файл пуст.")},
        {"a NUL byte", std::string("1\0", 2), true,
         std::string("Это не текст: в файле есть нулевой байт.")},
        {"a Latin-1 letter", "caf\xE9\n", true, NotText},
        {"an overlong slash", "\xC0\xAF\n", true, NotText},
        {"an overlong three-byte form", "\xE0\x80\xAF\n", true, NotText},
        {"a surrogate", "\xED\xA0\x80\n", true, NotText},
        {"past U+10FFFF", "\xF4\x90\x80\x80\n", true, NotText},
        {"a cut-off character", "1\t\xD0", true, NotText},
        {"a lone continuation byte", "\x80\n", true, NotText},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every failing case by its name.
    for (const auto &Case : Cases)
        EXPECT_EQ(MatrixFromBytes(Case.Bytes, Case.TabsOnly), Case.Expected) << Case.Name;
}

TEST(MatrixFileTest, OnlyTsvFilesAreReadAtTabsAlone)
{
    EXPECT_TRUE(ReadAtTabsOnly("a.tsv"));
    // Letter case in the suffix is ignored, and the directory, space and Cyrillic letters before
    // it change nothing.
    EXPECT_TRUE(ReadAtTabsOnly("/x/Класс 5.TSV"));
    EXPECT_FALSE(ReadAtTabsOnly("a.txt"));
    // Without a dot, "tsv" is a name and not a suffix.
    EXPECT_FALSE(ReadAtTabsOnly("tsv"));
    // Only the last suffix counts.
    EXPECT_FALSE(ReadAtTabsOnly("a.tsv.txt"));
    EXPECT_FALSE(ReadAtTabsOnly(""));
}

TEST(MatrixFileTest, ABoxNamesTheFileAndTheReason)
{
    EXPECT_EQ(NotOpenedText("/tmp/a.tsv", "Файл пуст."), "Файл «/tmp/a.tsv» не открыт. Файл пуст.");
}

} // namespace

// The command line says why outside a Russian locale in English, each reason as the window's.
TEST(MatrixFileTest, TheReasonsInEnglish)
{
    const struct
    {
        const char *Name;
        std::string Bytes;
        bool TabsOnly;
        // A plain text is enough, as every case here is refused; the loop wraps it in the variant.
        const char *Expected;
    } Cases[] = {
        {"ten columns", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n", true,
         "The file has 10 columns, and at most 9 are allowed."},
        {"twenty-two empty rows", std::string(22, '\n'), true,
         "The file has 22 rows, and at most 9 are allowed."},
        {"nothing", "", true, "The file is empty."},
        {"spaces and line ends", " \r\n \n", false, "The file is empty."},
        {"a NUL byte", std::string("1\0", 2), true,
         "This is not text: the file holds a null byte."},
        {"a Latin-1 letter", "caf\xE9\n", true, "This is not UTF-8 text."},
    };
    // The extra parentheses around the variant keep the comma between its template arguments from
    // splitting the macro's arguments.
    for (const auto &Case : Cases)
        EXPECT_EQ(MatrixFromBytes(Case.Bytes, Case.TabsOnly, TLanguage::English),
                  (std::variant<TTextBlock, std::string>(std::string(Case.Expected))))
            << Case.Name;
    // The path does not exist, so the refusal comes from the failed read and not from any bytes.
    EXPECT_EQ(ReadMatrixFile("/nonexistent/a.tsv", TLanguage::English),
              (std::variant<TTextBlock, std::string>(std::string("The file cannot be read."))));
    EXPECT_EQ(NotOpenedText("/tmp/a.tsv", "The file is empty.", TLanguage::English),
              "The file '/tmp/a.tsv' is not opened. The file is empty.");
}
