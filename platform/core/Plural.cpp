#include "platform/core/Plural.h"

const char *PluralForm(std::int64_t Count, const char *One, const char *Few, const char *Many)
{
    // The remainders of the magnitude, without negating the smallest value.
    const std::int64_t Last = Count % 10 < 0 ? -(Count % 10) : Count % 10;
    const std::int64_t LastTwo = Count % 100 < 0 ? -(Count % 100) : Count % 100;
    if (Last == 1 && LastTwo != 11)
        return One;
    if (Last >= 2 && Last <= 4 && (LastTwo < 12 || LastTwo > 14))
        return Few;
    return Many;
}
