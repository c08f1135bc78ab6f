#!/usr/bin/env bash
# sevranto-print end to end: printouts made by replaying keys over the sample
# portfolio become PDFs whose text, word places and pages are the printer
# file's; the font is embedded; the paper, the options and the refusals.
#   pdf_test.sh PATH_TO_sevranto-print PATH_TO_sevranto-replay
set -u
print=$(realpath "$1")
replay=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
examples="$here/../../examples"
check="python3 $here/pdf_check.py"
clock="03-07-1985 09:30:00"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# printout NAME KEYS: replays KEYS over a fresh copy of the sample portfolio and
# leaves the printer file in $work/NAME/PRINTER.PRN.
printout() {
    mkdir -p "$work/$1"
    cp "$examples"/* "$work/$1"/
    printf '%s' "$2" >"$work/$1/keys"
    timeout 60 "$replay" --dir "$work/$1" --clock "$clock" "$work/$1/keys" || fail "$1: replay"
    [ -s "$work/$1/PRINTER.PRN" ] || fail "$1: nothing printed"
}

# run DIR ARGS...: sevranto-print in DIR; sets status, out and err.
run() {
    local dir=$1
    shift
    (cd "$dir" && timeout 60 "$print" "$@" >"$work/out" 2>"$work/err")
    status=$?
    out=$(tr -d '\0' <"$work/out")
    err=$(cat "$work/err")
}

# --- The sample's printout: one page, its text and places, the embedded font.
printout sample "lsl"
run "$work/sample"
[ "$status" -eq 0 ] || fail "sample: status $status ($err)"
[ -s "$work/sample/PRINTER.pdf" ] || fail "sample: no PRINTER.pdf beside PRINTER.PRN"
pages=$($check text "$work/sample/PRINTER.PRN" "$work/sample/PRINTER.pdf") || fail "sample: text round trip"
[ "$pages" = 1 ] || fail "sample: $pages pages, expected 1"
fonts=$(pdffonts "$work/sample/PRINTER.pdf")
echo "$fonts" | grep -E 'DejaVuSansMono +.* yes +yes +yes' >/dev/null || fail "sample: font not embedded: $fonts"
# The report's characters, » and ± among them, are one byte each in a simple font.
echo "$fonts" | grep -E 'DejaVuSansMono +TrueType +WinAnsi ' >/dev/null || fail "sample: not a WinAnsi TrueType font: $fonts"
[ "$(echo "$fonts" | tail -n +3 | wc -l)" -eq 1 ] || fail "sample: more than one font: $fonts"
pdfinfo "$work/sample/PRINTER.pdf" | grep -E '^Page size: +612 x 792 pts \(letter\)' >/dev/null ||
    fail "sample: not on letter paper"
pdftotext "$work/sample/PRINTER.pdf" - | grep -F "1205»" >/dev/null || fail "sample: the mark 175 is not » in the text"
[ "$($check green "$work/sample/PRINTER.pdf")" = green ] || fail "sample: no green bars"
[ "$($check margins "$work/sample/PRINTER.pdf")" = clear ] || fail "sample: drawn within a quarter inch of the edge"

# --- --full-bleed: the fanfold sheet edge to edge, 6 lines and 10 columns an inch exactly.
run "$work/sample" --full-bleed -o bleed.pdf
[ "$status" -eq 0 ] || fail "full bleed: status $status ($err)"
pages=$($check text "$work/sample/PRINTER.PRN" "$work/sample/bleed.pdf" --full-bleed) || fail "full bleed: text round trip"
[ "$pages" = 1 ] || fail "full bleed: $pages pages, expected 1"
pdfinfo "$work/sample/bleed.pdf" | grep -E '^Page size: +612 x 792 pts \(letter\)' >/dev/null ||
    fail "full bleed: not on letter paper"
[ "$($check margins "$work/sample/bleed.pdf")" = printed ] || fail "full bleed: the holes do not reach the edge"
[ "$(ls -A "$work/sample" | grep -c '^\.')" -eq 0 ] || fail "sample: a temporary file is left: $(ls -A "$work/sample")"

# --- A detailed report of 20 blocks: form feeds after blocks 4, 8, 12, 16 make 5 pages.
printout report "lss$(printf 's%.0s' $(seq 14))n$(printf 's%.0s' $(seq 6))p"
[ "$(tr -cd '\f' <"$work/report/PRINTER.PRN" | wc -c)" -eq 4 ] || fail "report: not four form feeds"
run "$work/report" -o report.pdf
[ "$status" -eq 0 ] || fail "report: status $status ($err)"
pages=$($check text "$work/report/PRINTER.PRN" "$work/report/report.pdf") || fail "report: text round trip"
[ "$pages" = 5 ] || fail "report: $pages pages, expected 5"
# The paper is drawn once and every page shows that one drawing.
forms=$(grep -a -c '/Subtype /Form' "$work/report/report.pdf")
[ "$forms" -eq 1 ] || fail "report: the paper is held $forms times, expected once"
[ "$(grep -a -c '/XObject << /x[0-9]* [0-9]* 0 R >>' "$work/report/report.pdf")" -eq 5 ] ||
    fail "report: not every page shows the paper"

# --- 100 stocks: the printout runs on over the perforation; its 67th line opens page 2.
printout hundred "ls$(printf 'x\r4\r%.0s' $(seq 19))l"
run "$work/hundred" --plain
[ "$status" -eq 0 ] || fail "hundred: status $status ($err)"
pages=$($check text "$work/hundred/PRINTER.PRN" "$work/hundred/PRINTER.pdf") || fail "hundred: text round trip"
[ "${pages:-0}" -ge 2 ] || fail "hundred: $pages pages, expected more than one"
line67=$(iconv -f CP437 -t UTF-8 "$work/hundred/PRINTER.PRN" | sed -n '67p' | tr -d '\r' | sed 's/ *$//')
[ -n "$line67" ] || fail "hundred: line 67 of the printer file is empty"
page2=$(pdftotext -layout -f 2 -l 2 "$work/hundred/PRINTER.pdf" - | grep -v '^ *$' | head -1)
[ "$(echo $page2)" = "$(echo $line67)" ] || fail "hundred: page 2 starts with '$page2', not line 67 '$line67'"
[ "$($check green "$work/hundred/PRINTER.pdf")" = plain ] || fail "hundred: --plain shows green"

# --- A4 (the README's command): the same lines and columns, scaled to fit.
run "$work/sample" --paper a4 --plain -o reports.pdf
[ "$status" -eq 0 ] || fail "a4: status $status ($err)"
pdfinfo "$work/sample/reports.pdf" | grep -E '^Page size: +595.2[0-9]* x 841.8[0-9]* pts \(A4\)' >/dev/null ||
    fail "a4: not A4"
[ "$($check green "$work/sample/reports.pdf")" = plain ] || fail "a4: --plain shows green"
$check text "$work/sample/PRINTER.PRN" "$work/sample/reports.pdf" >/dev/null || fail "a4: word places"
run "$work/sample" --paper a4 -o a4.pdf
[ "$($check margins "$work/sample/a4.pdf")" = clear ] || fail "a4: drawn within a quarter inch of the edge"
collapsed() { pdftotext -layout "$1" - | tr -s ' ' | sed 's/^ //; s/ $//'; }
diff <(collapsed "$work/sample/reports.pdf") <(collapsed "$work/sample/PRINTER.pdf") >/dev/null ||
    fail "a4: the text differs from the letter printout"

# --- Odd input is printed as a printer would, never refused.
printf 'A\x1aB\x00C\tD\rE_\r\n\x01\x07\xaf\xa4\f%0200d\n' 0 >"$work/odd.prn"
head -c 300000 /dev/urandom >>"$work/odd.prn"
run "$work" odd.prn
[ "$status" -eq 0 ] || fail "odd input: status $status ($err)"
pdftotext -l 1 "$work/odd.pdf" - | grep -F 'A→B C' >/dev/null || fail "odd input: byte 26 is not →"

# --- Output: standard output, never the printer file itself, a folder that is not there.
run "$work/sample" -o -
[ "$status" -eq 0 ] && [ "$(head -c 5 "$work/out")" = "%PDF-" ] || fail "-o -: no PDF on standard output"
cp "$work/sample/PRINTER.PRN" "$work/same.pdf"
run "$work" -o same.pdf same.pdf
[ "$status" -eq 1 ] && cmp -s "$work/same.pdf" "$work/sample/PRINTER.PRN" || fail "output over the input: status $status"
run "$work" same.pdf
[ "$status" -eq 0 ] && [ -s "$work/same.pdf.pdf" ] || fail "FILE.pdf: not written to FILE.pdf.pdf"
run "$work/sample" -o "$work/no/such/folder/x.pdf"
[ "$status" -eq 1 ] && [[ "$err" == "sevranto-print: cannot create $work/no/such/folder/x.pdf: "* ]] ||
    fail "missing folder: status $status, '$err'"

# --- Bad input: status 1, a message naming the file, no PDF; an old PDF stays as it was.
mkdir -p "$work/bad"
echo old >"$work/bad/PRINTER.pdf"
run "$work/bad"
[ "$status" -eq 1 ] && [[ "$err" == "sevranto-print: no PRINTER.PRN here: print a report with L or P in sevranto first" ]] ||
    fail "missing: status $status, '$err'"
run "$work/bad" other.prn
[ "$status" -eq 1 ] && [[ "$err" == "sevranto-print: cannot read other.prn: No such file or directory" ]] ||
    fail "missing FILE: status $status, '$err'"
[ "$(cat "$work/bad/PRINTER.pdf")" = old ] || fail "missing: the old PDF changed"
: >"$work/bad/empty.prn"
run "$work/bad" empty.prn
[ "$status" -eq 1 ] && [[ "$err" == "sevranto-print: empty.prn is empty: there is nothing to print" ]] ||
    fail "empty: status $status, '$err'"
mkdir "$work/bad/folder.prn"
run "$work/bad" folder.prn
[ "$status" -eq 1 ] && [[ "$err" == "sevranto-print: cannot read folder.prn: not a regular file" ]] ||
    fail "folder: status $status, '$err'"
[ "$(ls -A "$work/bad" | tr '\n' ' ')" = "PRINTER.pdf empty.prn folder.prn " ] ||
    fail "bad input left files: $(ls -A "$work/bad")"

# --- A run killed halfway leaves neither a PDF nor a temporary file.
mkdir -p "$work/kill"
head -c 3000000 /dev/urandom >"$work/kill/big.prn"
(cd "$work/kill" && exec "$print" big.prn 2>/dev/null) &
pid=$!
sleep 0.3
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
killed=$?
if [ "$killed" -eq 137 ]; then
    [ "$(ls -A "$work/kill")" = "big.prn" ] || fail "killed run left: $(ls -A "$work/kill")"
else
    echo "note: the conversion ended (status $killed) before it could be killed"
    [ "$(ls -A "$work/kill" | tr '\n' ' ')" = "big.pdf big.prn " ] || fail "finished run left: $(ls -A "$work/kill")"
fi

# --- The command line.
run "$work" --help
[ "$status" -eq 0 ] && [[ "$out" == "usage: sevranto-print [-o OUT.pdf] [--paper letter|a4] [--plain] [--full-bleed] [FILE]"* ]] ||
    fail "--help: status $status"
run "$work" -V
[ "$status" -eq 0 ] && [[ "$out" =~ ^sevranto-print\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "-V: '$out'"
usage="usage: sevranto-print [-o OUT.pdf] [--paper letter|a4] [--plain] [--full-bleed] [FILE]"
while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    run "$work" $args
    [ "$status" -eq 2 ] && [ "$err" = "sevranto-print: $message"$'\n'"$usage" ] ||
        fail "'$args': status $status, '$err'"
done <<'EOF'
--bogus|unknown option '--bogus'
--paper b5|unknown paper 'b5' (letter or a4)
--paper|--paper: 1 required letter|a4 missing
-o|--output: 1 required OUT.pdf missing
a.prn b.prn|unexpected argument 'b.prn'
--full-bleed --paper a4|option '--full-bleed' is the fanfold sheet on letter paper, not on A4
EOF

[ "$failures" -eq 0 ] && echo "all sevranto-print checks passed"
exit $((failures > 0))
