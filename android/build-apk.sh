#!/bin/sh
# The one command: an APK of the game for arm64 phones, app/build/outputs/apk/release/app-release.apk.
# Needs ANDROID_HOME (SDK with platform 34, build tools, NDK 26.1.10909125, CMake 3.22.1), Gradle 8.2
# or newer on the PATH, the native dependencies in ./deps (or -Pskyway.deps=DIR) and SDL's Java glue
# in app/sdl-java (./fetch-sdl-java.sh). See README.md.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${ANDROID_HOME:-}" ] || { echo "build-apk.sh: set ANDROID_HOME to the Android SDK" >&2; exit 2; }
[ -f "$here/app/sdl-java/org/libsdl/app/SDLActivity.java" ] ||
    { echo "build-apk.sh: SDL's Java glue is missing; run ./fetch-sdl-java.sh" >&2; exit 2; }
exec gradle -p "$here" --no-daemon assembleRelease "$@"
