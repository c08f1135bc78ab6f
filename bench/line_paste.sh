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
# Done when the CPU time has stood still for half a second (at most 5
# minutes); the paste took until its last change, to within 50 ms.
last=$(cpu); t1=$t0; still=0
for _ in $(seq 1 6000); do
    sleep 0.05
    now=$(cpu)
    if [ "$now" != "$last" ]; then last=$now; t1=$(date +%s.%N); still=0
    elif [ $((still += 1)) -ge 10 ]; then break
    fi
done
typed=$(tm capture-pane -p -t main | sed -n 2,5p | tr -cd 7 | wc -c)
echo "pasted $size bytes: CPU $(echo "scale=2; ($last - $cpu0) / $ticks_per_second" | bc) s," \
     "wall $(echo "scale=2; ($t1 - $t0) / 1" | bc) s, $typed characters on the line"
