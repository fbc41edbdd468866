/*
 * Turns a file's bytes into a rectangular block of cell texts, or into a sentence that says why it
 * cannot. ReadMatrixFile loads the bytes and passes them to MatrixFromBytes, which checks that
 * they are text, splits them into rows, checks the counts and pads the rows. Both return a
 * variant: the block on success, the reason on refusal. NotOpenedText and NotSavedText put the
 * file's name before such a reason. Nothing is kept between calls.
 */
#include "ui/classwork/MatrixFile.h"

#include "platform/core/Conversion.h"
#include "platform/core/Plural.h"
#include "ui/working/WorkingText.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// A reason a file is not opened, in Russian and in English.
struct TReason
{
    // Whole sentences with a capital letter, since NotOpenedText places them after a full stop.
    const char *Russian, *English;
    std::string In(TLanguage Language) const
    {
        return Language == TLanguage::English ? English : Russian;
    }
};

const TReason CannotBeRead = {"Файл не удаётся прочитать.", "The file cannot be read."};
// The largest file's size as its reasons say it.
static_assert(LargestMatrixFile % (1024 * 1024) == 0);
// The division leaves no remainder, as the assertion above ensures: 1048576 bytes are said as "1
// MB".
std::string LargestSize(TLanguage Language)
{
    return std::to_string(LargestMatrixFile / (1024 * 1024)) +
           (Language == TLanguage::English ? " MB" : " МБ");
}

std::string TooLarge(TLanguage Language)
{
    if (Language == TLanguage::English)
        return "The file is larger than " + LargestSize(Language) + ".";
    return "Файл больше " + LargestSize(Language) + ".";
}
const TReason IsEmpty = {"Файл пуст.", "The file is empty."};
const TReason HasNul = {"Это не текст: в файле есть нулевой байт.",
                        "This is not text: the file holds a null byte."};
const TReason NotUtf8 = {"Это не текст в UTF-8.", "This is not UTF-8 text."};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view Bytes)
{
    std::size_t I = 0;
    const std::size_t End = Bytes.size();
    while (I < End) {
        const auto Lead = static_cast<unsigned char>(Bytes[I]);
        std::size_t Length = 0;
        unsigned char Low = 0x80, High = 0xBF; // the second byte's range
        // 0x80 to 0xC1 start no valid sequence: they are continuation bytes, or leads (0xC0, 0xC1)
        // that could only give overlong forms. They fall through to the refusal, as does
        // everything above 0xF4.
        if (Lead < 0x80)
            Length = 1;
        else if (Lead >= 0xC2 && Lead <= 0xDF)
            Length = 2;
        else if (Lead >= 0xE0 && Lead <= 0xEF) {
            Length = 3;
            // After 0xE0, a second byte below 0xA0 would encode a character that fits in two
            // bytes; after 0xED, one above 0x9F would encode a surrogate.
            if (Lead == 0xE0)
                Low = 0xA0;
            if (Lead == 0xED)
                High = 0x9F;
        } else if (Lead >= 0xF0 && Lead <= 0xF4) {
            Length = 4;
            // After 0xF0, a second byte below 0x90 would encode a character that fits in three
            // bytes; after 0xF4, one above 0x8F would pass U+10FFFF.
            if (Lead == 0xF0)
                Low = 0x90;
            if (Lead == 0xF4)
                High = 0x8F;
        } else
            return false;
        // A sequence cut short by the end of the bytes is refused here, before the loop below
        // could read past them: a final 0xC3 needs 2 bytes and has 1.
        if (End - I < Length)
            return false;
        for (std::size_t K = 1; K < Length; ++K) {
            const auto Byte = static_cast<unsigned char>(Bytes[I + K]);
            // Only the second byte has the narrowed range; the third and fourth may be anything
            // from 0x80 to 0xBF.
            if (Byte < (K == 1 ? Low : 0x80) || Byte > (K == 1 ? High : 0xBF))
                return false;
        }
        I += Length;
    }
    return true;
}

// Count is always more than MostMatrixCells: the English noun is always plural.
std::string TooMany(std::size_t Count, const char *One, const char *Few, const char *Many,
                    const char *InEnglish, TLanguage Language)
{
    // Capped so that the cast to 32 bits keeps its value; a larger count would be shown as
    // 2147483647.
    const auto Shown = static_cast<std::int32_t>(std::min<std::size_t>(Count, 2147483647));
    if (Language == TLanguage::English)
        return "The file has " + IntToStr(Shown) + " " + InEnglish + ", and at most " +
               std::to_string(MostMatrixCells) + " are allowed.";
    // The Russian noun changes with the number: 10 столбцов, 21 столбец, 22 столбца.
    return "В файле " + IntToStr(Shown) + " " + PluralForm(Shown, One, Few, Many) +
           ", а можно не больше " + std::to_string(MostMatrixCells) + ".";
}

