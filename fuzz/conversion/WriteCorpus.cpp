// Writes every text of the conversion tests into a folder, one file each, for the conversion
// fuzzer to start from.

#include "ConversionCases.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int Argc, char **Argv)
{
    if (Argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", Argv[0]);
        return 2;
    }
    int Number = 0;
    const auto Write = [&](const char *Text) {
        std::ofstream(std::string(Argv[1]) + "/case-" + std::to_string(++Number), std::ios::binary)
            << Text;
    };
    for (const auto &Case : ConversionCases::AcceptedCases)
        Write(Case.Text);
    for (const char *Text : ConversionCases::RejectedCases)
        Write(Text);
    return 0;
}
