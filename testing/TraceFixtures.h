#pragma once

// The matrices the trace and the practice are tried on, as the cells' texts a student types, row
// by row: equal maxima on the secondary diagonal, a negative minimum on the main one, a single
// element, and nine by nine with the 32-bit extremes.

#include <QList>
#include <QString>
#include <QStringList>

using TGridCells = QList<QStringList>; // row by row

// Nine by nine, of small numbers as a student types them.
inline TGridCells NineSmall()
{
    TGridCells Rows(9);
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            Rows[R].push_back(QString::number((C * 5 + R * 3) % 7 - 3));
    return Rows;
}

inline TGridCells NineWithExtremes()
{
    TGridCells Rows = NineSmall();
    Rows[0][0] = "2147483647";
    Rows[8][0] = "-2147483648";
    Rows[4][4] = "-2147483648";
    Rows[0][8] = "2147483647";
    Rows[6][6] = "-2147483648";
    Rows[5][3] = "2147483647";
    Rows[2][7] = "-2147483648";
    return Rows;
}

inline const TGridCells EqualMaxima = {{"4", "2", "7"}, {"1", "7", "3"}, {"5", "0", "7"}};
inline const TGridCells NegativeMinimum = {
    {"3", "0", "-1", "6"}, {"2", "-4", "5", "9"}, {"-7", "1", "8", "0"}, {"4", "4", "-2", "-4"}};
inline const TGridCells OneElement = {{"-3"}};
