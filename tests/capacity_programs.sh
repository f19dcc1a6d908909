#!/usr/bin/env bash
# The large programs of tests/tools/large_programs.py (a block of 10,000
# statements, an array constant of 5,000 reals, a case statement of 2,000
# labels): with the usual capacities both programs stop at them with a
# capacity message; with --capacity=8 both go through without one, the Qel
# files hold every statement, item and label as a small program has them,
# and the extracted program, compiled with `fpc -Mtp` when fpc is present,
# prints what it should.
#
# Usage: capacity_programs.sh EMITTOR PRINTOR
set -u
emittor="$1"
printor="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/tools/large_programs.py" "$work" || exit 1
cd "$work"
failed=0
fail() {
  echo "FAIL $1"
  failed=1
}
for name in block array cases; do
  for program in "$emittor" "$printor"; do
    what="$(basename "$program") $name"
    "$program" "$name.lit" > usual.txt
    code=$?
    [ "$code" -eq 3 ] || fail "$what: exit code $code with the usual capacities"
    grep -q '^! Sorry, .* capacity exceeded' usual.txt ||
      fail "$what: no capacity message with the usual capacities"
    "$program" "$name.lit" --capacity=8 > large.txt
    code=$?
    [ "$code" -eq 0 ] || fail "$what: exit code $code with --capacity=8"
    if grep -q 'Sorry' large.txt; then fail "$what: a capacity message with --capacity=8"; fi
    grep -q 'Done\.' large.txt || fail "$what: no Done. with --capacity=8"
  done
  [ -s "$name.QEL" ] || fail "printor $name: no Qel file"
  if command -v fpc > /dev/null; then
    if fpc -Mtp -v0 "$name.PAS" > fpc.txt 2>&1; then
      ./"$name" > output.txt || fail "$name: the compiled program failed"
      cmp -s output.txt "$name.expected" || fail "$name: prints $(cat output.txt)"
    else
      cat fpc.txt
      fail "$name: fpc -Mtp does not compile the Pascal file"
    fi
  fi
done
python3 "$here/tools/large_programs.py" --check . || fail "the Qel files"
[ "$failed" -eq 0 ] && echo "capacity programs: all passed"
exit "$failed"
