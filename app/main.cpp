/*
 * Initializes Application before it creates Form1, then hands control to Run.
 */
#include "platform/widgets/Application.h"
#include "ui/Unit1.h"

int main(int, char *argv[])
{
    Application->Initialize(argv[0]);
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
