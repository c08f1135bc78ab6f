#!/usr/bin/env bash
# The real terminal: sevranto runs in tmux and every cell it shows (character,
# foreground, background) and the cursor must equal what sevranto-replay
# shows for the same keys. The live clock on row 2 is left out of the compare.
#   bash terminal_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

# The replay's clock is fixed, and not in 1985, so the title asks for the month
# just as it does with the real clock.
clock="07-04-2031 09:30:00"

# Sends the keys of a key string: "\r" is Enter, every other byte is typed.
send() {
    local keys=$1 i ch
    for ((i = 0; i < ${#keys}; i++)); do
        ch=${keys:i:1}
        if [ "$ch" = $'\r' ]; then tm send-keys -t main Enter
        else tm send-keys -t main -l -- "$ch"
        fi
    done
}

# compare NAME KEYS UNTIL [IGNORE...]: the pane, once settled showing UNTIL,
# against the replay of all KEYS sent so far, run over a copy of the files the
# terminal run started with.
compare() {
    local name=$1 keys=$2 until=$3
    shift 3
    local ignores=()
    for range in "$@"; do ignores+=(--ignore "$range"); done
    if ! $screen_tool settle "$socket" main "$work/$name.capture" --until "$until"; then
        fail "$name: the terminal did not show \"$until\""
        return 1
    fi
    rm -rf "$work/replay-dir" && cp -r "$work/start" "$work/replay-dir"
    printf '%s' "$keys" >"$work/$name.keys"
    "$replay" --dir "$work/replay-dir" --clock "$clock" --screen "$work/$name.dump" "$work/$name.keys"
    if ! $screen_tool compare "$work/$name.capture" "$work/$name.dump" "${ignores[@]}"; then
        fail "$name: the terminal differs from the replay"
        return 1
    fi
    return 0
}

# A server whose pane "main" holds an interactive shell; sevranto is started
# from it, so the shell is what the pane must show again once sevranto has
# ended.
start_main() {
    start_server
    start_shell main "$work/run" || exit 1
}

mkdir -p "$work/start" "$work/run"

# --- title screen, main menu, quit ------------------------------------------
start_main
tm send-keys -t main -l -- "\"$program\"; echo \"sevranto-ended:\$?\""
tm send-keys -t main Enter

clock_columns="2:61-79"
if compare title "" "Sevranto" "$clock_columns"; then
    $screen_tool expect "$work/title.capture" 9 32 "■■ Sevranto ■■" 0 5 || fail "title: the name is not 0 on 5"
    $screen_tool expect "$work/title.capture" 3 1 "$(printf '═%.0s' {1..79})" 7 0 || fail "title: no double line on row 3"
    $screen_tool expect "$work/title.capture" 20 8 "$(printf '═%.0s' {1..27}) Rev: 3.1 $(printf '═%.0s' {1..27})" 7 0 ||
        fail "title: no double line on row 20"
    # The month was blanked for typing; the rest of the live date and time stays.
    row2=$(sed -n 2p "$work/title.capture" | sed 's/\x1b\[[0-9;]*m//g')
    [[ "${row2:60:19}" =~ ^"  "-[0-9]{2}-[0-9]{4}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] ||
        fail "title: row 2 does not show the date and time behind the month prompt: '${row2:60:19}'"
    [ "$(flag main cursor_flag)" = 1 ] || fail "title: the cursor is hidden at the month prompt"
    [ "$(flag main alternate_on)" = 1 ] || fail "title: not on the alternate screen"
fi

send $'\r'
if compare menu $'\r' "Load Save InnerMenu" "$clock_columns"; then
    [ "$(flag main cursor_flag)" = 0 ] || fail "menu: the cursor is shown at the main menu"
    row2=$(sed -n 2p "$work/menu.capture" | sed 's/\x1b\[[0-9;]*m//g')
    [[ "${row2:60:19}" =~ ^[0-9]{2}-[0-9]{2}-[0-9]{4}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] ||
        fail "menu: row 2 does not show the live date and time: '${row2:60:19}'"
fi

send "q"
compare quit-question $'\rq' "Are you sure?" "$clock_columns"
send "n"
# The menu line, redrawn on the next empty poll, blanks the question.
$screen_tool settle "$socket" main "$work/kept.capture" --gone "Are you sure" --timeout 10 ||
    fail "kept: the question stayed on the menu line"
compare kept $'\rqn' "Load Save InnerMenu" "$clock_columns"

send "Q"
send "Y"
if $screen_tool settle "$socket" main "$work/ended.capture" --until "sevranto-ended:0"; then
    grep -q '^shell\$ *$' "$work/ended.capture" || fail "ended: the shell prompt is not shown again"
    given_back ended main
    [ "$(flag main pane_current_command)" = bash ] || fail "ended: the shell is not in the foreground"
else
    fail "ended: sevranto did not end with status 0 after Q and Y"
fi
tm kill-server 2>/dev/null

# --- the overview of the sample portfolio -------------------------------------
if ls "$source_dir"/examples/SEVRANTO.* >/dev/null 2>&1; then
    rm -rf "$work/start" "$work/run"
    mkdir -p "$work/start"
    cp "$source_dir"/examples/SEVRANTO.* "$work/start/"
    cp -r "$work/start" "$work/run"
    start_main
    tm send-keys -t main -l -- "\"$program\"; echo \"sevranto-ended:\$?\""
    tm send-keys -t main Enter
    if $screen_tool settle "$socket" main "$work/title2.capture" --until "Sevranto"; then
        # Enter, Load, SEVRANTO; Select on the command line; pick the first
        # stock, step over the second, pick the third and fourth; Display.
        keys=$'\rlss'
        send "$keys"
        $screen_tool settle "$socket" main "$work/select.capture" --timeout 10 >/dev/null
        picks="snssD"
        send "$picks"
        keys+=$picks
        compare overview "$keys" "Pct Chg"
        # The first page of the Port list, with its colours.
        send "p"
        keys+="p"
        $screen_tool settle "$socket" main "$work/port-wait.capture" --gone "Pct Chg" >/dev/null ||
            fail "port-list: the overview stayed on the screen"
        compare port-list "$keys" "Brk="
    else
        fail "overview: the title screen did not come up"
    fi
else
    fail "overview: examples/SEVRANTO.* are missing"
fi

finish "terminal test passed"
