"""A private desktop for the real program and real assistive technology.

Everything runs inside the D-Bus session that a11y-run.sh starts with its own configuration:
a private Xvfb server, openbox, the AT-SPI bus (started before the program, which only connects
to a bus that is already there), and on request speech-dispatcher with its dummy output and Orca,
whose speech is read from its debug log. Nothing listens on anything but local sockets.

Waiting is done on what the programs report (the display number, the window manager's mark, the
AT-SPI bus address, the application in the accessibility tree, Orca's log), each with a deadline,
never on fixed sleeps alone.
"""

import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "Квелт 2. Зорвелин"


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, predicate, timeout=20.0, step=0.02):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(step)


class Desktop:
    def __init__(self, program, work, orca=False, screen="1024x768", scale=None):
        """screen: the X server's size in pixels; scale: the toolkit's QT_SCALE_FACTOR, if any."""
        self.program = program
        self.work = work
        self.orca = orca
        self.screen = screen
        self.processes = []
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        # The toolkit and the assistive technology keep their settings in memory, not in files.
        self.env["GSETTINGS_BACKEND"] = "memory"
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["NO_AT_BRIDGE"] = "0"
        self.env.pop("QT_SCALE_FACTOR", None)
        if scale is not None:
            self.env["QT_SCALE_FACTOR"] = str(scale)
        self.orca_log = os.path.join(work, "orca.log")
        self.app = None

    def log(self, name):
        return open(os.path.join(self.work, name + ".log"), "w")

    def expect_program_quiet(self):
        """Fails when the program printed anything, a warning above all."""
        with open(os.path.join(self.work, "program.log")) as f:
            log = f.read()
        expect(not log.strip(), "the program gave warnings:\n" + log)

    def spawn(self, name, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, stdout=self.log(name),
                                   stderr=subprocess.STDOUT, **kwargs)
        self.processes.append((name, process))
        return process

    def start(self):
        self.start_x()
        self.start_window_manager()
        self.start_accessibility_bus()
        if self.orca:
            self.start_speech()
            self.start_orca()

    def start_x(self):
        read, write = os.pipe()
        # -noreset: by default the server resets whenever its last client leaves, and a client
        # connecting during the reset is refused (openbox right after the first xprop, say).
        self.spawn("xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen + "x24",
                            "-nolisten", "tcp", "-noreset"], pass_fds=(write,))
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise Failure("Xvfb did not give its display")
            chunk = os.read(read, 16)
            if not chunk:
                raise Failure("Xvfb ended before giving its display")
            number += chunk
        os.close(read)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_window_manager(self):
        # Once the server answers: openbox gives up at once on a display it cannot open.
        wait_for("the X server to answer",
                 lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                        env=self.env, capture_output=True).returncode == 0)
        self.spawn("openbox", ["openbox", "--sm-disable"])

        def managed():
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True).stdout
            return "window id" in out

        wait_for("openbox", managed)

    def start_accessibility_bus(self):
        # The launcher puts the bus's socket under XDG_RUNTIME_DIR and sets its address on the
        # display: it must see both.
        subprocess.run(["dbus-update-activation-environment", "DISPLAY=" + self.env["DISPLAY"],
                        "XDG_RUNTIME_DIR=" + self.env["XDG_RUNTIME_DIR"]], env=self.env,
                       check=True, capture_output=True)
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env, check=True,
                       capture_output=True, timeout=30)

    def start_speech(self):
        config = os.path.join(self.work, "speechd")
        os.makedirs(os.path.join(config, "modules"), exist_ok=True)
        # The dummy module with libao, which falls back to its null output where the machine
        # has no sound device; the default outputs would find none and speech-dispatcher would
        # give up.
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                    'AudioOutputMethod "libao"\nLogDir "%s"\n' % self.work)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        os.makedirs(os.path.dirname(socket), exist_ok=True)
        self.spawn("speechd", ["speech-dispatcher", "-s", "-t", "0", "-C", config,
                               "-c", "unix_socket", "-S", socket])
        wait_for("speech-dispatcher", lambda: os.path.exists(socket))

    def start_orca(self):
        prefs = os.path.join(self.work, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        self.spawn("orca", ["/usr/bin/python3", os.path.join(HERE, "orca-launch.py"),
                            self.orca_log, prefs])
        self.speech_seen = 0
        self.wait_for_speech(r"^Screen reader on", timeout=60)

    def start_program(self):
        self.app = self.spawn("program", [self.program])

    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for name, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    # Input, as the keyboard gives it: to the window that has the focus.
    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "30"] + list(keys), env=self.env,
                       check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", "--", text], env=self.env, check=True)

    # Orca's speech, as its debug log records it.
    def speech(self):
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        # An utterance of several lines goes on in indented lines, up to the voice's settings.
        spoken = []
        pending = None
        end = re.compile(r"'(?: voice=\S+)? ?\{[^{}]*\}\s*$")
        for line in lines:
            if pending is None:
                start = line.find("SPEECH OUTPUT: '")
                if start < 0:
                    continue
                pending = line[start + len("SPEECH OUTPUT: '"):]
            else:
                pending += " " + line.strip()
            m = end.search(pending)
            if m:
                spoken.append(pending[:m.start()])
                pending = None
        return spoken

    def new_speech(self):
        return self.speech()[self.speech_seen:]

    def wait_for_speech(self, pattern, timeout=15.0):
        """Waits until Orca says something matching pattern, then until it has been quiet for a
        moment (the step is over); returns what it said since the last step."""
        if pattern is None:
            self.wait_for_quiet()
            said = self.new_speech()
            self.speech_seen += len(said)
            return said
        expression = re.compile(pattern)
        try:
            wait_for("speech matching %r" % pattern,
                     lambda: any(expression.search(s) for s in self.new_speech()), timeout)
        except Failure:
            raise Failure("Orca never said %r; it said %r" % (pattern, self.new_speech()))
        self.wait_for_quiet()
        said = self.new_speech()
        self.speech_seen += len(said)
        return said

    def wait_for_quiet(self, quiet=0.8, timeout=10.0):
        deadline = time.monotonic() + timeout
        count = len(self.speech())
        last_change = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = len(self.speech())
            if now != count:
                count, last_change = now, time.monotonic()
            elif time.monotonic() - last_change >= quiet:
                return


def main(test):
    """Runs test(desktop_args) with a work folder and reports a failure as the test's failure."""
    if len(sys.argv) < 3:
        print("usage: %s PROGRAM WORK" % sys.argv[0])
        return 2
    try:
        test(sys.argv[1], sys.argv[2])
    except Failure as e:
        print("FAILED:", e)
        return 1
    print("passed")
    return 0
