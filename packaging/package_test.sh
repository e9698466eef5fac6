#!/usr/bin/env bash
# Builds the Debian package from a build tree, checks its metadata and contents, then unpacks it into
# a scratch directory and starts the game from there: the installed layout must find its assets.
# bash package_test.sh BUILD_DIR
set -uo pipefail
build="$1"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup.sh installs dpkg-dev, lintian and imagemagick)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -B "$work/out" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/quorrel_*_amd64.deb "$work"/out/quorrel_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "no quorrel package in $work/out"

# Lintian's errors are defects; its warnings are printed for the reader.
lintian --fail-on error "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" > /dev/null 2>&1 || fail "lintian reports errors"

control=$(dpkg-deb -f "$deb")
echo "$control" | grep -q '^Section: games' || fail "not in section games"
# Library dependencies are computed from the binary, not written by hand.
echo "$control" | grep -q 'libsdl2-2.0-0' || fail "no SDL dependency computed: $control"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/games/quorrel ./usr/share/quorrel/assets/Data/ReferenceDeck.json \
    ./usr/share/applications/io.quorrel.Quorrel.desktop ./usr/share/metainfo/io.quorrel.Quorrel.metainfo.xml \
    ./usr/share/man/man6/quorrel.6.gz ./usr/share/doc/quorrel/copyright \
    ./usr/share/icons/hicolor/48x48/apps/quorrel.png ./usr/share/icons/hicolor/256x256/apps/quorrel.png; do
  echo "$contents" | grep -qx "$path" || fail "the package lacks $path"
done

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "cannot unpack"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/io.quorrel.Quorrel.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/io.quorrel.Quorrel.metainfo.xml" > "$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "AppStream metadata"; }
fi
size=$(du -sb "$root/usr" | cut -f1)
echo "installed size: $size bytes"
[ "$size" -le 25000000 ] || fail "the installed game takes $size bytes, over 25 MB"

# Started from the unpacked tree, headless, with a screenshot of the menu.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
unset QUORREL_ASSETS
"$root/usr/games/quorrel" --headless --screenshot "$work/menu.png" --seconds 2 > "$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the unpacked game did not run"; }
grep -q "Assets from $root/usr/share/quorrel/assets" "$work/run.log" ||
  { cat "$work/run.log"; fail "the unpacked game did not take the assets it was installed with"; }
spread=$(identify -format '%[fx:standard_deviation]' "$work/menu.png") || fail "no picture"
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the screenshot is blank (deviation $spread)"

# A named directory without the assets is refused with the path, instead of a blank start.
mv "$root/usr/share/quorrel" "$work/moved"
QUORREL_ASSETS="$work/nowhere" "$root/usr/games/quorrel" --headless --frames 1 > "$work/missing.log" 2>&1 &&
  fail "started without assets"
grep -q "$work/nowhere" "$work/missing.log" || { cat "$work/missing.log"; fail "the error names no path tried"; }
QUORREL_ASSETS="$work/moved/assets" "$root/usr/games/quorrel" --headless --frames 1 > /dev/null 2>&1 ||
  fail "QUORREL_ASSETS does not name the asset directory"
"$root/usr/games/quorrel" --assets "$work/moved/assets" --headless --frames 1 > /dev/null 2>&1 ||
  fail "--assets does not name the asset directory"
echo "ok"
