#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

class TLabel;
class TStringGrid;
struct TTrace;

// The result the window shows, and the one place that decides when it no longer holds.
//
// A result is its caption in the result line and the record of the task's run it came from
// (matrix/Trace.h), from which its working in the line's tooltip, its cells marked in the grid
// and their words for a screen reader are read. It stops holding (is stale) when what it was worked
// out from changes: a cell's text or the grid's counts (the grid drops its marks then and says so),
// another task chosen, or another number typed; the form also outdates it where a handler changes
// the grid itself (a transposition) or ends in an error. A stale result keeps its caption, drawn
// dimmed, loses its marks, its tooltip starts with a line saying it is out of date, and Outdated is
// emitted once. The sources are connected in the form's constructor, in one block; nothing else
// dims the line or drops the marks for this reason.
//
// It observes the line and the grid, which must outlive it: the form holds it as a member, which
// goes before the form's controls do.
class TShownResult : public QObject
{
    Q_OBJECT

public:
    TShownResult(TLabel &Output, TStringGrid &Grid);
    ~TShownResult() override;

    // Shows a result: Caption in the line, drawn plain, the working of Record in its tooltip and
    // its marks on the grid.
    void Show(const std::string &Caption, TTrace Record);
    // Empties the line and its tooltip; a result it showed is outdated first.
    void Clear();
    // True from Show until the result is outdated or cleared.
    bool Holds() const { return FHolds; }
    // The caption and the record of the last result shown, held or not; none before the first.
    const std::string &Caption() const { return FCaption; }
    const TTrace *Record() const { return FRecord.get(); }
    // Puts the held result's marks back on the grid, where others (a trace's step) replaced
    // them; nothing once it no longer holds.
    void ShowMarks();

    // What says that a result is stale: the first line of its tooltip, so that nobody reads its
    // working as the current one, what a screen reader hears when it goes stale, and the line
    // over its trace.
    static const QString OutOfDate;

    // Makes a shown result stale whenever Sender emits Signal.
    template <class TSender, class TSignal> void OutdatedBy(const TSender *Sender, TSignal Signal)
    {
        connect(Sender, Signal, this, &TShownResult::Outdate);
    }

public slots:
    // The result no longer holds: the grid's marks go and the caption is dimmed.
    void Outdate();

signals:
    void Shown();
    void Outdated();

private:
    TLabel &FOutput;
    TStringGrid &FGrid;
    bool FHolds = false;
    std::string FCaption;
    // Shared with the grid's words for the marks, which are worked out only when asked for.
    std::shared_ptr<const TTrace> FRecord;
};
