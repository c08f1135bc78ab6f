#!/usr/bin/env bash
# sevranto killed by a signal must leave the terminal as it found it: the same
# stty modes, the normal screen, the cursor shown, the cursor keys in normal
# mode, default colours; and it must die of the signal. Every signal the
# program handles is sent at the main menu; SIGPIPE and SIGUSR1 also at a line
# prompt (the month of the title screen), where the cursor is shown. An end of
# input at the terminal (put in canonical mode from outside, then Control-D)
# ends it with "sevranto: end of input", status 1 and the terminal restored.
#   bash terminal_restore_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

# Every signal whose default ends the process, each with its number.
signals="HUP:1 INT:2 QUIT:3 ILL:4 ABRT:6 FPE:8 SEGV:11 BUS:7 PIPE:13 ALRM:14 TERM:15 USR1:10 USR2:12
VTALRM:26 PROF:27 XCPU:24 XFSZ:25 SYS:31"
at_prompt="PIPE:13 USR1:10"

write_wrapper

# run_with_signal NAME NUMBER WHERE: one session, one program, one signal.
# WHERE is "menu" (the main menu) or "prompt" (the month prompt).
run_with_signal() {
    local sig=$1 number=$2 where=$3
    local s="$sig-$where" dir=$work/$sig-$where
    mkdir -p "$dir"
    tm new-session -d -s "$s" -x 80 -y 25 env TERM=tmux-256color bash "$work/wrapper.sh" "$dir" "$program"
    if ! $screen_tool settle "$socket" "$s" "$dir/title" --until "Sevranto" >/dev/null; then
        fail "$s: the title screen did not come up"
        return
    fi
    if [ "$where" = menu ]; then
        tm send-keys -t "$s" Enter
        if ! $screen_tool settle "$socket" "$s" "$dir/menu" --until "Load Save InnerMenu" >/dev/null; then
            fail "$s: the main menu did not come up"
            return
        fi
        [ "$(flag "$s" cursor_flag)" = 0 ] || fail "$s: the cursor was not hidden at the main menu"
    else
        [ "$(flag "$s" cursor_flag)" = 1 ] || fail "$s: the cursor was not shown at the month prompt"
    fi
    [ "$(flag "$s" alternate_on)" = 1 ] || fail "$s: sevranto was not on the alternate screen"
    [ "$(flag "$s" keypad_cursor_flag)" = 1 ] || fail "$s: sevranto had not switched the cursor keys"

    kill "-$sig" "$(cat "$dir/pid")"
    if ! $screen_tool settle "$socket" "$s" "$dir/after-screen" --until "wrapper-done" >/dev/null; then
        fail "$s: sevranto did not end"
        kill -KILL "$(cat "$dir/pid")" 2>/dev/null
        return
    fi
    [ "$(cat "$dir/status")" = $((128 + number)) ] ||
        fail "$s: exit status $(cat "$dir/status"), not death by the signal ($((128 + number)))"
    same_modes "$s" "$dir/before" "$dir/after"
    given_back "$s" "$s"
    # Text written after the program ended carries no colour of the program.
    grep -qx 'wrapper-done' "$dir/after-screen" ||
        fail "$s: the colours were not reset: $(grep wrapper-done "$dir/after-screen" | cat -v)"
    tm kill-session -t "$s" 2>/dev/null
}

# end_of_input: at the main menu, the terminal set to canonical mode by
# another shell, then a Control-D.
end_of_input() {
    local s=eof dir=$work/eof
    mkdir -p "$dir"
    start_pane "$s" "$dir" || return
    local until cursor keys
    come_to_rest menu "$s" "$dir" || return
    stty icanon <"$(tm display-message -p -t "$s" '#{pane_tty}')"
    tm send-keys -t "$s" C-d
    if ! $screen_tool settle "$socket" "$s" "$dir/after-screen" --until "wrapper-done" >/dev/null; then
        fail "$s: sevranto did not end at the end of input"
        kill -KILL "$(cat "$dir/pid")" 2>/dev/null
        return
    fi
    [ "$(cat "$dir/status")" = 1 ] || fail "$s: exit status $(cat "$dir/status"), not 1"
    grep -qx 'sevranto: end of input' "$dir/after-screen" ||
        fail "$s: no \"sevranto: end of input\": $(cat "$dir/after-screen")"
    same_modes "$s" "$dir/before" "$dir/after"
    given_back "$s" "$s"
    tm kill-session -t "$s" 2>/dev/null
}

# One server for all runs.
start_server

runs=() logs=()
for entry in $signals; do runs+=("$entry:menu"); done
for entry in $at_prompt; do runs+=("$entry:prompt"); done

# A few runs at a time, each logging to its own file.
batch=5
for ((i = 0; i < ${#runs[@]}; i += batch)); do
    for run in "${runs[@]:i:batch}"; do
        IFS=: read -r sig number where <<<"$run"
        logs+=("$work/$sig-$where.log")
        run_logged "$work/$sig-$where.log" run_with_signal "$sig" "$number" "$where"
    done
    wait
done
logs+=("$work/eof.log")
run_logged "$work/eof.log" end_of_input
wait
gather "${logs[@]}"

finish "terminal restore test passed (${#runs[@]} signals sent)"
