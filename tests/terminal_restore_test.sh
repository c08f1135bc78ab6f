#!/usr/bin/env bash
# sevranto killed by a signal at the main menu must leave the terminal as it
# found it: the same stty modes, the normal screen, the cursor shown, the
# cursor keys in normal mode, default colours; and it must die of the signal.
#   bash terminal_restore_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
screen_tool="python3 $here/tmux_screen.py"

. "$here/tmux_common.sh"
tm() { tmux -L "$socket" "$@"; }
flag() { tm display-message -p -t main "#{$1}"; }

# Runs inside the pane: the terminal modes before and after, the program's pid
# and its exit status, then it waits so that the pane can be inspected.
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

run_with_signal() {
    local sig=$1 number=$2
    local dir=$work/$sig
    mkdir -p "$dir"
    tm -f /dev/null new-session -d -s main -x 80 -y 25 \
        env TERM=tmux-256color bash "$work/wrapper.sh" "$dir" "$program"
    tm set-option -g status off
    if ! $screen_tool settle "$socket" main "$dir/title" --until "Sevranto" >/dev/null; then
        fail "$sig: the title screen did not come up"
        tm kill-server 2>/dev/null
        return
    fi
    tm send-keys -t main Enter
    if ! $screen_tool settle "$socket" main "$dir/menu" --until "Load Save InnerMenu" >/dev/null; then
        fail "$sig: the main menu did not come up"
        tm kill-server 2>/dev/null
        return
    fi
    [ "$(flag cursor_flag)" = 0 ] || fail "$sig: the cursor was not hidden at the main menu"
    [ "$(flag alternate_on)" = 1 ] || fail "$sig: sevranto was not on the alternate screen"
    [ "$(flag keypad_cursor_flag)" = 1 ] || fail "$sig: sevranto had not switched the cursor keys"

    kill "-$sig" "$(cat "$dir/pid")"
    if ! $screen_tool settle "$socket" main "$dir/after-screen" --until "wrapper-done" >/dev/null; then
        fail "$sig: sevranto did not end"
        tm kill-server 2>/dev/null
        return
    fi
    [ "$(cat "$dir/status")" = $((128 + number)) ] ||
        fail "$sig: exit status $(cat "$dir/status"), not death by the signal ($((128 + number)))"
    [ "$(cat "$dir/before")" = "$(cat "$dir/after")" ] ||
        fail "$sig: stty modes changed: before $(cat "$dir/before"), after $(cat "$dir/after")"
    [ "$(flag alternate_on)" = 0 ] || fail "$sig: the alternate screen was not left"
    [ "$(flag cursor_flag)" = 1 ] || fail "$sig: the cursor was left hidden"
    [ "$(flag keypad_cursor_flag)" = 0 ] || fail "$sig: the cursor keys were left in application mode"
    # Text written after the program ended carries no colour of the program.
    grep -qx 'wrapper-done' "$dir/after-screen" ||
        fail "$sig: the colours were not reset: $(grep wrapper-done "$dir/after-screen" | cat -v)"
    tm kill-server 2>/dev/null
}

run_with_signal TERM 15
run_with_signal HUP 1
run_with_signal INT 2
run_with_signal SEGV 11

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "terminal restore test passed"
