# Start-up and exit time of a pctext host (bench/README.md) in a pseudo-terminal that answers the start-up
# queries (as a terminal with synchronized output does) or never answers.
#   python3 bench/terminal_startup.py HOST...   (HOST: a build's tests/terminal/terminal_host)
# Runs each host 11 times in each terminal, interleaved, and prints medians and ranges of the
# time to the first screen and of the time from the last key to the end of the program.
import os, pty, select, sys, time, statistics, struct, fcntl, termios
def run(host, answers):
    t0 = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
        os.environ.pop("PCTEXT_DISPLAY", None)
        os.execv(host, [host, "wait"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    out = b""; shown = None; answered = False
    while shown is None:
        r, _, _ = select.select([fd], [], [], 5)
        if not r: break
        out += os.read(fd, 65536)
        if answers and not answered and b"\x1b[c" in out:
            os.write(fd, b"\x1b[?2026;2$y\x1b[?62;22c"); answered = True
        if b"waiting for keys" in out: shown = time.monotonic() - t0
    t1 = time.monotonic()
    os.write(fd, b"q")
    while True:
        try:
            r, _, _ = select.select([fd], [], [], 5)
            if not r or not os.read(fd, 65536): break
        except OSError: break
    os.waitpid(pid, 0)
    return shown, time.monotonic() - t1
hosts = sys.argv[1:]
n = 11
res = {(h, a): ([], []) for h in hosts for a in (True, False)}
for i in range(n):
    for h in hosts:
        for a in (True, False):
            s, e = run(h, a)
            res[(h, a)][0].append(s * 1000); res[(h, a)][1].append(e * 1000)
for (h, a), (s, e) in res.items():
    q = lambda v: "median %6.1f ms  [min %6.1f, max %6.1f]" % (statistics.median(v), min(v), max(v))
    print("%-40s %-10s start %s   exit %s" % (h[-40:], "answers" if a else "silent", q(s), q(e)))
