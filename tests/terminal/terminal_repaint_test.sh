#!/usr/bin/env bash
# The keys users bring from other terminal programs, beyond a stop (which
# terminal_stop_test.sh types in a shell): as the first command of a pane,
# where no shell could continue it, Control-Z only beeps. Bytes put on the
# terminal from outside neither survive the program's own clear of the
# screen nor misplace what it draws next, and Control-L repaints the exact
# screen over them; on the stock screen it does not step to the next stock.
#   bash terminal_repaint_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

# The live clock on row 2 is left out when a screen is compared.
clock_columns="2:61-79"
clock="07-04-2031 09:30:00"
mkdir -p "$work/start"
cp "$source_dir"/examples/SEVRANTO.* "$work/start/"

# replay_dump NAME KEYS: the replay's screen after KEYS, in $work/NAME.dump.
replay_dump() {
    local name=$1 keys=$2
    rm -rf "$work/$name-replay" && cp -r "$work/start" "$work/$name-replay"
    printf '%s' "$keys" >"$work/$name.keys"
    "$replay" --dir "$work/$name-replay" --clock "$clock" --printer /dev/null \
        --screen "$work/$name.dump" "$work/$name.keys"
}

# at_main_menu SESSION DIR: Return at the month; the main menu in DIR/menu.
at_main_menu() {
    tm send-keys -t "$1" Enter
    $screen_tool settle "$socket" "$1" "$2/menu" --until "Load Save InnerMenu" >/dev/null ||
        { fail "$1: the main menu did not come up"; return 1; }
}

# first_command: sevranto as the pane's own command; Control-Z beeps, and the
# program stays, running and drawn.
first_command() {
    local s=first dir=$work/first
    mkdir -p "$dir"
    cp "$work/start"/* "$dir/"
    start_pane "$s" "$dir" || return
    tm set-hook -t "$s" alert-bell "run-shell 'touch $dir/bell'"
    tm set-option -t "$s" bell-action any
    tm set-option -t "$s" monitor-bell on
    at_main_menu "$s" "$dir" || return
    tm send-keys -t "$s" C-z
    local i
    for i in $(seq 50); do [ -e "$dir/bell" ] && break; sleep 0.1; done
    [ -e "$dir/bell" ] || fail "$s: Control-Z did not beep"
    local state
    state=$(awk '{print $3}' "/proc/$(cat "$dir/pid")/stat" 2>/dev/null)
    [ "$state" != T ] || fail "$s: Control-Z stopped a program no shell can continue"
    $screen_tool settle "$socket" "$s" "$dir/after" --until "Load Save InnerMenu" >/dev/null &&
        $screen_tool same "$dir/menu" "$dir/after" --ignore "$clock_columns" ||
        fail "$s: the screen changed after Control-Z"
    # Still answering keys: Quit, yes.
    tm send-keys -t "$s" q
    sleep 0.3
    tm send-keys -t "$s" y
    $screen_tool settle "$socket" "$s" "$dir/ended" --until "wrapper-done" >/dev/null ||
        fail "$s: sevranto did not end through Quit after Control-Z"
    [ "$(cat "$dir/status" 2>/dev/null)" = 0 ] || fail "$s: status $(cat "$dir/status" 2>/dev/null), not 0"
    kill -KILL "$(cat "$dir/pid")" 2>/dev/null
    tm kill-session -t "$s" 2>/dev/null
}

# outside_bytes: a line written to the pane's terminal at the main menu;
# then the inner menu (a clear of the screen) is exactly the replay's, and
# after more bytes, Control-L repaints it exactly.
outside_bytes() {
    local s=outside dir=$work/outside
    mkdir -p "$dir"
    cp "$work/start"/* "$dir/"
    start_pane "$s" "$dir" && at_main_menu "$s" "$dir" || return
    local tty
    tty=$(tm display-message -p -t "$s" '#{pane_tty}')
    printf '\r\n\nMessage from a background job\r\n' >"$tty"
    $screen_tool settle "$socket" "$s" "$dir/written" --until "background job" >/dev/null ||
        fail "$s: the outside line did not reach the terminal"
    tm send-keys -t "$s" -l i
    replay_dump inner $'\ri'
    if $screen_tool settle "$socket" "$s" "$dir/inner" --gone "background job" --until "Quit" >/dev/null; then
        $screen_tool compare "$dir/inner" "$work/inner.dump" --ignore "$clock_columns" ||
            fail "$s: the inner menu after outside bytes differs from the replay"
    else
        fail "$s: the outside line survived the inner menu's clear"
    fi
    printf '\033[5;10Hwritten over the menu\033[1;1H' >"$tty"
    $screen_tool settle "$socket" "$s" "$dir/spoilt" --until "written over" >/dev/null ||
        fail "$s: the second outside bytes did not reach the terminal"
    tm send-keys -t "$s" C-l
    if $screen_tool settle "$socket" "$s" "$dir/repainted" --gone "written over" >/dev/null; then
        $screen_tool compare "$dir/repainted" "$work/inner.dump" --ignore "$clock_columns" ||
            fail "$s: Control-L did not repaint the exact screen"
    else
        fail "$s: Control-L did not repaint over the outside bytes"
    fi
    kill -KILL "$(cat "$dir/pid")" 2>/dev/null
    tm kill-session -t "$s" 2>/dev/null
}

# stepping: on the stock screen, where every other key steps to the next
# stock, Control-L repaints and stays on the stock.
stepping() {
    local s=stepping dir=$work/stepping
    mkdir -p "$dir"
    cp "$work/start"/* "$dir/"
    start_pane "$s" "$dir" || return
    local key
    for key in Enter l s; do
        tm send-keys -t "$s" "$key"
        sleep 0.3
    done
    $screen_tool settle "$socket" "$s" "$dir/loaded" --until "Quit" >/dev/null
    tm send-keys -t "$s" i
    replay_dump stock $'\rlsi'
    $screen_tool settle "$socket" "$s" "$dir/stock" >/dev/null
    $screen_tool compare "$dir/stock" "$work/stock.dump" --ignore "$clock_columns" ||
        fail "$s: the stock screen differs from the replay"
    tm send-keys -t "$s" C-l
    sleep 0.5
    $screen_tool settle "$socket" "$s" "$dir/repainted" >/dev/null
    $screen_tool compare "$dir/repainted" "$work/stock.dump" --ignore "$clock_columns" ||
        fail "$s: Control-L on the stock screen did not stay on the stock"
    kill -KILL "$(cat "$dir/pid")" 2>/dev/null
    tm kill-session -t "$s" 2>/dev/null
}

write_wrapper
start_server
logs=()
logs+=("$work/first.log")
run_logged "$work/first.log" first_command
logs+=("$work/outside.log")
run_logged "$work/outside.log" outside_bytes
logs+=("$work/stepping.log")
run_logged "$work/stepping.log" stepping
wait
gather "${logs[@]}"

finish "terminal repaint test passed"
