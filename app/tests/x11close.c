/* Waits for a mapped top-level window with the given title, checks that it shows an icon, then
 * asks it to close the way a window manager's close button does (WM_DELETE_WINDOW). Exits 0
 * once the request is sent, 1 if no such window was mapped in time, 2 on a usage or display
 * error, 3 if the window has no icon. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int HasTitle(Display *D, Window W, Atom NetWmName, Atom Utf8, const char *Title)
{
    Atom Type;
    int Format;
    unsigned long Count, After;
    unsigned char *Value = NULL;
    int Match = 0;
    if (XGetWindowProperty(D, W, NetWmName, 0, 1024, False, Utf8, &Type, &Format, &Count, &After,
                           &Value) == Success &&
        Value) {
        Match = Count == strlen(Title) && memcmp(Value, Title, Count) == 0;
        XFree(Value);
    }
    return Match;
}

/* A window manager puts each top-level window into a frame of its own: the window sought may be
 * a child of the root's child, so the search goes a few levels down. */
static Window FindMappedBelow(Display *D, Window Parent, const char *Title, int Depth)
{
    const Atom NetWmName = XInternAtom(D, "_NET_WM_NAME", False);
    const Atom Utf8 = XInternAtom(D, "UTF8_STRING", False);
    Window Root, Over, *Children = NULL;
    unsigned int Count = 0;
    Window Found = 0;
    if (!XQueryTree(D, Parent, &Root, &Over, &Children, &Count))
        return 0;
    for (unsigned int I = 0; I < Count && !Found; ++I) {
        XWindowAttributes Attributes;
        if (!XGetWindowAttributes(D, Children[I], &Attributes) ||
            Attributes.map_state != IsViewable)
            continue;
        if (HasTitle(D, Children[I], NetWmName, Utf8, Title))
            Found = Children[I];
        else if (Depth > 0)
            Found = FindMappedBelow(D, Children[I], Title, Depth - 1);
    }
    if (Children)
        XFree(Children);
    return Found;
}

static Window FindMapped(Display *D, const char *Title)
{
    return FindMappedBelow(D, DefaultRootWindow(D), Title, 2);
}

int main(int Argc, char **Argv)
{
    if (Argc != 3) {
        fprintf(stderr, "usage: %s TITLE SECONDS\n", Argv[0]);
        return 2;
    }
    Display *D = XOpenDisplay(NULL);
    if (!D) {
        fprintf(stderr, "x11close: cannot open the display\n");
        return 2;
    }
    const time_t Deadline = time(NULL) + atoi(Argv[2]);
    Window W = 0;
    while (!(W = FindMapped(D, Argv[1])) && time(NULL) < Deadline) {
        const struct timespec Pause = {0, 50 * 1000 * 1000};
        nanosleep(&Pause, NULL);
    }
    if (!W) {
        fprintf(stderr, "x11close: no window titled \"%s\" was mapped\n", Argv[1]);
        XCloseDisplay(D);
        return 1;
    }
    Atom Type;
    int Format;
    unsigned long Count = 0, After;
    unsigned char *Icon = NULL;
    XGetWindowProperty(D, W, XInternAtom(D, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL, &Type,
                       &Format, &Count, &After, &Icon);
    if (Icon)
        XFree(Icon);
    if (Count < 2) {
        fprintf(stderr, "x11close: the window has no icon\n");
        XCloseDisplay(D);
        return 3;
    }

    XEvent Close;
    memset(&Close, 0, sizeof Close);
    Close.xclient.type = ClientMessage;
    Close.xclient.window = W;
    Close.xclient.message_type = XInternAtom(D, "WM_PROTOCOLS", False);
    Close.xclient.format = 32;
    Close.xclient.data.l[0] = (long)XInternAtom(D, "WM_DELETE_WINDOW", False);
    Close.xclient.data.l[1] = CurrentTime;
    XSendEvent(D, W, False, NoEventMask, &Close);
    XFlush(D);
    XCloseDisplay(D);
    printf("x11close: window 0x%lx mapped and asked to close\n", (unsigned long)W);
    return 0;
}
