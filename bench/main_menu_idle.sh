#!/usr/bin/env bash
# Idle cost of the main menu in a real terminal (tmux, 80 x 25): the CPU time
# sevranto uses and the bytes it sends while it only redraws its clock.
#   bash bench/main_menu_idle.sh [PATH_TO_sevranto] [SECONDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/sevranto}")
seconds=${2:-10}
. "$here/tmux_title.sh"
tm send-keys -t main Enter
until grep -q 'Load Save' <(tm capture-pane -p -t main); do sleep 0.05; done
sleep 1

tm pipe-pane -o -t main "cat >>'$work/out'"
sleep 0.2
cpu0=$(cpu); t0=$(date +%s.%N); bytes0=$(stat -c %s "$work/out" 2>/dev/null || echo 0)
first=$(tm capture-pane -p -t main | sed -n 2p | cut -c61-79)
sleep "$seconds"
cpu1=$(cpu); t1=$(date +%s.%N); bytes1=$(stat -c %s "$work/out")
last=$(tm capture-pane -p -t main | sed -n 2p | cut -c61-79)
tm pipe-pane -t main

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
elapsed=$(calc "$t1 - $t0")
clock_ticks=$(( $(date -d "${last:6:4}-${last:0:2}-${last:3:2} ${last:11}" +%s) - $(date -d "${first:6:4}-${first:0:2}-${first:3:2} ${first:11}" +%s) ))
printf 'wall time        %.2f s\n' "$elapsed"
printf 'cpu (user+sys)   %d ticks of 1/%d s = %.3f %% of one core\n' $((cpu1 - cpu0)) "$ticks_per_second" \
    "$(calc "($cpu1 - $cpu0) * 100 / $ticks_per_second / $elapsed")"
printf 'bytes sent       %d (%.1f per second)\n' $((bytes1 - bytes0)) "$(calc "($bytes1 - $bytes0) / $elapsed")"
printf 'clock ticks      %d (from %s to %s)\n' "$clock_ticks" "$first" "$last"
[ "$clock_ticks" -gt 0 ] && printf 'bytes per tick   %.1f\n' "$(calc "($bytes1 - $bytes0) / $clock_ticks")"
exit 0
