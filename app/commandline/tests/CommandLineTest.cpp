/*
 * Checks how argument lists become a TCommandLine, without starting the program or opening a
 * window. A table covers the mode chosen for each list, two tests look at the values stored for
 * the window and for the answers, and the last runs a refused line through RunWithoutWindow with
 * string streams in place of the real output.
 */
#include "app/commandline/CommandLine.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TMode = TCommandLine::TMode;

// What each command line asks for; the real program's exit statuses and texts are checked by
// app/tests/commandline.py.
TEST(CommandLineTest, EachCommandLineAsksForWhatItSays)
{
    // Each row needs a name of its own, since the name is what a failed check prints. The Wrong
    // rows cover both values refused while reading, such as ten columns, and options that are
    // refused only in combination, such as a range alone.
    const struct
    {
        const char *Name;
        std::vector<std::string> Arguments;
        TMode Mode;
    } Cases[] = {
        {"nothing: the window", {}, TMode::Window},
        {"a file", {"a.tsv"}, TMode::Window},
        {"a file after --", {"--", "--help"}, TMode::Window},
        {"a variant", {"--variant", "17", "--cols", "3", "--rows", "3"}, TMode::Window},
        {"values after =",
         {"--variant=17", "--cols=3", "--rows=3", "--range=-9..9"},
         TMode::Window},
        {"a scale", {"--scale", "1.5"}, TMode::Window},
        {"help", {"--help"}, TMode::Help},
        {"-h", {"-h"}, TMode::Help},
        {"help wins over the rest", {"--answers", "--help"}, TMode::Help},
        {"version", {"--version"}, TMode::Version},
        {"answers for variants",
         {"--answers", "--cols", "2", "--rows", "2", "--variants", "1-30"},
         TMode::Answers},
        {"answers for files", {"--answers", "a.tsv", "b.txt", "--format", "tsv"}, TMode::Answers},
        {"a negative number for the field", {"--answers", "a.tsv", "--x", "-5"}, TMode::Answers},
        {"an unknown option", {"--colour"}, TMode::Wrong},
        {"a scale too large", {"--scale", "9"}, TMode::Wrong},
        {"a scale that is not a number", {"--scale", "1,5"}, TMode::Wrong},
        {"ten columns", {"--variant", "1", "--cols", "10", "--rows", "1"}, TMode::Wrong},
        {"a variant with answers",
         {"--answers", "--variant", "1", "--cols", "1", "--rows", "1"},
         TMode::Wrong},
        {"two files for the window", {"a.tsv", "b.tsv"}, TMode::Wrong},
        {"a variant and a file",
         {"--variant", "1", "--cols", "1", "--rows", "1", "a.tsv"},
         TMode::Wrong},
        {"counts alone", {"--cols", "1", "--rows", "1"}, TMode::Wrong},
        {"a range alone", {"--range", "1..5"}, TMode::Wrong},
        {"a range with files only", {"--answers", "a.tsv", "--range", "1..5"}, TMode::Wrong},
        {"a range the wrong way round",
         {"--answers", "--cols", "1", "--rows", "1", "--variants", "1", "--range", "2..1"},
         TMode::Wrong},
    };
    for (const auto &Case : Cases) {
        const TCommandLine Line = ReadCommandLine(Case.Arguments);
        EXPECT_EQ(Line.Mode, Case.Mode) << Case.Name << ": " << Line.Error;
        // Both texts are to be filled exactly when the mode is Wrong, so a refusal missing one
        // language fails here, and so does an accepted line that carries a complaint.
        EXPECT_EQ(Line.Error.empty(), Case.Mode != TMode::Wrong) << Case.Name;
        EXPECT_EQ(Line.ErrorInEnglish.empty(), Case.Mode != TMode::Wrong) << Case.Name;
    }
}

// --range stands before --variant on purpose: the range has to reach the variant although the
// variant is read later, with 0 to 0 in its place.
TEST(CommandLineTest, TheWindowsVariantTakesItsRange)
{
    const TCommandLine Line = ReadCommandLine(
        {"--range", "-10..10", "--variant", "17", "--cols", "3", "--rows", "2", "--scale", "2"});
    // Stops the test here if the line was refused, as the checks below dereference Variant.
    ASSERT_EQ(Line.Mode, TMode::Window);
    ASSERT_TRUE(Line.Variant);
    EXPECT_EQ(*Line.Variant, (TVariantRequest{17, -10, 10}));
    EXPECT_EQ(Line.Cols, 3);
    EXPECT_EQ(Line.Rows, 2);
    EXPECT_EQ(Line.Scale, "2");
}

// Mixes the two ways of giving a value, "--x 0" and "--row=2", and puts a file with a space in its
// name last.
TEST(CommandLineTest, TheAnswersTakeTheirVariantsFieldsAndFiles)
{
    const TCommandLine Line =
        ReadCommandLine({"--answers", "--cols", "3", "--rows", "3", "--variants", "5-7", "--x", "0",
                         "--row=2", "--format", "tsv", "a b.tsv"});
    ASSERT_EQ(Line.Mode, TMode::Answers);
    EXPECT_EQ(Line.FirstVariant, 5);
    EXPECT_EQ(Line.LastVariant, 7);
    // No --range is given, so the defaults have to come through unchanged.
    EXPECT_EQ(Line.From, -99);
    EXPECT_EQ(Line.To, 99);
    // The field values are compared as text, since ReadCommandLine does not turn them into
    // numbers.
    EXPECT_EQ(Line.X, "0");
    EXPECT_EQ(Line.Row, "2");
    EXPECT_TRUE(Line.Tsv);
    EXPECT_EQ(Line.Files, std::vector<std::string>{"a b.tsv"});
}

TEST(CommandLineTest, AWrongCommandLineSaysWhyAndWhereToLook)
{
    std::ostringstream Out, Err;
    EXPECT_EQ(RunWithoutWindow(ReadCommandLine({"--cols", "x"}), Out, Err), 2);
    EXPECT_EQ(Out.str(), "");
    // rfind from position 0 matches only at the very start, so this checks the prefix. The rest
    // depends on the locale the test runs in and is left unchecked.
    EXPECT_EQ(Err.str().rfind("kvelt2: --cols: ", 0), 0u) << Err.str();
}

} // namespace
