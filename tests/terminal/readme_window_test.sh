#!/usr/bin/env bash
# The README's way to a window of 80 x 25 inside tmux: in a pane of 80 x 24,
# `tmux resize-window -y 25` typed at the shell gives the pane its 25th row,
# and sevranto then starts on the title screen, not on the size message.
#   bash readme_window_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

command=$(grep -m1 -o '^tmux resize-window -y 25' "$source_dir/README.md") ||
    { echo "FAIL: the README gives no tmux resize-window line"; exit 1; }

start_server
s=small
mkdir -p "$work/$s"
cp "$source_dir"/examples/SEVRANTO.* "$work/$s/"
tm new-session -d -s "$s" -x 80 -y 24 -c "$work/$s" env TERM=tmux-256color PS1='shell$ ' bash --norc --noprofile -i
$screen_tool settle "$socket" "$s" "$work/shell" --until 'shell$' >/dev/null || fail "the shell did not start"
[ "$(flag "$s" pane_height)" = 24 ] || fail "the pane is not 24 rows to begin with"

tm send-keys -t "$s" "$command" Enter
for _ in $(seq 50); do
    [ "$(flag "$s" pane_height)" = 25 ] && break
    sleep 0.1
done
[ "$(flag "$s" pane_height)" = 25 ] || fail "'$command' left the pane $(flag "$s" pane_height) rows high"

tm send-keys -t "$s" "clear; exec $program" Enter
if $screen_tool settle "$socket" "$s" "$work/title" --until 'Return at the month keeps the date' >/dev/null; then
    grep -q "This window is" "$work/title" && fail "the size message after the resize"
else
    fail "sevranto did not show the title screen after the resize: $(head -3 "$work/title" 2>/dev/null)"
fi
tm kill-session -t "$s"

finish "the README's tmux resize gives sevranto its window"
