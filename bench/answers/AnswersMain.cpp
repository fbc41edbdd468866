// The plain C++ counterpart of kvelt2 --answers: makes each variant's matrix with the program's
// own generator, answers the five tasks on it with the program's own routines, and prints the
// matrix and the answers, in plain numbers, with the C library.
//   bench_answers COLS ROWS FIRST LAST X ROW

#include "matrix/Matrix.h"
#include "matrix/Variant.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int Argc, char **Argv)
{
    if (Argc != 7) {
        std::fprintf(stderr, "usage: %s COLS ROWS FIRST LAST X ROW\n", Argv[0]);
        return 2;
    }
    const auto Arg = [Argv](int I) { return static_cast<std::int32_t>(std::atoi(Argv[I])); };
    const std::int32_t Cols = Arg(1), Rows = Arg(2), First = Arg(3), Last = Arg(4), X = Arg(5),
                       Row = Arg(6);
    MatrixCols = Cols;
    MatrixRows = Rows;
    matr M;
    for (std::int32_t Variant = First; Variant <= Last; ++Variant) {
        VariantMatrix(Variant, Cols, Rows, -99, 99, M);
        std::printf("variant %d\n", Variant);
        for (std::int32_t R = 0; R < Rows; ++R)
            for (std::int32_t C = 0; C < Cols; ++C)
                std::printf(C + 1 < Cols ? "%d\t" : "%d\n", M[C][R]);
        std::int32_t Greater = 0, Max = 0, Below = 0;
        CountGreater(M, X, Greater);
        MaxSecondaryDiagonal(M, Max);
        CountBelowRowMean(M, Row - 1, Below);
        // The transposition's turned matrix, and the column of the main diagonal's least.
        for (std::int32_t C = 0; C < Cols; ++C)
            for (std::int32_t R = 0; R < Rows; ++R)
                std::printf(R + 1 < Rows ? "%d " : "%d / ", M[C][R]);
        std::int32_t Least = 0;
        for (std::int32_t I = 1; I < Cols && I < Rows; ++I)
            if (M[I][I] < M[Least][Least])
                Least = I;
        std::printf("\n0\t%d\n1\t%d\n2\t%d\n4\t%d\n", Greater, Max, Below, Least + 1);
    }
    return 0;
}
