#!/usr/bin/env bash
# Builds the browser version of the game: installs the tools through setup.sh --web, builds the
# libraries the game links (the SDL family, FreeType, Box2D, zlib, Ogg and Vorbis) from Debian's
# own source packages with emscripten, then the game with the "web" preset into build/web/site.
#
#   scripts/web.sh                 build
#   scripts/web.sh --serve [PORT]  build, then serve build/web/site on http://127.0.0.1:PORT/
#                                  (8080 unless given); --host ADDR serves on another address,
#                                  0.0.0.0 for a phone on the same network
#   scripts/web.sh --libs-only     build only the libraries
#
# The libraries go into a cache outside the clone (GLIMMERFIELD_WEB_CACHE, by default
# ~/.cache/glimmerfield-web) and are built again only when a source package's version, the
# emscripten version or the recipe below changes. Emscripten's own ports are never used: they
# would be downloaded. GLIMMERFIELD_JOBS=N sets the build parallelism (nproc otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=0
port=8080
host=127.0.0.1
libs_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then
        port=$2
        shift
      fi
      ;;
    --host)
      [ $# -gt 1 ] || { echo "web: --host needs an address" >&2; exit 2; }
      host=$2
      shift
      ;;
    --libs-only) libs_only=1 ;;
    -h | --help)
      sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

./scripts/setup.sh --web

# Emscripten's JavaScript tools need Debian's node modules (node-acorn), which a node from
# elsewhere (NodeSource's, say) does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="${GLIMMERFIELD_JOBS:-$(nproc)}"
cache="${GLIMMERFIELD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glimmerfield-web}"
prefix="$cache/prefix"
mkdir -p "$cache/src" "$cache/build" "$prefix/.stamps"
# pkg-config, as emconfigure and emcmake run it, finds what is built here (libvorbis finds libogg,
# the game finds both).
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
emcc_version=$(emcc --version | head -n 1)

# Each library: source package, then the CMake options of its build ("configure" for a library
# built with its own configure script). Changing a line here rebuilds that library.
recipes=(
  "zlib|configure --static"
  "freetype|-DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  "libogg|configure --host=wasm32-unknown-none --disable-shared --enable-static"
  "libvorbis|configure --host=wasm32-unknown-none --disable-shared --enable-static --disable-oggtest --disable-docs --disable-examples"
  "box2d|-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF"
  "libsdl2|-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF"
  "libsdl2-image|-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON"
  "libsdl2-ttf|-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF"
  "libsdl2-mixer|-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF"
)

# The version apt-get source would fetch, read off the name of its .dsc file.
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null | grep -o "$1_[^ ']*\.dsc" | head -n 1 |
    sed -e "s/^$1_//" -e 's/\.dsc$//' -e 's/%2b/+/g' -e 's/%3a/:/g'
}

build_library() {
  local package=$1 options=$2
  local version stamp wanted
  version=$(source_version "$package")
  if [ -z "$version" ]; then
    echo "web: no source package '$package' (does apt know deb-src lines? see setup.sh --web)" >&2
    exit 1
  fi
  stamp="$prefix/.stamps/$package"
  wanted="$package $version | $emcc_version | $options"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return
  fi
  echo "== $package $version"
  local started=$SECONDS
  rm -rf "${cache:?}/src/$package" "${cache:?}/build/$package"
  mkdir -p "$cache/src/$package"
  (cd "$cache/src/$package" && apt-get source -q "$package" >/dev/null)
  local tree log="$cache/build/$package.log"
  tree=$(find "$cache/src/$package" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  if [[ "$options" == configure* ]]; then
    # Debian's zlib source leaves out the Windows files its CMake build wants; the CMake builds
    # of libogg and libvorbis cannot size types with emscripten.
    # shellcheck disable=SC2086
    (cd "$tree" && emconfigure ./configure --prefix="$prefix" ${options#configure} &&
      emmake make -j "$jobs" && emmake make install) >"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
    echo "$wanted" >"$stamp"
    echo "   $package built in $((SECONDS - started)) s"
    return
  fi
  # shellcheck disable=SC2086 # the options are words on purpose
  emcmake cmake -S "$tree" -B "$cache/build/$package" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF $options >"$cache/build/$package.log" 2>&1 ||
    { tail -n 30 "$cache/build/$package.log" >&2; exit 1; }
  cmake --build "$cache/build/$package" --parallel "$jobs" >>"$cache/build/$package.log" 2>&1 ||
    { tail -n 30 "$cache/build/$package.log" >&2; exit 1; }
  cmake --install "$cache/build/$package" >>"$cache/build/$package.log" 2>&1 ||
    { tail -n 30 "$cache/build/$package.log" >&2; exit 1; }
  echo "$wanted" >"$stamp"
  echo "   $package built in $((SECONDS - started)) s"
}

for recipe in "${recipes[@]}"; do
  build_library "${recipe%%|*}" "${recipe#*|}"
done
if [ "$libs_only" -eq 1 ]; then
  exit 0
fi

echo "== game"
# The tools the build runs (the sound renderer) run under node; this node needs no flag for
# them (emcmake would add one that node 20 refuses).
emcmake cmake --preset web -DGLIMMERFIELD_WEB_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
cmake --build --preset web --parallel "$jobs"
site="$root/build/web/site"
echo "web: the page is in $site"

if [ "$serve" -eq 1 ]; then
  if [ "$host" = 0.0.0.0 ]; then
    # Every address of this machine: a phone on the same network opens one of them.
    for address in $(hostname -I 2>/dev/null || echo 127.0.0.1); do
      [[ "$address" == *:* ]] && continue  # an IPv6 address needs brackets; the IPv4 one will do
      echo "web: serving on http://$address:$port/"
    done
    echo "web: (Ctrl+C stops)"
  else
    echo "web: serving on http://$host:$port/ (Ctrl+C stops)"
  fi
  exec python3 -m http.server --bind "$host" --directory "$site" "$port"
fi
