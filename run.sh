#!/usr/bin/env bash
# Installs what is missing, builds Quillora and starts it on its bundled
# database (made beside the program only where none exists yet).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/quillora "$@"
