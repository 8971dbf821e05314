#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and runs the installed game from a folder far
# from the source tree: `check` of all content and a headless script must work, and no
# source or build path may be written into the installed program. Then packs the .deb and
# checks its contents and dependencies.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR [sanitized]
# (a sanitizer build keeps its checks' source locations, so the path check is left out there)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
sanitized=${3:-}
work=$(mktemp -d /tmp/drivetown-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr --strip > "$work/install.log"
game="$work/root/usr/games/drivetown"
[ -x "$game" ] || fail "no program at usr/games/drivetown"
for f in usr/share/games/drivetown/build.json usr/share/applications/drivetown.desktop \
         usr/share/metainfo/org.drivetown.Drivetown.metainfo.xml usr/share/man/man6/drivetown.6 \
         usr/share/icons/hicolor/16x16/apps/drivetown.png usr/share/icons/hicolor/512x512/apps/drivetown.png \
         usr/share/icons/hicolor/scalable/apps/drivetown.svg; do
  [ -f "$work/root/$f" ] || fail "missing $f"
done
if [ -z "$sanitized" ] && grep -qF "$source" "$game"; then
  fail "the installed program holds the source path $source"
fi

# Moved away from where it was installed and run from another folder, it still finds its
# content beside itself; the source tree's content is out of its reach.
mv "$work/root" "$work/moved"
game="$work/moved/usr/games/drivetown"
cd "$work"
unset DRIVETOWN_DATA_DIR
"$game" --version | grep -q "^drivetown [0-9]" || fail "--version"
"$game" check > "$work/check.log" 2>&1 || { cat "$work/check.log"; fail "check of the installed content"; }
printf 'load 0\nframes 5\nprefs money.moneyy\n' > "$work/script.txt"
"$game" --headless --script "$work/script.txt" --prefs :memory: > "$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "headless script"; }

# Without its content the program says where it looked.
mv "$work/moved/usr/share/games/drivetown" "$work/hidden"
if "$game" check > "$work/missing.log" 2>&1; then fail "ran without content"; fi
grep -q "share/games/drivetown" "$work/missing.log" || { cat "$work/missing.log"; fail "missing-content message"; }
DRIVETOWN_DATA_DIR="$work/hidden" "$game" check > /dev/null || fail "DRIVETOWN_DATA_DIR"
"$game" --data-dir "$work/hidden" check > /dev/null || fail "--data-dir"

desktop-file-validate "$work/moved/usr/share/applications/drivetown.desktop"
appstreamcli validate --no-net "$work/moved/usr/share/metainfo/org.drivetown.Drivetown.metainfo.xml" > /dev/null
man --warnings -l "$work/moved/usr/share/man/man6/drivetown.6" > /dev/null 2> "$work/man.log"
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "manual page warnings"; }

# The Debian package: the same files, and the libraries it links found by dpkg-shlibdeps.
(cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/deb/drivetown_*.deb)
dpkg-deb -c "$deb" > "$work/deb.list"
grep -q "./usr/games/drivetown$" "$work/deb.list" || fail "the package holds no usr/games/drivetown"
grep -q "./usr/share/games/drivetown/build.json$" "$work/deb.list" || fail "the package holds no content"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libbullet libsqlite3 libepoxy fonts-dejavu-core; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
echo "install test: ok"
