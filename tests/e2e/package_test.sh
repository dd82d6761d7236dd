# Unpacks the Debian package into a private root and checks what it installs: the
# files and links, the conffile, the desktop entry and the icons; then starts the
# unpacked program through /usr/bin and sees that it reads its settings from etc/.
# The package is taken from SORINDA_DEB, or made with scripts/package.sh. The
# argument (the developer build's executable) is not used.
source "$(dirname "$0")/lib.sh"

e2e_require dpkg-deb
for tool in dpkg desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

ROOT_DIR=$(cd "$(dirname "$0")/../.." && pwd)
DEB=${SORINDA_DEB:-}
if [ -z "$DEB" ]; then
    DEB=$("$ROOT_DIR/scripts/package.sh" "$E2E_TMP/build" 2>"$E2E_TMP/package.log") ||
        fail "could not make the package: $(tail -n 20 "$E2E_TMP/package.log")"
fi
[ -f "$DEB" ] || fail "no package at $DEB"

# A background found nowhere else on the screen marks the drawing surface.
BACK_INI=0x00336699
BACK_RGB=996633
CONFFILE=/etc/sorinda/sorinda.INI

# --- the control data ---
VERSION=$(sed -n 's/^project(Sorinda VERSION \([0-9.]*\).*/\1/p' "$ROOT_DIR/CMakeLists.txt")
[ -n "$VERSION" ] || fail "no version in CMakeLists.txt"
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = sorinda ] || fail "package name $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "version $(field Version), not $VERSION"
[ "$(field Section)" = education ] || fail "section $(field Section)"
[ "$(field Maintainer)" = 'Sorinda developers <dev@sorinda.invalid>' ] ||
    fail "maintainer $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no description"
DEPENDS=$(field Depends)
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libsodium23 \
    libcups2 qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic fonts-liberation2; do
    [[ ", $DEPENDS," == *", $dep"[\ ,]* ]] || fail "$dep is not among the dependencies: $DEPENDS"
done

dpkg-deb -e "$DEB" "$E2E_TMP/control"
[ "$(cat "$E2E_TMP/control/conffiles")" = "$CONFFILE" ] ||
    fail "conffiles holds: $(cat "$E2E_TMP/control/conffiles")"

# --- the file list: every file and link, with its mode, owner and link target ---
dpkg-deb -c "$DEB" >"$E2E_TMP/contents.txt"
awk '$1 !~ /^d/ { line = $1 " " $2 " " $6; if ($7 == "->") line = line " -> " $8; print line }' \
    "$E2E_TMP/contents.txt" | sort >"$E2E_TMP/files.txt"
{
    echo "-rw-r--r-- root/root .$CONFFILE"
    echo "lrwxrwxrwx root/root ./usr/bin/sorinda -> ../lib/sorinda/sorinda"
    echo "-rwxr-xr-x root/root ./usr/lib/sorinda/sorinda"
    echo "lrwxrwxrwx root/root ./usr/lib/sorinda/sorinda.INI -> ../../../etc/sorinda/sorinda.INI"
    echo "-rw-r--r-- root/root ./usr/share/applications/sorinda.desktop"
    for size in 16 32 48 64 128 256; do
        echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x${size}/apps/sorinda.png"
    done
    echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/sorinda.svg"
} | sort >"$E2E_TMP/expected-files.txt"
diff -u "$E2E_TMP/expected-files.txt" "$E2E_TMP/files.txt" >"$E2E_TMP/files.diff" ||
    fail "the package's files differ from the expected ones:
$(cat "$E2E_TMP/files.diff")"
if awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")' "$E2E_TMP/contents.txt" | grep -q .; then
    fail "folders that are not root's or not 755: $(awk '$1 ~ /^d/' "$E2E_TMP/contents.txt")"
fi

