#pragma once

// Colours chosen so that what is drawn in them can be read: how far apart two colours are, as
// WCAG measures it, and blends of two.

#include <QColor>

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double Contrast(const QColor &A, const QColor &B);

// Under with Percent (0 to 100) of Over laid on it.
QColor Blend(const QColor &Under, const QColor &Over, int Percent);

// The colour nearest From on the way to Towards that has a contrast of at least Least with
// Ground: From itself where it has, Towards where nothing on the way has.
QColor ReadableOn(const QColor &Ground, const QColor &From, const QColor &Towards, double Least);
