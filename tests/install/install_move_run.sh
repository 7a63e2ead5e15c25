#!/usr/bin/env bash
# usage: install_move_run.sh BUILD_DIR WORK_DIR SOURCE_DIR VERSION
# Installs the build into WORK_DIR/first, checks every file is in its place, moves the whole
# prefix to WORK_DIR/moved and plays the moved copy headless: it must find its own data.
set -euo pipefail
build=$1 work=$2 source=$3 version=$4
fail() { echo "install test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/first" > "$work/install.log"

for f in bin/pitfolk share/pitfolk/scenes/Main.toml share/pitfolk/scenes/Main_Cats.toml \
    share/pitfolk/scenes/screens.toml share/pitfolk/scenes/LargeNumberDemo.toml \
    share/pitfolk/icons/pitfolk.png share/icons/hicolor/256x256/apps/pitfolk.png \
    share/applications/org.pitfolk.Pitfolk.desktop \
    share/metainfo/org.pitfolk.Pitfolk.metainfo.xml share/doc/pitfolk/LICENSE \
    share/doc/pitfolk/CHANGELOG.md; do
  [ -f "$work/first/$f" ] || fail "$f is not installed"
done
[ -x "$work/first/bin/pitfolk" ] || fail "bin/pitfolk is not executable"
# The program names no folder of the tree it was built from.
if grep -qF "$source/assets" "$work/first/bin/pitfolk"; then
  fail "bin/pitfolk holds the source folder's path $source/assets"
fi
grep -qF "<release version=\"$version\"" "$work/first/share/metainfo/org.pitfolk.Pitfolk.metainfo.xml" ||
  fail "the metainfo does not name version $version"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$work/first/share/metainfo/org.pitfolk.Pitfolk.metainfo.xml" \
    > "$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "the metainfo is not valid"; }
fi
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$work/first/share/applications/org.pitfolk.Pitfolk.desktop" ||
    fail "the .desktop file is not valid"
fi

mv "$work/first" "$work/moved"
[ ! -e "$work/first" ] || fail "the first prefix is still there"
game="$work/moved/bin/pitfolk"
# Nothing points it at the data but where it stands.
run() { env -u PITFOLK_ASSETS_DIR -u DISPLAY -u WAYLAND_DISPLAY "$game" "$@"; }
[ "$(run --version)" = "pitfolk $version" ] || fail "--version says '$(run --version)'"
run run --seconds 3 --data-dir "$work/data" --report "$work/report.json" 2> "$work/run.err" ||
  { cat "$work/run.err"; fail "the moved copy does not run"; }
[ ! -s "$work/run.err" ] || { cat "$work/run.err"; fail "the run printed on stderr"; }
grep -q '"scene": "Main"' "$work/report.json" || fail "the moved copy did not reach the Main scene"
run demo large-number --data-dir "$work/data" > /dev/null 2>&1 && fail "a window opened with no display"
echo "install test: installed, moved to $work/moved and played 3 game seconds there"
