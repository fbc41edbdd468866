#include "app/commandline/WindowLibrary.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Says in one line, in the user's language as a wrong command line is said, why the window
// cannot load, and returns the exit status for it.
int Refuse(const char *Russian, const char *English)
{
    const bool InRussian = RussianLocale();
    std::fputs(InRussian ? "kvelt2: не удаётся загрузить окно: "
                         : "kvelt2: cannot load the window: ",
               stderr);
    std::fputs(InRussian ? Russian : English, stderr);
    std::fputc('\n', stderr);
    return 1;
}

} // namespace

int RunWindowLibrary(const char *File, int Argc, char **Argv, const TCommandLine &Line)
{
    // The program's own path, then its folder's, with the library's folder and name after it:
    // in a fixed buffer, as nothing else of the window's start-up touches the standard library's
    // strings.
    char Path[4096];
    const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path);
    const char *const Slash =
        Length > 0 && Length < static_cast<ssize_t>(sizeof Path)
            ? static_cast<const char *>(memrchr(Path, '/', static_cast<std::size_t>(Length)))
            : nullptr;
    const int Folder = Slash ? static_cast<int>(Slash - Path) + 1 : 0;
    if (!Slash ||
        std::snprintf(Path + Folder, sizeof Path - static_cast<std::size_t>(Folder), "%s/%s",
                      KVELT_WINDOW_FOLDER, File) >= static_cast<int>(sizeof Path) - Folder) {
        return Refuse("не найдена папка программы", "the program's folder is not found");
    }
    // Bound as the program was when it linked the toolkit: each function at its first call, not
    // all of them now (which costs a twentieth more of the window's start-up). The library is
    // linked with --no-undefined, and a symbol missing from the toolkit is a broken install.
    // Never closed: the window's code runs until the process ends.
    void *Library = dlopen(Path, RTLD_LAZY | RTLD_LOCAL);
    if (!Library) {
        const char *const Why = dlerror();
        return Refuse(Why, Why);
    }
    auto *Entry = reinterpret_cast<TWindowEntry *>(dlsym(Library, WindowEntryName));
    if (!Entry) {
        const char *const Why = dlerror();
        return Refuse(Why, Why);
    }
    return Entry(Argc, Argv, Line);
}
