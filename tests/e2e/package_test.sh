# The Debian package as an administrator meets it. Checks what it holds (files,
# links, desktop entry, icons), lintian, the AppStream metadata and the manual
# pages; then installs it on this machine and goes through a school's year:
# install, the administrator's settings and password hash set as root through the
# file, the installed program drawing with them, an unattended upgrade with
# standard input closed to a version whose defaults differ, remove and purge; and
# the upgrade from a release that still shipped the settings as a conffile.
#
# The package is taken from SORINDA_DEB (the test command makes it with
# scripts/package.sh); the later and the conffile-era versions are made from it
# with dpkg-deb. The argument (the developer build's executable) is not used.
source "$(dirname "$0")/lib.sh"

[ -n "${SORINDA_DEB:-}" ] || skip "SORINDA_DEB is not set: make the package with scripts/package.sh"
DEB=$SORINDA_DEB
[ -f "$DEB" ] || fail "no package at $DEB"
[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
for tool in dpkg dpkg-deb apt-get lintian appstreamcli man desktop-file-validate identify; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
locale -a | grep -qix 'ja_JP.utf8' || fail "the locale ja_JP.UTF-8 is not generated"

ROOT_DIR=$(cd "$(dirname "$0")/../.." && pwd)
SETTINGS=/etc/sorinda/sorinda.INI
DEFAULTS=/usr/share/sorinda/sorinda.INI
# A background found nowhere else on the screen marks the drawing surface.
BACK_INI=0x00336699
BACK_RGB=996633
# An administrator password's hash as the program writes it.
HASH='$argon2id$v=19$m=65536,t=2,p=1$8iX7x5tfS4Aa6YyQE+/3VA$QBttaqk5DghJcyt3Xi339CFo+uCbw5IRKYnB8rApcXo'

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

# No conffile: the settings are the administrator's file, made by postinst.
dpkg-deb -e "$DEB" "$E2E_TMP/control"
[ ! -e "$E2E_TMP/control/conffiles" ] || fail "the package has conffiles: $(cat "$E2E_TMP/control/conffiles")"
for script in preinst postinst postrm; do
    [ "$(stat -c %a "$E2E_TMP/control/$script" 2>/dev/null)" = 755 ] ||
        fail "no executable maintainer script $script"
done

# --- the file list: every file and link, with its mode, owner and link target ---
dpkg-deb -c "$DEB" >"$E2E_TMP/contents.txt"
awk '$1 !~ /^d/ { line = $1 " " $2 " " $6; if ($7 == "->") line = line " -> " $8; print line }' \
    "$E2E_TMP/contents.txt" | sort >"$E2E_TMP/files.txt"
{
    echo "lrwxrwxrwx root/root ./usr/bin/sorinda -> ../lib/sorinda/sorinda"
    echo "-rwxr-xr-x root/root ./usr/lib/sorinda/sorinda"
    echo "lrwxrwxrwx root/root ./usr/lib/sorinda/sorinda.INI -> $SETTINGS"
    echo "-rw-r--r-- root/root .$DEFAULTS"
    echo "-rw-r--r-- root/root ./usr/share/applications/sorinda.desktop"
    echo "-rw-r--r-- root/root ./usr/share/metainfo/invalid.sorinda.sorinda.metainfo.xml"
    echo "-rw-r--r-- root/root ./usr/share/doc/sorinda/copyright"
    echo "-rw-r--r-- root/root ./usr/share/doc/sorinda/changelog.gz"
    echo "-rw-r--r-- root/root ./usr/share/man/man1/sorinda.1.gz"
    echo "-rw-r--r-- root/root ./usr/share/man/ja/man1/sorinda.1.gz"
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
TREE="$E2E_TMP/tree"
dpkg -x "$DEB" "$TREE"
[ "$(head -c 4 "$TREE/usr/lib/sorinda/sorinda")" = $'\x7fELF' ] || fail "the program is not an ELF file"

# The shipped defaults, CP932 (here plain ASCII) with CR LF.
e2e_ini "$E2E_TMP/defaults.ini" clBlack
cmp -s "$E2E_TMP/defaults.ini" "$TREE$DEFAULTS" ||
    fail "the shipped defaults differ from the program's: $(od -c "$TREE$DEFAULTS" | head -n 20)"

DESKTOP="$TREE/usr/share/applications/sorinda.desktop"
VALIDATE=$(desktop-file-validate "$DESKTOP" 2>&1) || fail "desktop-file-validate failed: $VALIDATE"
[ -z "$VALIDATE" ] || fail "desktop-file-validate says: $VALIDATE"
for line in 'Type=Application' 'Name=Sorinda' 'Exec=sorinda' 'Icon=sorinda' 'Categories=Education;Math;'; do
    grep -qxF "$line" "$DESKTOP" || fail "the desktop entry has no line $line"
done
for line in 'Comment=Graph plotter for school mathematics' 'Comment[ja]=学校数学のためのグラフ描画ソフト' \
    'GenericName=Graph Plotter' 'GenericName[ja]=グラフ描画ソフト'; do
    grep -qxF "$line" "$DESKTOP" || fail "the desktop entry has no line $line"
done
for key in 'Keywords' 'Keywords\[ja\]'; do
    grep -qE "^$key=([^;]+;){3,}\$" "$DESKTOP" || fail "the desktop entry has no list of keywords $key"
done

ICONS="$TREE/usr/share/icons/hicolor"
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

# --- lintian: no error, no warning; among its notes, none on hardening or the desktop entry ---
lintian --no-cfg --fail-on error,warning --display-info --pedantic "$DEB" >"$E2E_TMP/lintian.txt" 2>&1 ||
    fail "lintian reports errors or warnings, or failed:
$(cat "$E2E_TMP/lintian.txt")"
! grep -E '^[EW]: ' "$E2E_TMP/lintian.txt" || fail "lintian reports errors or warnings"
! grep -E '^[IP]: sorinda: (hardening-|desktop-entry-)' "$E2E_TMP/lintian.txt" ||
    fail "lintian finds the program built without Debian's hardening, or the desktop entry lacking"

# --- the AppStream metadata ---
METAINFO="$TREE/usr/share/metainfo/invalid.sorinda.sorinda.metainfo.xml"
appstreamcli validate --no-net "$METAINFO" >"$E2E_TMP/appstream.txt" 2>&1 ||
    fail "appstreamcli validate failed: $(cat "$E2E_TMP/appstream.txt")"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "the metainfo has no release $VERSION"
grep -q "<launchable type=\"desktop-id\">sorinda.desktop</launchable>" "$METAINFO" ||
    fail "the metainfo does not launch sorinda.desktop"
[ "$(zcat "$TREE/usr/share/doc/sorinda/changelog.gz" | head -n 1)" = \
    "sorinda ($VERSION) bookworm; urgency=medium" ] ||
    fail "the changelog's newest entry is not $VERSION: $(zcat "$TREE/usr/share/doc/sorinda/changelog.gz" | head -n 1)"

# --- the manual pages render without warnings, each in its own language ---
# man_page LOCALE PAGE TEXT...: renders the page and checks that it says the texts
# and writes the menu's items as a user sees them, without their "&".
man_page() {
    local locale=$1 page=$2
    shift 2
    LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" >"$E2E_TMP/man.txt" 2>"$E2E_TMP/man.err" ||
        fail "man could not render $page: $(cat "$E2E_TMP/man.err")"
    [ ! -s "$E2E_TMP/man.err" ] || fail "man warns about $page in $locale: $(cat "$E2E_TMP/man.err")"
    local heading
    for heading in "Sorinda $VERSION" "$@"; do
        grep -qF -- "$heading" "$E2E_TMP/man.txt" || fail "$page has no \"$heading\""
    done
    ! grep -F '(&' "$E2E_TMP/man.txt" || fail "$page writes a menu item with its \"&\""
}
man_page C.UTF-8 "$TREE/usr/share/man/man1/sorinda.1.gz" \
    'THE SETTINGS FILE' 'THE ADMINISTRATOR LOCK' 'PRESETTING MANY COMPUTERS' 'FILES' '--version' \
    'KEYBOARD, KEYPAD AND SCREEN READERS' 'Alt+H' 'F4' '“オプション(O)”'
man_page ja_JP.UTF-8 "$TREE/usr/share/man/ja/man1/sorinda.1.gz" \
    '設定ファイル' '管理者パスワード' '多くのコンピューターへの設定' 'ファイル' '--version' \
    'キーボード、入力アシスト、スクリーンリーダー' 'Alt+H' 'F4' '「オプション(O)」' 'バージョンを表示'

# --- the packages of this scenario, made from the one given ---
# repack VERSION OUT EDIT...: the package with another version, changed by the
# commands EDIT run in its unpacked folder.
repack() {
    local version=$1 out=$2 dir="$E2E_TMP/repack"
    shift 2
    rm -rf "$dir"
    dpkg-deb -R "$DEB" "$dir"
    sed -i "s/^Version: .*/Version: $version/" "$dir/DEBIAN/control"
    (cd "$dir" && "$@")
    (cd "$dir" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
        xargs -0 md5sum >DEBIAN/md5sums)
    dpkg-deb --root-owner-group -b "$dir" "$out" >/dev/null
}
# The next version: its defaults differ (another background).
next_defaults() { e2e_ini ".$DEFAULTS" clNavy; }
NEXT=$VERSION.1
repack "$NEXT" "$E2E_TMP/next.deb" next_defaults
# The release before, which shipped the settings as a conffile behind a relative link
# and had no maintainer scripts.
conffile_era() {
    mkdir -p etc/sorinda
    mv ".$DEFAULTS" "./$SETTINGS"
    rmdir usr/share/sorinda
    ln -sfn ../../../etc/sorinda/sorinda.INI usr/lib/sorinda/sorinda.INI
    rm DEBIAN/preinst DEBIAN/postinst DEBIAN/postrm
    echo "$SETTINGS" >DEBIAN/conffiles
}
repack 2.51 "$E2E_TMP/old.deb" conffile_era
# Its would-be successor of the same kind, whose shipped settings differ.
conffile_era_next() {
    conffile_era
    e2e_ini "./$SETTINGS" clNavy
}
repack 2.51.1 "$E2E_TMP/old-next.deb" conffile_era_next

# --- the package on this machine ---
# Every step runs with standard input closed, as an unattended upgrade does. The
# upgrade to the next version goes through apt-get, as a fleet's upgrades do; the
# other steps call dpkg and leave the triggers of other packages (the manual page
# index takes seconds) to one run at the end.
# state: the package's state and version as dpkg knows them ("ii2.52"); empty when gone.
state() {
    dpkg-query -W -f='${db:Status-Abbrev}${Version}' sorinda 2>/dev/null | tr -d ' ' | grep -vx 'un' || true
}
# run STEP COMMAND...: runs one step of the scenario, which must succeed.
run() {
    local step=$1
    shift
    echo "--- $*" >>"$E2E_TMP/steps.log"
    "$@" </dev/null >>"$E2E_TMP/steps.log" 2>&1 ||
        fail "$step failed (package state '$(state)'):
$(tail -n 30 "$E2E_TMP/steps.log")"
}
dpkg_run() { run "$1" dpkg --no-triggers "${@:2}"; }
leave_machine_clean() {
    [ -z "$(state)" ] || dpkg --no-triggers --purge sorinda </dev/null >/dev/null 2>&1
    dpkg --triggers-only --pending </dev/null >/dev/null 2>&1
}
[ -z "$(state)" ] || dpkg_run "purging a package left by an earlier run" --purge sorinda
e2e_on_exit leave_machine_clean
# admin_settings: the administrator's settings, with the lock on and a password hash,
# written into the settings file as root; a copy is kept to compare with.
admin_settings() {
    e2e_ini "$SETTINGS" "$BACK_INI"
    sed -i 's/^isKanriPass=0\r$/isKanriPass=1\r/' "$SETTINGS"
    printf 'KanriPass=%s\r\n' "$HASH" >>"$SETTINGS"
    cp "$SETTINGS" "$E2E_TMP/admin.ini"
}
same_settings() {
    cmp -s "$E2E_TMP/admin.ini" "$SETTINGS" ||
        fail "$1 changed the administrator's settings: $(od -c "$SETTINGS" 2>&1 | head -n 20)"
}
no_leftovers() {
    local left
    left=$(find /etc/sorinda -mindepth 1 ! -name sorinda.INI 2>/dev/null)
    [ -z "$left" ] || fail "$1 left in /etc/sorinda: $left"
}

# A fresh install makes the settings file from the defaults: root's, mode 644.
dpkg_run "a fresh install" --install "$DEB"
[ "$(state)" = "ii$VERSION" ] || fail "after the install the package is '$(state)'"
[ "$(stat -c '%U %G %a' "$SETTINGS")" = "root root 644" ] ||
    fail "the new settings file is $(stat -c '%U %G %a' "$SETTINGS")"
cmp -s "$E2E_TMP/defaults.ini" "$SETTINGS" || fail "a fresh install did not give the defaults"
[ "$(readlink /usr/lib/sorinda/sorinda.INI)" = "$SETTINGS" ] ||
    fail "the settings link leads to $(readlink /usr/lib/sorinda/sorinda.INI)"

# --version and --help answer without a display.
for option in --version --help; do
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 sorinda "$option" >"$E2E_TMP/$option.out" 2>&1 ||
        fail "sorinda $option failed: $(cat "$E2E_TMP/$option.out")"
done
[ "$(cat "$E2E_TMP/--version.out")" = "Sorinda $VERSION" ] ||
    fail "sorinda --version says: $(cat "$E2E_TMP/--version.out")"
help_lines=$(wc -l <"$E2E_TMP/--help.out")
head -n 1 "$E2E_TMP/--help.out" | grep -qF "Sorinda $VERSION" && grep -qF 'man sorinda' "$E2E_TMP/--help.out" &&
    [ "$help_lines" -le 6 ] || fail "sorinda --help says: $(cat "$E2E_TMP/--help.out")"

# The administrator's settings, and the installed program drawing with them.
admin_settings
e2e_start_xvfb
mkdir -p "$E2E_TMP/home"
# Started from another folder, so only the program's own path can lead it to the file.
(cd "$E2E_TMP/home" && HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="" exec sorinda) \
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
[ "$(e2e_count_windows Sorinda)" -eq 1 ] || fail "an error box appeared"
e2e_stop_program

# An unattended upgrade to a version whose defaults differ keeps the settings.
run "the unattended upgrade" apt-get install -y -q "$E2E_TMP/next.deb"
[ "$(state)" = "ii$NEXT" ] || fail "after the upgrade the package is '$(state)'"
grep -q '^GBack=clNavy' "$DEFAULTS" || fail "the upgrade did not bring the new defaults"
same_settings "the upgrade"
no_leftovers "the upgrade"

# Remove keeps the settings, purge deletes them.
dpkg_run "remove" --remove sorinda
[ "$(state)" = "rc$NEXT" ] || fail "after remove the package is '$(state)'"
[ ! -e /usr/lib/sorinda/sorinda ] || fail "remove left the program"
same_settings "remove"
dpkg_run "purge" --purge sorinda
[ -z "$(state)" ] || fail "after purge the package is '$(state)'"
[ ! -e /etc/sorinda ] || fail "purge left $(find /etc/sorinda)"

# A file preset before the first install, as on a fleet's machines, is kept.
mkdir -p /etc/sorinda
admin_settings
dpkg_run "installing over a preset file" --install "$DEB"
same_settings "installing over a preset file"
dpkg_run "purge" --purge sorinda

# From the conffile era: the upgrade to a release of the same kind stops at the
# conffile prompt and leaves the package half installed; the upgrade to this one
# keeps the administrator's file without asking, cleans up what the stopped one
# left, and the file is no conffile any more.
dpkg_run "installing 2.51" --install "$E2E_TMP/old.deb"
[ "$(state)" = "ii2.51" ] || fail "the conffile-era package is '$(state)'"
admin_settings
! dpkg --no-triggers --install "$E2E_TMP/old-next.deb" </dev/null >>"$E2E_TMP/steps.log" 2>&1 ||
    fail "the conffile-era upgrade did not stop at the conffile prompt"
[ "$(state)" = "iU2.51.1" ] || fail "the stopped conffile-era upgrade left the package '$(state)'"
dpkg_run "the upgrade from 2.51" --install "$DEB"
[ "$(state)" = "ii$VERSION" ] || fail "after the upgrade from 2.51 the package is '$(state)'"
same_settings "the upgrade from 2.51"
no_leftovers "the upgrade from 2.51"
[ "$(readlink /usr/lib/sorinda/sorinda.INI)" = "$SETTINGS" ] ||
    fail "after the upgrade from 2.51 the settings link leads to $(readlink /usr/lib/sorinda/sorinda.INI)"
conffiles=$(dpkg-query -W -f='${Conffiles}' sorinda)
[ -z "$conffiles" ] || fail "after the upgrade from 2.51 dpkg still keeps a conffile:$conffiles"
dpkg_run "purge" --purge sorinda
[ ! -e /etc/sorinda ] || fail "purge after the upgrade from 2.51 left $(find /etc/sorinda)"

echo "package $(basename "$DEB"): lintian and appstreamcli clean, manual pages without warnings;" \
    "install, upgrade to $NEXT with standard input closed, remove, purge, a preset file and" \
    "the upgrade from the conffile era keep the administrator's settings"
