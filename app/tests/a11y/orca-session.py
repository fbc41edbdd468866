"""One session with Orca, as a student who cannot see the screen works: start, Create, enter the
grid, edit cells, open one with F2, leave it with Ctrl+Tab, choose a task, Solve, the trace of
the result with F9, Find, the working with Shift+F1,
a bad cell and a long error; the task list reached again, a transposition, Undo and Redo, the
grid's menu, Paste and Delete on the grid, and Undo and Redo of a transposition that turned the
grid round.
Each step is some keys and what Orca must say for them, found in its debug log (None: nothing in
particular; a list: each of them, one after the other); a step is over once Orca has been quiet
for a moment.
    orca-session.py PROGRAM WORK"""
import os
import re
import sys

import desktop

LONG = "1" * 120

STEPS = [
    # keys, typed text, what Orca says
    ([], None, r"^Столбцы: text"),
    ([], "3", None),
    (["Tab"], "3", r"^Строки: text"),
    (["Tab"], None, r"^Создать push button"),
    # Create puts the focus in the grid: its name, and the current cell.
    (["space"], None, r"^строка 1, столбец 1"),
    # Typing opens the cell's editor, which says where it is; Tab goes on to the next cell.
    ([], "5", r"строка 1, столбец 1"),
    (["Tab"], None, r"строка 1, столбец 2"),
    ([], "7", None),
    (["Tab"], None, r"строка 1, столбец 3"),
    ([], "9", None),
    (["Return"], None, None),
    # F2 opens the cell with its text selected, which is said whole.
    (["Left", "F2"], None, [r"^строка 1, столбец 2 text", r"^7 selected\.$"]),
    (["Escape", "Right"], None, None),
    (["ctrl+Tab"], None, r"^Создать push button"),
    (["Tab"], None, r"^Выберите задачу: combo box"),
    # The closed list says each task chosen with the arrow keys.
    (["Down"], None, r"Найти кол-во элементов, больших введенному с формы"),
    (["Down"], None, r"Найти максимальный элемент на побочной диагонали"),
    (["Tab"], None, r"^Решить push button"),
    # The result once, then a short working.
    (["space"], None, r"^notification Максимальный элемент на побочной диагонали это 9\. "
                      r"Сравнено элементов побочной диагонали: 3, наибольший: 9\.$"),
    # Back in the grid, the answer's cell says what its marks mean.
    (["shift+Tab", "shift+Tab", "shift+Tab"], None, r"9, побочная диагональ, ответ: наибольший"),
    # F9 opens the trace of the result; each step is said cell by cell, each number with what it
    # is. Escape goes back to the grid.
    (["F9"], None, [r"Ход решения", r"^шаг 1\.", r"^наибольший 0\."]),
    (["Down"], None, [r"^шаг 2\.", r"^столбец 2\.", r"^строка 2\.", r"^значение 0\.",
                      r"^0 > 0: нет\.", r"^выполнено: нет\.", r"^наибольший 0\."]),
    # Home and End say the line they go to, or stay on.
    (["Home"], None, r"^шаг 1\."),
    (["Home"], None, r"^notification шаг 1, столбец 1, строка 3, значение 0"),
    (["End"], None, r"^Максимальный элемент на побочной диагонали это 9"),
    (["Escape"], None, r"Матрица|строка \d, столбец \d"),
    (["ctrl+Tab"], None, r"^Создать push button"),
    (["Tab"], None, r"combo box"),
    # A task picked from the open list: the list says it, and then the closed box, but nothing
    # says it a third time.
    (["alt+Down"], None, r"^List with 5 items"),
    (["Up"], None, r"Найти кол-во элементов, больших введенному с формы"),
    (["Return"], None, r"Найти кол-во элементов, больших введенному с формы",
     r"^notification .*Найти кол-во"),
    (["Tab"], None, r"^Решить push button"),
    # The number field and Find appear.
    (["space"], None, r"Введите число:.*«Найти»"),
    (["Tab"], None, r"^Введите число: text"),
    ([], "4", None),
    (["Tab"], None, r"^Найти push button"),
    (["space"], None, r"^notification Матрица содержит 3 элементов больших введенному с формы\. "
                      r"Элементов больше 4: 3\.$"),
    # Shift+F1 shows the working in a box, which is read.
    (["shift+F1"], None, r"Элементов больше 4: 3"),
    (["Escape"], None, r"^Найти push button"),
    # A changed cell makes the result stale.
    (["shift+Tab"] * 5, None, r"Матрица"),
    ([], "x", r"Результат устарел"),
    (["Return", "ctrl+Tab", "Tab", "Tab"], None, r"^Решить push button"),
    # The error names the bad cell.
    (["space"], None, r"'x' is not a valid integer value\. Ячейка: строка 1, столбец 3"),
    (["Escape"], None, r"^Решить push button"),
    # A long text is said by its beginning and its length.
    (["shift+Tab"] * 3, None, r"Матрица"),
    ([], LONG, None),
    (["Return", "ctrl+Tab", "Tab", "Tab"], None, r"^Решить push button"),
    (["space"], None, r"'1111…' \(120 знаков\) is not a valid integer value"),
    (["Escape"], None, r"^Решить push button"),
    # The long text replaced; the task list, reached again, says the task chosen.
    (["shift+Tab"] * 3, None, r"Матрица"),
    ([], "1", None),
    (["Return", "ctrl+Tab", "Tab"], None, r"Найти кол-во элементов, больших введенному с формы"),
    (["Down", "Down", "Down"], None, r"Транспонирование матрицы"),
    # The grid turned round is said, and so are Undo and Redo on the grid.
    (["Tab", "space"], None, r"^notification Матрица транспонирована: 3 столбца, 3 строки"),
    (["shift+Tab"] * 3, None, r"Матрица"),
    (["ctrl+z"], None, r"^notification Отменено: изменено ячеек: \d"),
    (["ctrl+y"], None, r"^notification Повторено: изменено ячеек: \d"),
    # The grid's menu, from the Menu key, starts on its first entry and says it by its words;
    # Escape goes back to the grid.
    (["Menu"], None, r"^Отменить действие.*Ctrl\+Z"),
    (["Escape"], None, r"Матрица|строка \d, столбец \d"),
    # Paste and Delete say what they changed, also a block pasted into an open editor.
    (["ctrl+Home"], "44", r"строка 1, столбец 1"),
    (["Return", "Right"], "66", r"строка 1, столбец 2"),
    (["Return", "ctrl+Home", "shift+Right", "ctrl+c"], None, r"^notification Скопировано: 2 ячейки\."),
    (["Down", "ctrl+v"], None,
     r"^notification Вставлено: изменено ячеек: 2"),
    (["shift+Right", "Delete"], None, r"^notification Удалено: изменено ячеек: 2"),
    (["Left"], "8", r"строка 2, столбец 2"),
    (["ctrl+v"], None, r"^notification Вставлено: изменено ячеек: 2"),
    # A grid of 3 columns and 2 rows turned round: Undo and Redo also say its new size.
    (["ctrl+shift+Tab"], "2", r"^Строки: text"),
    (["Tab", "ctrl+Tab"], None, r"^Создать push button"),
    (["space"], None, r"строка \d, столбец \d"),
    (["ctrl+Tab", "Tab"], None, r"Транспонирование матрицы"),
    (["Tab", "space"], None, r"^notification Матрица транспонирована: 2 столбца, 3 строки"),
    (["shift+Tab"] * 3, None, r"Матрица"),
    (["ctrl+z"], None,
     r"^notification Отменено: изменено ячеек: \d+\. Матрица: 3 столбца, 2 строки"),
    (["ctrl+y"], None,
     r"^notification Повторено: изменено ячеек: \d+\. Матрица: 2 столбца, 3 строки"),
    # A grid of 0 columns: no column and no cell, and said to have none.
    (["ctrl+shift+Tab", "shift+Tab"], "0", r"^Столбцы: text"),
    (["Tab", "Tab", "ctrl+Tab"], None, r"^Создать push button"),
    (["space"], None, [r"table with 3 rows 0 columns", r"Ячеек нет"]),
    # A count field's error names the field.
    (["ctrl+shift+Tab", "shift+Tab", "BackSpace"], None, r"^Столбцы: text"),
    (["Tab", "Tab", "ctrl+Tab"], None, r"^Создать push button"),
    (["space"], None, r"'' is not a valid integer value\. Поле «Столбцы»"),
    # Closed, the box leaves the focus in the field it named.
    (["Escape"], None, r"^Столбцы: text"),
]


