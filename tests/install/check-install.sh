#!/bin/sh
# Installs the build into a temporary DESTDIR and checks what a desktop
# installation needs: the program, a valid menu entry, the file types, the
# icons, and the installed program opening a project named on its command line.
# Usage: check-install.sh BUILD_DIR PROJECT_FILE
set -eu
BUILD="$1"
PROJECT="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
ROOT="$WORK/root"
SHARE="$ROOT/usr/share"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" ||
    { cat "$WORK/install.log" >&2; fail "cmake --install"; }

# The program, and nothing of the tests, the simulator or the benchmarks.
[ -x "$ROOT/usr/bin/zolan" ] || fail "usr/bin/zolan missing or not executable"
extra="$(cd "$ROOT" && find . -type f | grep -v -e '^./usr/bin/zolan$' \
    -e '^./usr/share/applications/zolan.desktop$' \
    -e '^./usr/share/mime/packages/zolan.xml$' \
    -e '^./usr/share/icons/hicolor/[0-9x]*/apps/zolan.png$' \
    -e '^./usr/share/icons/hicolor/scalable/apps/zolan.svg$' || true)"
[ -z "$extra" ] || fail "unexpected files installed: $extra"

# The menu entry.
DESKTOP="$SHARE/applications/zolan.desktop"
[ -f "$DESKTOP" ] || fail "desktop entry missing"
desktop-file-validate "$DESKTOP" || fail "desktop entry does not validate"
grep -qx 'Exec=zolan %f' "$DESKTOP" || fail "Exec does not take a file argument"
grep -qx 'Icon=zolan' "$DESKTOP" || fail "Icon is not the program's icon"
grep -q '^Categories=.*Engineering;' "$DESKTOP" || fail "Categories lack Engineering"
# Only what the command line opens (a project) is offered to the desktop.
grep -qx 'MimeType=application/x-kx-zen60-project;' "$DESKTOP" ||
    fail "MimeType must name the project type only"

# The file types.
MIME="$SHARE/mime/packages/zolan.xml"
[ -f "$MIME" ] || fail "MIME description missing"
xmllint --noout "$MIME" || fail "MIME description is not well-formed"
for pair in project:kx-zen60s backup:kx-zen60b monitor:kx-zen60m trend:kx-zen60o \
    eventlog:kx-zen60log; do
    type="application/x-kx-zen60-${pair%%:*}"
    ext="${pair#*:}"
    xmllint --xpath "//*[local-name()='mime-type'][@type='$type']/*[local-name()='glob']/@pattern" \
        "$MIME" 2>/dev/null | grep -q "\"\*\.$ext\"" || fail "$type does not name *.$ext"
done

# The icons: the scalable one and the usual sizes, each of its stated size.
[ -f "$SHARE/icons/hicolor/scalable/apps/zolan.svg" ] || fail "scalable icon missing"
xmllint --noout "$SHARE/icons/hicolor/scalable/apps/zolan.svg" || fail "scalable icon is not SVG"
for size in 16 22 24 32 48 64 128 256; do
    png="$SHARE/icons/hicolor/${size}x${size}/apps/zolan.png"
    [ -f "$png" ] || fail "icon ${size}x${size} missing"
    got="$(identify -format '%wx%h' "$png")"
    [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is $got"
done

# The system names the program's types after the MIME database is built, in
# either case of the extension, as the program writes and reads them.
update-mime-database "$SHARE/mime" >/dev/null 2>&1 || fail "update-mime-database"
mkdir -p "$WORK/files"
for pair in project:KX-ZEN60S backup:KX-ZEN60B monitor:KX-ZEN60M trend:KX-ZEN60O \
    eventlog:KX-ZEN60Log project:kx-zen60s; do
    file="$WORK/files/Plant ${pair#*:}.${pair#*:}"
    cp "$PROJECT" "$file"
    got="$(XDG_CURRENT_DESKTOP=X-Generic XDG_DATA_HOME="$WORK/nothing" \
        XDG_DATA_DIRS="$SHARE:/usr/share" xdg-mime query filetype "$file")"
    [ "$got" = "application/x-kx-zen60-${pair%%:*}" ] ||
        fail "xdg-mime names $file as '$got'"
done

# The installed program opens a project named on its command line: its main
# window is titled with the file's name. A fresh home keeps the user's own
# settings out and the start-up free of questions.
mkdir -p "$WORK/home"
cp "$PROJECT" "$WORK/files/Pump Station 7.KX-ZEN60S"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    QT_QPA_PLATFORM=xcb "$1" "$2" >"$3/zolan.log" 2>&1 &
    pid=$!
    i=0
    while [ $i -lt 300 ]; do
        if xwininfo -root -tree 2>/dev/null | grep -q "KX-ZEN60 Software: Pump Station 7.KX-ZEN60S"; then
            kill $pid
            exit 0
        fi
        kill -0 $pid 2>/dev/null || { echo "the program ended" >&2; cat "$3/zolan.log" >&2; exit 1; }
        sleep 0.1
        i=$((i + 1))
    done
    xwininfo -root -tree >&2
    kill $pid
    exit 1' sh "$ROOT/usr/bin/zolan" "$WORK/files/Pump Station 7.KX-ZEN60S" "$WORK" ||
    fail "the installed program did not show the project named on its command line"

echo "install tree OK"
