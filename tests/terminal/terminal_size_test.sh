#!/usr/bin/env bash
# A window smaller than 80 x 25 shows its size, the size needed and the way
# out, one row too few or one column too few alike. Q or Control-C there ends
# sevranto cleanly; with a portfolio in memory it asks first and only Y ends; a
# resize back to 80 x 25 shows the screen exactly as it was.
#   bash terminal_size_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

message="This window is 80 x 24; Sevranto needs 80 x 25. Enlarge it, or press Q to quit."
question="A portfolio is in memory; what is not saved is lost. Quit? Y quits, any other key goes back."

write_wrapper

# start NAME ROWS [COLUMNS]: a session of COLUMNS (80) x ROWS running sevranto
# over the examples.
start() {
    local s=$1 rows=$2 cols=${3:-80}
    mkdir -p "$work/$s"
    cp "$source_dir"/examples/SEVRANTO.* "$work/$s/"
    tm new-session -d -s "$s" -x "$cols" -y "$rows" env TERM=tmux-256color bash "$work/wrapper.sh" "$work/$s" "$program"
}

# screen_text CAPTURE: the words of a capture on one line, colours left out.
screen_text() {
    sed 's/\x1b\[[0-9;]*m//g' "$1" | tr -s ' \n' '  ' | sed 's/#cursor.*//; s/ *$//'
}

# ended_cleanly NAME: status 0 and the terminal as it was.
ended_cleanly() {
    local s=$1 d=$work/$1
    if ! $screen_tool settle "$socket" "$s" "$d/ended" --until "wrapper-done" >/dev/null; then
        fail "$s: sevranto did not end"
        kill -KILL "$(cat "$d/pid")" 2>/dev/null
        return
    fi
    [ "$(cat "$d/status")" = 0 ] || fail "$s: status $(cat "$d/status"), not 0"
    same_modes "$s" "$d/before" "$d/after"
    given_back "$s" "$s"
}

# size_message NAME: the message, alone on the first row of the screen.
size_message() {
    local s=$1 d=$work/$1 capture=$work/$1/small-$2
    if ! $screen_tool settle "$socket" "$s" "$capture" --until "This window is" >/dev/null; then
        fail "$s: no size message"
        return 1
    fi
    [ "$(sed -n 1p "$capture" | sed 's/\x1b\[[0-9;]*m//g; s/ *$//')" = "$message" ] ||
        fail "$s: the first row is not the size message: $(sed -n 1p "$capture")"
}

start_server

# --- started in 80 x 24, left with Q or Control-C ------------------------------
for entry in q:q ctrl-c:C-c; do
    s=${entry%%:*} key=${entry#*:}
    start "$s" 24
    size_message "$s" start && tm send-keys -t "$s" "$key"
    ended_cleanly "$s"
done

# --- one column too few: the same message, wrapped at 79 columns --------------
s=narrow
start "$s" 25 79
if $screen_tool settle "$socket" "$s" "$work/$s/small" --until "This window is" >/dev/null; then
    [ "$(screen_text "$work/$s/small")" = "${message/80 x 24/79 x 25}" ] ||
        fail "$s: the screen is not the size message: $(cat "$work/$s/small")"
    tm send-keys -t "$s" q
else
    fail "$s: no size message in 79 x 25"
fi
ended_cleanly "$s"

# --- a portfolio in memory: asked first; a resize back restores the screen ------
s=loaded
start "$s" 25
if $screen_tool settle "$socket" "$s" "$work/$s/title" --until "Sevranto" >/dev/null; then
    tm send-keys -t "$s" Enter
    $screen_tool settle "$socket" "$s" "$work/$s/menu" --until "Load Save InnerMenu" >/dev/null
    tm send-keys -t "$s" -l ls
    if $screen_tool settle "$socket" "$s" "$work/$s/command-line" --until "Add Chg LPrint" >/dev/null; then
        tm resize-window -t "$s" -x 80 -y 24
        if size_message "$s" first; then
            tm send-keys -t "$s" q
            $screen_tool settle "$socket" "$s" "$work/$s/asked" --until "Quit?" >/dev/null ||
                fail "$s: Q with a portfolio in memory did not ask"
            [ "$(screen_text "$work/$s/asked")" = "$question" ] ||
                fail "$s: the question is not the whole screen: $(cat "$work/$s/asked")"
            tm send-keys -t "$s" n
            size_message "$s" kept
            tm resize-window -t "$s" -x 80 -y 25
            if $screen_tool settle "$socket" "$s" "$work/$s/restored" --until "Add Chg LPrint" >/dev/null; then
                $screen_tool same "$work/$s/command-line" "$work/$s/restored" ||
                    fail "$s: the screen after the resize back is not the screen before"
            else
                fail "$s: the screen did not come back after the resize to 80 x 25"
            fi
            tm resize-window -t "$s" -x 80 -y 24
            if size_message "$s" again; then
                tm send-keys -t "$s" C-c
                $screen_tool settle "$socket" "$s" "$work/$s/asked-again" --until "Quit?" >/dev/null ||
                    fail "$s: Control-C with a portfolio in memory did not ask"
                tm send-keys -t "$s" Y
                ended_cleanly "$s"
            fi
        fi
    else
        fail "$s: the portfolio did not load to the command line"
    fi
else
    fail "$s: the title screen did not come up"
fi
kill -KILL "$(cat "$work/loaded/pid" 2>/dev/null)" 2>/dev/null

finish "terminal size test passed"
