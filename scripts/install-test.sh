#!/usr/bin/env bash
# Installs a built tree into a scratch DESTDIR and checks the installed game stands on its own:
# with the build folder renamed, the installed game, started from elsewhere, draws the same
# picture as the build tree's game did; so does it with GLIMMERFIELD_DATA_DIR at a copy of the
# data. Then validates the installed desktop entry, metadata and manual page.
#   scripts/install-test.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: install-test.sh BUILD_DIR}" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/glimmerfield-install-XXXXXX")"
hidden="$build.hidden-$$"
restore() {
  if [ -d "$hidden" ]; then mv "$hidden" "$build"; fi
  rm -rf "$scratch"
}
trap restore EXIT
fail() { echo "install-test: $*" >&2; exit 1; }

# The same frames of the same seeded run, each with fresh preferences and no sprite cache.
shot() {
  local program="$1" picture="$2"
  shift 2
  rm -rf "$scratch/home"
  mkdir -p "$scratch/home"
  (cd "$scratch" && env -u GLIMMERFIELD_DATA_DIR HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home/cache" \
     XDG_DATA_HOME="$scratch/home/data" "$@" "$program" --seed 7 --frames 40 \
     --prefs "$scratch/home/prefs.json" --screenshot "$picture" >/dev/null)
}

shot "$build/glimmerfield" "$scratch/build.png"
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
installed="$scratch/root/usr/bin/glimmerfield"
[ -x "$installed" ] || fail "no game installed at $installed"

mv "$build" "$hidden"
shot "$installed" "$scratch/installed.png"
cmp -s "$scratch/build.png" "$scratch/installed.png" ||
  fail "the installed game's picture differs from the build tree's"
cp -r "$scratch/root/usr/share/glimmerfield" "$scratch/data-copy"
mv "$scratch/root/usr/share/glimmerfield" "$scratch/root/usr/share/glimmerfield.moved"
shot "$installed" "$scratch/copy.png" GLIMMERFIELD_DATA_DIR="$scratch/data-copy"
cmp -s "$scratch/build.png" "$scratch/copy.png" ||
  fail "the picture with GLIMMERFIELD_DATA_DIR at a copy differs from the build tree's"
# With neither the build tree nor the installed data the game says so instead of starting.
if (cd "$scratch" && "$installed" --headless --frames 1 --prefs "$scratch/p.json" 2>"$scratch/err"); then
  fail "the game started without its data"
fi
grep -q "no data found" "$scratch/err" || fail "no clear message without data: $(cat "$scratch/err")"
mv "$scratch/root/usr/share/glimmerfield.moved" "$scratch/root/usr/share/glimmerfield"
mv "$hidden" "$build"

share="$scratch/root/usr/share"
desktop-file-validate "$share/applications/glimmerfield.desktop"
appstreamcli validate --no-net "$share/metainfo/org.glimmerfield.Glimmerfield.metainfo.xml" >/dev/null
for size in 16 22 24 32 48 64 128 256 512; do
  [ -s "$share/icons/hicolor/${size}x${size}/apps/glimmerfield.png" ] || fail "no ${size}px icon"
done
[ -s "$share/icons/hicolor/scalable/apps/glimmerfield.svg" ] || fail "no scalable icon"
[ -s "$share/glimmerfield/fonts/LICENSE.txt" ] || fail "no font licence beside the fonts"
for program in glimmerfield glimmerfield-level glimmerfield-sounds; do
  page="$share/man/man6/$program.6.gz"
  [ -s "$page" ] || fail "no manual page for $program"
  man_warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$man_warnings" ] || fail "the manual page of $program renders with warnings: $man_warnings"
done
echo "install-test: installed game and data copy draw the build tree's picture; desktop entry, metadata, icons and manual page valid"
