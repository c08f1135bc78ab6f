# Shared by the tmux tests: a private tmux server, a scratch folder, and a
# count of failures. Sourced after `here` is set.
command -v tmux >/dev/null || { echo "tmux is missing (scripts/bootstrap installs it)"; exit 1; }

unset TMUX
socket=sevranto-term-$$
work=$(mktemp -d)
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
