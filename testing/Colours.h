#pragma once

// Colours as a person reads them: how far apart two are, and the palettes a window is checked in
// besides the style's own.

#include <QColor>
#include <QPalette>

// WCAG's contrast ratio: 1 for the same colour, 21 for black on white.
double Contrast(QRgb A, QRgb B);

// Fusion's usual dark palette, as dark-theme programs set it.
QPalette DarkPalette();

// White on black with a cyan selection, as a desktop's high-contrast theme.
QPalette HighContrastPalette();
