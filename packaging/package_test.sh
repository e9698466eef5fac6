#!/usr/bin/env bash
# Builds the Debian packages from a build tree and checks their metadata and contents. The game is
# unpacked into a scratch directory and started from there (the installed layout must find its
# assets); so is the server's quorrel-cloud, against the settings the package ships. Where systemd
# runs, the server package is installed and its units must start. bash package_test.sh BUILD_DIR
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
deb=$(ls "$work"/out/quorrel_*.deb 2>/dev/null | head -n1)
server_deb=$(ls "$work"/out/quorrel-server_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "no quorrel package in $work/out"
[ -n "$server_deb" ] || fail "no quorrel-server package in $work/out"

# Lintian's errors are defects; its warnings are printed for the reader.
for package in "$deb" "$server_deb"; do
  lintian --fail-on error "$package" 2>&1 | grep -v 'root privileges' || true
  lintian --fail-on error "$package" > /dev/null 2>&1 || fail "lintian reports errors in $package"
done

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

# The server package: its files, its settings kept as configuration files, its units.
contents=$(dpkg-deb -c "$server_deb" | awk '{print $NF}')
for path in ./usr/bin/quorrel-cloud ./lib/systemd/system/quorrel-cloud.service ./lib/systemd/system/quorrel-chat.service \
    ./etc/quorrel/cloud.env ./etc/quorrel/chat/prosody.cfg.lua ./usr/share/man/man8/quorrel-cloud.8.gz \
    ./usr/share/quorrel-server/chat/modules/mod_auth_quorrel_token.lua ./usr/share/doc/quorrel-server/copyright; do
  echo "$contents" | grep -qx "$path" || fail "the server package lacks $path"
done
server_root="$work/server"
dpkg-deb -x "$server_deb" "$server_root" || fail "cannot unpack the server package"
dpkg-deb --ctrl-tarfile "$server_deb" | tar -xO ./conffiles | grep -qx /etc/quorrel/cloud.env ||
  fail "the cloud's settings are not kept as a configuration file"
dpkg-deb -f "$server_deb" Depends | grep -q prosody || fail "the server package does not depend on the chat server"
if command -v systemd-analyze > /dev/null; then
  # The programs and manual pages the units name are those of an installed system, not here.
  systemd-analyze verify "$server_root/lib/systemd/system/quorrel-cloud.service" \
    "$server_root/lib/systemd/system/quorrel-chat.service" > "$work/verify.log" 2>&1
  if grep -v "is not executable\|Command 'man " "$work/verify.log" | grep .; then fail "the units do not verify"; fi
fi

# The packaged quorrel-cloud on the packaged settings, moved to a scratch database and a free port.
. "$server_root/etc/quorrel/cloud.env"
[ -n "$LISTEN" ] && [ -n "$DATABASE" ] || fail "cloud.env names no LISTEN or DATABASE"
mkdir -p "$work/state/outbox"
"$server_root/usr/bin/quorrel-cloud" --listen 127.0.0.1:0 --database "sqlite:$work/state/cloud.sqlite" \
  --outbox "$work/state/outbox" > "$work/cloud.out" 2> "$work/cloud.log" &
cloud=$!
trap 'kill "$cloud" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  grep -q listening "$work/cloud.out" && break
  sleep 0.1
done
address=$(grep -o '127\.0\.0\.1:[0-9]*' "$work/cloud.out" | head -n1)
[ -n "$address" ] || { cat "$work/cloud.log"; fail "the packaged quorrel-cloud did not start"; }
curl -fsS "http://$address/v1/time" > /dev/null || fail "the packaged quorrel-cloud does not answer"
kill "$cloud"

if [ -d /run/systemd/system ]; then
  dpkg -i "$server_deb" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "quorrel-server does not install"; }
  for unit in quorrel-cloud quorrel-chat; do
    systemctl is-active --quiet "$unit" || fail "$unit did not start: $(systemctl status "$unit" --no-pager)"
  done
  curl -fsS "http://127.0.0.1:8080/v1/time" > /dev/null || fail "the installed quorrel-cloud does not answer"
  dpkg --purge quorrel-server > /dev/null 2>&1 || fail "quorrel-server does not purge"
else
  echo "skipped installing quorrel-server: systemd is not running here (its units were verified only)"
fi
echo "ok"
