#!/usr/bin/env python3
"""The real program's command line, as a teacher and a Debian user meet it: --help, --version,
the missing display and wrong options, each with its exit status; and --answers in both formats,
for variants and for files, against a model of the tasks written here from their rules (the
variant generator, the integer conversion, the five tasks, the result lines and the refusals),
not from the program.

    commandline.py PROGRAM PROGRAM_LIBRARY

PROGRAM_LIBRARY is the program's library (program.so), which the program loads from beside it.
"""
import os
import shutil
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
PROGRAM_LIBRARY = sys.argv[2]
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


# The environment of a terminal without a desktop: no display of any kind.
BARE = {k: v for k, v in os.environ.items()
        if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def run(args, env=None, language=None, program=PROGRAM):
    env = dict(BARE if env is None else env)
    if language:
        env.update(LC_ALL=language, LANG=language, LANGUAGE="")
    done = subprocess.run([program] + args, capture_output=True, env=env, timeout=60)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


# The model. ---------------------------------------------------------------------------------

MASK = (1 << 64) - 1
GAMMA = 0x9E3779B97F4A7C15


def mix(z):
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return z ^ (z >> 31)


def variant(number, cols, rows, low, high):
    """The rows of a variant's matrix."""
    state = 0
    for part in (number, cols, rows, low, high):
        state = mix((state + (part & 0xFFFFFFFF) + GAMMA) & MASK)
    span = high - low + 1
    skipped = (1 << 64) % span
    out = []
    for _ in range(rows):
        row = []
        for _ in range(cols):
            while True:
                state = (state + GAMMA) & MASK
                x = mix(state)
                if x >= skipped:
                    break
            row.append(str(low + x % span))
        out.append(row)
    return out


class Refused(Exception):
    pass


def str_to_int(text):
    """The program's integer conversion: raises Refused with the error box's text."""
    bad = Refused("'%s' is not a valid integer value." % text)
    s = text.lstrip(" ")
    negative = False
    if s[:1] in ("+", "-"):
        negative = s[0] == "-"
        s = s[1:]
    hexadecimal = False
    if s[:1] in ("$", "x", "X"):
        hexadecimal, s = True, s[1:]
    elif s[:2] in ("0x", "0X"):
        hexadecimal, s = True, s[2:]
    if not s:
        raise bad
    if hexadecimal:
        if any(c not in "0123456789abcdefABCDEF" for c in s) or len(s.lstrip("0")) > 8:
            raise bad
        value = int(s, 16)
        if negative:
            value = -value
        value &= 0xFFFFFFFF
        return value - (1 << 32) if value >= 1 << 31 else value
    if any(c not in "0123456789" for c in s) or len(s.lstrip("0")) > 10:
        raise bad
    value = -int(s) if negative else int(s)
    if not -(1 << 31) <= value < (1 << 31):
        raise bad
    return value


def cell_value(text):
    return 0 if text == "" else str_to_int(text)


def matrix_of(rows, cols, nrows):
    """Columns of values, read column by column, each top to bottom, as the program reads."""
    return [[cell_value(rows[r][c]) for r in range(nrows)] for c in range(cols)]


GREATER = "Матрица содержит %d элементов больших введенному с формы"
BELOW = "Матрица содержит %d элементов меньших среднего арифметического выбранной строки"
SECONDARY = "Максимальный элемент на побочной диагонали это %d"
MAIN = "Минимальный элемент главной диагонали находится в %d столбце"
FIELD_EMPTY = "Поле не должно быть пустым"


def diagonal_refusal(cols, rows):
    if cols != rows:
        return "Матрица должна быть квадратной"
    if cols == 0:
        return "Матрица не должна быть пустой"
    return None


def answers(rows, cols, nrows, x, row):
    """[(task, text, turned rows or None)] as the window gives them."""
    out = []
    for task in range(5):
        try:
            m = matrix_of(rows, cols, nrows)
            if task == 0:
                if not x:
                    raise Refused(FIELD_EMPTY)
                limit = str_to_int(x)
                out.append((0, GREATER % sum(v > limit for col in m for v in col), None))
            elif task == 1:
                why = diagonal_refusal(cols, nrows)
                if why:
                    raise Refused(why)
                n = cols
                out.append((1, SECONDARY % max(m[i][n - 1 - i] for i in range(n)), None))
            elif task == 2:
                if not row:
                    raise Refused(FIELD_EMPTY)
                number = str_to_int(row)
                if cols > 0 and nrows == 0:
                    raise Refused("В матрице нет строк")
                if cols > 0 and not 1 <= number <= nrows:
                    raise Refused("Номер строки должен быть от 1 до %d" % nrows)
                if cols == 0:
                    raise Refused("Invalid floating point operation.")
                # The sum is exact: it does not wrap at 32 bits. A quotient of integers this
                # small by at most 9 rounds to the same double directly as through extended
                # precision.
                mean = sum(m[c][number - 1] for c in range(cols)) / cols
                out.append((2, BELOW % sum(v < mean for col in m for v in col), None))
            elif task == 3:
                out.append((3, "", [[str(m[c][r]) for r in range(nrows)] for c in range(cols)]))
            else:
                why = diagonal_refusal(cols, nrows)
                if why:
                    raise Refused(why)
                diagonal = [m[i][i] for i in range(cols)]
                out.append((4, MAIN % (diagonal.index(min(diagonal)) + 1), None))
        except Refused as why:
            out.append((task, str(why), None))
    return out


def printed(heading, field, rows, cols, nrows, x, row, tsv):
    text = ""
    key = answers(rows, cols, nrows, x, row)
    if tsv:
        for task, line, turned in key:
            if turned is not None:
                line = " / ".join(" ".join(r) for r in turned)
            text += "%s\t%d\t%s\n" % (field, task, line)
        return text
    text += heading + "\n" + "".join("\t".join(r) + "\n" for r in rows)
    for task, line, turned in key:
        if turned is not None:
            text += "Задача 3:\n" + "".join("\t".join(r) + "\n" for r in turned)
        else:
            text += "Задача %d: %s\n" % (task, line)
    return text + "\n"


def split_row(line, tabs_only):
    if tabs_only or "\t" in line:
        return line.split("\t")
    if ";" in line:
        return [p.strip(" ") for p in line.split(";")]
    return line.split() or [""]


def file_rows(text, tabs_only):
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = [split_row(line, tabs_only) for line in lines]
    width = max(len(r) for r in rows)
    return [r + [""] * (width - len(r)) for r in rows]


# The checks. --------------------------------------------------------------------------------

def expect(what, result, status, out=None, err=None):
    got_status, got_out, got_err = result
    if got_status != status:
        fail("%s: exit status %d, not %d (stderr %r)" % (what, got_status, status, got_err))
    if out is not None and got_out != out:
        fail("%s: printed\n%s\nnot\n%s" % (what, got_out, out))
    if err is not None and got_err != err:
        fail("%s: said %r, not %r" % (what, got_err, err))


def check_the_model():
    # Variant 17 of 3 x 3 as the window's tests and the Xvfb test have it.
    if variant(17, 3, 3, -99, 99) != [["-36", "12", "-82"], ["-22", "-23", "-98"],
                                      ["-62", "97", "-60"]]:
        fail("the model's variant 17 is not the window's")


def check_help_and_version():
    for language, first in (("ru_RU.UTF-8", "Использование:"), ("C.UTF-8", "Usage:")):
        status, out, err = run(["--help"], language=language)
        expect("--help in " + language, (status, out, err), 0, err="")
        if not out.startswith(first + "\n"):
            fail("--help in %s starts %r" % (language, out[:40]))
        for option in ("--answers", "--variants", "--variant", "--cols", "--rows", "--range",
                       "--x", "--row", "--format", "--scale", "--version"):
            if option not in out:
                fail("--help in %s does not name %s" % (language, option))
        # Both formats that a wrong --format names.
        for format in ("--format tsv", "--format text"):
            if format not in out:
                fail("--help in %s does not name %s" % (language, format))
    expect("--version", run(["--version"]), 0, out="kvelt2 1.0.0\n", err="")


def check_no_display():
    # One line in the user's language, as a wrong command line is said: Russian in a Russian
    # locale, English in any other.
    for language, start in (("ru_RU.UTF-8", "kvelt2: нет графического сеанса: "),
                            ("C.UTF-8", "kvelt2: no graphical session: ")):
        for args in ([], ["--variant", "3", "--cols", "2", "--rows", "2"], ["a.tsv"]):
            status, out, err = run(args, language=language)
            expect("no display in %s, %s" % (language, args), (status, out, err), 1, out="")
            if not err.startswith(start) or err.count("\n") != 1 or not err.endswith("\n"):
                fail("no display in %s, %s: said %r" % (language, args, err))
            cyrillic = any("\u0400" <= c <= "\u04ff" for c in err)
            if cyrillic != (language == "ru_RU.UTF-8"):
                fail("no display in %s, %s: said %r" % (language, args, err))
            for named in ("DISPLAY", "WAYLAND_DISPLAY", "kvelt2 --answers", "kvelt2 --help"):
                if named not in err:
                    fail("no display in %s: the line does not name %s" % (language, named))
    expect("no display, its Russian line", run([], language="ru_RU.UTF-8"), 1, out="",
           err="kvelt2: нет графического сеанса: не заданы ни DISPLAY, ни WAYLAND_DISPLAY; "
               "запустите kvelt2 из терминала на рабочем столе, а ответы без окна печатает "
               "kvelt2 --answers (см. kvelt2 --help)\n")


def check_wrong_options():
    cases = [
        ["--bogus"],
        ["--cols", "10", "--rows", "1", "--variant", "1"],
        ["--answers"],
        ["--answers", "--variants", "0-3", "--cols", "2", "--rows", "2"],
        ["--answers", "--variants", "5-3", "--cols", "2", "--rows", "2"],
        ["--answers", "--variants", "1-3"],
        ["--answers", "--variants", "1-3", "--cols", "2", "--rows", "2", "--range", "5..1"],
        ["--answers", "--variants", "1-3", "--cols", "2", "--rows", "2", "--format", "csv"],
        ["--variant", "17"],
        ["--variant", "10000", "--cols", "2", "--rows", "2"],
        ["--scale", "0"],
        ["--x", "5"],
        ["--range", "1..5"],
        ["--answers", "a.tsv", "--range", "1..5"],
        ["--cols"],
        ["a.tsv", "b.tsv"],
    ]
    # Both lines in the user's language, as the help is: Russian in a Russian locale, English
    # in any other (no Cyrillic letter in it, none of these options having one).
    for language, see in (("ru_RU.UTF-8", "Подробнее: kvelt2 --help"),
                          ("C.UTF-8", "See kvelt2 --help")):
        for args in cases:
            status, out, err = run(args, language=language)
            expect("wrong in %s: %s" % (language, args), (status, out, err), 2, out="")
            lines = err.splitlines()
            if len(lines) != 2 or not lines[0].startswith("kvelt2: ") or lines[1] != see:
                fail("wrong in %s: %s: said %r" % (language, args, err))
            cyrillic = any("\u0400" <= c <= "\u04ff" for c in lines[0])
            if cyrillic != (language == "ru_RU.UTF-8"):
                fail("wrong in %s: %s: said %r" % (language, args, err))
    said = [
        (["--bogus"], "неизвестный параметр «--bogus»", "unknown option '--bogus'"),
        (["--cols"], "у параметра --cols нет значения", "option --cols needs a value"),
        (["--variant", "10000", "--cols", "2", "--rows", "2"],
         "--variant: Номер варианта должен быть целым числом от 1 до 9999.",
         "--variant: The variant's number must be an integer from 1 to 9999."),
        (["--answers", "--variants", "1-3", "--cols", "2", "--rows", "2", "--range", "5..1"],
         "--range: Начало диапазона (5) больше его конца (1).",
         "--range: The range's start (5) is greater than its end (1)."),
        (["--variant", "3", "--cols", "2", "--rows", "2", "--range", "5"],
         "--range: Диапазон записывается как «от..до», например -99..99.",
         "--range: A range is written as 'from..to', such as -99..99."),
        (["a.tsv", "b.tsv"], "окно открывает один файл", "the window opens one file"),
    ]
    for args, russian, english in said:
        for language, line, see in (("ru_RU.UTF-8", russian, "Подробнее: kvelt2 --help"),
                                    ("C.UTF-8", english, "See kvelt2 --help")):
            expect("wrong in %s: %s" % (language, args), run(args, language=language), 2, out="",
                   err="kvelt2: %s\n%s\n" % (line, see))


def check_variants():
    cases = [
        (3, 3, "1-6", None, "0", "2"),
        (3, 3, "17", "-99..99", "5", "3"),
        (2, 4, "1-4", "-2147483648..2147483647", "0", "1"),
        (4, 2, "9990-9999", "0..1", "0", "2"),
        (1, 1, "5", "5..5", "4", "1"),
        (0, 0, "1-2", None, "1", "1"),
        (4, 0, "3", None, "1", "1"),
        (0, 3, "3", None, None, None),
        (9, 9, "40-45", "-9..9", "0", "9"),
        (5, 5, "7", None, "abc", "0"),
        (3, 3, "8", None, "-5", "$2"),
        (2, 2, "9", "-10..-5", "", "4"),
    ]
    for cols, rows, variants, span, x, row in cases:
        args = ["--answers", "--cols", str(cols), "--rows", str(rows), "--variants", variants]
        if span:
            args += ["--range", span]
        if x is not None:
            args += ["--x", x]
        if row is not None:
            args += ["--row", row]
        low, high = map(int, (span or "-99..99").split(".."))
        first, _, last = variants.partition("-")
        for tsv in (False, True):
            wanted = ""
            for number in range(int(first), int(last or first) + 1):
                wanted += printed("Вариант %d" % number, str(number),
                                  variant(number, cols, rows, low, high), cols, rows, x, row, tsv)
            expect("answers %s%s" % (args, " tsv" if tsv else ""),
                   run(args + (["--format", "tsv"] if tsv else [])), 0, out=wanted, err="")


def check_files(folder):
    files = {
        "hex and zeros.tsv": "007\t$1F\t\n-1\t5\t 2\n\t\t9\n",
        "paste rules.txt": "1; 2; -3\r\n4   5 6\r\n",
        "one column.tsv": "1 2\n3;4\n  \n",
        "a bad cell.TSV": "1\tabc\n2\t3\n",
        "long.tsv": "7" * 5000 + "\t1\n",
        "not square.txt": "1\t2\t3\n",
        "bom.tsv": "\ufeff4\t2\n1\t3\n",
    }
    # Each bad file with why it is not opened, in Russian and in English.
    bad = {
        "wide.tsv": ("\t".join(["1"] * 12) + "\n", "В файле 12 столбцов, а можно не больше 9.",
                     "The file has 12 columns, and at most 9 are allowed."),
        "tall.txt": ("1\n" * 10, "В файле 10 строк, а можно не больше 9.",
                     "The file has 10 rows, and at most 9 are allowed."),
        "empty.txt": ("", "Файл пуст.", "The file is empty."),
        "blank.txt": ("\r\n \n", "Файл пуст.", "The file is empty."),
    }
    raw = {
        "nul.tsv": (b"1\t2\x00\n", "Это не текст: в файле есть нулевой байт.",
                    "This is not text: the file holds a null byte."),
        "latin1.txt": (b"1\t\xff\n", "Это не текст в UTF-8.", "This is not UTF-8 text."),
        "big.tsv": (b"1\t" * (512 * 1024 + 1), "Файл больше 1 МБ.",
                    "The file is larger than 1 MB."),
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    for name, (text, _, _) in bad.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    for name, (data, _, _) in raw.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    os.mkdir(os.path.join(folder, "a folder.tsv"))

    for tsv in (False, True):
        args = ["--answers", "--x", "1", "--row", "1"] + (["--format", "tsv"] if tsv else [])
        paths = [os.path.join(folder, n) for n in files]
        wanted = ""
        for name, text in files.items():
            path = os.path.join(folder, name)
            rows = file_rows(text.lstrip("\ufeff"), name.lower().endswith(".tsv"))
            wanted += printed("Файл " + path, path, rows, len(rows[0]), len(rows), "1", "1", tsv)
        expect("files%s" % (" tsv" if tsv else ""), run(args + paths), 0, out=wanted, err="")

    # Each bad file is said on its own line, in the user's language as a wrong option is, the
    # good ones still answered (the answers' own texts are the window's, Russian); the status
    # says so.
    good = os.path.join(folder, "not square.txt")
    reasons = {n: (r, e) for n, (_, r, e) in list(bad.items()) + list(raw.items())}
    reasons["missing.tsv"] = ("Файл не удаётся прочитать.", "The file cannot be read.")
    reasons["a folder.tsv"] = reasons["missing.tsv"]
    for name, (russian, english) in reasons.items():
        path = os.path.join(folder, name)
        wanted = printed("Файл " + good, good, [["1", "2", "3"]], 3, 1, None, None, False)
        for language, line in (("ru_RU.UTF-8", "kvelt2: Файл «%s» не открыт. %s\n" % (path, russian)),
                               ("C.UTF-8", "kvelt2: The file '%s' is not opened. %s\n"
                                % (path, english))):
            expect("bad file %s in %s" % (name, language),
                   run(["--answers", path, good], language=language), 1, out=wanted, err=line)


def check_output_not_written(folder):
    # A full disk: what is printed never arrives, and the status and one line in the user's
    # language say so, whatever was asked; a file not read is said as well.
    good = os.path.join(folder, "one.tsv")
    with open(good, "w", encoding="utf-8") as f:
        f.write("1\t2\n3\t4\n")
    missing = os.path.join(folder, "missing.tsv")
    cases = [
        ["--help"],
        ["--version"],
        ["--answers", "--cols", "3", "--rows", "3", "--variants", "1"],
        ["--answers", "--cols", "9", "--rows", "9", "--variants", "1-500", "--format", "tsv"],
        ["--answers", good],
    ]
    for language, line in (("ru_RU.UTF-8", "kvelt2: вывод не записан: на диске нет места\n"),
                           ("C.UTF-8", "kvelt2: the output is not written: no space left on "
                                       "the device\n")):
        env = dict(BARE, LC_ALL=language, LANG=language, LANGUAGE="")
        for args in cases:
            with open("/dev/full", "w") as full:
                done = subprocess.run([PROGRAM] + args, stdout=full, stderr=subprocess.PIPE,
                                      env=env, timeout=60)
            expect("full disk in %s: %s" % (language, args),
                   (done.returncode, "", done.stderr.decode("utf-8")), 1, err=line)
        with open("/dev/full", "w") as full:
            done = subprocess.run([PROGRAM, "--answers", missing, good], stdout=full,
                                  stderr=subprocess.PIPE, env=env, timeout=60)
        lines = done.stderr.decode("utf-8").splitlines(keepends=True)
        if done.returncode != 1 or len(lines) != 2 or lines[1] != line:
            fail("full disk and a missing file in %s: status %d, said %r"
                 % (language, done.returncode, lines))


def check_nothing_of_a_window():
    # A platform that does not exist would end the program at once if it started the toolkit's
    # windowing; the answers need none.
    env = dict(BARE, QT_QPA_PLATFORM="no-such-platform")
    status, out, err = run(["--answers", "--cols", "2", "--rows", "2", "--variants", "1"],
                           env=env)
    expect("answers with no platform", (status, out, err), 0, err="")
    expect("help with no platform", run(["--help"], env=env), 0, err="")


def check_window_library_missing(folder):
    # The program copied with its own library but without the window's: the answers need none,
    # and the window, asked for with a platform to show it on, is refused in one line.
    alone = os.path.join(folder, "bin", "kvelt2")
    beside = os.path.relpath(os.path.dirname(PROGRAM_LIBRARY), os.path.dirname(PROGRAM))
    library = os.path.normpath(os.path.join(folder, "bin", beside, "program.so"))
    os.makedirs(os.path.dirname(alone))
    os.makedirs(os.path.dirname(library))
    shutil.copy(PROGRAM, alone)
    shutil.copy(PROGRAM_LIBRARY, library)
    done = subprocess.run([alone, "--answers", "--cols", "1", "--rows", "1", "--variants", "5",
                           "--range", "5..5", "--format", "tsv"],
                          capture_output=True, env=BARE, timeout=60)
    expect("answers without the window's library",
           (done.returncode, done.stdout.decode(), done.stderr.decode()), 0, err="")
    # In the user's language, as the line said without a display is.
    expect_refused("no window library", alone, "окно", "the window",
                   ([], ["--variant", "3", "--cols", "2", "--rows", "2"]))
    # Without its own library either, the program does nothing it is asked and says so in one
    # line, in the user's language too.
    os.remove(library)
    expect_refused("no program library", alone, "программу", "the program",
                   ([], ["--help"], ["--answers", "--cols", "1", "--rows", "1", "--variants", "5"]))


def expect_refused(what, program, russian, english, arguments):
    # Each command line refused in one line, in Russian in a Russian locale and in English in
    # any other, with status 1 and nothing printed.
    for language, start in (("ru_RU.UTF-8", "kvelt2: не удаётся загрузить %s: " % russian),
                            ("C.UTF-8", "kvelt2: cannot load %s: " % english)):
        for args in arguments:
            status, out, err = run(args, env=dict(BARE, QT_QPA_PLATFORM="offscreen"),
                                   language=language, program=program)
            expect("%s in %s, %s" % (what, language, args), (status, out, err), 1, out="")
            if not err.startswith(start) or err.count("\n") != 1 or not err.endswith("\n"):
                fail("%s in %s, %s: said %r" % (what, language, args, err))


check_the_model()
check_help_and_version()
check_no_display()
check_wrong_options()
check_variants()
with tempfile.TemporaryDirectory() as folder:
    check_files(folder)
with tempfile.TemporaryDirectory() as folder:
    check_output_not_written(folder)
check_nothing_of_a_window()
with tempfile.TemporaryDirectory() as folder:
    check_window_library_missing(folder)
if failures:
    sys.exit(1)
print("PASS")
