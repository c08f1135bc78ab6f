#!/usr/bin/env bash
# SIGTSTP from outside, or Control-Z typed at the menu or at a line prompt,
# stops sevranto with the terminal given back to the
# shell (its stty modes, the normal screen, the cursor shown, normal cursor
# keys); `fg` continues it, and it takes the terminal again and draws the
# screen it had: at the main menu, and at a line prompt with the cursor shown.
# Stopped by SIGSTOP, which it cannot catch, the shell takes the terminal
# back itself; continued, sevranto takes it again all the same. Stopped by
# SIGSTOP with no shell to take the terminal, its modes set to `stty sane` from
# another shell meanwhile, and continued by SIGCONT, it sets its own modes
# again.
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

# modes_of TTY: the terminal's stty modes, read from outside.
modes_of() { stty -g <"$1"; }

# stopped_from_outside: sevranto at the main menu in a pane of its own, its
# terminal reset by another shell while it is stopped.
stopped_from_outside() {
    local s=outside dir=$work/outside
    mkdir -p "$dir"
    start_pane "$s" "$dir" || return
    local until cursor keys
    come_to_rest menu "$s" "$dir" || return
    local tty pid own i
    tty=$(tm display-message -p -t "$s" '#{pane_tty}')
    pid=$(cat "$dir/pid")
    own=$(modes_of "$tty")
    kill -STOP "$pid"
    for ((i = 0; i < 50; i++)); do
        case $(ps -o stat= -p "$pid") in T*) break ;; esac
        sleep 0.1
    done
    case $(ps -o stat= -p "$pid") in T*) ;; *) fail "$s: SIGSTOP did not stop sevranto" ;; esac
    stty sane <"$tty"
    [ "$(modes_of "$tty")" != "$own" ] || fail "$s: stty sane left the program's modes"
    kill -CONT "$pid"
    for ((i = 0; i < 50; i++)); do
        [ "$(modes_of "$tty")" = "$own" ] && break
        sleep 0.1
    done
    [ "$(modes_of "$tty")" = "$own" ] ||
        fail "$s: continued with the modes $(modes_of "$tty"), not its own $own"
    if $screen_tool settle "$socket" "$s" "$dir/continued" --until "Load Save InnerMenu" >/dev/null; then
        $screen_tool same "$dir/running" "$dir/continued" --ignore "$clock_columns" ||
            fail "$s: the screen after the continue is not the screen before the stop"
    else
        fail "$s: sevranto did not draw its screen again after the continue"
    fi
    tm send-keys -t "$s" q
    sleep 0.3
    tm send-keys -t "$s" y
    if $screen_tool settle "$socket" "$s" "$dir/ended" --until "wrapper-done" >/dev/null; then
        [ "$(cat "$dir/status")" = 0 ] || fail "$s: status $(cat "$dir/status") after Quit"
        same_modes "$s" "$dir/before" "$dir/after"
    else
        fail "$s: sevranto did not end through Quit after the continue"
    fi
    kill -KILL "$pid" 2>/dev/null
    tm kill-session -t "$s" 2>/dev/null
}

write_wrapper
start_server
logs=()
for run in menu:TSTP prompt:TSTP menu:STOP menu:KEY prompt:KEY; do
    logs+=("$work/$run.log")
    run_logged "$work/$run.log" stop_and_continue "${run%:*}" "${run#*:}"
done
logs+=("$work/outside.log")
run_logged "$work/outside.log" stopped_from_outside
wait
gather "${logs[@]}"

finish "terminal stop test passed"
