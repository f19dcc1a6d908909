#!/usr/bin/env bash
# The edit-extract-compile loop of examples/Makefile, as a user runs it on
# an example: a clean build runs the program; an error in the source (and a
# fatal stop) makes make fail and leaves the earlier Pascal and pool files
# exactly as they were, times included, with nothing new beside them, so the
# next make extracts again; the document and the page are made on request;
# clean removes what the rules made and nothing else.
#
# Usage: makefile_loop.sh BUILD_DIR PROJECT_DIR
# Exits with 77 (skipped) when fpc or make is missing.
set -u
build=$(realpath "$1")
project=$(realpath "$2")
for tool in fpc make; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/examples"
cp -r "$project/examples/greet" "$work/examples/greet"
cp "$project/examples/Makefile" "$work/examples/Makefile"
cp -r "$project/lib" "$work/lib"
cd "$work/examples/greet" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
mk() { make -s -f ../Makefile BUILD="$build" "$@" >"$work/make.log" 2>&1; }
listing() { ls -A | sort; }
stamp() { stat -c '%Y %s' "$@"; }

mk || fail "the first make failed: $(cat "$work/make.log")"
grep -qxF "Hello, world!" "$work/make.log" || fail "the program did not run: $(cat "$work/make.log")"
for f in greet greet.PAS greet.POO; do [ -e "$f" ] || fail "make left no $f"; done

cp -p greet.PAS greet.POO "$work/"
before_files=$(listing)
before_stamp=$(stamp greet.PAS greet.POO)
cp greet.lit "$work/greet.lit.good"

# An error EMITTOR reports (an unclosed comment in a new section), then a
# fatal stop (a missing include file): make fails each time, and again when
# called once more, since the earlier Pascal file is still older than the
# source.
printf '@ An error.\n@p {\n' >>greet.lit
touch -d '+2 seconds' greet.lit
for round in error error-again; do
  if mk; then fail "$round: make succeeded"; fi
  grep -qF "(Pardon me, but I think I spotted something wrong.)" "$work/make.log" ||
    fail "$round: EMITTOR did not run: $(cat "$work/make.log")"
  cmp -s greet.PAS "$work/greet.PAS" || fail "$round: greet.PAS changed"
  cmp -s greet.POO "$work/greet.POO" || fail "$round: greet.POO changed"
  [ "$(stamp greet.PAS greet.POO)" = "$before_stamp" ] || fail "$round: the files' times changed"
  [ "$(listing)" = "$before_files" ] || fail "$round: files left: $(listing)"
done

cp "$work/greet.lit.good" greet.lit
printf '@ A missing include.\n@i nowhere\n' >>greet.lit
touch -d '+2 seconds' greet.lit
if mk; then fail "fatal: make succeeded"; fi
grep -qF "(That was a fatal error, my friend.)" "$work/make.log" || fail "fatal: $(cat "$work/make.log")"
cmp -s greet.PAS "$work/greet.PAS" || fail "fatal: greet.PAS changed"
[ "$(listing)" = "$before_files" ] || fail "fatal: files left: $(listing)"

# Mended, the loop goes on.
cp "$work/greet.lit.good" greet.lit
touch -d '+2 seconds' greet.lit
mk || fail "make after the mend failed: $(cat "$work/make.log")"

# clean removes the program and its files, but not the document and page
# that stand beside the example and that make did not write.
mk clean || fail "clean failed"
for f in greet greet.o greet.PAS greet.POO .made-by-make; do [ ! -e "$f" ] || fail "clean left $f"; done
for f in greet.lit args expected_output greet.QEL greet.html; do [ -e "$f" ] || fail "clean removed $f"; done

mk html || fail "make html failed: $(cat "$work/make.log")"
cmp -s greet.QEL "$project/examples/greet/greet.QEL" || fail "make doc wrote another document"
mk clean || fail "clean failed"
for f in greet.QEL greet.html; do [ ! -e "$f" ] || fail "clean left $f, which make wrote"; done

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "the make loop behaves"
