#!/bin/sh
# Builds the Debian package from the build folder and checks what it holds:
# the program, the menu entry, the icons and the file types, its metadata and
# the library dependencies dpkg-shlibdeps worked out.
# Usage: check-package.sh BUILD_DIR VERSION
# VERSION is the project's version, which the package must carry.
set -eu
BUILD="$1"
VERSION="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$BUILD" && cpack -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log" >&2; fail "cpack"; }
set -- "$WORK"/zolan_"$VERSION"_*.deb
[ -f "$1" ] || fail "no zolan_${VERSION}_<arch>.deb in $(ls "$WORK")"
DEB="$1"
[ "$(basename "$DEB")" = "zolan_${VERSION}_$(dpkg --print-architecture).deb" ] ||
    fail "package named $(basename "$DEB")"

dpkg-deb -c "$DEB" | awk '{print $6}' >"$WORK/contents"
for path in ./usr/bin/zolan ./usr/share/applications/zolan.desktop \
    ./usr/share/mime/packages/zolan.xml ./usr/share/icons/hicolor/scalable/apps/zolan.svg \
    ./usr/share/icons/hicolor/48x48/apps/zolan.png ./usr/share/icons/hicolor/256x256/apps/zolan.png; do
    grep -qx "$path" "$WORK/contents" || fail "$path not in the package"
done
if grep -e zen60-sim -e _tests -e bench_ -e gallery "$WORK/contents"; then
    fail "the package holds test or simulator files"
fi

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = zolan ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version is $(field Version)"
field Maintainer | grep -q '<.*@.*>' || fail "no maintainer address"
field Description | grep -q 'KX-ZEN60' || fail "no description"
depends="$(field Depends)"
for lib in libqt6widgets6 libqt6serialport6 libqt6network6 libqt6svg6 libxlsxwriter \
    libgif7 libc6 qt6-image-formats-plugins xdg-utils shared-mime-info; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

echo "package OK: $(basename "$DEB")"
echo "Depends: $depends"
