#!/usr/bin/env bash
# Installs what is missing on Debian 12: with "run", only what building and running the
# programs needs (scripts/run.sh); without it, also what the tests, the package test, the
# benchmarks and the fuzzing need (scripts/test.sh).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
# The compiler, the build, Qt with its platform plugins.
PACKAGES=(g++ cmake ninja-build qt6-base-dev libgl-dev qt6-qpa-plugins)
# lrelease and its CMake functions: the translations are compiled by the build.
PACKAGES+=(qt6-l10n-tools qt6-tools-dev)
# The printed form's font; Qt's own dialogs (files, printer) in Russian or Ukrainian.
PACKAGES+=(fonts-dejavu-core qt6-translations-l10n)
if [ "${1:-}" != run ]; then
    PACKAGES+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)
    # pdftotext for the tests that read printed PDF files back.
    PACKAGES+=(poppler-utils)
    # The package test: the .deb (dpkg-shlibdeps), lintian, the desktop, MIME and AppStream
    # entries, and xdg-mime with the generic (mimetype) and GNOME (gio) backends.
    PACKAGES+=(dpkg-dev lintian desktop-file-utils shared-mime-info appstream xdg-utils
               libfile-mimeinfo-perl libglib2.0-bin)
fi
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq "${missing[@]}"
fi
