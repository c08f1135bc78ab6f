#!/usr/bin/env bash
# Where sevranto cannot have a terminal it says so and leaves at once:
# standard input from /dev/null or a closed pipe, standard output not a
# terminal, TERM dumb, unknown or unset: one line on stderr, status 1, and
# not one byte to the terminal, whose modes stay as they were. A copy in its
# own session (setsid) whose window is closed ends within a second.
#   bash terminal_start_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

# --- no terminal at all: the program must not wait ---------------------------
# check_refusal NAME STATUS OUT ERR TEXT: status 1, nothing on stdout, one
# line on stderr that starts with the program's name and holds TEXT.
check_refusal() {
    local name=$1 status=$2 out=$3 err=$4 text=$5
    [ "$status" != 124 ] || { fail "$name: still running after 5 seconds"; return; }
    [ "$status" = 1 ] || fail "$name: status $status, not 1"
    [ ! -s "$out" ] || fail "$name: wrote to standard output: $(head -c 200 "$out" | cat -v)"
    [ "$(wc -l <"$err")" = 1 ] || fail "$name: not one line on stderr: $(cat -v "$err")"
    grep -q "^sevranto: .*$text" "$err" || fail "$name: stderr does not name the problem ($text): $(cat "$err")"
}
timeout 5 "$program" </dev/null >"$work/null.out" 2>"$work/null.err"
check_refusal "stdin /dev/null" $? "$work/null.out" "$work/null.err" "standard input is not a terminal"
: | timeout 5 "$program" >"$work/pipe.out" 2>"$work/pipe.err"
check_refusal "stdin a closed pipe" "${PIPESTATUS[1]}" "$work/pipe.out" "$work/pipe.err" \
    "standard input is not a terminal"

# --- a terminal, but one sevranto cannot use -----------------------------------
# The pane runs each case between two marks while everything written to the
# pane is recorded; stderr goes to a file, so any byte between the marks came
# from the program's standard output.
cat >"$work/cases.sh" <<'EOF'
cd "$1" || exit 1
program=$2
for ((i = 0; i < 100; i++)); do [ -e go ] && break; sleep 0.05; done
run() {
    local name=$1
    shift
    stty -g >"$name.before"
    printf 'mark-%s-start\n' "$name"
    timeout 5 "$@" 2>"$name.err"
    echo $? >"$name.status"
    printf 'mark-%s-end\n' "$name"
    stty -g >"$name.after"
}
run dumb env TERM=dumb "$program"
run unknown env TERM=no-such-terminal-type "$program"
run unset env -u TERM "$program"
run stdout-file sh -c 'exec "$0" >stdout-file.out' "$program"
echo cases-done
exec sleep 600
EOF
mkdir -p "$work/cases"
tm -f /dev/null new-session -d -s cases -x 80 -y 25 env TERM=tmux-256color bash "$work/cases.sh" "$work/cases" "$program"
tm set-option -g status off
tm pipe-pane -o -t cases "cat >>'$work/cases/pane.out'"
touch "$work/cases/go"
if $screen_tool settle "$socket" cases "$work/cases/screen" --until "cases-done" >/dev/null; then
    for entry in "dumb:TERM=dumb cannot place the cursor; try TERM=" \
        "unknown:TERM=no-such-terminal-type is not a terminal type this system knows; try TERM=" \
        "unset:TERM is not set" "stdout-file:standard output is not a terminal"; do
        name=${entry%%:*} text=${entry#*:}
        d=$work/cases
        [ "$(cat "$d/$name.status")" = 1 ] || fail "$name: status $(cat "$d/$name.status"), not 1"
        [ "$(wc -l <"$d/$name.err")" = 1 ] && grep -qF "sevranto: $text" "$d/$name.err" ||
            fail "$name: stderr is not the one line naming the problem: $(cat -v "$d/$name.err")"
        same_modes "$name" "$d/$name.before" "$d/$name.after"
        # Between the marks: nothing at all.
        python3 - "$d/pane.out" "$name" <<'PY' || fail "$name: bytes were sent to the terminal"
import sys
data = open(sys.argv[1], "rb").read()
name = sys.argv[2].encode()
start = data.find(b"mark-" + name + b"-start\r\n")
end = data.find(b"mark-" + name + b"-end")
if start < 0 or end < 0:
    sys.exit("the marks of %s are missing" % sys.argv[2])
between = data[start + len(b"mark-" + name + b"-start\r\n"):end]
if between:
    print("%s: %r" % (sys.argv[2], between[:200]))
    sys.exit(1)
PY
    done
    [ ! -s "$work/cases/stdout-file.out" ] || fail "stdout-file: the program wrote to the file"
    [ "$(flag cases alternate_on)" = 0 ] || fail "the refusals left the alternate screen on"
    [ "$(flag cases cursor_flag)" = 1 ] || fail "the refusals hid the cursor"
else
    fail "the refusal cases did not finish"
fi
tm kill-session -t cases 2>/dev/null

# --- in its own session, the window closed --------------------------------------
# setsid: no hangup signal reaches the program; the end of its input must.
cat >"$work/own-session.sh" <<'EOF'
cd "$1" || exit 1
setsid bash -c '"$0" <&0 & echo $! >pid; wait $!; echo $? >status' "$2"
EOF
mkdir -p "$work/own"
tm new-session -d -s own -x 80 -y 25 env TERM=tmux-256color bash "$work/own-session.sh" "$work/own" "$program"
if $screen_tool settle "$socket" own "$work/own/title" --until "Sevranto" >/dev/null; then
    tm send-keys -t own Enter
    $screen_tool settle "$socket" own "$work/own/menu" --until "Load Save InnerMenu" >/dev/null ||
        fail "setsid: the main menu did not come up"
    pid=$(cat "$work/own/pid")
    tm kill-window -t own
    ended=no
    for ((i = 0; i < 20; i++)); do
        kill -0 "$pid" 2>/dev/null || { ended=yes; break; }
        sleep 0.05
    done
    if [ $ended = yes ]; then
        for ((i = 0; i < 40; i++)); do [ -s "$work/own/status" ] && break; sleep 0.05; done
        status=$(cat "$work/own/status" 2>/dev/null)
        [ -n "$status" ] && [ "$status" != 0 ] || fail "setsid: ended with status '${status}', not a failure"
    else
        fail "setsid: still running a second after its window was closed"
        ps -o pid,stat,pcpu,comm -p "$pid"
        kill -KILL "$pid" 2>/dev/null
    fi
else
    fail "setsid: the title screen did not come up"
    kill -KILL "$(cat "$work/own/pid" 2>/dev/null)" 2>/dev/null
fi

finish "terminal start test passed"