// Lets unique_ptr close the file on every return. It does not call its deleter for a null pointer,
// so a failed fopen never reaches fclose.
struct TFileCloser
{
    void operator()(std::FILE *File) const { std::fclose(File); }
};

} // namespace

bool ReadAtTabsOnly(std::string_view Path)
{
    // Without this, the subtraction below would wrap round for a shorter name and substr would
    // throw.
    if (Path.size() < 4)
        return false;
    std::string Suffix(Path.substr(Path.size() - 4));
    // Lowers ASCII letters only, whatever the locale, so the bytes of other characters stay as
    // they are: ".TSV" and ".Tsv" both match.
    std::transform(Suffix.begin(), Suffix.end(), Suffix.begin(), [](char C) {
        return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
    });
    return Suffix == ".tsv";
}

std::variant<TTextBlock, std::string> MatrixFromBytes(std::string_view Bytes, bool TabsOnly,
                                                      TLanguage Language)
{
    // Asked before the UTF-8 check, which a null byte would pass as a one-byte character.
    if (Bytes.find('\0') != std::string_view::npos)
        return HasNul.In(Language);
    if (!IsUtf8(Bytes))
        return NotUtf8.In(Language);
    // The mark is valid UTF-8 and so has passed the check above. It goes before the test for
    // emptiness, so a file holding only the mark counts as empty.
    if (Bytes.substr(0, 3) == "\xEF\xBB\xBF")
        Bytes.remove_prefix(3);
    // At tabs alone, a line end is a row and spaces are a cell's text: only a file of nothing at
    // all is empty (a column of empty cells is saved as line ends alone).
    if (TabsOnly ? Bytes.empty() : Bytes.find_first_not_of(" \r\n") == std::string_view::npos)
        return IsEmpty.In(Language);
    // No limit is set on the split; the counts are checked afterwards, so that a refusal can name
    // the number found.
    TTextBlock Rows = SplitTextBlock(Bytes, std::numeric_limits<std::size_t>::max(),
                                     std::numeric_limits<std::size_t>::max(),
                                     TabsOnly ? TRowSplit::AtTabs : TRowSplit::ByFileRules);
    std::size_t Cols = 0;
    for (const auto &Row : Rows)
        Cols = std::max(Cols, Row.size());
    // Columns come first: a file with too many of both is refused for its columns.
    if (Cols > MostMatrixCells)
        return TooMany(Cols, "столбец", "столбца", "столбцов", "columns", Language);
    if (Rows.size() > MostMatrixCells)
        return TooMany(Rows.size(), "строка", "строки", "строк", "rows", Language);
    // Cols is the longest row's length, so this only adds empty texts and cuts nothing: rows of 3
    // and 1 cells both end with 3.
    for (auto &Row : Rows)
        Row.resize(Cols);
    return Rows;
}

std::variant<TTextBlock, std::string> ReadMatrixFile(const std::string &Path, TLanguage Language)
{
    // Binary mode keeps the bytes as they are on disk, with no translation of line ends.
    const std::unique_ptr<std::FILE, TFileCloser> File(std::fopen(Path.c_str(), "rb"));
    if (!File)
        return CannotBeRead.In(Language);
    // One byte more than the largest file tells a larger one without reading it all.
    std::string Bytes(LargestMatrixFile + 1, '\0');
    const std::size_t Read = std::fread(Bytes.data(), 1, Bytes.size(), File.get());
    // A short read may be the file's end or a failure; only ferror tells them apart.
    if (std::ferror(File.get()))
        return CannotBeRead.In(Language);
    // Read is at most 1048577 here, so a file of exactly 1048576 bytes still opens.
    if (Read > LargestMatrixFile)
        return TooLarge(Language);
    // Drops the unused zero bytes at the end, which MatrixFromBytes would otherwise refuse as null
    // bytes in the file.
    Bytes.resize(Read);
    return MatrixFromBytes(Bytes, ReadAtTabsOnly(Path), Language);
}

std::string NotOpenedText(const std::string &Name, const std::string &Reason, TLanguage Language)
{
    if (Language == TLanguage::English)
        return "The file '" + Name + "' is not opened. " + Reason;
    return "Файл «" + Name + "» не открыт. " + Reason;
}

std::optional<std::string> WhyNotSaved(std::size_t Bytes)
{
    // The same inclusive limit as in ReadMatrixFile, so the two agree on the largest file.
    if (Bytes <= LargestMatrixFile)
        return std::nullopt;
    // Starts in lower case, since NotSavedText places it after a colon.
    return "он был бы больше " + LargestSize(TLanguage::Russian) + ", а такой файл не открывается.";
}

std::string NotSavedText(const std::string &Name, const std::string &Reason)
{
    return "Файл «" + Name + "» не сохранён: " + Reason;
}
