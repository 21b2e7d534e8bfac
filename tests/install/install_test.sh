#!/usr/bin/env bash
# Installs the build into a DESTDIR and checks what a Linux system reads of it: the files in
# their folders, the menu entry and the metainfo (validated), the icons, the manual pages, and
# the installed programs, which answer --version and find their help book.
source "$(dirname "$0")/common.sh"

dest="$work/root"
DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >"$work/install.log"
prefix="$dest/usr/local"
metainfo=share/metainfo/org.example.larkfield.dirsynqr.metainfo.xml

for file in bin/dirsyn42 bin/setwise lib/dirsynqr/SYSTEM/BWCC.DLL \
    lib/dirsynqr/backends/dirsynqr-wx.so share/dirsynqr/DIRSYN42.HLP \
    share/dirsynqr/dist/DIRSYN42.EX_ share/dirsynqr/dist/DIRSYN42.HL_ \
    share/dirsynqr/dist/BWCC.DL_ share/dirsynqr/dist/README.TXT \
    share/man/man1/dirsyn42.1.gz share/man/man1/setwise.1.gz \
    share/applications/dirsynqr.desktop "$metainfo" \
    share/icons/hicolor/scalable/apps/dirsynqr.svg share/doc/dirsynqr/README.md; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/dirsyn42" ] && [ -x "$prefix/bin/setwise" ] || fail "programs not executable"
[ ! -e "$prefix/share/dirsynqr/dist/setwise" ] || fail "the dist folder carries its own setwise"
# Nothing lands outside the prefix.
outside="$(find "$dest" -mindepth 1 -not -path "$dest/usr" -not -path "$dest/usr/local" \
    -not -path "$prefix/*")"
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

desktop-file-validate "$prefix/share/applications/dirsynqr.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/$metainfo" || fail "metainfo"
grep -qx "Exec=dirsyn42" "$prefix/share/applications/dirsynqr.desktop" || fail "Exec"
grep -qx "Icon=dirsynqr" "$prefix/share/applications/dirsynqr.desktop" || fail "Icon"
grep -q "<launchable type=\"desktop-id\">dirsynqr.desktop</launchable>" "$prefix/$metainfo" ||
    fail "the metainfo does not launch the desktop entry"

# Each drawn icon is a PNG of its size (the width and height in the IHDR chunk).
for size in 16 32 48; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/dirsynqr.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    header="$(od -An -tx1 -N24 "$png" | tr -d ' \n')"
    [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "${size}x${size} icon is no PNG"
    [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
        fail "${size}x${size} icon has another size"
done

# The manual pages render without a warning and name their program.
for page in dirsyn42 setwise; do
    file="$prefix/share/man/man1/$page.1.gz"
    warnings="$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$page(1): $warnings"
    MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^       $page - " || fail "$page(1) NAME"
done

[ "$("$prefix/bin/dirsyn42" --version)" = "dirsyn42 (DirSynqR) 4.2" ] || fail "dirsyn42 --version"
[ "$("$prefix/bin/setwise" --version)" = "setwise (DirSynqR installer) 4.2" ] ||
    fail "setwise --version"

# The installed program finds its help book in share/dirsynqr: neither its own folder nor
# the Windows directory holds one.
windows="$work/windows"
mkdir -p "$windows"
printf '[Drives]\r\nDefaults=0\r\n' >"$windows/WIN.INI"
output="$(cd "$work" && printf 'Help...\nDone\n' |
    DIRSYNQR_WINDIR="$windows" DIRSYNQR_UI=console "$prefix/bin/dirsyn42" 2>&1)"
grep -qx "DirSynqR Help" <<<"$output" || fail "the installed program shows no help: $output"
# A start on the console maps no graphical toolkit; one with a display finds the graphical
# backend's module (which is what reports a display that cannot be opened).
(cd "$work" && printf 'Done\n' | LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" \
    DIRSYNQR_WINDIR="$windows" DIRSYNQR_UI=console "$prefix/bin/dirsyn42" >/dev/null 2>&1)
inits="$(cat "$work"/ld.* | grep "calling init:")" || fail "the dynamic linker reported nothing"
! grep -E "lib(gtk|gdk|wx)" <<<"$inits" || fail "the console start loaded the graphical toolkit"
said="$(cd "$work" && DISPLAY=:9876 DIRSYNQR_WINDIR="$windows" ASAN_OPTIONS=detect_leaks=0 \
    "$prefix/bin/dirsyn42" </dev/null 2>&1 >/dev/null)"
grep -q "The display cannot be opened" <<<"$said" ||
    fail "the installed program did not load its graphical backend: $said"
# Setwise, started in the installed distribution folder as its manual page says, installs the
# product from it, and the program it placed runs.
drive_c="$work/c"
mkdir -p "$drive_c" "$work/home"
printf '[Drives]\r\nDefaults=0\r\nc=%s\r\n' "$drive_c" >"$windows/WIN.INI"
(cd "$prefix/share/dirsynqr/dist" &&
    printf 'Continue\n112=C:\\DIRSYNQR\nContinue\nOK\nYes\nExit\n' |
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" \
        DIRSYNQR_WINDIR="$windows" DIRSYNQR_UI=console ASAN_OPTIONS=detect_leaks=0 \
        "$prefix/bin/setwise") >"$work/setwise.log" 2>&1 ||
    fail "setwise in the installed dist folder: $(cat "$work/setwise.log")"
placed="$drive_c/DIRSYNQR/DIRSYN42.EXE"
[ -f "$placed" ] || fail "setwise placed no DIRSYN42.EXE: $(cat "$work/setwise.log")"
[ "$("$placed" --version)" = "dirsyn42 (DirSynqR) 4.2" ] || fail "the placed DIRSYN42.EXE"
# The placed copy has no module beside it and finds the one of its build.
said="$(cd "$work" && DISPLAY=:9876 DIRSYNQR_WINDIR="$windows" ASAN_OPTIONS=detect_leaks=0 \
    "$placed" </dev/null 2>&1 >/dev/null)"
grep -q "The display cannot be opened" <<<"$said" ||
    fail "the placed DIRSYN42.EXE did not load its graphical backend: $said"
echo "installed and checked in $prefix"
