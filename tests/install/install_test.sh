#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a writer would: the
# checker judges a poem from the installed seed; the program, run by a user who
# cannot write to the program's folder, keeps its works in that user's
# ~/.local/share/quillora; the desktop entry and metainfo validate; the Debian
# package is made and listed.
set -euo pipefail
build=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R a+rX "$prefix"
echo "ok: installed into a temporary prefix"

version=$("$prefix/bin/quillora-check" --version)
case "$version" in "quillora-check "[0-9]*) echo "ok: $version" ;; *) echo "FAIL: --version said '$version'"; exit 1 ;; esac

# The writer: nobody when this runs as root (so the program's folder is not
# writable for it), else this user with the program's folder made read-only.
home=$work/home
mkdir -p "$home"
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  as_writer=(runuser -u nobody --)
else
  chmod a-w "$prefix/bin"
  as_writer=()
fi
writer_env=(env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen QUILLORA_NONINTERACTIVE=1 LANG=C.UTF-8)

judged=$(printf '白日依山尽\n黄河入海流\n欲穷千里目\n更上一层楼\n' |
  "${as_writer[@]}" "${writer_env[@]}" "$prefix/bin/quillora-check" --book 平水韵 --json)
case "$judged" in *'●'*'○'*) echo "ok: the installed checker judges from the installed seed" ;;
  *) echo "FAIL: judgement: $judged"; exit 1 ;; esac

"$probe" write-sj "$work/backup.sj" 登鹳雀楼
chmod a+r "$work/backup.sj"
"${as_writer[@]}" "${writer_env[@]}" "$prefix/bin/quillora" --import "$work/backup.sj"
copy=$home/.local/share/quillora/lyrkabm.dll
[ -f "$copy" ] || { echo "FAIL: no writer's copy at $copy"; exit 1; }
[ ! -e "$prefix/bin/lyrkabm.dll" ] || { echo "FAIL: a database was made in the program's folder"; exit 1; }
count=$("$probe" count-works "$copy" 登鹳雀楼)
[ "$count" = 1 ] || { echo "FAIL: $count works saved in the writer's copy"; exit 1; }
echo "ok: the work is saved in the writer's own copy"
"${as_writer[@]}" "${writer_env[@]}" "$prefix/bin/quillora" --version | grep -q "$copy" ||
  { echo "FAIL: --version does not name the writer's copy"; exit 1; }
echo "ok: --version names the writer's copy"

# The windows come up on the writer's copy and stay up until closed.
"${as_writer[@]}" "${writer_env[@]}" "$prefix/bin/quillora" &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "FAIL: the installed program ended at start ($?)"; exit 1; }
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "ok: the installed program starts"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.quillora.Quillora.desktop"
  echo "ok: desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.quillora.Quillora.metainfo.xml"
  echo "ok: appstreamcli validate"
fi
[ -f "$prefix/share/man/man1/quillora-check.1" ] && [ -f "$prefix/share/icons/hicolor/scalable/apps/quillora.svg" ]

if command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
  deb=$(ls "$work"/deb/quillora_*.deb)
  echo "ok: built $(basename "$deb")"
  dpkg-deb -f "$deb" Depends
  dpkg-deb -c "$deb" | awk '{print $6}'
fi
