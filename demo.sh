#!/usr/bin/env bash
# Builds EMITTOR, runs it on an example and shows what came out; compiles and
# runs the extracted program when Free Pascal is installed.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target emittor >/dev/null
example="${1:-$(ls -d examples/*/ | head -n 1)}"
work=$(mktemp -d)
cp -r "$example"/. "$work"
args=()
if [ -f "$work/args" ]; then mapfile -t args < "$work/args"; fi
echo "== emittor ${args[*]}"
(cd "$work" && "$OLDPWD/build/extractor/emittor" "${args[@]}") || true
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
rm -rf "$work"
