#!/usr/bin/env bash
# Installs the Debian packages the build needs (as root, or through sudo). The views ask for
# "Helvetica" and "arial": fontconfig resolves both to Liberation Sans, which has their widths.
set -euo pipefail
packages=(cmake ninja-build g++ clang qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev libasound2-dev librtmidi-dev pkgconf
          fontconfig fonts-liberation2)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
for family in Helvetica arial; do
  [[ "$(fc-match -f '%{family}' "$family")" == *"Liberation Sans"* ]] ||
    echo "setup: fontconfig does not resolve \"$family\" to Liberation Sans; labels may be clipped" >&2
done
