#pragma once

#include <QFont>

// The font a stored form description names, as this machine can show it: its face replaced by an
// installed one of like metrics where it is a Windows face Linux lacks, and a size stored in
// points turned into pixels at 96 dpi, the resolution the descriptions were made at. Naming an
// installed face spares the toolkit a fontconfig search for the missing one at every start.
QFont ScreenFont(const QFont &Stored);
