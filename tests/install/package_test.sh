#!/usr/bin/env bash
# Builds the Debian package from the build, lists its contents and checks its control data:
# the dependencies dpkg-shlibdeps found, every file below /usr, and the programs as unpacked.
source "$(dirname "$0")/common.sh"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log") ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$work/dirsynqr_4.2_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dirsynqr ] || fail "Package"
[ "$(field Version)" = 4.2 ] || fail "Version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "Maintainer or Description"
depends="$(field Depends)"
# The libraries the programs and the module link, as dpkg-shlibdeps names their packages
# with a lower version bound.
for package in libc6 libstdc++6 libmspack0 libwxgtk3.2-1 libwxbase3.2-1 zlib1g; do
    [[ ", $depends" == *", $package (>= "* ]] || fail "Depends lacks $package: $depends"
done
# Each dependency is a package this system knows, so apt can resolve it.
for package in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
    apt-cache show "$package" >/dev/null 2>&1 || dpkg-query -W "$package" >/dev/null 2>&1 ||
        fail "unknown dependency $package"
done

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in ./usr/bin/dirsyn42 ./usr/bin/setwise ./usr/lib/dirsynqr/SYSTEM/BWCC.DLL \
    ./usr/lib/dirsynqr/backends/dirsynqr-wx.so \
    ./usr/share/dirsynqr/DIRSYN42.HLP ./usr/share/dirsynqr/dist/DIRSYN42.EX_ \
    ./usr/share/man/man1/dirsyn42.1.gz ./usr/share/man/man1/setwise.1.gz \
    ./usr/share/applications/dirsynqr.desktop \
    ./usr/share/metainfo/org.example.larkfield.dirsynqr.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/dirsynqr.png \
    ./usr/share/icons/hicolor/scalable/apps/dirsynqr.svg; do
    grep -qx -- "$file" "$work/contents" || fail "not in the package: $file"
done
if grep -v '^\./usr/' "$work/contents" | grep -qvx '\./'; then
    fail "files outside /usr: $(grep -v '^\./usr/' "$work/contents")"
fi

# A module loaded by name needs no ldconfig: no maintainer scripts, so a removal is complete.
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
    [ ! -e "$work/control/$script" ] || fail "the package runs a $script script"
done

dpkg-deb -x "$deb" "$work/unpacked"
[ "$("$work/unpacked/usr/bin/dirsyn42" --version)" = "dirsyn42 (DirSynqR) 4.2" ] ||
    fail "the packed dirsyn42 --version"
windows="$work/windows"
mkdir -p "$windows"
printf '[Drives]\r\nDefaults=0\r\n' >"$windows/WIN.INI"
said="$(cd "$work" && DISPLAY=:9876 DIRSYNQR_WINDIR="$windows" ASAN_OPTIONS=detect_leaks=0 \
    "$work/unpacked/usr/bin/dirsyn42" </dev/null 2>&1 >/dev/null)"
grep -q "The display cannot be opened" <<<"$said" ||
    fail "the packed dirsyn42 did not load its graphical backend: $said"
echo "package $(basename "$deb"): Depends: $depends"
