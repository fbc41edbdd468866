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
        // The installed families, not hasFamily, which also asks fontconfig for aliases: an
        // alias is not an installed face, and the asking costs a good part of start-up.
        const QStringList Installed = QFontDatabase::families();
        for (const QString &Candidate : Candidates)
            if (Installed.contains(Candidate, Qt::CaseInsensitive))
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
