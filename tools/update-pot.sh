#!/usr/bin/env bash
# Writes the translation template: every string the sources pass to Tr, TrC, TrN or N_. (The content
# files' texts are names, of cars and levels, and stay as they are in every language.) `make pot` writes
# po/skyway-stunts.pot and merges it into every po/LANG.po; the catalogue test writes a fresh one
# elsewhere to compare.
#   tools/update-pot.sh OUTPUT.pot
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
cd "$root"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
find engine game app -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$tmp/files"
xgettext --from-code=UTF-8 --language=C++ --sort-by-file --add-comments=TRANSLATORS: \
  --add-location=file --keyword= --keyword=Tr --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=N_ \
  --package-name=skyway-stunts --msgid-bugs-address=none --no-wrap \
  --files-from="$tmp/files" --output="$tmp/code.pot"
# The header is written here, without a creation date, so the template only changes with its strings.
{
  printf 'msgid ""\nmsgstr ""\n"Project-Id-Version: skyway-stunts\\n"\n"MIME-Version: 1.0\\n"\n'
  printf '"Content-Type: text/plain; charset=UTF-8\\n"\n"Content-Transfer-Encoding: 8bit\\n"\n\n'
} > "$tmp/header.pot"
msgcat --use-first --no-wrap --add-location=file --sort-by-file "$tmp/header.pot" "$tmp/code.pot" --output-file="$out"
