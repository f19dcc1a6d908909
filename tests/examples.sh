#!/usr/bin/env bash
# Runs every literate program under the examples folder end to end:
# extract it with emittor, compile the Pascal file with `fpc -Mtp`, run
# the program and compare what it prints with the example's expected_output.
# An example that holds a Qel document is also formatted with printor, and
# the document is compared byte for byte.
#
# Usage: examples.sh [--printor PRINTOR] EMITTOR EXAMPLES_DIR [NAME...]
#
# Without --printor, printor is looked for in the build tree beside emittor
# (formatter/printor next to extractor/emittor); it is needed only by the
# examples that hold a Qel document.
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
#   NAME.QEL          (optional) the exact bytes of the Qel document that
#                     printor writes; with it the example is formatted too
#   NAME.html         (optional, with NAME.QEL) the exact bytes of the page
#                     that lithtml makes of the Qel document
#   NAME.printor.console
#                     (optional, with NAME.QEL) the exact console output of
#                     that printor run; without it the run must end with
#                     exit code 0, "Done." and no errors (warnings pass)
#   printor_args      (optional) the printor arguments, one per line; by
#                     default the emittor arguments with their options
#                     left out, at most two (the master and a change file)
# The program runs in the folder where it was extracted, so it can open its
# string pool file there.

set -u

printor=""
if [ "${1:-}" = "--printor" ] && [ $# -ge 2 ]; then
  printor=$(realpath -m "$2")
  shift 2
fi

if [ $# -lt 2 ]; then
  echo "usage: $0 [--printor PRINTOR] EMITTOR EXAMPLES_DIR [NAME...]" >&2
  exit 2
fi

emittor=$(realpath "$1")
examples=$(realpath "$2")
shift 2
if [ -z "$printor" ]; then
  printor=$(realpath -m "$(dirname "$emittor")/../formatter/printor")
fi
# lithtml is looked for beside printor; it is needed only by the examples
# that hold a page.
lithtml=$(realpath -m "$(dirname "$printor")/../lithtml/lithtml")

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
# The examples run where they stand in the project, two levels below the
# library they may include (@i ..\..\lib\pool.chi).
library=$(realpath -m "$examples/../lib")
for tree in extract format; do
  mkdir -p "$work/$tree/examples"
  if [ -d "$library" ]; then cp -r "$library" "$work/$tree/lib"; fi
done

failures=0

fail() {
  echo "FAIL $name: $*"
  failures=$((failures + 1))
}

# Copies an example's sources to a work folder; the expectations stay
# behind.
copy_sources() {
  local f
  for f in "$1"/*; do
    case "$(basename "$f")" in
      args|printor_args|expected_output|expected_pascal|*.QEL|*.html|*.printor.console) ;;
      *) cp -r "$f" "$2/" ;;
    esac
  done
}

# The printor arguments: printor_args, or the emittor arguments with each
# one cut before an attached option (as the programs read file names), the
# empty ones left out, at most two.
printor_arguments() {
  local src="$1" line
  if [ -f "$src/printor_args" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      [ -n "$line" ] && printf '%s\n' "$line"
    done < "$src/printor_args"
    return
  fi
  local n=0
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      *-*) line="${line%%-*}" ;;
      */*) line="${line%%/*}" ;;
    esac
    [ -z "$line" ] && continue
    [ $n -ge 2 ] && break
    printf '%s\n' "$line"
    n=$((n + 1))
  done < "$src/args"
}

# Formats an example that holds a Qel document and compares the document
# (and the console, when its expectation is there) byte for byte.
format_example() {
  local src="$examples/$name"
  local qels=()
  local f
  for f in "$src"/*.QEL; do
    [ -f "$f" ] && qels+=("$f")
  done
  [ ${#qels[@]} -eq 0 ] && return
  if [ ! -x "$printor" ]; then
    fail "printor not found at $printor"
    return
  fi
  local dir="$work/format/examples/$name"
  mkdir -p "$dir"
  copy_sources "$src" "$dir"
  local args=()
  mapfile -t args < <(printor_arguments "$src")

  local rc
  (cd "$dir" && "$printor" "${args[@]}") > "$dir/.console" 2>&1
  rc=$?
  local consoles=("$src"/*.printor.console)
  if [ -f "${consoles[0]}" ]; then
    if ! cmp -s "${consoles[0]}" "$dir/.console"; then
      fail "printor console differs from $(basename "${consoles[0]}")"
      diff "${consoles[0]}" "$dir/.console"
      return
    fi
  else
    local console
    console=$(cat "$dir/.console")
    if [ $rc -ne 0 ] || [[ "$console" != *"Done."* ]] ||
       { [[ "$console" != *"(No errors were found.)" ]] &&
         [[ "$console" != *"(Did you see the warning message above?)" ]]; }; then
      fail "printor exit code $rc, without a normal end"
      cat "$dir/.console"
      echo
      return
    fi
  fi

  local qel
  for qel in "${qels[@]}"; do
    local got="$dir/$(basename "$qel")"
    if [ ! -f "$got" ]; then
      fail "printor wrote no $(basename "$qel")"
      ls "$dir"
      return
    fi
    if ! cmp -s "$qel" "$got"; then
      fail "$(basename "$qel") differs"
      diff <(tr -d '\r' < "$qel") <(tr -d '\r' < "$got")
      cmp "$qel" "$got"
      return
    fi
  done
  local page
  for page in "$src"/*.html; do
    [ -f "$page" ] || continue
    if [ ! -x "$lithtml" ]; then
      fail "lithtml not found at $lithtml"
      return
    fi
    local qel_name
    qel_name="$(basename "$page" .html).QEL"
    if ! (cd "$dir" && "$lithtml" "$qel_name" > .lithtml 2>&1); then
      fail "lithtml $qel_name did not end cleanly"
      cat "$dir/.lithtml"
      return
    fi
    if ! cmp -s "$page" "$dir/$(basename "$page")"; then
      fail "$(basename "$page") differs"
      diff "$page" "$dir/$(basename "$page")" | head -n 40
      return
    fi
  done
  echo "ok   $name (formatted)"
}

run_example() {
  local src="$examples/$name"
  local dir="$work/extract/examples/$name"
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
  copy_sources "$src" "$dir"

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
  format_example
done

if [ $failures -ne 0 ]; then
  echo "$failures example(s) failed"
  exit 1
fi
echo "all ${#names[@]} example(s) passed"
