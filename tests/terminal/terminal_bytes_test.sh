#!/usr/bin/env bash
# What reaches the terminal for a key at a line prompt: the absolute move that
# starts every drawing and the echoed character, and for a Backspace the move
# to the erased cell, a blank and the step back. Curses reads the keys but
# never writes over the screen drawn by the program.
#   bash terminal_bytes_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

start_server
mkdir -p "$work/run"
tm new-session -d -s main -x 80 -y 25 -c "$work/run" env TERM=tmux-256color "$program"
$screen_tool settle "$socket" main "$work/title" --until "Sevranto" >/dev/null || fail "the title did not come up"

# bytes_of KEY...: what the program writes for the keys, recorded until
# nothing has come for 0.3 s (at most 5 s).
out="$work/pane.out"
bytes_of() {
    : >"$out"
    tm pipe-pane -o -t main "cat >>'$out'"
    sleep 0.2
    tm send-keys -t main "$@"
    local size=-1 deadline=$((SECONDS + 5))
    while [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.3
        local now
        now=$(stat -c %s "$out")
        [ "$now" = "$size" ] && [ "$now" -gt 0 ] && break
        size=$now
    done
    tm pipe-pane -t main
    od -An -c "$out" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

# The title's clock may tick into a recording; a few tries find one without.
echoed="" erased=""
for try in 1 2 3 4 5; do
    got=$(bytes_of -l 1)
    [ "$got" = '033 [ 2 ; 6 1 H 1' ] && echoed=yes
    got_erase=$(bytes_of BSpace)
    [ "$got_erase" = '033 [ 2 ; 6 1 H \b' ] && erased=yes
    [ -n "$echoed" ] && [ -n "$erased" ] && break
done
[ -n "$echoed" ] || fail "a typed character sent more than a move and itself: $got"
[ -n "$erased" ] || fail "a Backspace sent more than a move, a blank and a step back: $got_erase"

finish "terminal bytes test passed"
