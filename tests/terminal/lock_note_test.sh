#!/usr/bin/env bash
# Something other than a lock file where the folder's lock file belongs: the
# screen gives the program's own report, and once the terminal is given back
# sevranto says on stderr what stands there and what to do. The link is
# neither followed nor removed.
#   bash lock_note_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

dir=$work/folder
mkdir -p "$dir"
cp "$source_dir"/examples/* "$dir"/
echo "the user's" >"$dir/TARGET"
ln -s TARGET "$dir/.sevranto-lock"
cat >"$work/pane.sh" <<'SCRIPT'
cd "$1" || exit 1
"$2" 2>err
echo $? >status
echo pane-done
exec sleep 600
SCRIPT

start_server
tm new-session -d -s note -x 80 -y 25 env TERM=tmux-256color bash "$work/pane.sh" "$dir" "$program"
if ! $screen_tool settle "$socket" note "$work/title" --until "Sevranto" >/dev/null; then
    fail "the title screen did not come up"
else
    tm send-keys -t note Enter
    $screen_tool settle "$socket" note "$work/menu" --until "Load Save InnerMenu" >/dev/null ||
        fail "the main menu did not come up"
    tm send-keys -t note l
    sleep 0.3
    tm send-keys -t note s
    $screen_tool settle "$socket" note "$work/report" --until "File not found at address" >/dev/null ||
        fail "the load did not report File not found: $(cat "$work/report")"
    for key in q y; do
        tm send-keys -t note "$key"
        sleep 0.3
    done
    $screen_tool settle "$socket" note "$work/ended" --until "pane-done" >/dev/null || fail "sevranto did not end"
    [ "$(cat "$dir/status" 2>/dev/null)" = 0 ] || fail "status $(cat "$dir/status" 2>/dev/null), not 0"
    grep -q "^sevranto: '.sevranto-lock' is a symbolic link to 'TARGET', where the folder's lock file belongs; .*then try again" \
        "$dir/err" || fail "stderr does not say what stands there: $(cat "$dir/err")"
fi
[ -L "$dir/.sevranto-lock" ] || fail "the link was removed"
[ "$(cat "$dir/TARGET")" = "the user's" ] || fail "the link was followed"
finish "PASSED: the lock's note"
