#!/usr/bin/env bash
# A megabyte pasted into a line prompt (the month of the title screen): the
# line keeps its first 255 characters, a Backspace and a character pasted
# after the megabyte still count, the rest is refused with one beep, and the
# program does not spend seconds of CPU refusing it byte by byte.
#   bash terminal_paste_test.sh PATH_TO_sevranto PATH_TO_sevranto-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_common.sh"

# CPU ticks (user and system) of a process.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

write_wrapper
start_server
mkdir -p "$work/run"
tm new-session -d -s paste -x 80 -y 25 env TERM=tmux-256color bash "$work/wrapper.sh" "$work/run" "$program"
$screen_tool settle "$socket" paste "$work/title" --until "Sevranto" >/dev/null ||
    { fail "the title screen did not come up"; finish ""; }
pid=$(cat "$work/run/pid")

python3 -c 'import sys; sys.stdout.write("7" * (1 << 20) + "\x7f" + "8")' >"$work/paste"
tm load-buffer -b big "$work/paste"
tm pipe-pane -o -t paste "cat >>'$work/sent'"
sleep 0.2
before=$(ticks "$pid")
tm paste-buffer -b big -t paste
if $screen_tool settle "$socket" paste "$work/pasted" --until "77778" --timeout 120 >/dev/null; then
    # The line wraps over rows 2 to 5; joined, it is 254 sevens and the 8.
    line=$(sed -n 2,5p "$work/pasted" | sed 's/\x1b\[[0-9;]*m//g' | tr -d '\n')
    [[ "$line" == *"$(printf '7%.0s' {1..254})8"* ]] || fail "the line is not 254 sevens and an 8: '$line'"
    [[ "$line" == *"$(printf '7%.0s' {1..255})"* ]] && fail "the line holds more than 255 characters"
    # The program may still be at work on what the terminal held back; it is
    # done when its CPU time stands still.
    used=-1
    for _ in $(seq 1 240); do
        now=$(ticks "$pid")
        [ "$now" = "$used" ] && break
        used=$now
        sleep 0.5
    done
    used=$((used - before))
    echo "CPU for the paste: $used ticks"
    # Byte by byte, with a beep and a redraw each, it took 8 s in the
    # optimised build; the bound leaves the sanitizer room.
    [ "$used" -lt 300 ] || fail "the paste took $used ticks of CPU"
    # The terminal passes the paste on in pieces; it is refused as one, with a
    # beep or, should a piece come late, a few.
    beeps=$(tr -cd '\007' <"$work/sent" | wc -c)
    echo "beeps for the paste: $beeps"
    [ "$beeps" -ge 1 ] && [ "$beeps" -le 5 ] || fail "$beeps beeps for the paste"
else
    fail "the pasted line did not end in 77778"
fi
[ "$(cat "$work/run/status" 2>/dev/null)" = "" ] || fail "sevranto ended during the paste"

# A paste with a control key in it, and an Enter after more text: what the
# full line refused stays refused, and the next line gets only what came
# after the Enter.
mkdir -p "$work/tab"
start_pane tab "$work/tab" || finish ""
python3 -c 'import sys; sys.stdout.write("7" * 300 + "\t" + "8" * 100 + "\r" + "x")' >"$work/tab-paste"
tm load-buffer -b tab "$work/tab-paste"
tm paste-buffer -b tab -t tab
if $screen_tool settle "$socket" tab "$work/tab-pasted" --until "7x" --timeout 60 >/dev/null; then
    plain=$(sed 's/\x1b\[[0-9;]*m//g' "$work/tab-pasted")
    [[ "$plain" == *x8* ]] && fail "refused text came after the Enter: $(grep x8 <<<"$plain")"
else
    fail "the line after the Enter did not get its x"
fi

# A control key among the last bytes of a paste over a full line is refused
# with the rest: one beep.
mkdir -p "$work/short"
start_pane short "$work/short" || finish ""
python3 -c 'import sys; sys.stdout.write("7" * 300 + "\t" + "8" * 5)' >"$work/short-paste"
tm load-buffer -b short "$work/short-paste"
tm pipe-pane -o -t short "cat >>'$work/short-sent'"
sleep 0.2
tm paste-buffer -b short -t short
$screen_tool settle "$socket" short "$work/short-pasted" --until "7777" >/dev/null
# The first beep comes with the first refused key; any others would follow it at once.
for _ in $(seq 1 100); do
    beeps=$(tr -cd '\007' <"$work/short-sent" | wc -c)
    [ "$beeps" -ge 1 ] && break
    sleep 0.1
done
sleep 0.5
beeps=$(tr -cd '\007' <"$work/short-sent" | wc -c)
[ "$beeps" -eq 1 ] || fail "$beeps beeps for a paste with a control key near its end"

finish "terminal_paste: PASSED"
