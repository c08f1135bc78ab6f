#!/usr/bin/env bash
# At start-up in a window smaller than 80 x 25, on a terminal of the xterm
# family, sevranto asks once for the size it needs (never smaller than the
# window is) and draws the title when the window grows within 300 ms; with no
# answer it shows the size message. Inside tmux or screen it never asks.
#   bash terminal_grow_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
timeout 60 python3 - "$program" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time

program = sys.argv[1]
failures = []

def run(name, rows, cols, env_extra, grow):
    env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "STY", "NO_COLOR")}
    env["TERM"] = "xterm-256color"
    env.update(env_extra)
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(program, [program], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    out = b""
    asked = False
    deadline = time.time() + 5
    while time.time() < deadline:
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                out += os.read(fd, 65536)
            except OSError:
                break
        if grow and not asked and b"\x1b[8;" in out:
            asked = True
            fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", max(rows, 25), max(cols, 80), 0, 0))
        if b"Sevranto" in out or b"This window is" in out:
            time.sleep(0.5)
            try:
                while select.select([fd], [], [], 0.2)[0]:
                    out += os.read(fd, 65536)
            except OSError:
                pass
            break
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return out

def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL: " + what)

out = run("grows", 24, 80, {}, True)
check(b"\x1b[8;25;80t" in out, "80 x 24 on xterm: no request for 80 x 25")
check(b"Sevranto" in out and b"This window is" not in out, "80 x 24 grown to 80 x 25: the title was not drawn")

out = run("wide", 20, 100, {}, True)
check(b"\x1b[8;25;100t" in out, "100 x 20: the request would narrow the window")

out = run("stays", 24, 80, {}, False)
check(out.count(b"\x1b[8;") == 1, "no answer: the request was not sent exactly once")
check(b"This window is 80 x 24" in out, "no answer: no size message")

for var in ("TMUX", "STY"):
    out = run(var, 24, 80, {var: "x"}, False)
    check(b"\x1b[8;" not in out, var + " set: the request was sent")
    check(b"This window is 80 x 24" in out, var + " set: no size message")

out = run("right", 25, 80, {}, False)
check(b"\x1b[8;" not in out, "80 x 25: a request was sent")

sys.exit(1 if failures else 0)
PY
status=$?
[ $status -eq 0 ] && echo "terminal grow test passed"
exit $status
