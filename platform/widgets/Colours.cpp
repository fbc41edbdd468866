/*
 * Measures contrast from relative luminance, and finds a readable colour by testing blends in
 * one-percent steps.
 */
#include "platform/widgets/Colours.h"

#include <algorithm>
#include <cmath>

double Contrast(const QColor &A, const QColor &B)
{
    const auto Luminance = [](const QColor &C) {
        const auto Linear = [](double V) {
            return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * Linear(C.redF()) + 0.7152 * Linear(C.greenF()) + 0.0722 * Linear(C.blueF());
    };
    const double La = Luminance(A), Lb = Luminance(B);
    // Ordering the two makes the arguments interchangeable, and the 0.05 keeps black from dividing
    // by zero.
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

QColor Blend(const QColor &Under, const QColor &Over, int Percent)
{
    const auto Channel = [Percent](int U, int O) {
        // Integer division drops the fraction: 0 under 255 at 50 percent gives 12750 / 100 = 127.
        return (U * (100 - Percent) + O * Percent) / 100;
    };
    return {Channel(Under.red(), Over.red()), Channel(Under.green(), Over.green()),
            Channel(Under.blue(), Over.blue())};
}

QColor ReadableOn(const QColor &Ground, const QColor &From, const QColor &Towards, double Least)
{
    // Stops at 99, since the fallback returns Towards itself, whatever its contrast.
    for (int Percent = 0; Percent < 100; ++Percent)
        if (const QColor Tried = Blend(From, Towards, Percent); Contrast(Tried, Ground) >= Least)
            return Tried;
    return Towards;
}
