#include "platform/widgets/Colours.h"

#include <algorithm>
#include <cmath>

namespace {

// A number held as Hi + Lo, Lo within half a unit of Hi's last place: about 106 bits.
struct TWide
{
    double Hi = 0, Lo = 0;
};

TWide QuickSum(double A, double B) // |A| >= |B|
{
    const double Sum = A + B;
    return {Sum, B - (Sum - A)};
}

// A * B exactly.
TWide ExactProduct(double A, double B)
{
    const double Product = A * B;
#ifdef __FMA__
    return {Product, __builtin_fma(A, B, -Product)};
#else
    // Each factor split into halves of 26 bits, whose products are exact.
    constexpr double Splitter = 134217729.0; // 2^27 + 1
    const double Ca = Splitter * A, AHigh = Ca - (Ca - A), ALow = A - AHigh;
    const double Cb = Splitter * B, BHigh = Cb - (Cb - B), BLow = B - BHigh;
    return {Product, ((AHigh * BHigh - Product) + AHigh * BLow + ALow * BHigh) + ALow * BLow};
#endif
}

TWide Times(const TWide &A, const TWide &B)
{
    const TWide Product = ExactProduct(A.Hi, B.Hi);
    return QuickSum(Product.Hi, Product.Lo + (A.Hi * B.Lo + A.Lo * B.Hi));
}

// ln X for X from about 0.05 to 1, to a few parts in a million: X's 16th root is near 1.
double RoughLog(double X)
{
    double Root = X;
    for (int Step = 0; Step < 4; ++Step)
        Root = std::sqrt(Root);
    const double U = Root - 1;
    return 16 * (U - U * U / 2 + U * U * U / 3 - U * U * U * U / 4 + U * U * U * U * U / 5);
}

// X to the power 2.4 (X from about 0.05 to 1), rounded to the nearest double: what the maths
// library's power gives for every 8-bit channel, and for all but a few of the 16-bit ones, a
// unit of the last place nearer. That power's code and tables take a quarter of a megabyte once
// touched. X^2 times the fifth root of X^2, the root found by Newton's steps in doubles and a
// last one in wide numbers; then X to the power of the little that 2.4's double falls short of
// 2.4.
double PowerTwoPointFour(double X)
{
    const double Square = X * X;
    // X^0.375 to start, a few per cent from X^0.4.
    double Root = std::sqrt(std::sqrt(X)) * std::sqrt(std::sqrt(std::sqrt(X)));
    for (int Step = 0; Step < 6; ++Step) {
        const double Fourth = (Root * Root) * (Root * Root);
        Root = (4 * Root + Square / Fourth) / 5;
    }
    const TWide WideSquare = ExactProduct(X, X);
    const TWide Fourth = Times(ExactProduct(Root, Root), ExactProduct(Root, Root));
    const TWide Fifth = Times(Fourth, {Root, 0});
    const double Left = (WideSquare.Hi - Fifth.Hi) + (WideSquare.Lo - Fifth.Lo);
    const TWide Power = Times(WideSquare, QuickSum(Root, Left / (5 * Fourth.Hi)));
    // 2.4's double is 2.4 less 0.4 * 2^-52: X to that power is 1 - ln X times it, nearly.
    constexpr double ShortOf = 0.4 * 0x1p-52;
    return QuickSum(Power.Hi, Power.Lo - Power.Hi * (ShortOf * RoughLog(X))).Hi;
}

// The sRGB curve: a channel's light from its value, each from 0 to 1.
double Linear(double V)
{
    return V <= 0.04045 ? V / 12.92 : PowerTwoPointFour((V + 0.055) / 1.055);
}

} // namespace

double Contrast(const QColor &A, const QColor &B)
{
    const auto Luminance = [](const QColor &C) {
        return 0.2126 * Linear(C.redF()) + 0.7152 * Linear(C.greenF()) + 0.0722 * Linear(C.blueF());
    };
    const double La = Luminance(A), Lb = Luminance(B);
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
