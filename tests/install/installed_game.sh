#!/bin/sh
# Installs the built game into a temporary prefix, checks the desktop entry and
# the metainfo with the distribution's validators and the icons and manual page
# it lays out, then plays the installed binary headless: it must find its art
# and sounds from its own place, not from the build tree.
#   installed_game.sh BUILD_DIR
set -eu
build=$1
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup installs it)"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/com.tevra.skivo.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.tevra.skivo.metainfo.xml"
test -s "$prefix/share/icons/hicolor/scalable/apps/com.tevra.skivo.svg"
for size in 16 24 32 48 64 128 256 512; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/com.tevra.skivo.png"
done
zcat "$prefix/share/man/man6/skivo.6.gz" >"$prefix/skivo.6"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "HEADLESS RUNNER" FILES; do
  grep -q "^\.SH $section" "$prefix/skivo.6" || { echo "the manual page has no $section"; exit 1; }
done
grep -q '^\.B pad down|up|tap B' "$prefix/skivo.6"
grep -q '^\.B \\-\\-seed N' "$prefix/skivo.6"
test -s "$prefix/share/doc/skivo/copyright"
zcat "$prefix/share/doc/skivo/changelog.gz" | grep -q '^skivo ('
test -s "$prefix/share/skivo/assets/Audio/Coin.wav"

out=$(printf 'wait 8\ntap homePlayBtn\nframes 3\ndump\nshot %s\n' "$prefix/shot.png" |
  "$prefix/games/skivo" --headless --data-dir "$prefix/data" --seed 1 --ads none --script - 2>"$prefix/log") || {
  cat "$prefix/log"; exit 1; }
grep -q "assets: $prefix/share/skivo/assets" "$prefix/log" || { echo "the installed game read its art elsewhere:"; cat "$prefix/log"; exit 1; }
if grep -q "No sprite\|No sound\|\[error\]" "$prefix/log"; then cat "$prefix/log"; exit 1; fi
echo "$out" | grep -q '"scene":0' || { echo "no dump: $out"; exit 1; }
test "$(wc -c <"$prefix/shot.png")" -gt 20000
echo "installed into $prefix and played"
