#!/usr/bin/env bash
# Installs every Debian package that building, running and testing drivetown need.
# Does nothing when all are present; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential g++ clang cmake ninja-build pkg-config make git
  libbullet-dev librecast-dev libsdl2-dev libepoxy-dev libimgui-dev libstb-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 libclang-rt-14-dev mold
  desktop-file-utils appstream dpkg-dev man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
