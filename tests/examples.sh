#!/usr/bin/env bash
# Runs every literate program under the examples folder end to end:
# extract it with emittor, compile the Pascal file with `fpc -Mtp`, run
# the program and compare what it prints with the example's expected_output.
#
# Usage: examples.sh EMITTOR EXAMPLES_DIR [NAME...]
#
# An example is a folder holding the .lit file and its change and include
# files, plus:
#   args              the emittor arguments, one per line
#   expected_output   exactly what the compiled program prints
#   expected_pascal   (optional) the exact bytes of the Pascal file; an
#                     example with this file and without expected_output
#                     is only extracted and compared, not compiled (used
#                     for inline machine code, which only the 16-bit
#                     target runs)
# The program runs in the folder where it was extracted, so it can open its
# string pool file there.

set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 EMITTOR EXAMPLES_DIR [NAME...]" >&2
  exit 2
fi

emittor=$(realpath "$1")
examples=$(realpath "$2")
shift 2

if [ ! -x "$emittor" ]; then
  echo "examples: emittor not found at $emittor" >&2
  exit 1
fi
if ! command -v fpc >/dev/null 2>&1; then
  echo "examples: the Free Pascal compiler 'fpc' is not installed" \
       "(on Debian or Ubuntu: apt-get install fp-compiler)" >&2
  exit 1
fi

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for d in "$examples"/*/; do
    names+=("$(basename "$d")")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "examples: no examples in $examples" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0

fail() {
  echo "FAIL $name: $*"
  failures=$((failures + 1))
}

run_example() {
  local src="$examples/$name"
  local dir="$work/$name"
  if [ ! -f "$src/args" ]; then
    fail "no args file"
    return
  fi
  if [ ! -f "$src/expected_output" ] && [ ! -f "$src/expected_pascal" ]; then
    fail "neither expected_output nor expected_pascal"
    return
  fi
  mkdir -p "$dir"
  # Only the sources go to the work folder; the expectations stay behind.
  local f
  for f in "$src"/*; do
    case "$(basename "$f")" in
      args|expected_output|expected_pascal) ;;
      *) cp -r "$f" "$dir/" ;;
    esac
  done

  local args=()
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    args+=("$line")
  done < "$src/args"

  local rc
  (cd "$dir" && "$emittor" "${args[@]}") > "$dir/.console" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    fail "emittor exit code $rc"
    cat "$dir/.console"
    return
  fi
  if [ "$(tail -c 23 "$dir/.console")" != "(No errors were found.)" ]; then
    fail "emittor did not end with (No errors were found.)"
    cat "$dir/.console"
    echo
    return
  fi

  local pas=()
  for f in "$dir"/*.PAS; do
    [ -f "$f" ] && pas+=("$f")
  done
  if [ ${#pas[@]} -ne 1 ]; then
    fail "expected one .PAS file, found ${#pas[@]}"
    return
  fi

  if [ -f "$src/expected_pascal" ]; then
    if ! cmp -s "$src/expected_pascal" "${pas[0]}"; then
      fail "Pascal file differs from expected_pascal"
      diff <(tr -d '\r' < "$src/expected_pascal") <(tr -d '\r' < "${pas[0]}")
      cmp "$src/expected_pascal" "${pas[0]}"
      return
    fi
  fi

  if [ ! -f "$src/expected_output" ]; then
    echo "ok   $name (extracted only)"
    return
  fi

  if ! (cd "$dir" && fpc -Mtp -v0 -o"$dir/program.bin" "${pas[0]}") \
       > "$dir/.fpc" 2>&1; then
    fail "fpc could not compile $(basename "${pas[0]}")"
    cat "$dir/.fpc"
    return
  fi

  (cd "$dir" && timeout 10 ./program.bin < /dev/null) > "$dir/.output" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    fail "the program ended with exit code $rc"
    cat "$dir/.output"
    return
  fi
  if ! cmp -s "$src/expected_output" "$dir/.output"; then
    fail "output differs from expected_output"
    diff "$src/expected_output" "$dir/.output"
    return
  fi
  echo "ok   $name"
}

for name in "${names[@]}"; do
  if [ ! -d "$examples/$name" ]; then
    echo "FAIL $name: no such example"
    failures=$((failures + 1))
    continue
  fi
  run_example
done

if [ $failures -ne 0 ]; then
  echo "$failures example(s) failed"
  exit 1
fi
echo "all ${#names[@]} example(s) passed"
