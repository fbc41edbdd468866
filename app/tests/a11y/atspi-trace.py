"""The «Ход решения» window of the real program as an AT-SPI client (pyatspi) sees it: a window
and a table with names, every cell of a step with words saying what its number is, and the chosen
step said on the grid's cell, while a person works with the keys alone.
    atspi-trace.py PROGRAM WORK"""
import sys

import desktop
from desktop import expect

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from atspi_events import Events, announced, create_grid, find, focused  # noqa: E402
from atspi_events import program_window as window  # noqa: E402

TRACE = "Ход решения"


def row_texts(table, row):
    cells = table.queryTable()
    return [cells.getAccessibleAt(row, c).name for c in range(cells.nColumns)]


def check(program, work):
    d = desktop.Desktop(program, work)
    try:
        d.start()
        events = Events()
        d.start_program()
        main = desktop.wait_for("the window in the accessibility tree",
                                lambda: window(desktop.TITLE), 30)
        # A 3 x 3 matrix, its secondary diagonal 1, 9, 7 from the bottom-left, and its largest
        # element: the list's second task.
        create_grid(d, main, "3", "3", ["5", "2", "7", "4", "9", "0", "1", "8", "6"])
        d.key("Return", "ctrl+Tab", "Tab", "Down", "Down", "Tab", "space")
        desktop.wait_for("the result", lambda: find(
            main, "label", "Максимальный элемент на побочной диагонали это 9"), 10)

        events.take()
        d.key("F9")
        trace = desktop.wait_for("the trace window in the accessibility tree",
                                 lambda: window(TRACE), 10)
        # Opening it says the line it opens on: the focus is on that line's first cell.
        events.wait("the first line's focus", focused("table cell", "шаг 1"))
        expect(trace.getRoleName() in ("dialog", "frame", "window"),
               "the trace window's role: %r" % trace.getRoleName())
        table = desktop.wait_for("the trace table", lambda: find(trace, "table", "Шаги решения"))
        cells = table.queryTable()
        expect(cells.nColumns == 7, "the table's columns: %d" % cells.nColumns)
        headings = [cells.getColumnDescription(c) for c in range(cells.nColumns)]
        expect(headings == ["Шаг", "Столбец", "Строка", "Значение", "Проверка", "Выполнено",
                            "Наибольший"], "the table's headings: %r" % headings)
        expect(cells.nRows == 4, "the table's lines: %d" % cells.nRows)
        # Each cell says which number it holds, in its column's heading, and the test its
        # outcome.
        first = ["шаг 1", "столбец 1", "строка 3", "значение 1", "1 > 1: нет", "выполнено: нет",
                 "наибольший 1"]
        expect(row_texts(table, 0) == first, "the first step's cells: %r" % row_texts(table, 0))
        second = ["шаг 2", "столбец 2", "строка 2", "значение 9", "9 > 1: да", "выполнено: да",
                  "наибольший 9"]
        expect(row_texts(table, 1) == second,
               "the second step's cells: %r" % row_texts(table, 1))
        expect(cells.getAccessibleAt(3, 0).name ==
               "Максимальный элемент на побочной диагонали это 9", "the answer's line")

        # Down chooses the second step, which the grid's cell says after its text.
        grid = find(main, "table", "Матрица").queryTable()
        d.key("Down")
        desktop.wait_for("the second step on the grid", lambda: grid.getAccessibleAt(1, 1).name ==
                         "9, шаг 2: 9 > 1, да", 10)
        expect(grid.getAccessibleAt(2, 0).name == "1, пройден",
               "the cell visited before: %r" % grid.getAccessibleAt(2, 0).name)

        # Home goes back to the first line, and Home there, where it moves nowhere, says it.
        d.key("Home")
        events.wait("the first line again", focused("table cell", "шаг 1"))
        d.key("Home")
        events.wait("the first line said", announced(", ".join(first)))

        # Escape closes it; the grid's cells say the result's marks again.
        d.key("Escape")
        desktop.wait_for("the trace window gone", lambda: not trace.getState().contains(
            pyatspi.STATE_SHOWING), 10)
        desktop.wait_for("the result's marks again", lambda: grid.getAccessibleAt(1, 1).name ==
                         "9, побочная диагональ, ответ: наибольший", 10)

        # The row-mean task's trace opens on the row's sum, number and mean.
        events.wait("Solve again", focused("push button", "Решить"))
        d.key("shift+Tab", "Down")
        events.wait("the row-mean task", lambda e: e[1] == "notification" and e[4] == 1 and
                    e[2].endswith("меньших среднего арифметического i-той строки"))
        d.key("Tab", "space")
        events.wait("the number field's announcement", lambda e: e[1] == "notification" and
                    e[4] == 1 and "«Найти»" in e[2])
        d.key("Tab")
        events.wait("the number field", focused("text"))
        d.type("2")
        d.key("Tab", "space")
        events.wait("the row-mean result", lambda e: e[1] == "notification" and e[4] == 1 and
                    e[2].startswith("Матрица содержит 4 элементов меньших среднего"))
        events.take()
        d.key("F9")
        events.wait("the mean line's focus", focused(
            "table cell", "Строка 2: сумма 13, количество 3, среднее арифметическое 13 / 3 ≈ 4,33"))
        d.key("End")
        events.wait("the last line's focus", focused("table cell"))
        d.key("End")
        events.wait("the last line said", announced(
            "Матрица содержит 4 элементов меньших среднего арифметического выбранной строки"))
        d.key("Escape")

        d.expect_program_quiet()
    finally:
        d.stop()


if __name__ == "__main__":
    sys.exit(desktop.main(check))
