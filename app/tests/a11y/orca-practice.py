"""A practice with Orca, as a student who cannot see the screen starts it: a one-element matrix,
the secondary diagonal's task, Ctrl+F9, the first field, a wrong outcome and its hint, said once;
each step checked as orca-session.py checks its steps.
    orca-practice.py PROGRAM WORK"""
import importlib
import sys

import desktop

orca_session = importlib.import_module("orca-session")

STEPS = [
    # keys, typed text, what Orca says
    ([], None, r"^Столбцы: text"),
    ([], "1", None),
    (["Tab"], "1", r"^Строки: text"),
    (["Tab"], None, r"^Создать push button"),
    (["space"], None, r"^строка 1, столбец 1"),
    ([], "7", r"строка 1, столбец 1"),
    (["Return", "ctrl+Tab"], None, r"^Создать push button"),
    (["Tab"], None, r"^Выберите задачу: combo box"),
    (["Down"], None, r"Найти кол-во элементов, больших введенному с формы"),
    (["Down"], None, r"Найти максимальный элемент на побочной диагонали"),
    # The practice opens with the keys in the first field, which says its step.
    (["ctrl+F9"], None, [r"Проверить себя", r"шаг 1, выполнено"]),
    # 7 > 7 does not hold: «да» is wrong, and the hint is said, once.
    (["y", "Return"], None,
     r"^notification Неверно\. Сравните 7 с наибольшим до этого шага\.", r"dialog Неверно"),
]

if __name__ == "__main__":
    sys.exit(desktop.main(lambda program, work: orca_session.session(program, work, STEPS)))
