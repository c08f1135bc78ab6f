# Shared by the tmux tests, sourced after `here` is set, with the test's own
# arguments (PATH_TO_sevranto PATH_TO_sevranto-replay): the two programs, a
# private tmux server, a scratch folder, a count of failures, and the steps
# and checks the tests share.
command -v tmux >/dev/null || { echo "tmux is missing (scripts/bootstrap installs it)"; exit 1; }

program=$(realpath "$1")
replay=$(realpath "$2")
source_dir=$(dirname "$(dirname "$here")")
screen_tool="python3 $here/tmux_screen.py"

unset TMUX
socket=sevranto-term-$$
work=$(mktemp -d)
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# finish PASSED: the end of a test: the count of failures and status 1, or
# the line PASSED.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failure(s)"
        exit 1
    fi
    echo "$1"
}

tm() { tmux -L "$socket" "$@"; }
# flag SESSION NAME: a flag of the session's pane (cursor_flag, alternate_on...).
flag() { tm display-message -p -t "$1" "#{$2}"; }

# start_server: the server of the test, with no status line; its first
# session only keeps it alive.
start_server() {
    tm -f /dev/null new-session -d -s keep -x 80 -y 25 sleep 600
    tm set-option -g status off
}

# start_shell SESSION DIR: a session of 80 x 25 whose pane holds an
# interactive shell in DIR, with job control and the prompt "shell$ ",
# waiting for a command.
start_shell() {
    local s=$1 dir=$2
    tm new-session -d -s "$s" -x 80 -y 25 -c "$dir" env TERM=tmux-256color PS1='shell$ ' bash --norc --noprofile -i
    $screen_tool settle "$socket" "$s" "$work/$s-shell" --until 'shell$' >/dev/null ||
        { fail "$s: the shell in the pane did not start"; return 1; }
}

# write_wrapper: $work/wrapper.sh, for a pane that runs `bash wrapper.sh DIR
# PROGRAM`: in DIR it keeps the stty modes before and after the program, the
# program's pid and its exit status, writes no core file, then says
# "wrapper-done" and waits so that the pane can be inspected.
write_wrapper() {
    cat >"$work/wrapper.sh" <<'EOF'
cd "$1" || exit 1
ulimit -c 0
stty -g >before
bash -c 'echo $$ >pid; exec "$0"' "$2"
echo $? >status
stty -g >after
echo wrapper-done
exec sleep 600
EOF
}

# start_job SESSION DIR: in an interactive shell in DIR (start_shell), with
# its stty modes kept in DIR/before, sevranto started as a job, its pid in
# DIR/pid, and come to the title screen.
start_job() {
    local s=$1 dir=$2
    start_shell "$s" "$dir" || return 1
    tm send-keys -t "$s" -l -- "stty -g >before"
    tm send-keys -t "$s" Enter
    tm send-keys -t "$s" -l -- "bash -c 'echo \$\$ >pid; exec \"\$0\"' \"$program\""
    tm send-keys -t "$s" Enter
    $screen_tool settle "$socket" "$s" "$dir/title" --until "Sevranto" >/dev/null ||
        { fail "$s: the title screen did not come up"; return 1; }
}

# come_to_rest WHERE SESSION DIR: from the title screen to a wait, "menu" (the
# main menu) or "prompt" (the month, with part of a line typed), captured in
# DIR/running. Sets the caller's `until` (a text of that screen), `cursor`
# (the cursor flag it shows) and `keys` (the keys that end the program from
# there).
come_to_rest() {
    local where=$1 s=$2 dir=$3
    if [ "$where" = menu ]; then
        tm send-keys -t "$s" Enter
        until="Load Save InnerMenu" cursor=0 keys="q y"
    else
        # Part of a month typed, so that the prompt holds a line being edited.
        tm send-keys -t "$s" -l 1
        until="Sevranto" cursor=1 keys="BSpace Enter q y"
    fi
    $screen_tool settle "$socket" "$s" "$dir/running" --until "$until" >/dev/null ||
        { fail "$s: sevranto did not come to rest at the $where"; return 1; }
}

# start_pane SESSION DIR: a pane of 80 x 25 whose own command is the wrapper
# (write_wrapper) running sevranto in DIR, come to the title screen.
start_pane() {
    local s=$1 dir=$2
    tm new-session -d -s "$s" -x 80 -y 25 env TERM=tmux-256color bash "$work/wrapper.sh" "$dir" "$program"
    $screen_tool settle "$socket" "$s" "$dir/title" --until "Sevranto" >/dev/null ||
        { fail "$s: the title screen did not come up"; return 1; }
}

# same_modes LABEL BEFORE AFTER: two files of `stty -g` hold the same modes.
same_modes() {
    [ "$(cat "$2")" = "$(cat "$3")" ] || fail "$1: the stty modes changed: $(cat "$2"), then $(cat "$3")"
}

# given_back LABEL SESSION: the pane's terminal is as a shell has it: the
# normal screen, the cursor shown, the cursor keys in normal mode.
given_back() {
    local label=$1 s=$2
    [ "$(flag "$s" alternate_on)" = 0 ] || fail "$label: the alternate screen was not left"
    [ "$(flag "$s" cursor_flag)" = 1 ] || fail "$label: the cursor was left hidden"
    [ "$(flag "$s" keypad_cursor_flag)" = 0 ] || fail "$label: the cursor keys were left in application mode"
}

# run_logged LOG COMMAND...: runs the command in the background with a count
# of failures of its own, everything it says in LOG; `wait` for it, then
# gather the logs.
run_logged() {
    local log=$1
    shift
    (failures=0; "$@") >"$log" 2>&1 &
}

# gather LOG...: shows the logs and adds their failures to the count.
gather() {
    local log
    for log; do
        cat "$log"
        failures=$((failures + $(grep -c '^FAIL:' "$log")))
    done
}
