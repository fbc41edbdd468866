/*
 * Measures the contrast between two colours and builds test palettes; both palette functions hand
 * their colours to one helper, which spreads them over the palette's roles.
 */
#include "testing/Colours.h"

#include <algorithm>
#include <cmath>

double Contrast(QRgb A, QRgb B)
{
    // Undoes the sRGB curve on each channel, then weights the channels by how bright they look.
    // The weights add up to 1, so black gives 0 and white 1.
    const auto Luminance = [](QRgb C) {
        const auto Linear = [](int V) {
            const double S = V / 255.0;
            return S <= 0.04045 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * Linear(qRed(C)) + 0.7152 * Linear(qGreen(C)) + 0.0722 * Linear(qBlue(C));
    };
    const double La = Luminance(A), Lb = Luminance(B);
    // Lighter over darker, so the order of the arguments does not matter. White and black give
    // 1.05 / 0.05 = 21.
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

namespace {

QPalette Uniform(const QColor &Window, const QColor &Text, const QColor &Base,
                 const QColor &Highlight, const QColor &HighlightedText, const QColor &Disabled)
{
    QPalette Colors;
    for (const QPalette::ColorRole Role : {QPalette::Window, QPalette::Button})
        Colors.setColor(Role, Window);
    for (const QPalette::ColorRole Role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        Colors.setColor(Role, Text);
    Colors.setColor(QPalette::Base, Base);
    Colors.setColor(QPalette::AlternateBase, Window);
    Colors.setColor(QPalette::ToolTipBase, Base);
    Colors.setColor(QPalette::Highlight, Highlight);
    Colors.setColor(QPalette::HighlightedText, HighlightedText);
    // Must follow the loops above: setting a role without a group sets it in every group, which
    // would overwrite these disabled colours.
    for (const QPalette::ColorRole Role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Colors.setColor(QPalette::Disabled, Role, Disabled);
    return Colors;
}

} // namespace

QPalette DarkPalette()
{
    return Uniform(QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2a, 0x2a, 0x2a),
                   QColor(0x2a, 0x82, 0xda), Qt::white, QColor(0x7f, 0x7f, 0x7f));
}

QPalette HighContrastPalette()
{
    return Uniform(Qt::black, Qt::white, Qt::black, QColor(0x1a, 0xeb, 0xff), Qt::black,
                   QColor(0x3f, 0xf2, 0x3f));
}
