"""The real program as an AT-SPI client (pyatspi) sees it: the names, descriptions and relations
of its objects, and the events it sends while a person works with the keys alone (a variant
filled with Ctrl+R among them).
    atspi-tree.py PROGRAM WORK"""
import re
import subprocess
import sys

import desktop
from desktop import Failure, expect

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402,F401
from atspi_events import Events, announced, focused, program_box, program_window  # noqa: E402
from gi.repository import GLib  # noqa: E402


def relations(obj):
    return sorted(r.getRelationType().value_nick for r in obj.getRelationSet())


def child(window, role, name):
    for c in window:
        if c is not None and c.getRoleName() == role and c.name == name:
            return c
    raise Failure("no %s named %r among %r" % (role, name,
                                               [(c.getRoleName(), c.name) for c in window]))


def check(program, work):
    d = desktop.Desktop(program, work)
    try:
        d.start()
        events = Events()
        d.start_program()
        window = desktop.wait_for("the window in the accessibility tree",
                                  lambda: program_window(desktop.TITLE), 30)
        events.wait("the focus in the column field", focused("text", "Столбцы:"))

        # The fields are named by their labels; the number field steers nothing.
        expect(relations(child(window, "text", "Столбцы:")) == ["labelled-by"],
               "the column field's relations")
        for c in window:
            if c is not None and c.getRoleName() == "text" and c.name == "":
                expect("controller-for" not in relations(c),
                       "the number field has a stray 'controller for' relation")

        # Create puts the focus in the grid, which has a name, and on its current cell.
        d.type("3")
        d.key("Tab")
        d.type("3")
        d.key("Tab", "space")
        seen = events.wait("the focus on the current cell",
                           lambda e: focused("table cell")(e) and e[3] == "строка 1, столбец 1")
        expect(any(focused("table", "Матрица")(e) for e in seen),
               "the grid reports its focus, with its name, before its cell: %r" % seen)
        grid = child(window, "table", "Матрица")

        # An editor opened by typing is named with its cell.
        d.type("5")
        events.wait("the editor of the first cell", focused("text", "строка 1, столбец 1"))
        # Tab while editing: the next cell's editor reports its focus, and nothing about its text
        # before that (which would let a screen reader take the focus silently).
        d.key("Tab")
        seen = events.wait("the editor of the second cell",
                           focused("text", "строка 1, столбец 2"))
        first_focus = next(i for i, e in enumerate(seen)
                           if focused("text", "строка 1, столбец 2")(e))
        early = [e for e in seen[:first_focus]
                 if e[0] == "object:text-caret-moved" and e[2] == "строка 1, столбец 2"]
        expect(not early, "the new editor's caret moved before its focus: %r" % seen)
        d.type("7")
        d.key("Tab")
        events.wait("the editor of the third cell", focused("text", "строка 1, столбец 3"))
        d.type("9")
        d.key("Return")
        events.wait("the grid again", focused("table cell"))

        # The task chosen on the closed list with the keys is announced.
        d.key("ctrl+Tab", "Tab")
        events.wait("the task list", focused("combo box"))
        d.key("Down", "Down")
        seen = events.wait("the chosen task announced", lambda e: e[1] == "notification" and
                           e[4] == 1 and "побочной диагонали" in e[2])

        # Solve: the result and its working are announced, and the cells say their marks.
        d.key("Tab", "space")
        seen = events.wait("the result announced", lambda e: e[1] == "notification" and
                           e[4] == 1 and e[2].startswith(
                               "Максимальный элемент на побочной диагонали это 9."))
        # Once, in its name alone, with a short working, and not longer than a screen reader
        # should go on for.
        notes = [e for e in seen if e[1] == "notification" and e[4] == 1]
        expect(len(notes) == 1, "the result is announced once: %r" % notes)
        note = notes[0]
        expect(note[2] == "Максимальный элемент на побочной диагонали это 9. "
               "Сравнено элементов побочной диагонали: 3, наибольший: 9.",
               "the result's announcement: %r" % (note,))
        expect(note[3] == "", "the announcement has no description to say again: %r" % (note,))
        expect(len(note[2]) <= 200, "the announcement is short: %r" % (note,))
        cells = grid.queryTable()
        answer = cells.getAccessibleAt(0, 2)
        expect(answer.name == "9, побочная диагональ, ответ: наибольший",
               "the answer's cell says its marks: %r" % answer.name)
        expect(answer.description == "строка 1, столбец 3", "a cell's description is its place")
        # No cell is silent: an empty one says so, and a marked one the 0 it counted as.
        expect(cells.getAccessibleAt(1, 0).name == "пусто", "an unmarked empty cell: %r"
               % cells.getAccessibleAt(1, 0).name)
        expect(cells.getAccessibleAt(1, 0).description == "строка 2, столбец 1",
               "an empty cell's place")
        expect(cells.getAccessibleAt(2, 0).name == "0, побочная диагональ",
               "a marked empty cell: %r" % cells.getAccessibleAt(2, 0).name)

        # A bad cell made current while the focus stays on the button reports no focus on it;
        # its error box says where the cell is (what the box shows, the window's tests check).
        d.key("shift+Tab", "shift+Tab", "shift+Tab")
        events.wait("the grid again", focused("table cell"))
        d.type("x")
        d.key("Return", "ctrl+Tab", "Tab", "Tab")
        events.wait("the Solve button", focused("push button", "Решить"))
        d.key("space")
        seen = events.wait("the error box", lambda e: e[1] == "push button" and e[2] == "OK" and
                           focused()(e))
        expect(not [e for e in seen if focused("table cell")(e)],
               "a false focus on the bad cell: %r" % seen)
        box = program_box()
        expect(box is not None, "the error box is an alert")
        labels = [c for c in box if c.getRoleName() == "label" and c.name]
        expect([c.name for c in labels] ==
               ["'x' is not a valid integer value. Ячейка: строка 1, столбец 3."],
               "the box's spoken text: %r" % [c.name for c in labels])
        d.key("Escape")
        events.wait("the Solve button", focused("push button", "Решить"))

        # A NUL character pasted into the bad cell would end its texts on the bus: the cell, its
        # editor, what the paste says and the box give it as the symbol for null, and what
        # follows it.
        d.key("shift+Tab", "shift+Tab", "shift+Tab")
        events.wait("the grid again", focused("table cell"))
        clipboard = d.spawn("clipboard", ["xclip", "-selection", "clipboard", "-quiet"],
                            stdin=subprocess.PIPE)
        clipboard.stdin.write(b"5\x007")
        clipboard.stdin.close()
        desktop.wait_for("the clipboard to hold the text", lambda: subprocess.run(
            ["xclip", "-o", "-selection", "clipboard"], env=d.env,
            capture_output=True).stdout == b"5\x007", 10)
        d.key("ctrl+v")
        events.wait("a NUL pasted", announced("Вставлено: строка 1, столбец 3: 5\u24007."))
        clipboard.terminate()
        expect(grid.queryTable().getAccessibleAt(0, 2).name == "5\u24007",
               "the cell with a NUL: %r" % grid.queryTable().getAccessibleAt(0, 2).name)
        d.key("F2")
        events.wait("the editor", focused("text", "строка 1, столбец 3"))
        text = events.focused_object.queryText()
        expect(text.characterCount == 3 and text.getText(0, -1) == "5\u24007",
               "the editor with a NUL: %d, %r" % (text.characterCount, text.getText(0, -1)))
        d.key("Escape")
        events.wait("the grid again", focused("table cell"))
        d.key("ctrl+Tab", "Tab", "Tab")
        events.wait("the Solve button", focused("push button", "Решить"))
        d.key("space")
        events.wait("the error box", lambda e: e[1] == "push button" and e[2] == "OK" and
                    focused()(e))
        labels = [c.name for c in program_box() if c.getRoleName() == "label" and c.name]
        expect(labels == ["'5\u24007' is not a valid integer value. Ячейка: строка 1, столбец 3."],
               "the box's spoken text with a NUL: %r" % labels)
        d.key("Escape")
        events.wait("the Solve button", focused("push button", "Решить"))

        # Delete and paste say what they changed: the cell, or how many cells.
        d.key("shift+Tab", "shift+Tab", "shift+Tab")
        events.wait("the grid again", focused("table cell"))
        d.key("Delete")
        events.wait("a cell deleted", announced("Удалено: строка 1, столбец 3: пусто."))
        # Copy says how many cells it copied.
        d.key("Left", "Left", "shift+Right", "shift+Right", "ctrl+c")
        events.wait("a row copied", announced("Скопировано: 3 ячейки."))
        d.key("Down", "Left", "Left", "ctrl+v")
        events.wait("a row pasted", announced("Вставлено: изменено ячеек: 2."))
        d.key("shift+Right", "Delete")
        events.wait("a range deleted", announced("Удалено: изменено ячеек: 2."))
        # A block pasted into an open editor spreads from its cell.
        d.key("Down")
        d.type("1")
        events.wait("the editor", focused("text", "строка 3, столбец 2"))
        d.key("ctrl+v")
        events.wait("a row pasted into an editor", announced("Вставлено: изменено ячеек: 2."))
        # So does «Вставить» in the grid's menu, reached with the keys.
        d.key("Up", "Menu")
        seen = events.wait("the grid's menu", focused("menu item"))
        for _ in range(10):
            entry = [e for e in seen if focused("menu item")(e)][-1][2]
            if entry == "Вставить":
                break
            d.key("Down")
            seen = events.wait("the next entry", focused("menu item"))
        else:
            raise Failure("no «Вставить» in the grid's menu")
        # The menu has a name, and each entry gives its key where a screen reader looks for it:
        # after its mnemonic and the (empty) path through the menus.
        expect(events.menu_names == {"Меню матрицы"}, "the menu's name: %r" % events.menu_names)
        expect(events.entry_keys.get("Копировать") == "к;;Ctrl+C" and
               events.entry_keys.get("Вставить") == "с;;Ctrl+V",
               "the entries' keys: %r" % events.entry_keys)
        d.key("Return")
        events.wait("a row pasted from the menu", announced("Вставлено: изменено ячеек: 2."))

        # Undo and Redo of a transposition that turned the grid round also say its new size.
        d.key("ctrl+shift+Tab")
        events.wait("the row field", focused("text", "Строки:"))
        d.type("2")
        d.key("Tab", "ctrl+Tab")
        events.wait("the Create button", focused("push button", "Создать"))
        d.key("space")
        events.wait("the grid of 3 columns and 2 rows", focused("table cell"))
        d.key("ctrl+Tab", "Tab", "Down", "Down")
        events.wait("the transposition chosen", announced("Транспонирование матрицы"))
        d.key("Tab", "space")
        events.wait("the transposition",
                    announced("Матрица транспонирована: 2 столбца, 3 строки."))
        d.key("shift+Tab", "shift+Tab", "shift+Tab")
        events.wait("the grid again", focused("table cell"))
        for key, done, size in (("ctrl+z", "Отменено", "3 столбца, 2 строки"),
                                ("ctrl+y", "Повторено", "2 столбца, 3 строки")):
            d.key(key)
            seen = events.wait(key, lambda e: e[1] == "notification" and e[4] == 1 and
                               e[2].startswith(done + ": "))
            note = [e for e in seen if e[1] == "notification"][-1][2]
            expect(re.fullmatch(done + r": изменено ячеек: \d+\. Матрица: " + size + r"\.", note),
                   "%s says the grid's new size: %r" % (key, note))

        # A variant filled from the keyboard is said with the number of cells it filled.
        d.key("ctrl+r")
        events.wait("the variant dialog", focused("text", "Вариант (от 1 до 9999):"))
        d.type("17")
        d.key("Return")
        events.wait("the variant filled", announced("Вариант 17: заполнено 6 ячеек."))

        # A grid of 0 columns shows no cell, though it keeps one inside: it reports 0 columns
        # and no cells, and says it has none.
        def create(columns_key):
            """From the grid to the column field, the key there, and Create."""
            d.key("ctrl+shift+Tab")
            events.wait("the row field", focused("text", "Строки:"))
            d.key("shift+Tab")
            events.wait("the column field", focused("text", "Столбцы:"))
            d.key(columns_key, "Tab")
            events.wait("the row field", focused("text", "Строки:"))
            d.key("Tab")
            events.wait("the grid", focused("table", "Матрица"))
            d.key("ctrl+Tab")
            events.wait("the Create button", focused("push button", "Создать"))
            d.key("space")

        events.take()
        create("0")
        events.wait("the empty grid", focused("table", "Матрица"))
        table = grid.queryTable()
        expect(table.nColumns == 0 and table.nRows > 0,
               "the empty grid's size: %d x %d" % (table.nColumns, table.nRows))
        expect(grid.childCount == 0, "the empty grid's cells: %d" % grid.childCount)
        expect(grid.description == "Ячеек нет.", "the empty grid: %r" % grid.description)

        # A bad count field's box says which field, for a listener.
        create("BackSpace")
        events.wait("the error box", lambda e: e[1] == "push button" and e[2] == "OK" and
                    focused()(e))
        box = program_box()
        expect(box is not None, "the error box is an alert")
        labels = [c.name for c in box if c.getRoleName() == "label" and c.name]
        expect(labels == ["'' is not a valid integer value. Поле «Столбцы»."],
               "the box's spoken text: %r" % labels)
        # Closed, it leaves the focus in the field it named.
        d.key("Escape")
        events.wait("the column field", focused("text", "Столбцы:"))

        # The latest announcement stays readable for a screen reader behind the events; the
        # earlier ones go a while after they showed: one is left in the window, with its words.
        def announcers():
            names = []
            for child in window:
                try:
                    if child is not None and child.getRoleName() == "notification":
                        names.append(child.name)
                except GLib.GError:
                    pass  # it went between the listing and the question
            return names
        try:
            desktop.wait_for("the earlier announcements to go", lambda: len(announcers()) == 1,
                             40)
        except Failure:
            raise Failure("announcements in the window: %r" % announcers())
        expect(announcers()[0], "the latest announcement keeps its words: %r" % announcers())

        d.expect_program_quiet()
    finally:
        d.stop()


sys.exit(desktop.main(check))
