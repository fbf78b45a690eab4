#!/usr/bin/env bash
# install-test.sh <cpack> <build dir> <version> <application id>
# Builds the Debian package from this build tree, unpacks it into a temporary
# root and starts both programs from there: the window program then finds its
# companion files in ../share/parlino, as an installed copy does.
set -euo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
cpack=$1 build=$2 version=$3 id=$4

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}
command -v dpkg-deb >/dev/null 2>&1 || skip "dpkg-deb is not installed (dpkg)"
command -v dpkg-shlibdeps >/dev/null 2>&1 || skip "dpkg-shlibdeps is not installed (dpkg-dev)"

work=$(mktemp -d "${TMPDIR:-/tmp}/parlino-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack could not build the package"
fi
deb=$work/out/parlino_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { cat "$work/cpack.log"; fail "cpack made no $(basename "$deb")"; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = parlino ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), project version $version"
# The libraries come from dpkg-shlibdeps; the certificates and the SVG plugin
# are used at run time only and must be declared.
depends=$(field Depends)
for dep in libc6 libqt6core6 libqt6widgets6 libqt6svg6 libcurl4 ca-certificates; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

root=$work/root
dpkg-deb --extract "$deb" "$root"
for file in usr/bin/parlino usr/bin/parlino-translate \
  usr/share/parlino/norvanesys.rcc usr/share/parlino/Sound.wav \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg \
  usr/share/man/man1/parlino.1.gz usr/share/man/man1/parlino-translate.1.gz \
  usr/share/doc/parlino/copyright usr/share/doc/parlino/changelog.gz; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
# Nothing but the programs in bin/, so the start below can only succeed
# through the shared data folder.
[ "$(ls "$root/usr/bin" | tr '\n' ' ')" = "parlino parlino-translate " ] ||
  fail "/usr/bin holds more than the two programs: $(ls "$root/usr/bin")"

# The menu entry must name a program and an icon that the package installs.
entry=$root/usr/share/applications/$id.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', which the package lacks"
[ "$icon_name" = "$id" ] || fail "the desktop entry's icon is '$icon_name', the installed icons are $id"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
# The releases are kept by hand: the newest must be this version.
first_release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" || true)
[ "$first_release" = "<release version=\"$version\"" ] ||
  fail "the metainfo's newest release is not $version: $first_release"

# Each PNG icon is a PNG of the size its folder names (width and height from
# the IHDR chunk).
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "the package has no ${size}x${size} icon"
  read -r -a bytes <<<"$(od -An -tu1 -N24 -v "$png" | tr '\n' ' ')"
  [ "${bytes[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || fail "$png is not a PNG file"
  width=$(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]))
  height=$(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done

changelog=$(gzip -dc "$root/usr/share/doc/parlino/changelog.gz" | sed -n 1p)
[[ $changelog == "parlino ($version) "* ]] || fail "the changelog's latest entry is not $version: $changelog"

# The programs run from the unpacked tree with a private home.
home=$work/home
mkdir -p "$home/run"
chmod 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen
unset PARLINO_TEST_HOOKS
touch "$work/before-start"

out=$("$root/usr/bin/parlino-translate" --version 2>&1) || fail "parlino-translate --version failed: $out"
[ "$out" = "parlino-translate $version" ] || fail "parlino-translate --version printed: $out"

status=0
out=$(PARLINO_TEST_HOOKS=report,quit-on-show timeout 60 "$root/usr/bin/parlino" 2>&1) || status=$?
[ "$status" = 0 ] || fail "parlino ended with status $status: $out"
grep -qx "parlino-test: shown" <<<"$out" || fail "parlino did not show its window: $out"
grep -qx "parlino-test: ended" <<<"$out" || fail "parlino did not end cleanly: $out"

# An installed program writes only into the user's folders, never into its
# own installation.
written=$(find "$root" -newer "$work/before-start" -print)
[ -z "$written" ] || fail "running the programs wrote into the installation: $written"

echo "ok: $(basename "$deb") installs and starts"
