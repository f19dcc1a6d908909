#!/usr/bin/env bash
# Builds the programs and runs them on an example: EMITTOR shows what came
# out (and the extracted program is compiled and run when Free Pascal is
# installed), then PRINTOR formats the same example and the start of its
# Qel document is shown, and lithtml makes the document one HTML page,
# which is kept beside the example's source.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target emittor printor lithtml >/dev/null
example="${1:-$(ls -d examples/*/ | head -n 1)}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The example runs where it stands in the project, two levels below the
# library it may include.
work="$tmp/examples/$(basename "$example")"
mkdir -p "$work"
cp -r "$example"/. "$work"
cp -r lib "$tmp/lib"
args=()
if [ -f "$work/args" ]; then mapfile -t args < "$work/args"; fi
echo "== emittor ${args[*]}"
(cd "$work" && "$top/build/extractor/emittor" "${args[@]}") || true
echo
for f in "$work"/*.PAS "$work"/*.POO; do
  [ -e "$f" ] || continue
  echo "== $(basename "$f")"
  tr -d '\r' < "$f"
done
pas=$(ls "$work"/*.PAS 2>/dev/null | head -n 1 || true)
if [ -n "$pas" ] && command -v fpc >/dev/null 2>&1; then
  (cd "$work" && fpc -Mtp -v0 "$(basename "$pas")" >/dev/null && echo "== running the program" &&
    ./"$(basename "$pas" .PAS)")
fi

# PRINTOR takes the master and at most one change file, and no options:
# the example's printor_args, or its arguments cut before any option.
echo
pargs=()
if [ -f "$work/printor_args" ]; then
  mapfile -t pargs < "$work/printor_args"
else
  for a in "${args[@]}"; do
    case "$a" in
      *-*) a="${a%%-*}" ;;
      */*) a="${a%%/*}" ;;
    esac
    if [ -n "$a" ] && [ ${#pargs[@]} -lt 2 ]; then pargs+=("$a"); fi
  done
fi
# A fresh copy: the compiled program beside the source would be taken for
# a master file named without its extension.
fresh="$tmp/format/examples/$(basename "$example")"
mkdir -p "$fresh"
cp -r "$example"/. "$fresh"
cp -r lib "$tmp/format/lib"
echo "== printor ${pargs[*]}"
(cd "$fresh" && "$top/build/formatter/printor" "${pargs[@]}") || true
echo
for f in "$fresh"/*.QEL; do
  [ -e "$f" ] || continue
  echo "== $(basename "$f") (the first 40 of its $(wc -l < "$f") lines)"
  tr -d '\r' < "$f" | head -n 40
done

# lithtml makes the Qel document one HTML page; the example's page is kept
# beside its source, where it is checked in.
for f in "$fresh"/*.QEL; do
  [ -e "$f" ] || continue
  name=$(basename "$f" .QEL)
  echo "== lithtml $name.QEL"
  (cd "$fresh" && "$top/build/lithtml/lithtml" "$name.QEL") || true
  cp "$fresh/$name.html" "${example%/}/$name.html"
  echo "== ${example%/}/$name.html ($(wc -c < "$fresh/$name.html") bytes: open it in a browser)"
done
