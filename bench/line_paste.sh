#!/usr/bin/env bash
# A paste into a line prompt in a real terminal (tmux, 80 x 25): the CPU time
# sevranto uses to take SIZE bytes pasted at the month prompt of the title
# screen, of which the line keeps 255.
#   bash bench/line_paste.sh [PATH_TO_sevranto] [SIZE]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/sevranto}")
size=${2:-1048576}
unset TMUX
socket=sevranto-bench-$$
work=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"; rm -rf "$work"' EXIT
tm() { tmux -L "$socket" "$@"; }

tm -f /dev/null new-session -d -s main -x 80 -y 25 -c "$work" \
    env TERM=tmux-256color bash -c 'echo $$ >pid; exec "$0"' "$program"
tm set-option -g status off
until grep -q Sevranto <(tm capture-pane -p -t main); do sleep 0.05; done
pid=$(cat "$work/pid")
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
python3 -c "import sys; sys.stdout.write('7' * $size)" >"$work/paste"
tm load-buffer -b big "$work/paste"

cpu0=$(cpu); t0=$(date +%s.%N)
tm paste-buffer -b big -t main
# Done when the CPU time stands still for half a second (at most 5 minutes).
last=-1
for _ in $(seq 1 600); do
    now=$(cpu)
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.5
done
t1=$(date +%s.%N)
ticks_per_second=$(getconf CLK_TCK)
typed=$(tm capture-pane -p -t main | sed -n 2,5p | tr -cd 7 | wc -c)
echo "pasted $size bytes: CPU $(echo "scale=2; ($last - $cpu0) / $ticks_per_second" | bc) s," \
     "wall $(echo "$t1 - $t0 - 0.5" | bc | cut -c1-5) s (to within 0.5 s), $typed characters on the line"
