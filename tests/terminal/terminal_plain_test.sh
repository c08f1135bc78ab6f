#!/usr/bin/env bash
# Terminals with less: on one without colours (xterm-mono), and with NO_COLOR
# set, every colour mark of the Port list stays visible as an attribute; on one without an alternate
# screen (vt100) Quit leaves a cleared screen behind, not the title.
#   bash terminal_plain_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

# Each pane holds an interactive shell; sevranto is started from it.
start_server

# --- no colours: the Port list in attributes ------------------------------------
# mono_port NAME ENVIRONMENT: sevranto started with the environment (a
# terminal without colours, or NO_COLOR) shows every mark as its attribute.
mkdir -p "$work/start"
cp "$source_dir"/examples/SEVRANTO.* "$work/start/"
mono_port() {
    local mono=$1 environment=$2
    mkdir -p "$work/$mono"
    cp "$work/start"/* "$work/$mono/"
    start_shell "$mono" "$work/$mono" || return
    tm send-keys -t "$mono" -l -- "$environment \"$program\"; echo \"sevranto-ended:\$?\""
    tm send-keys -t "$mono" Enter
    if ! $screen_tool settle "$socket" "$mono" "$work/$mono-title" --until "Sevranto" >/dev/null; then
        fail "$mono: the title screen did not come up"
        return
    fi
    # Return at the month, Load SEVRANTO, Port list.
    tm send-keys -t "$mono" Enter
    $screen_tool settle "$socket" "$mono" "$work/$mono-menu" --until "Load Save InnerMenu" >/dev/null
    tm send-keys -t "$mono" -l lsp
    if $screen_tool settle "$socket" "$mono" "$work/$mono-port" --until "Brk=" >/dev/null; then
        mkdir -p "$work/$mono-replay"
        cp "$work/start"/* "$work/$mono-replay/"
        printf '\rlsp' >"$work/port.keys"
        "$replay" --dir "$work/$mono-replay" --clock "07-04-2031 09:30:00" --printer /dev/null \
            --screen "$work/port.dump" "$work/port.keys"
        $screen_tool mono "$work/$mono-port" "$work/port.dump" ||
            fail "$mono: the Port list does not show every colour as its attribute"
        # The screen holds marks of every kind: backgrounds, bright and
        # coloured foregrounds.
        python3 - "$work/port.dump" <<'PY' || fail "$mono: the Port list lacks a kind of mark"
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")[26:51]
cells = [(int(r[i], 16), int(r[i + 1])) for r in rows for i in range(0, len(r), 2)]
kinds = {"background": any(bg for _, bg in cells), "bright": any(fg >= 8 for fg, _ in cells),
         "coloured": any(1 <= fg <= 6 and bg == 0 for fg, bg in cells)}
missing = [k for k, seen in kinds.items() if not seen]
if missing:
    sys.exit("no %s" % ", ".join(missing))
PY
    else
        fail "$mono: the Port list did not come up"
    fi
    # Port list, inner menu, Return at the month, Quit, yes.
    local key
    for key in q q Enter q y; do
        tm send-keys -t "$mono" "$key"
        sleep 0.3
    done
    $screen_tool settle "$socket" "$mono" "$work/$mono-ended" --until "sevranto-ended:0" >/dev/null ||
        fail "$mono: sevranto did not end through Quit"
}
mono_port mono "TERM=xterm-mono"
# NO_COLOR on a terminal with colours draws as on one without.
mono_port no-color "NO_COLOR=1"

# --- no alternate screen: Quit clears it ----------------------------------------
mkdir -p "$work/vt100"
if start_shell vt100 "$work/vt100"; then
    tm send-keys -t vt100 -l -- "echo text-before-sevranto; TERM=vt100 \"$program\"; echo \"sevranto-ended:\$?\""
    tm send-keys -t vt100 Enter
    if $screen_tool settle "$socket" vt100 "$work/vt100-title" --until "Sevranto" >/dev/null; then
        [ "$(flag vt100 alternate_on)" = 0 ] || fail "vt100: an alternate screen was used"
        tm send-keys -t vt100 Enter
        $screen_tool settle "$socket" vt100 "$work/vt100-menu" --until "Load Save InnerMenu" >/dev/null
        tm send-keys -t vt100 -l q
        $screen_tool settle "$socket" vt100 "$work/vt100-asked" --until "Are you sure?" >/dev/null
        tm send-keys -t vt100 -l y
        if $screen_tool settle "$socket" vt100 "$work/vt100-ended" --until "sevranto-ended:0" >/dev/null; then
            # Everything above the shell's own lines is blank.
            plain=$(sed 's/\x1b\[[0-9;]*m//g; /^#cursor/d' "$work/vt100-ended")
            above=$(printf '%s\n' "$plain" | sed '/sevranto-ended:0/,$d' | tr -d ' \n')
            [ -z "$above" ] || fail "vt100: Quit left text on the screen: $above"
            [ "$(flag vt100 cursor_flag)" = 1 ] || fail "vt100: the cursor was left hidden"
        else
            fail "vt100: sevranto did not end through Quit"
        fi
    else
        fail "vt100: the title screen did not come up"
    fi
fi

finish "terminal plain test passed"
