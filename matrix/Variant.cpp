/*
 * Fills a matrix with numbers that depend on nothing but the five integer arguments. They are
 * hashed in turn into a start state, a generator runs from it, and its 64-bit draws are reduced to
 * the range.
 */
#include "matrix/Variant.h"

#include <cassert>
#include <cstddef>

namespace {

constexpr std::uint64_t Gamma = 0x9E3779B97F4A7C15u;

constexpr std::uint64_t Mix(std::uint64_t Z)
{
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9u;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBu;
    return Z ^ (Z >> 31);
}

constexpr std::uint64_t Pattern(std::int32_t Value)
{
    // Through 32 bits first, so that -1 becomes 0xFFFFFFFF and is not sign-extended.
    return static_cast<std::uint32_t>(Value);
}

class TSplitMix64
{
public:
    explicit TSplitMix64(std::uint64_t Start) : FState(Start) {}

    std::uint64_t Next()
    {
        FState += Gamma;
        return Mix(FState);
    }

private:
    std::uint64_t FState;
};

} // namespace

void VariantMatrix(std::int32_t Variant, std::int32_t Cols, std::int32_t Rows, std::int32_t From,
                   std::int32_t To, matr &M)
{
    assert(From <= To && "the range must not be empty");
    assert(Cols >= 0 && Rows >= 0 && "counts are not negative");
    std::uint64_t Start = 0;
    for (const std::int32_t Part : {Variant, Cols, Rows, From, To})
        Start = Mix(Start + Pattern(Part) + Gamma);
    TSplitMix64 Numbers(Start);

    // Widened before subtracting, because the full int32 range would overflow 32 bits.
    const std::uint64_t Span = static_cast<std::uint64_t>(std::int64_t{To} - From) + 1;
    // 2^64 mod Span, in 64 bits: (2^64 - Span) mod Span.
    const std::uint64_t Skipped = (0 - Span) % Span;
    M.assign(static_cast<std::size_t>(Cols),
             std::vector<std::int32_t>(static_cast<std::size_t>(Rows)));
    for (std::int32_t R = 0; R < Rows; ++R)
        for (std::int32_t C = 0; C < Cols; ++C) {
            std::uint64_t X = Numbers.Next();
            // For a Span of 10, Skipped is 6: dropping draws 0 to 5 leaves a multiple of 10, so
            // remainders come up equally often.
            while (X < Skipped)
                X = Numbers.Next();
            M[static_cast<std::size_t>(C)][static_cast<std::size_t>(R)] =
                static_cast<std::int32_t>(From + static_cast<std::int64_t>(X % Span));
        }
}
