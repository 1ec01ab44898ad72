# Sourced by the browser build's scripts: Debian's emscripten wants Debian's own node modules (its
# JavaScript optimiser needs node-acorn) and Debian's python3 first on the PATH.
export NODE_PATH=/usr/share/nodejs
export PATH=/usr/bin:$PATH
command -v emcmake >/dev/null || { echo "emscripten is missing: tools/install-deps.sh installs it" >&2; exit 1; }
