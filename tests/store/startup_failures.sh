#!/usr/bin/env bash
# The program must end with a non-zero status, and without hanging, when its
# database is missing, keyed differently or not a database at all.
set -u
program=$1
work=$(mktemp -d)
# A writer's own copy elsewhere on this machine must not stand in for the missing one.
export XDG_DATA_HOME="$work/xdg"
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/quillora"
export QUILLORA_NONINTERACTIVE=1

check() {
  local what=$1
  timeout 20 "$work/quillora" >/dev/null 2>&1
  local status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "FAIL: $what: exit status $status"
    exit 1
  fi
  echo "ok: $what (exit $status)"
}

check "missing database"
head -c 8192 /dev/urandom > "$work/lyrkabm.dll"
check "not a database"
rm "$work/lyrkabm.dll"
mkdir "$work/data"
QUILLORA_DB_KEY="a different key" "$2" "$work/data" "$work/lyrkabm.dll" >/dev/null
check "wrong key"
