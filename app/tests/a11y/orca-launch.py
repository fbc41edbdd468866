"""Starts Orca as /usr/bin/orca does, but from its Python module: the command refuses to start
beside another Orca of the same user (another test's), and --replace would end that one.
    orca-launch.py DEBUG_LOG PREFERENCES_FOLDER"""
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402 (after the debug settings, which it reads)

manager = orca.getSettingsManager()
# Keys are not echoed: the log then holds what the program makes Orca say.
manager.activate(sys.argv[2], {"enableKeyEcho": False, "enableEchoByCharacter": False,
                               "enableEchoByWord": False})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