# --- the unpacked tree ---
ROOT="$E2E_TMP/root"
dpkg -x "$DEB" "$ROOT"
[ "$(head -c 4 "$ROOT/usr/lib/sorinda/sorinda")" = $'\x7fELF' ] || fail "the program is not an ELF file"
[ "$(readlink -f "$ROOT/usr/bin/sorinda")" = "$(readlink -f "$ROOT/usr/lib/sorinda/sorinda")" ] ||
    fail "usr/bin/sorinda leads to $(readlink -f "$ROOT/usr/bin/sorinda")"
[ "$(readlink -f "$ROOT/usr/lib/sorinda/sorinda.INI")" = "$(readlink -f "$ROOT$CONFFILE")" ] ||
    fail "usr/lib/sorinda/sorinda.INI leads to $(readlink -f "$ROOT/usr/lib/sorinda/sorinda.INI")"

# The shipped settings are the defaults, CP932 (here plain ASCII) with CR LF.
e2e_ini "$E2E_TMP/defaults.ini" clBlack
cmp -s "$E2E_TMP/defaults.ini" "$ROOT$CONFFILE" ||
    fail "the shipped settings differ from the defaults: $(od -c "$ROOT$CONFFILE" | head -n 20)"

DESKTOP="$ROOT/usr/share/applications/sorinda.desktop"
VALIDATE=$(desktop-file-validate "$DESKTOP" 2>&1) || fail "desktop-file-validate failed: $VALIDATE"
[ -z "$VALIDATE" ] || fail "desktop-file-validate says: $VALIDATE"
for line in 'Type=Application' 'Name=Sorinda' 'Exec=sorinda' 'Icon=sorinda' 'Categories=Education;Math;'; do
    grep -qxF "$line" "$DESKTOP" || fail "the desktop entry has no line $line"
done
grep -qxF 'Comment=学校数学のためのグラフ描画ソフト' "$DESKTOP" || fail "the desktop entry has no Japanese comment"

ICONS="$ROOT/usr/share/icons/hicolor"
for size in 16 32 48 64 128 256; do
    [ "$(identify -format '%m %w %h' "$ICONS/${size}x${size}/apps/sorinda.png")" = "PNG $size $size" ] ||
        fail "the ${size}x${size} icon is $(identify -format '%m %w %h' "$ICONS/${size}x${size}/apps/sorinda.png")"
done
# Drawn in the program's colours: background, both grid lines, axes, parabola, line.
for colour in 000000 0000A0 000080 FFFFFF 00FF00 FFFF00; do
    [ -n "$(e2e_colour_box "$ICONS/256x256/apps/sorinda.png" "$colour")" ] ||
        fail "the 256x256 icon has no pixel of colour $colour"
done
grep -q '<svg' "$ICONS/scalable/apps/sorinda.svg" || fail "the scalable icon is no SVG"

# --- the unpacked program finds its settings in etc/ through the link ---
sed -i "s/^GBack=clBlack\r\$/GBack=$BACK_INI\r/" "$ROOT$CONFFILE"
grep -q "^GBack=$BACK_INI"$'\r'"\$" "$ROOT$CONFFILE" || fail "could not set the background colour"

e2e_start_xvfb
mkdir -p "$E2E_TMP/home"
# Started from another folder, so only the program's own path can lead it to the file.
(cd "$E2E_TMP/home" && HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="" exec "$ROOT/usr/bin/sorinda") \
    >"$E2E_TMP/program.log" 2>&1 &
E2E_PIDS+=($!)
E2E_PROGRAM_PID=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Sorinda$' >/dev/null ||
    fail "the main window did not appear"

e2e_wait_for_surface "$BACK_RGB"
# The other keys of the same file are in force too: the grid's first colour and the axes.
for colour in 0000A0 FFFFFF; do
    [ -n "$(e2e_colour_box "$E2E_TMP/surface.png" "$colour")" ] ||
        fail "the drawing surface has no pixel of colour $colour"
done

e2e_program_running || fail "the program ended"
[ "$(e2e_count_windows Sorinda)" -eq 1 ] || fail "an error box appeared"
echo "package $(basename "$DEB"): files, conffile, desktop entry and icons as expected;" \
    "the unpacked program read $CONFFILE through its link (surface at $SURFACE)"
