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
for f in bin/sevranto bin/sevranto-replay bin/sevranto-csv bin/sevranto-print share/man/man1/sevranto.1 \
         share/man/man1/sevranto-replay.1 share/man/man1/sevranto-csv.1 share/man/man1/sevranto-print.1 \
         share/sevranto/examples/SEVRANTO.POR share/sevranto/examples/TODAY.NEW share/sevranto/examples/SEVRANTO.ADD; do
  printf '%s\n' "$paths" | grep -qx "./usr/$f" || fail "missing /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libncursesw6 libcsv3 libcairo2 libfontconfig1 fonts-dejavu-core; do
  [[ ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
version=$("$work/root/usr/bin/sevranto" --version)
[[ "$version" == "sevranto "[0-9]* ]] || fail "sevranto --version: $version"
help=$("$work/root/usr/bin/sevranto-csv" --help)
for word in quotes export add; do
  [[ "$help" == *"$word"* ]] || fail "sevranto-csv --help lacks $word"
done
csv_version=$("$work/root/usr/bin/sevranto-csv" --version)
[ "$csv_version" = "sevranto-csv ${version#sevranto }" ] || fail "sevranto-csv --version: $csv_version"
! readelf -S "$work/root/usr/bin/sevranto-csv" | grep -q '\.symtab' || fail "sevranto-csv is not stripped"
print_version=$("$work/root/usr/bin/sevranto-print" --version)
[ "$print_version" = "sevranto-print ${version#sevranto }" ] || fail "sevranto-print --version: $print_version"
echo "package: $(basename "$deb"), $(printf '%s\n' "$paths" | grep -c -v '/$') files"
