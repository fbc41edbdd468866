#pragma once

#include "matrix/Matrix.h"
#include "matrix/Trace.h"
#include "ui/working/TraceText.h"

#include <cstdint>
#include <string>
#include <vector>

// A practice of a task, «Проверить себя»: the lines of its trace with what the student is to
// work out left as fields, each with the value it expects, a hint that leads there without
// giving it and the right value with its reason; and the rules that check what was typed. The
// expected values are the run's record (and, for the transposition, the matrix's own elements):
// nothing here runs a task's loop. Plain text in Russian, no Qt, as the trace's words
// (TraceText.h) are.

// What a field asks for.
enum class TPracticeAsk {
    Outcome,    // whether the step's test holds: «да» or «нет»
    Running,    // the running value after the step: a count, the largest or smallest so far
    RunningCol, // task 4: the column of the smallest so far, from 1
    Sum,        // task 2: the row's sum
    Count,      // task 2: how many elements the row has
    Mean,       // task 2: the row's mean
    Answer,     // the answer as the result line gives it (task 4: the column, from 1)
    Cell,       // task 3: a cell of the transposed matrix
};

struct TPracticeField
{
    TPracticeAsk Ask = TPracticeAsk::Running;
    // The right value as the line shows it once done: "да", "7", "2,5".
    std::string Expected;
    // Task 2's mean: what it is worked out from.
    std::int64_t Sum = 0;
    std::int32_t Cols = 0;
    // What a screen reader calls the field: "шаг 3, выполнено".
    std::string Name;
    // The first help, which leads to the value without giving it: «Сравните 7 с наибольшим до
    // этого шага.».
    std::string Hint;
    // The second: the right value with its reason, «7 > 5 — да, наибольший теперь 7.».
    std::string Reason;
};

struct TPracticeLine
{
    enum class TKind {
        Mean,   // task 2, first: the row's sum, their number and the mean
        Step,   // one step of the loop
        Answer, // last: the answer
        Cell,   // task 3: one cell of the transposed matrix
    };
    TKind Kind = TKind::Step;
    // The line as the trace shows it once it is done (for a cell, its one text); the texts a
    // step line shows from the start are its step, column, row and value.
    TTraceLine Whole;
    std::vector<TPracticeField> Fields;
    // Task 3: the cell of the table (column and row from 0) and the grid cell its value comes
    // from.
    std::int32_t Col = 0, Row = 0;
    std::int32_t FromCol = 0, FromRow = 0;
};

struct TPractice
{
    TTask Task = TTask::CountGreater;
    // The record behind the lines (no steps for the transposition); the lines' Whole.Step index
    // its steps.
    TTrace Trace;
    // The column headings of the table; for task 3, the table's size instead: the matrix
    // turned round, MatrixRows columns of MatrixCols rows.
    std::vector<std::string> Headings;
    std::int32_t TableCols = 0, TableRows = 0;
    std::vector<TPracticeLine> Lines;
};

// The practice of the answer a run's record ends with, Answer being the result line's caption.
TPractice PracticeOf(const TTrace &Record, const std::string &Answer);
// The practice of the transposition of M: one line per cell of the turned table, in the order
// the routine writes them, which is the table's own order, row by row.
TPractice TranspositionPractice(const matr &M);

// Whether Typed is the field's right value. Spaces around it do not count. An outcome is «да»
// (or «д», "y", "yes") or «нет» («н», "n", "no"), in either case. A number is an optional sign
// and decimal digits, any leading zeros. The mean is a decimal with a comma or a point, and is
// right when it is the mean exactly or the mean rounded to two decimals (halves away from zero),
// as the tooltip writes it.
bool Accepts(const TPracticeField &Field, const std::string &Typed);

// The hint as the line under the table gives it: after a wrong try it begins with «Неверно.»;
// asked for before any try, it is the hint alone.
std::string HintText(const TPracticeField &Field, bool AfterTry);

// The right value with its reason as a screen reader hears it: after the field's name
// («шаг 3, выполнено: 7 > 5 — да, наибольший теперь 7.»), since by the time it is said the keys
// may have gone on to another field, whose name the screen reader has said.
std::string SpokenReason(const TPracticeField &Field);

// What an outcome field shows for a key typed into it: «да» for «д» or Y, «нет» for «н» or N
// (either case); nothing for any other key.
std::string OutcomeForKey(char32_t Key);

// How a practice went.
struct TPracticeScore
{
    std::int32_t Lines = 0;      // the lines checked, the answer's apart
    std::int32_t RightFirst = 0; // of them, those right at the first try with no help
    std::int32_t Hints = 0;      // fields a hint was given for
    bool HasAnswer = false;
    // The answer: right at the first try, right after a hint, or missed (the right value shown).
    enum class TAnswer { Right, RightLater, Missed } Answer = TAnswer::Right;
};

// «Верно с первой попытки: 7 из 9 шагов. Подсказок: 2. Ответ: верно.»
std::string SummaryText(const TPracticeScore &Score);

// Where the student stands on each field of a practice, and the rule of the helps: each wrong
// try, or each ask for help (F1), gives the next one, first the field's hint and then its right
// value, after which the field counts as missed. A try at an empty field is no try.
class TPracticeProgress
{
public:
    explicit TPracticeProgress(TPractice Practice);

    const TPractice &Practice() const { return FPractice; }

    enum class TReply {
        Empty, // nothing typed: no try
        Right,
        Hint,  // wrong, or help asked: the hint is the answer to it
        Shown, // wrong again, or help asked again: the right value and its reason
    };
    // A try at a field of a line; a field already done answers as it was done.
    TReply Try(std::size_t Line, std::size_t Field, const std::string &Typed);
    // Help asked for a field, without a try.
    TReply Help(std::size_t Line, std::size_t Field);
    // Right, or missed.
    bool Done(std::size_t Line, std::size_t Field) const;
    bool LineDone(std::size_t Line) const;
    TPracticeScore Score() const;

private:
    struct TState
    {
        int Helps = 0; // hints and right values given
        bool Right = false;
        bool Missed = false;
    };
    TPractice FPractice;
    std::vector<std::vector<TState>> FStates; // by line, then field
};

// What the line under the table says when Enter finds a field empty.
inline constexpr const char *FillInTheLine = "Заполните все поля строки.";
// The words a wrong field's name ends with for a screen reader.
inline constexpr const char *WrongWord = ", неверно";
