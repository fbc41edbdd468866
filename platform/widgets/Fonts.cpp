#include "platform/widgets/Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <utility>

namespace {

// Faces with Cyrillic glyphs and similar metrics, best first.
const std::pair<const char *, QStringList> Substitutes[] = {
    {"MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"}},
};

QString InstalledFamily(const QString &Family)
{
    for (const auto &[Windows, Candidates] : Substitutes) {
        if (Family.compare(QLatin1String(Windows), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &Candidate : Candidates)
            if (QFontDatabase::hasFamily(Candidate))
                return Candidate;
    }
    return Family;
}

} // namespace

QFont ScreenFont(const QFont &Stored)
{
    QFont Font = Stored;
    const QString Family = InstalledFamily(Stored.family());
    if (Family != Stored.family())
        Font.setFamily(Family);
    if (Stored.pointSizeF() > 0)
        Font.setPixelSize(qRound(Stored.pointSizeF() * 96.0 / 72.0));
    return Font;
}
