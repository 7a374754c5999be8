#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
pkgs=(build-essential cmake pkg-config
      qtbase5-dev libqt5serialport5-dev qttools5-dev qttools5-dev-tools qtkeychain-qt5-dev
      qttranslations5-l10n
      clang libclang-rt-14-dev
      zbar-tools poppler-utils libqrcodegencpp-dev fonts-liberation
      g++-mingw-w64-x86-64 python3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
