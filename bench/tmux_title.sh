# Sourced by the tmux benches after `here` and `program` are set: a private
# tmux server whose pane "main" (80 x 25, TERM=tmux-256color) runs the
# program in a scratch folder $work, shown its title screen; `tm` talks to
# the server, $pid is the program's, `cpu` its CPU time in clock ticks.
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
ticks_per_second=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
