"""The «Ход решения» window of the real program at scale 1.5 on an 800 x 600 screen, under a
window manager, as an AT-SPI client (pyatspi) finds it: the trace of a 9 x 9 matrix shows every
column and every line inside its table, none behind the table's edge or a scroll bar, though the
window manager may give the window a pixel less than asked. A process of its own: an AT-SPI
client stays on the bus of the desktop it first met.
    atspi-trace-fit.py PROGRAM WORK"""
import importlib.util
import os
import sys
import time

import desktop
from desktop import expect

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

# The trace check's own helpers: its windows and objects by role and name.
_spec = importlib.util.spec_from_file_location("atspi_trace",
                                               os.path.join(desktop.HERE, "atspi-trace.py"))
trace = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(trace)


def extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


SCALE = 1.5


class Screen:
    """What the X server shows, read through Gdk (gir1.2-gtk-3.0), in the toolkit's logical
    pixels at SCALE."""

    def __init__(self, display):
        gi.require_version("Gdk", "3.0")
        from gi.repository import Gdk
        opened = Gdk.Display.open(display)
        expect(opened is not None, "could not open the display %s" % display)
        root = opened.get_default_screen().get_root_window()
        self.width, self.height = root.get_width(), root.get_height()
        image = Gdk.pixbuf_get_from_window(root, 0, 0, self.width, self.height)
        self.pixels = image.get_pixels()
        self.stride = image.get_rowstride()
        self.channels = image.get_n_channels()

    def pixel(self, x, y):
        at = y * self.stride + x * self.channels
        return tuple(self.pixels[at:at + 3])

    def area(self, x, y, w, h):
        """The device pixels of a logical area, inside the screen."""
        left, top = int(x * SCALE + 0.5), int(y * SCALE + 0.5)
        right = min(int((x + w) * SCALE + 0.5), self.width)
        bottom = min(int((y + h) * SCALE + 0.5), self.height)
        return [self.pixel(px, py) for py in range(max(top, 0), bottom)
                for px in range(max(left, 0), right)]

    def commonest(self, x, y, w, h):
        counts = {}
        for p in self.area(x, y, w, h):
            counts[p] = counts.get(p, 0) + 1
        return max(counts, key=counts.get)


def near(a, b):
    return all(abs(p - q) <= 8 for p, q in zip(a, b))


def settled(accessible):
    """Its extents, once they have stayed the same for a moment."""
    last, since = None, time.monotonic()
    deadline = since + 10
    while time.monotonic() < deadline:
        now = tuple(extents(accessible))
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= 0.5:
            break
        time.sleep(0.05)
    return last


def check(program, work):
    d = desktop.Desktop(program, work, screen="800x600", scale=str(SCALE))
    try:
        d.start()
        d.start_program()
        main = desktop.wait_for("the window in the accessibility tree",
                                lambda: trace.window(desktop.TITLE), 30)
        d.type("9")
        d.key("Tab")
        d.type("9")
        d.key("Tab", "space")
        desktop.wait_for("the grid", lambda: trace.find(main, "table", "Матрица"))
        # Numbers of one and two digits, as a student types them; the main diagonal's smallest
        # element (the list's fifth task).
        for r in range(9):
            for c in range(9):
                d.type(str((c * 7 + r * 3) % 23 - 5))
                d.key("Tab")
        d.key("ctrl+Tab", "Tab", "Down", "Down", "Down", "Down", "Down", "Tab", "space")
        desktop.wait_for("the result", lambda: trace.find(
            main, "label", "Минимальный элемент главной диагонали находится в 1 столбце"), 10)

        d.key("F9")
        shown = desktop.wait_for("the trace window", lambda: trace.window(trace.TRACE), 10)
        table = desktop.wait_for("the trace table",
                                 lambda: trace.find(shown, "table", "Шаги решения"))
        cells = table.queryTable()
        expect(cells.nRows == 10, "the table's lines: %d" % cells.nRows)
        desktop.wait_for("the trace window shown", lambda: shown.getState().contains(
            pyatspi.STATE_SHOWING), 10)
        # Once the window manager has given the window its place and size.
        tx, ty, tw, th = settled(table)
        for c in range(cells.nColumns):
            x, y, w, h = extents(cells.getAccessibleAt(0, c))
            expect(tx <= x and x + w <= tx + tw,
                   "column %d at %d..%d, outside the table's %d..%d" % (c + 1, x, x + w, tx,
                                                                        tx + tw))
        x, y, w, h = extents(cells.getAccessibleAt(cells.nRows - 1, 0))
        expect(ty <= y and y + h <= ty + th,
               "the answer's line at %d..%d, outside the table's %d..%d" % (y, y + h, ty, ty + th))
        # A cell's place is where it would be painted, under a scroll bar or not: what the
        # screen shows there is the cells' ground, not a scroll bar's, along the right edges of
        # the last column and of the answer's line, which its text does not reach.
        shot = Screen(d.env["DISPLAY"])
        ground = shot.commonest(*extents(cells.getAccessibleAt(1, 0)))
        x, y, w, h = extents(cells.getAccessibleAt(1, cells.nColumns - 1))
        seen = shot.area(x + w - 3, y + 2, 2, h - 4)
        expect(all(near(p, ground) for p in seen),
               "the last column's right edge is not the cells' %r: %r" % (ground, set(seen)))
        x, y, w, h = extents(cells.getAccessibleAt(cells.nRows - 1, 0))
        seen = shot.area(x + w - 3, y + 2, 2, h - 4)
        expect(all(near(p, ground) for p in seen),
               "the answer's line is not on the cells' %r: %r" % (ground, set(seen)))
        d.key("Escape")
        desktop.wait_for("the trace window gone", lambda: not shown.getState().contains(
            pyatspi.STATE_SHOWING), 10)
        d.expect_program_quiet()
    finally:
        d.stop()


sys.exit(desktop.main(check))
