"""What the real program tells an AT-SPI client (pyatspi) as events, for the tests that read it
with pyatspi: a recorder of the events, and the tests on them that the checks share."""
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

from desktop import Failure, wait_for  # noqa: E402


class Events:
    """The events the program sends, in order, as (type, role, name, description, detail1)."""

    def __init__(self):
        self.seen = []
        # Of each menu entry that had the focus: its key binding, and its menu's name.
        self.entry_keys = {}
        self.menu_names = set()
        self.focused_object = None  # the last object that took the focus
        self.listener = self.record
        for kind in ("object:state-changed:focused", "object:state-changed:showing",
                     "object:text-caret-moved", "focus:"):
            pyatspi.Registry.registerEventListener(self.listener, kind)

    def record(self, event):
        self.seen.append(self.describe(event))
        try:
            source = event.source
            if event.type == "object:state-changed:focused" and event.detail1 == 1:
                self.focused_object = source
            if source.getRoleName() == "menu item" and event.detail1 == 1:
                self.entry_keys[source.name] = source.queryAction().getKeyBinding(0)
                self.menu_names.add(source.parent.name)
        except Exception:  # an object gone by the time it is looked at
            pass

    @staticmethod
    def describe(event):
        try:
            source = event.source
            return (event.type, source.getRoleName(), source.name or "",
                    source.description or "", event.detail1)
        except Exception:  # an object gone by the time it is looked at
            return (event.type, "", "", "", event.detail1)

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= deadline:
                return
            time.sleep(0.01)

    def take(self):
        self.pump()
        seen, self.seen = self.seen, []
        return seen

    def wait(self, what, predicate, timeout=10.0):
        """Waits for an event that predicate accepts; returns the events up to it."""
        deadline = time.monotonic() + timeout
        seen = []
        while True:
            self.pump(0.02)
            seen += self.take()
            for i, event in enumerate(seen):
                if predicate(event):
                    # Whatever came with it is part of the same step.
                    self.pump(0.3)
                    return seen + self.take()
            if time.monotonic() > deadline:
                raise Failure("no event for %s; got %r" % (what, seen))


def focused(role=None, name=None):
    def accept(event):
        kind, r, n, _, detail = event
        return (kind == "object:state-changed:focused" and detail == 1 and
                (role is None or r == role) and (name is None or n == name))
    return accept


def announced(text):
    def accept(event):
        kind, role, name, _, detail = event
        return kind == "object:state-changed:showing" and role == "notification" and \
            detail == 1 and name == text
    return accept


def program_window(title):
    """The program's top-level window with the title, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kvelt2":
            for w in app:
                if w is not None and w.name == title:
                    return w
    return None


def program_box():
    """The program's open message box (an alert), or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kvelt2":
            return next((w for w in app if w is not None and w.getRoleName() == "alert"), None)
    return None


def find(root, role, name):
    """The first object under root with the role and the name, depth first."""
    for c in root:
        if c is None:
            continue
        if c.getRoleName() == role and c.name == name:
            return c
        found = find(c, role, name)
        if found is not None:
            return found
    return None


def create_grid(d, main, cols, rows, texts):
    """Types the counts, presses «Создать» from the keyboard, waits for the grid in main and
    types texts into its cells one after another with Tab; the last edit is left open."""
    d.type(cols)
    d.key("Tab")
    d.type(rows)
    d.key("Tab", "space")
    wait_for("the grid", lambda: find(main, "table", "Матрица"))
    for text in texts:
        d.type(text)
        d.key("Tab")
