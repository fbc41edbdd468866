#include "ui/ShownResult.h"

#include "matrix/Working.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "ui/working/WorkingText.h"

#include <utility>

namespace {

// What each way a cell took part in an answer looks like on the grid.
unsigned MarkKinds(const TMarks &Marks)
{
    unsigned Kinds = 0;
    if (Marks.InLine)
        Kinds |= TStringGrid::mkShade;
    if (Marks.Counted)
        Kinds |= TStringGrid::mkCorner;
    if (Marks.Found)
        Kinds |= TStringGrid::mkFrame;
    return Kinds;
}

} // namespace

const QString TShownResult::OutOfDate = QStringLiteral("Результат устарел.");

TShownResult::TShownResult(TLabel &Output, TStringGrid &Grid) : FOutput(Output), FGrid(Grid)
{
    // The grid drops the marks itself when a text or a count changes.
    OutdatedBy(&FGrid, &TStringGrid::MarksCleared);
}

TShownResult::~TShownResult() = default;

void TShownResult::Show(const std::string &Caption, const TWorking &Working)
{
    FOutput.setCaption(Caption);
    FWorkingText = QString::fromStdString(WorkingText(Working));
    FOutput.setToolTip(FWorkingText);
    FOutput.setDimmed(false);
    FCaption = Caption;
    FWorking = std::make_shared<const TWorking>(Working);
    FHolds = true;
    ShowMarks();
    emit Shown();
}

void TShownResult::ShowMarks()
{
    if (!FHolds)
        return;
    // The working lists its cells in the map's own order: each goes in at the end.
    TStringGrid::TCellMarks Marks;
    for (const TCellMark &Cell : FWorking->Marks)
        Marks.emplace_hint(Marks.end(), std::pair{Cell.Col, Cell.Row}, 0u)->second |=
            MarkKinds(Cell.Marks);
    FGrid.SetMarks(std::move(Marks));
    FGrid.SetMarkWords([Working = FWorking] {
        TStringGrid::TMarkWords Words;
        for (const auto &[Cell, Said] : MarkWords(*Working))
            Words.emplace_hint(Words.end(), Cell, QString::fromStdString(Said));
        return Words;
    });
}

void TShownResult::Clear()
{
    Outdate();
    FOutput.setCaption(std::string());
    FOutput.setToolTip(QString());
}

void TShownResult::Outdate()
{
    // Whatever marks the grid shows go, held or not. Dropping them comes back here once, through
    // MarksCleared, and does the rest.
    FGrid.ClearMarks();
    if (!FHolds)
        return;
    FHolds = false;
    FOutput.setDimmed(true);
    FOutput.setToolTip(OutOfDate + '\n' + FWorkingText);
    emit Outdated();
}
