#!/bin/sh
# SDL's Java glue (package org.libsdl.app: SDLActivity and its helpers) is part of SDL's source, not of
# Debian's binary packages. This takes it from Debian's source package of the SDL the desktop build
# uses (libsdl2 2.26.5), which needs a deb-src line in apt's sources, and copies it into app/sdl-java.
# It is the one download of this build besides Gradle's own (see README.md).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source --download-only libsdl2 && dpkg-source -x libsdl2_*.dsc src)
mkdir -p "$here/app/sdl-java/org/libsdl"
rm -rf "$here/app/sdl-java/org/libsdl/app"
cp -r "$work/src/android-project/app/src/main/java/org/libsdl/app" "$here/app/sdl-java/org/libsdl/app"
echo "SDL's Java glue copied to $here/app/sdl-java/org/libsdl/app"
