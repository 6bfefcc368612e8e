#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the game. Does nothing when they are
# all present; uses sudo when not run as root. With --fuzz it also installs clang and its libFuzzer
# and sanitizer runtime, which only the fuzz build needs. With --web it installs what the browser
# build and its test need: emscripten, Chromium with its driver, and the tools `apt-get source` uses
# (adding a source-package list when the machine has none, as a fresh Debian has not).
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libx11-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool openbox
)
# Installing and packaging: Vorbis for the long sounds, the icons' renderer, the checkers of the
# installed desktop files, the manual page and the Debian package.
packages+=(
  libvorbis-dev librsvg2-bin desktop-file-utils appstream man-db dpkg-dev lintian
)
web=0
case "${1:-}" in
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  --web)
    web=1
    packages+=(emscripten chromium chromium-driver python3-selenium python3-pil python3-fonttools dpkg-dev xz-utils)
    ;;
esac

run_as_root=()
if [ "$(id -u)" -ne 0 ]; then
  run_as_root=(sudo)
fi

# `apt-get source` needs deb-src lines; mirror the binary sources already configured.
sources_added=0
if [ "$web" -eq 1 ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src_list=/etc/apt/sources.list.d/glimmerfield-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${run_as_root[@]}" tee "$src_list" >/dev/null
  else
    grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' |
      "${run_as_root[@]}" tee "${src_list%.sources}.list" >/dev/null
  fi
  sources_added=1
fi
# The formatting check, and the level tool built with clang and libc++ (scripts/levels-libcxx.sh).
packages+=(clang-format clang libc++-dev libc++abi-dev)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ "$sources_added" -eq 0 ]; then
  exit 0
fi

if [ ${#run_as_root[@]} -gt 0 ] && ! command -v sudo >/dev/null 2>&1; then
  echo "setup: these packages are missing and sudo is not available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -q
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
"${run_as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
