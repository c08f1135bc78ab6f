#!/usr/bin/env bash
# The Debian package of this build: built with CPack, extracted with
# dpkg-deb, and its programs run from the extracted tree.
# usage: package_test.sh PATH/TO/sevranto PATH/TO/sevranto-replay
set -eu
build=$(cd "$(dirname "$1")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

timeout 120 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/sevranto_*.deb)

# Every file under /usr; the programs, their man pages and the examples.
paths=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(printf '%s\n' "$paths" | grep -v '^\./usr/' | grep -v '^\./$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for f in bin/sevranto bin/sevranto-replay bin/sevranto-csv bin/sevranto-print bin/sevranto-html share/man/man1/sevranto.1.gz \
         share/man/man1/sevranto-replay.1.gz share/man/man1/sevranto-csv.1.gz share/man/man1/sevranto-print.1.gz \
         share/man/man1/sevranto-html.1.gz \
         share/doc/sevranto/copyright share/doc/sevranto/changelog.gz share/sevranto/examples/SEVRANTO.POR share/sevranto/examples/TODAY.NEW share/sevranto/examples/SEVRANTO.ADD; do
  printf '%s\n' "$paths" | grep -qx "./usr/$f" || fail "missing /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libncursesw6 libcsv3 libcairo2 libfontconfig1 fonts-dejavu-core libnettle8; do
  [[ ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\.[^@\ ]+\>$ ]] || fail "Maintainer is not Name <address>: $maintainer"
long=$(dpkg-deb -f "$deb" Description | awk 'length($0) >= 80' || true)
[ -z "$long" ] || fail "description lines of 80 characters or more: $long"

dpkg-deb -x "$deb" "$work/root"
# gzip -9n: no name and no time in the header (flags byte 0, time 0), best
# compression (extra flags 2).
for gz in "$work"/root/usr/share/man/man1/*.gz "$work/root/usr/share/doc/sevranto/changelog.gz"; do
  header=$(od -An -tx1 -N10 "$gz" | tr -d ' \n')
  [ "${header:6:10}" = "0000000000" ] && [ "${header:16:2}" = "02" ] || fail "$gz is not gzip -9n: $header"
done
head -1 "$work/root/usr/share/doc/sevranto/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
version=$("$work/root/usr/bin/sevranto" --version)
[[ "$version" == "sevranto "[0-9]* ]] || fail "sevranto --version: $version"
gzip -dc "$work/root/usr/share/doc/sevranto/changelog.gz" | head -1 | grep -q "^sevranto (${version#sevranto }) " ||
  fail "the changelog's first entry is not version ${version#sevranto }"
# The help names the sample folder of this installation, and its lines start
# a portfolio folder from it; run again, they keep what the folder holds.
samples="$work/root/usr/share/sevranto/examples"
program_help=$("$work/root/usr/bin/sevranto" --help)
[[ "$program_help" == *"The sample portfolio is installed in $samples"$'\n'* ]] ||
  fail "sevranto --help does not name $samples: $program_help"
start_lines=$(printf '%s\n' "$program_help" | sed -n 's/^  \(mkdir -p .*\|cp -n .*\)$/\1/p')
[ "$(printf '%s\n' "$start_lines" | wc -l)" -eq 2 ] || fail "sevranto --help: the start lines: $start_lines"
mkdir "$work/home"
HOME="$work/home" bash -eu -c "$start_lines" || fail "the start lines of the help fail"
cmp -s "$samples/SEVRANTO.POR" "$work/home/stocks/SEVRANTO.POR" || fail "the start lines copy no sample"
echo mine >"$work/home/stocks/SEVRANTO.POR"
HOME="$work/home" bash -eu -c "$start_lines" || fail "the start lines fail when run again"
[ "$(cat "$work/home/stocks/SEVRANTO.POR")" = mine ] || fail "the start lines run again replace the portfolio"
# The README gives the same lines, for the package's /usr.
readme=$(cat "$(dirname "$0")/../../README.md")
[[ "$readme" == *$'```\n'"${start_lines//$samples//usr/share/sevranto/examples}"$'\n'"cd ~/stocks && sevranto"$'\n```'* ]] ||
  fail "the README does not give the start lines of the help"

# The README's install in the home folder: all four programs in PREFIX/bin,
# and the help names the sample folder under PREFIX.
[[ "$readme" == *$'\nmake install PREFIX=$HOME/.local\n'* ]] || fail "the README lacks its make install line"
timeout 120 cmake --install "$build" --prefix "$work/local" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
for p in sevranto sevranto-replay sevranto-csv sevranto-print sevranto-html; do
  [ -x "$work/local/bin/$p" ] || fail "make install puts no $p in PREFIX/bin"
done
local_help=$("$work/local/bin/sevranto" --help)
[[ "$local_help" == *"installed in $work/local/share/sevranto/examples"$'\n'* ]] ||
  fail "the installed sevranto --help does not name PREFIX/share/sevranto/examples"
# and the README gives its start lines for that install, under ~/.local.
local_lines=$(printf '%s\n' "$local_help" | sed -n 's/^  \(mkdir -p .*\|cp -n .*\)$/\1/p')
[[ "$readme" == *$'```\n'"${local_lines//"$work/local"/"~/.local"}"$'\n'"cd ~/stocks && sevranto"$'\n```'* ]] ||
  fail "the README does not give the start lines for make install PREFIX=\$HOME/.local"
help=$("$work/root/usr/bin/sevranto-csv" --help)
for word in quotes export add; do
  [[ "$help" == *"$word"* ]] || fail "sevranto-csv --help lacks $word"
done
csv_version=$("$work/root/usr/bin/sevranto-csv" --version)
[ "$csv_version" = "sevranto-csv ${version#sevranto }" ] || fail "sevranto-csv --version: $csv_version"
! readelf -S "$work/root/usr/bin/sevranto-csv" | grep -q '\.symtab' || fail "sevranto-csv is not stripped"
print_version=$("$work/root/usr/bin/sevranto-print" --version)
[ "$print_version" = "sevranto-print ${version#sevranto }" ] || fail "sevranto-print --version: $print_version"
html_version=$("$work/root/usr/bin/sevranto-html" --version)
[ "$html_version" = "sevranto-html ${version#sevranto }" ] || fail "sevranto-html --version: $html_version"
(cd "$work" && cp "$work"/root/usr/share/sevranto/examples/* . && "$work/root/usr/bin/sevranto-html" >/dev/null) ||
  fail "sevranto-html on the installed examples"
grep -q '<table id="stocks">' "$work/SEVRANTO.html" || fail "sevranto-html wrote no table"
# Debian's checker, when it is installed (scripts/bootstrap installs it):
# no error and no warning; its notes (I:) are allowed.
if command -v lintian >/dev/null; then
  timeout 300 lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
  ! grep -E '^[EW]: ' "$work/lintian.log" || fail "lintian reports errors or warnings"
else
  echo "package: lintian is not installed; its check is left out" >&2
fi
echo "package: $(basename "$deb"), $(printf '%s\n' "$paths" | grep -c -v '/$') files"