def session(program, work, steps=STEPS):
    d = desktop.Desktop(program, work, orca=True)
    try:
        d.start()
        d.start_program()
        for step in steps:
            keys, typed, expected = step[:3]
            unsaid = step[3] if len(step) > 3 else None
            for k in keys:
                d.key(k)
            if typed:
                d.type(typed)
            patterns = expected if isinstance(expected, list) else [expected]
            said = d.wait_for_speech(patterns[-1])
            rest = iter(said)
            for pattern in patterns[:-1]:
                if not any(re.search(pattern, s) for s in rest):
                    raise desktop.Failure("after %r Orca did not say %r in its turn: %r"
                                          % (keys, pattern, said))
            # What a notification says, it says once: a second time is noise, and so is a long
            # one; the working is in the box Shift+F1 opens.
            notes = [s for s in said if s.startswith("notification ")]
            if len(notes) != len(set(notes)) or \
                    any(len(s) > 20 and s.rstrip(".") in n for n in notes for s in said if s != n):
                raise desktop.Failure("said twice after %r: %r" % (keys, said))
            if any(len(n) > len("notification ") + 201 for n in notes):
                raise desktop.Failure("a notification too long after %r: %r" % (keys, said))
            if unsaid and any(re.search(unsaid, s) for s in said):
                raise desktop.Failure("after %r Orca said %r: %r" % (keys, unsaid, said))
            # A notification that says nothing is noise.
            if any(s.strip() in ("notification", "notification.") for s in said):
                raise desktop.Failure("an empty notification after %r: %r" % (keys, said))
            # A tab is read out as a word: a shortcut must be told apart by other means.
            if any("\t" in s for s in said):
                raise desktop.Failure("a tab spoken after %r: %r" % (keys, said))
            print("%-40s %r" % (" ".join(keys) + (" " + typed[:8] if typed else ""), said),
                  flush=True)
        # The toolkit's bridge offers each key to Orca first and waits only a moment for its
        # answer; Orca answers late on a loaded machine and the bridge says so, once when it
        # stops waiting and once when the late answer finds no key queued. The key still
        # arrives. Anything else the program says is a fault.
        late_answer = ("QSpiApplication::keyEventError",
                       "QSpiApplication::notifyKeyboardListenerCallback with no queued key")
        with open(os.path.join(work, "program.log")) as f:
            log = [line for line in f.read().splitlines()
                   if line.strip() and not line.startswith(late_answer)]
        if log:
            raise desktop.Failure("the program gave warnings:\n" + "\n".join(log))
    finally:
        d.stop()


if __name__ == "__main__":
    sys.exit(desktop.main(session))
