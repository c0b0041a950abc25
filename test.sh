#!/usr/bin/env bash
# Installs what is missing, builds Quillora with its tests and runs every test.
# Window tests use Qt's offscreen platform unless a display is asked for.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# CI turns warnings into errors.
werror=()
[ "${CI:-}" = true ] && werror=(-DQUILLORA_WERROR=ON)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
