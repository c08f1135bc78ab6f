#!/usr/bin/env bash
# A paste into a line prompt in a real terminal (tmux, 80 x 25): the CPU time
# sevranto uses to take SIZE bytes pasted at the month prompt of the title
# screen, of which the line keeps 255.
#   bash bench/line_paste.sh [PATH_TO_sevranto] [SIZE]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/sevranto}")
size=${2:-1048576}
. "$here/tmux_title.sh"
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
typed=$(tm capture-pane -p -t main | sed -n 2,5p | tr -cd 7 | wc -c)
echo "pasted $size bytes: CPU $(echo "scale=2; ($last - $cpu0) / $ticks_per_second" | bc) s," \
     "wall $(echo "$t1 - $t0 - 0.5" | bc | cut -c1-5) s (to within 0.5 s), $typed characters on the line"
