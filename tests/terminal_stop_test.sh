#!/usr/bin/env bash
# SIGTSTP from outside, or Control-Z typed at the menu or at a line prompt,
# stops sevranto with the terminal given back to the
# shell (its stty modes, the normal screen, the cursor shown, normal cursor
# keys); `fg` continues it, and it takes the terminal again and draws the
# screen it had: at the main menu, and at a line prompt with the cursor shown.
# Stopped by SIGSTOP, which it cannot catch, the shell takes the terminal
# back itself; continued, sevranto takes it again all the same.
#   bash terminal_stop_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

# The live clock on row 2 is left out when a screen is compared with itself.
clock_columns="2:61-79"

# stop_and_continue WHERE SIGNAL: WHERE is "menu" or "prompt" (the month of
# the title screen).
stop_and_continue() {
    local where=$1 sig=$2
    local s=$where-$sig dir=$work/$where-$sig
    mkdir -p "$dir"
    # An interactive shell with job control, as a user has.
    start_job "$s" "$dir" || return
    local until cursor keys
    come_to_rest "$where" "$s" "$dir" || return

    # KEY: Control-Z typed, as users of other terminal programs stop one.
    if [ "$sig" = KEY ]; then tm send-keys -t "$s" C-z; else kill "-$sig" "$(cat "$dir/pid")"; fi
    if ! $screen_tool settle "$socket" "$s" "$dir/stopped" --until "Stopped" >/dev/null; then
        fail "$s: the shell did not report sevranto stopped"
        kill -KILL "$(cat "$dir/pid")" 2>/dev/null
        return
    fi
    if [ "$sig" != STOP ]; then
        given_back "$s, stopped" "$s"
        grep -q '^shell\$ *$' "$dir/stopped" || fail "$s: the shell prompt is not shown while stopped"
    fi
    tm send-keys -t "$s" -l -- "stty -g >stopped-modes; echo modes-taken"
    tm send-keys -t "$s" Enter
    if $screen_tool settle "$socket" "$s" "$dir/modes" --until "modes-taken" >/dev/null; then
        same_modes "$s, stopped" "$dir/before" "$dir/stopped-modes"
    else
        fail "$s: the shell did not take the stty modes"
    fi

    tm send-keys -t "$s" -l fg
    tm send-keys -t "$s" Enter
    if $screen_tool settle "$socket" "$s" "$dir/continued" --until "$until" --gone "modes-taken" >/dev/null; then
        $screen_tool same "$dir/running" "$dir/continued" --ignore "$clock_columns" ||
            fail "$s: the screen after fg is not the screen before the stop"
        [ "$(flag "$s" alternate_on)" = 1 ] || fail "$s: continued off the alternate screen"
        [ "$(flag "$s" cursor_flag)" = "$cursor" ] || fail "$s: continued with the cursor flag $(flag "$s" cursor_flag)"
        [ "$(flag "$s" keypad_cursor_flag)" = 1 ] || fail "$s: continued with the cursor keys in normal mode"
    else
        fail "$s: sevranto did not draw its screen again after fg"
    fi

    # Still working: it ends through Quit as usual.
    local key
    for key in $keys; do
        tm send-keys -t "$s" "$key"
        sleep 0.3
    done
    tm send-keys -t "$s" -l -- 'echo "sevranto-ended:$?"'
    tm send-keys -t "$s" Enter
    $screen_tool settle "$socket" "$s" "$dir/ended" --until "sevranto-ended:0" >/dev/null ||
        fail "$s: sevranto did not end through Quit after the stop"
    kill -KILL "$(cat "$dir/pid")" 2>/dev/null
    tm kill-session -t "$s" 2>/dev/null
}

start_server
logs=()
for run in menu:TSTP prompt:TSTP menu:STOP menu:KEY prompt:KEY; do
    logs+=("$work/$run.log")
    run_logged "$work/$run.log" stop_and_continue "${run%:*}" "${run#*:}"
done
wait
gather "${logs[@]}"

finish "terminal stop test passed"
