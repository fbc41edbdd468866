#include "app/commandline/CommandLine.h"
#include "platform/widgets/Application.h"
#include "ui/Unit1.h"

#include <QFile>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    // Read before the toolkit starts: what needs no window loads nothing of one.
    const TCommandLine Line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (Line.Mode != TCommandLine::TMode::Window)
        return RunWithoutWindow(Line, std::cout, std::cerr);
    if (!GraphicalSessionNamed()) {
        std::cerr << NoDisplayText();
        return 1;
    }
    if (Line.Scale)
        setenv("QT_SCALE_FACTOR", Line.Scale->c_str(), 1);

    Application->Initialize(argv[0]);
    Application->CreateForm(Form1);
    if (Line.Variant)
        Form1->StartWithVariant(*Line.Cols, *Line.Rows, *Line.Variant);
    if (!Line.Files.empty())
        Form1->OpenMatrixFileOnceShown(QFile::decodeName(Line.Files.front().c_str()));
    Application->Run();
    return 0;
}
