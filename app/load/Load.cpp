#include "app/load/Load.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Says in one line, in the user's language, why What cannot be loaded.
void Refuse(const char *WhatInRussian, const char *WhatInEnglish, const char *WhyInRussian,
            const char *WhyInEnglish)
{
    if (RussianLocale())
        std::fprintf(stderr, "kvelt2: не удаётся загрузить %s: %s\n", WhatInRussian, WhyInRussian);
    else
        std::fprintf(stderr, "kvelt2: cannot load %s: %s\n", WhatInEnglish, WhyInEnglish);
}

} // namespace

bool RussianLocale()
{
    const char *const Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char *Name : Names) {
        const char *Value = std::getenv(Name);
        if (Value && *Value)
            return std::strncmp(Value, "ru", 2) == 0;
    }
    return false;
}

void *LoadEntry(const char *File, const char *Entry, const char *WhatInRussian,
                const char *WhatInEnglish)
{
    // The program's own path, then its folder's, with the library's folder and name after it,
    // in a fixed buffer.
    char Path[4096];
    const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path);
    const char *const Slash =
        Length > 0 && Length < static_cast<ssize_t>(sizeof Path)
            ? static_cast<const char *>(memrchr(Path, '/', static_cast<std::size_t>(Length)))
            : nullptr;
    const int Folder = Slash ? static_cast<int>(Slash - Path) + 1 : 0;
    if (!Slash ||
        std::snprintf(Path + Folder, sizeof Path - static_cast<std::size_t>(Folder), "%s/%s",
                      KVELT_LIBRARY_FOLDER, File) >= static_cast<int>(sizeof Path) - Folder) {
        Refuse(WhatInRussian, WhatInEnglish, "не найдена папка программы",
               "the program's folder is not found");
        return nullptr;
    }
    // Bound as a program linking the libraries is: each function at its first call, not all of
    // them now (which costs a twentieth more of the window's start-up). The libraries are linked
    // with --no-undefined, and a symbol missing from the toolkit is a broken install. Local: the
    // symbols of what it loads are looked up for none of the libraries loaded after it.
    void *Library = dlopen(Path, RTLD_LAZY | RTLD_LOCAL);
    void *Function = Library ? dlsym(Library, Entry) : nullptr;
    if (!Function) {
        const char *const Why = dlerror();
        Refuse(WhatInRussian, WhatInEnglish, Why, Why);
    }
    return Function;
}

int RunProgramLibrary(const char *File, int Argc, char **Argv)
{
    void *Entry = LoadEntry(File, ProgramEntryName, "программу", "the program");
    return Entry ? reinterpret_cast<TProgramEntry *>(Entry)(Argc, Argv) : 1;
}
