#!/usr/bin/env bash
# Builds the libraries the browser build links, with emscripten, from Debian's own source packages:
# `apt-get source` (after adding the deb-src lines for the machine's Debian archive when none are
# there) into DEPS/src, each library built and installed into DEPS/prefix. Nothing comes from
# emscripten's ports or any other download. A library already installed is not built again, so a rerun
# costs nothing; delete DEPS to start afresh.
#
#   tools/build-web-deps.sh [DEPS]     (default build-web/deps; WEB_JOBS compile jobs, default 3)
#
# The header-only libraries (glm, nlohmann-json, spdlog with fmt, CLI11) are used as Debian
# installs them: DEPS/include holds links to their folders, so no other system header is seen.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps=$(realpath -m "${1:-$root/build-web/deps}")
jobs=${WEB_JOBS:-3}
src=$deps/src
prefix=$deps/prefix
mkdir -p "$src" "$prefix/lib" "$prefix/include" "$deps/include"

. "$root/tools/web-env.sh"

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo -n); fi

# The source packages, by the name apt knows them under.
packages=(libsdl2 libsdl2-mixer libsdl2-ttf libpng1.6 libjpeg-turbo freetype bullet sqlite3 pugixml zlib)

# deb-src lines for the archive the machine installs from, unless apt already has some.
have_sources() { apt-get source --print-uris -q libsdl2 >/dev/null 2>&1; }
if ! have_sources; then
  list=/etc/apt/sources.list.d/skyway-deb-src.sources
  echo "build-web-deps: adding deb-src lines ($list)"
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp" && echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    [ -s "$tmp.list" ] && "${sudo[@]}" cp "$tmp.list" /etc/apt/sources.list.d/skyway-deb-src.list
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && "${sudo[@]}" cp "$tmp" "$list"
  rm -f "$tmp"
  "${sudo[@]}" apt-get update -q
fi

# Fetches and unpacks a source package once; prints its folder.
fetch() {
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -q "$1" >/dev/null 2>"$src/$1.log") || {
      cat "$src/$1.log" >&2
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)
  fi
  echo "$dir"
}

# emcmake configure, build and install of one CMake project into the prefix.
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  echo "build-web-deps: $name"
  emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log" >&2; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log" >&2; exit 1; }
}

built() { [ -f "$prefix/lib/$1" ]; }

for p in "${packages[@]}"; do fetch "$p" >/dev/null; done

# zlib: its C files as they are (Debian's source leaves out the Windows files its CMake build names).
if ! built libz.a; then
  dir=$(fetch zlib)
  echo "build-web-deps: zlib"
  mkdir -p "$deps/build/zlib"
  # zlib's own CMake build renames zconf.h in its sources; this build leaves it where it is.
  [ -f "$dir/zconf.h" ] || cp "$dir/zconf.h.included" "$dir/zconf.h"
  objects=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$dir/$c.c" -o "$deps/build/zlib/$c.o"
    objects+=("$deps/build/zlib/$c.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
fi

built libSDL2.a || cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
# With the zlib above: left to itself freetype compiles a copy of its own into the same program.
built libfreetype.a || cmake_lib freetype "$(fetch freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
built libSDL2_ttf.a || cmake_lib sdl2-ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# Sound is made by the game's own synthesiser: no decoder is needed.
built libSDL2_mixer.a || cmake_lib sdl2-mixer "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON
# The picture decoders the desktop uses: libpng with the zlib above, and libjpeg-turbo's TurboJPEG
# library alone (no SIMD in a page; its programs are not built). Its type-size checks run a test
# program, which emscripten's cannot here: wasm32's sizes are given.
built libpng16.a || cmake_lib libpng "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
  -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
if ! built libturbojpeg.a; then
  dir=$(fetch libjpeg-turbo)
  echo "build-web-deps: libjpeg-turbo"
  emcmake cmake -S "$dir" -B "$deps/build/libjpeg-turbo" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 \
    -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 >"$deps/build-libjpeg-turbo.log" 2>&1 \
    || { tail -30 "$deps/build-libjpeg-turbo.log" >&2; exit 1; }
  cmake --build "$deps/build/libjpeg-turbo" -j "$jobs" --target turbojpeg-static >>"$deps/build-libjpeg-turbo.log" 2>&1 \
    || { tail -30 "$deps/build-libjpeg-turbo.log" >&2; exit 1; }
  cp "$deps/build/libjpeg-turbo/libturbojpeg.a" "$prefix/lib/"
  cp "$dir/turbojpeg.h" "$prefix/include/"
fi
built libpugixml.a || cmake_lib pugixml "$(fetch pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# Bullet: only the three libraries the game links, headers from its source tree.
if ! built libBulletDynamics.a; then
  dir=$(fetch bullet)
  echo "build-web-deps: bullet"
  emcmake cmake -S "$dir" -B "$deps/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=OFF \
    >"$deps/build-bullet.log" 2>&1 || { tail -30 "$deps/build-bullet.log" >&2; exit 1; }
  cmake --build "$deps/build/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics \
    >>"$deps/build-bullet.log" 2>&1 || { tail -30 "$deps/build-bullet.log" >&2; exit 1; }
  mkdir -p "$prefix/include/bullet"
  (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/build/bullet/src" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
fi

# SQLite: its amalgamation, made by the source tree's own tools (tclsh), compiled for the browser with
# no threads and no extension loading.
if ! built libsqlite3.a; then
  dir=$(fetch sqlite3)
  echo "build-web-deps: sqlite3"
  mkdir -p "$deps/build/sqlite3"
  (cd "$deps/build/sqlite3" && [ -f sqlite3.c ] || { sh "$dir/configure" --disable-tcl && make -j "$jobs" sqlite3.c; }) \
    >"$deps/build-sqlite3.log" 2>&1 || { tail -30 "$deps/build-sqlite3.log" >&2; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_WAL_SYNCHRONOUS=1 \
    -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$deps/build/sqlite3/sqlite3ext.h" "$prefix/include/"
fi

# The header-only libraries, from Debian's binary packages.
for h in glm nlohmann spdlog fmt CLI; do
  [ -e "/usr/include/$h" ] || { echo "build-web-deps: /usr/include/$h is missing (tools/install-deps.sh)" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$deps/include/$h"
done
echo "build-web-deps: done in $prefix"
