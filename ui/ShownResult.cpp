#include "ui/ShownResult.h"

#include "matrix/Trace.h"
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

void TShownResult::Show(const std::string &Caption, TTrace Record)
{
    FRecord = std::make_shared<const TTrace>(std::move(Record));
    FOutput.setCaption(Caption);
    // Worked out when someone reads it; the record stays as it is while it is shown.
    FOutput.setToolTipSource(
        [Record = FRecord] { return QString::fromStdString(WorkingText(*Record)); });
    FOutput.setDimmed(false);
    FCaption = Caption;
    FHolds = true;
    ShowMarks();
    emit Shown();
}

void TShownResult::ShowMarks()
{
    if (!FHolds)
        return;
    // The marks come in the map's own order: each goes in at the end.
    TStringGrid::TCellMarks Marks;
    for (const TCellMark &Cell : MarksOf(*FRecord))
        Marks.emplace_hint(Marks.end(), std::pair{Cell.Col, Cell.Row}, 0u)->second |=
            MarkKinds(Cell.Marks);
    FGrid.SetMarks(std::move(Marks));
    FGrid.SetMarkWords([Record = FRecord] {
        TStringGrid::TMarkWords Words;
        for (const auto &[Cell, Said] : MarkWords(*Record))
            Words.emplace_hint(Words.end(), Cell, QString::fromStdString(Said));
        return Words;
    });
}

void TShownResult::Clear()
{
    Outdate();
    FOutput.setCaption(std::string());
    FOutput.setToolTipSource(nullptr);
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
    // Until now the tooltip was the working.
    FOutput.setToolTipSource([Record = FRecord] {
        return OutOfDate + '\n' + QString::fromStdString(WorkingText(*Record));
    });
    emit Outdated();
}
