#!/usr/bin/env bash
# Builds DirSynqR (release) and starts it; arguments are passed to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target dirsyn42
exec "$root/build/release/shell/dirsyn42" "$@"
