#!/usr/bin/env python3
"""debconf's dialog front end asks tzdata's questions in Japanese through pctext as whiptail.

Usage: debconf_tzdata.py PCTEXT [--keep]

In a tmux pane of 80 x 24 (a server of its own), with a debconf database of its own (a
debconf.conf in a temporary folder, DEBCONF_SYSTEMRC: the system's is never read or written),
pctext first on PATH under the name whiptail, LANGUAGE=ja and a UTF-8 character type: tzdata's
config script asks for the area and the zone. The test reads the pane as tmux shows it: the
question in Japanese and the areas' names as whiptail shows them (written down from whiptail's
screen of the same run), in the PC's double frame; it picks Asia (the fifth area) and Aden (the
first zone) with the keys, and then reads the answers from the database: Asia and Aden, as
whiptail stores them with the same keys. Without debconf-i18n debconf wraps the question by
bytes and may cut a letter at a line's end (whiptail then shows its bytes, pctext a stand-in):
the lines checked are whole either way. Exit 0 when all holds, 1 with what differs, 77 when
debconf, tzdata or tmux is missing (reported as skipped).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

TEMPLATES = "/var/lib/dpkg/info/tzdata.templates"
CONFIG = "/var/lib/dpkg/info/tzdata.config"

# What whiptail shows for the two questions (seen side by side in tmux at 80 x 24).
AREA_QUESTION = "地理的領域:"
AREA_ITEMS = ["大西洋側", "オーストラリア", "ヨーロッパ", "インド地方", "太平洋側", "その他"]
ZONE_QUESTION = "時間帯:"
ZONE_ITEMS = ["アデン", "アルマトゥイ", "アンマン", "アナディル"]


def main():
    pctext = os.path.abspath(sys.argv[1])
    for tool in ("tmux", "debconf", "debconf-loadtemplate"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is missing")
            return 77
    if not os.path.exists(TEMPLATES) or not os.path.exists(CONFIG):
        print("skipped: tzdata's debconf files are missing")
        return 77
    work = tempfile.mkdtemp(prefix="pctext-debconf-")
    socket = "pctext-debconf-" + os.path.basename(work)
    try:
        return trial(pctext, work, socket)
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], stderr=subprocess.DEVNULL)
        if "--keep" not in sys.argv:
            shutil.rmtree(work, ignore_errors=True)


def trial(pctext, work, socket):
    db = os.path.join(work, "db")
    os.mkdir(db)
    conf = os.path.join(work, "debconf.conf")
    with open(conf, "w", encoding="utf-8") as f:
        f.write(f"""Config: configdb
Templates: templatedb

Name: configdb
Driver: File
Mode: 644
Filename: {db}/config.dat

Name: templatedb
Driver: File
Mode: 644
Filename: {db}/templates.dat
""")
    bin_dir = os.path.join(work, "bin")
    os.mkdir(bin_dir)
    os.symlink(pctext, os.path.join(bin_dir, "whiptail"))
    env = {
        "PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": work,
        "TERM": "screen",
        "DEBCONF_SYSTEMRC": conf,
        "DEBIAN_FRONTEND": "dialog",
        "DEBCONF_RECONFIGURE": "1",
        "LANGUAGE": "ja",
        "LC_ALL": "C.UTF-8",
    }
    subprocess.run(["debconf-loadtemplate", "tzdata", TEMPLATES], env=env, check=True)
    done = os.path.join(work, "done")
    command = f"debconf {CONFIG} reconfigure; echo $? > {done}; sleep 600"
    subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", "80",
                    "-y", "24", "env", "-i"] + [f"{k}={v}" for k, v in env.items()] +
                   ["sh", "-c", command], check=True)

    def pane():
        return subprocess.run(["tmux", "-L", socket, "capture-pane", "-p"], capture_output=True,
                              text=True, check=True).stdout

    def wait_for(text):
        # A hang guard only: the screen shows it at once, however loaded the machine is.
        for _ in range(600):
            screen = pane()
            if text in screen:
                return screen
            time.sleep(0.1)
        return None

    def keys(*names):
        subprocess.run(["tmux", "-L", socket, "send-keys"] + list(names), check=True)

    faults = []
    screen = wait_for(AREA_QUESTION)
    if screen is None:
        print("the area question never showed:\n" + pane())
        return 1
    for item in AREA_ITEMS:
        if item not in screen:
            faults.append(f"area {item} not shown")
    if "╔" not in screen or "╝" not in screen:
        faults.append("no double frame")
    keys("Home", "Down", "Down", "Down", "Down", "Enter")
    screen = wait_for(ZONE_QUESTION)
    if screen is None:
        print("the zone question never showed:\n" + pane())
        return 1
    for item in ZONE_ITEMS:
        if item not in screen:
            faults.append(f"zone {item} not shown")
    keys("Home", "Enter")
    for _ in range(600):
        if os.path.exists(done):
            break
        time.sleep(0.1)
    with open(os.path.join(db, "config.dat"), encoding="utf-8") as f:
        stanzas = {s.split("\n", 1)[0]: s for s in f.read().split("\n\n")}
    for name, value in (("tzdata/Areas", "Asia"), ("tzdata/Zones/Asia", "Aden")):
        stanza = stanzas.get("Name: " + name, "")
        if "Value: " + value + "\n" not in stanza + "\n":
            faults.append(f"{name}: {stanza!r}, not {value}")
    if faults:
        print("\n".join(faults) + "\n" + screen)
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
