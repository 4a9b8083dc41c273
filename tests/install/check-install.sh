#!/bin/sh
# Installs the built game into a throwaway prefix, plays the installed copy from another
# folder, then builds the Debian package and checks what it holds.
#   check-install.sh BUILD_DIR
set -eu
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/grabdash share/grabdash/scenes.json share/applications/dev.grabdash.GrabDash.desktop \
         share/metainfo/dev.grabdash.GrabDash.metainfo.xml share/icons/hicolor/16x16/apps/grabdash.png \
         share/icons/hicolor/512x512/apps/grabdash.png share/man/man6/grabdash.6.gz share/doc/grabdash/copyright; do
    [ -f "$tmp/prefix/$f" ] || fail "the install lacks $f"
done
grep -q '^Categories=Game;' "$tmp/prefix/share/applications/dev.grabdash.GrabDash.desktop" || fail "the desktop entry is not in Game"
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$tmp/prefix/share/metainfo/dev.grabdash.GrabDash.metainfo.xml" >"$tmp/appstream.txt" 2>&1 ||
        { cat "$tmp/appstream.txt"; fail "the metainfo does not validate"; }
fi

# The installed game reads its own content, not the source tree's, from any folder.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
env -u GRABDASH_CONTENT DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    XDG_STATE_HOME="$tmp/state" "$tmp/prefix/bin/grabdash" --headless --run-for 3 --data-dir "$tmp/data" \
    --log "$tmp/run.log" --state "$tmp/state.json" >"$tmp/out.txt" 2>&1 || { cat "$tmp/out.txt"; fail "the installed game failed"; }
grep -q "content from $tmp/prefix/share/grabdash" "$tmp/run.log" || fail "the installed game did not read its installed content"
[ -s "$tmp/state/grabdash/grabdash.log" ] || fail "no run log in the state folder"
# The manual page names every option the installed game takes.
gzip -dc "$tmp/prefix/share/man/man6/grabdash.6.gz" >"$tmp/grabdash.6"
for opt in $("$tmp/prefix/bin/grabdash" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$(echo "$opt" | sed 's/-/\\-/g')" "$tmp/grabdash.6" || fail "the manual page lacks $opt"
done
version="$("$tmp/prefix/bin/grabdash" --version)"
echo "$version" | grep -q "^grabdash [0-9]*\.[0-9]*\.[0-9]*$" || fail "--version said \"$version\""

# A prefix of one's own keeps the command in bin/ and makes no games/; a binary with no
# content beside it names every place it looked.
[ ! -e "$tmp/prefix/games" ] || fail "a games/ folder in a prefix of one's own"
mkdir -p "$tmp/lone/bin"
cp "$tmp/prefix/bin/grabdash" "$tmp/lone/bin/"
status=0
env -u GRABDASH_CONTENT "$tmp/lone/bin/grabdash" --headless --run-for 1 --data-dir "$tmp/lone-data" \
    >"$tmp/lone.txt" 2>&1 || status=$?
[ "$status" = 2 ] || { cat "$tmp/lone.txt"; fail "a game without content ended with status $status, not 2"; }
for place in "$tmp/lone/share/grabdash" "$tmp/lone/bin/content"; do
    grep -qF "$place" "$tmp/lone.txt" || { cat "$tmp/lone.txt"; fail "the missing-content error does not name $place"; }
done

# The Debian package.
cd "$build"
cpack -G DEB -B "$tmp/package" >"$tmp/cpack.txt" 2>&1 || { cat "$tmp/cpack.txt"; fail "cpack failed"; }
deb="$(ls "$tmp"/package/*.deb)"
dpkg-deb -c "$deb" >"$tmp/files.txt"
for f in ./usr/games/grabdash ./usr/share/grabdash/scenes.json ./usr/share/applications/dev.grabdash.GrabDash.desktop \
         ./usr/share/icons/hicolor/256x256/apps/grabdash.png ./usr/share/man/man6/grabdash.6.gz; do
    grep -q " $f\$" "$tmp/files.txt" || fail "the package lacks $f"
done
dpkg-deb -f "$deb" Depends | grep -q "libsdl2" || fail "the package does not depend on the libraries it links"
! grep -q " ./usr/bin/" "$tmp/files.txt" || fail "the package has a usr/bin/; Debian keeps games in usr/games/"
# The packaged binary names no folder of the machine that built it. A sanitizer build is
# for tests only: its checks carry the source file of every line they watch.
dpkg-deb -x "$deb" "$tmp/unpacked"
src="$(cd "$(dirname "$0")/../.." && pwd)"
if grep -q "^GRABDASH_SANITIZE:BOOL=ON" "$build/CMakeCache.txt" 2>/dev/null; then
    echo "check-install: a sanitizer build; the build-path check is for release builds"
else
    for place in "$src" "$build"; do
        ! grep -qaF "$place" "$tmp/unpacked/usr/games/grabdash" || fail "the packaged binary holds the build path $place"
    done
fi
echo "check-install: $(basename "$deb"), $(wc -l <"$tmp/files.txt") entries"
if command -v lintian >/dev/null 2>&1; then
    lintian --no-tag-display-limit "$deb" >"$tmp/lintian.txt" 2>&1 || true
    if grep -q '^[EW]:' "$tmp/lintian.txt"; then cat "$tmp/lintian.txt"; fail "lintian found errors or warnings"; fi
fi
