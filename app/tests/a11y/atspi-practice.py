"""The «Проверить себя» window of the real program as an AT-SPI client (pyatspi) hears it, while a
person works with the keys alone: each field named by its step, a wrong field said to be wrong,
the hint and the summary announced, and the answer kept from the main window until the end.
    atspi-practice.py PROGRAM WORK"""
import sys

import desktop
from desktop import expect

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402,F401
from atspi_events import Events, announced, create_grid, find, focused, program_box  # noqa: E402
from atspi_events import program_window as window  # noqa: E402

PRACTICE = "Проверить себя"
ANSWER = "Максимальный элемент на побочной диагонали это 9"


def check(program, work):
    d = desktop.Desktop(program, work)
    try:
        d.start()
        events = Events()
        d.start_program()
        main = desktop.wait_for("the window in the accessibility tree",
                                lambda: window(desktop.TITLE), 30)
        # A 3 x 3 matrix, its secondary diagonal 1, 9, 7 from the bottom-left: the largest
        # element of it is the list's second task.
        create_grid(d, main, "3", "3", ["5", "2", "7", "4", "9", "0", "1", "8", "6"])
        d.key("Return")
        # With no task chosen nothing starts, and a box says why, which is read as it opens.
        events.take()
        d.key("ctrl+F9")
        events.wait("why nothing starts", lambda e: e[1] == "push button" and e[2] == "OK" and
                    focused()(e))
        box = program_box()
        expect(box is not None and
               [c.name for c in box if c.getRoleName() == "label" and c.name] ==
               ["Задача не выбрана: проверять нечего."], "the box that says why nothing starts")
        expect(window(PRACTICE) is None, "a practice without a task")
        d.key("Escape")
        events.wait("the grid again", focused("table cell"))
        d.key("ctrl+Tab", "Tab", "Down", "Down")
        events.take()
        d.key("ctrl+F9")
        desktop.wait_for("the practice window in the accessibility tree",
                         lambda: window(PRACTICE), 10)
        # The keys are in the first field, which says which step it is for.
        events.wait("the first field", focused(None, "шаг 1, выполнено"))
        # 1 > 1 does not hold; the largest stays 1.
        d.key("n", "Tab", "1", "Return")
        events.wait("the second line's first field", focused(None, "шаг 2, выполнено"))
        # 9 > 1 holds: «нет» is wrong, and the hint says what to compare without the answer.
        d.key("n", "Return")
        seen = events.wait("the hint", announced("Неверно. Сравните 9 с наибольшим до этого шага."))
        expect(not any(e[2] == ANSWER for e in seen), "the answer said during the practice")
        desktop.wait_for("the wrong field said so",
                         lambda: find(window(PRACTICE), "text", "шаг 2, выполнено, неверно")
                         is not None, 10)
        d.key("y", "Tab", "9", "Return")
        events.wait("the third line", focused(None, "шаг 3, выполнено"))
        d.key("n", "Tab", "9", "Return")
        events.wait("the answer's field", focused(None, "ответ"))
        d.type("9")
        d.key("Return")
        events.wait("the summary", announced(
            "Верно с первой попытки: 2 из 3 шагов. Подсказок: 1. Ответ: верно."))
        # The main window shows the result now, as «Решить» would.
        desktop.wait_for("the result", lambda: find(main, "label", ANSWER), 10)
        d.key("Escape")
        d.expect_program_quiet()
    finally:
        d.stop()


if __name__ == "__main__":
    sys.exit(desktop.main(check))
