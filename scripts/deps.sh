#!/usr/bin/env bash
# Installs what building, testing and fuzzing need on Debian 12.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
PACKAGES=(g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          desktop-file-utils shared-mime-info
          libbenchmark-dev clang libclang-rt-14-dev)
# The printed form's font, and pdftotext for the tests that read printed PDF files back.
PACKAGES+=(fonts-dejavu-core poppler-utils)
# Qt's own dialogs (files, printer) in Russian.
PACKAGES+=(qt6-translations-l10n)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq "${missing[@]}"
fi
