/*
 * Plays a list of actions against a newly built session and reports the first fault, and uses that
 * replay to search for a smaller list that still fails. The search first cuts runs of whole
 * actions, then trims what the remaining ones carry. A cut is kept only if the shortened list
 * fails when replayed from the start. Replays share one warning trap, so each begins by draining
 * it.
 */
#include "Shrinker.h"

#include <algorithm>

namespace Sessions {

std::optional<std::pair<std::string, std::size_t>>
TReplayer::Replay(const std::vector<TAction> &Actions, TSession::TTally *Seen)
{
    Warnings.Take();
    {
        // The inner block ends the session before the last look at the trap, so that warnings
        // raised while the window closes are caught too.
        TSession Session(Warnings, ArrowsStop);
        if (auto Fault = Session.WarningFault())
            return std::pair{"on opening the window, " + *Fault, std::size_t{0}};
        // The count includes the failing action: a fault in the first gives 1, which leaves 0 for
        // a fault on opening.
        for (std::size_t I = 0; I < Actions.size(); ++I)
            if (auto Fault = Session.Play(Actions[I]))
                return std::pair{*Fault, I + 1};
        if (Seen)
            *Seen += Session.Seen;
    }
    if (!Warnings.Take().empty())
        return std::pair{std::string("Qt warned on closing the window"), Actions.size()};
    return std::nullopt;
}

// Any fault counts, not just the one the search began with. Unplayable lists are turned down
// before a window is opened.
bool TReplayer::Fails(const std::vector<TAction> &Actions)
{
    return std::all_of(Actions.begin(), Actions.end(), IsPlayable) && Replay(Actions).has_value();
}

std::vector<TAction> TReplayer::Shortest(std::vector<TAction> Actions)
{
    // Ten actions are tried in chunks of 5, 2 and 1. After a successful cut Start stays, because
    // the following actions have moved into its place.
    for (std::size_t Chunk = Actions.size() / 2; Chunk >= 1; Chunk /= 2)
        for (std::size_t Start = 0; Start < Actions.size();) {
            std::vector<TAction> Fewer(Actions.begin(), Actions.begin() + static_cast<long>(Start));
            const std::size_t End = std::min(Actions.size(), Start + Chunk);
            Fewer.insert(Fewer.end(), Actions.begin() + static_cast<long>(End), Actions.end());
            if (Fails(Fewer))
                Actions = Fewer;
            else
                Start += Chunk;
        }
    // One cut can make possible another that failed earlier, so passes repeat until one changes
    // nothing. Each success removes something, so this ends.
    for (bool Shorter = true; Shorter;) {
        Shorter = false;
        const auto Try = [&](const std::vector<TAction> &Fewer) {
            if (!Fails(Fewer))
                return false;
            Actions = Fewer;
            Shorter = true;
            return true;
        };
        // Characters of one text, keeping at least Least bytes of it. A character's UTF-8
        // bytes go together: a text cut inside one is a text the session never played, and
        // reads as another character.
        const auto CharacterLength = [](const std::string &Text, std::size_t At) {
            std::size_t End = At + 1;
            while (End < Text.size() && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
                ++End;
            return End - At;
        };
        const auto DropCharacters = [&](auto TextOf, std::size_t Least) {
            // The size is read anew each time, since Try may have replaced Actions.
            for (std::size_t C = 0; C < TextOf(Actions).size() && TextOf(Actions).size() > Least;) {
                std::vector<TAction> Fewer = Actions;
                TextOf(Fewer).erase(C, CharacterLength(TextOf(Fewer), C));
                if (!Try(Fewer))
                    C += CharacterLength(TextOf(Actions), C);
            }
        };
        // Elements of one list.
        const auto DropElements = [&](auto ListOf) {
            for (std::size_t E = 0; E < ListOf(Actions).size();) {
                std::vector<TAction> Fewer = Actions;
                ListOf(Fewer).erase(ListOf(Fewer).begin() + static_cast<long>(E));
                if (!Try(Fewer))
                    ++E;
            }
        };
        for (std::size_t A = 0; A < Actions.size(); ++A) {
            // The accessor takes the list as a parameter so that it can reach the same text in
            // both Actions and the trial copy.
            DropCharacters([A](std::vector<TAction> &In) -> std::string & { return In[A].Text; },
                           0);
            DropElements([A](std::vector<TAction> & In) -> auto & { return In[A].Extend; });
            DropElements([A](std::vector<TAction> & In) -> auto & { return In[A].Commands; });
            for (std::size_t S = 0; S < Actions[A].Steps.size();) {
                std::vector<TAction> Fewer = Actions;
                Fewer[A].Steps.erase(Fewer[A].Steps.begin() + static_cast<long>(S));
                if (Try(Fewer))
                    continue;
                // Only a step that has to stay gets its text shortened.
                DropCharacters(
                    [A, S](std::vector<TAction> &In) -> std::string & {
                        return In[A].Steps[S].Typed;
                    },
                    1);
                ++S;
            }
        }
    }
    return Actions;
}

} // namespace Sessions
