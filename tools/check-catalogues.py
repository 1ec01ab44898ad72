#!/usr/bin/env python3
"""Holds the translations to the game's texts: every po/LANG.po must translate every string of the
template, and nothing else, with the same {placeholders} as its source; and the template must be the
one the sources give today (tools/update-pot.sh). Run by CTest as `catalogues`.
    check-catalogues.py ROOT            the tree's own po/ against a template made from its sources
    check-catalogues.py --template T PO...   given files only (the checker's own tests)"""
import os
import re
import subprocess
import sys
import tempfile

PLACEHOLDER = re.compile(r"\{([A-Za-z_][A-Za-z0-9_]*)\}")


def unquote(s):
    s = s.strip()
    assert s.startswith('"') and s.endswith('"'), s
    s = s[1:-1]
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)), s)


def parse(path):
    """Entries of a .po file: (context, msgid) -> dict(plural, strs, fuzzy, obsolete, line)."""
    entries = {}
    cur = None
    field = None

    def finish():
        if cur and (cur['msgid'] or cur['ctx'] is not None):
            entries[(cur['ctx'], cur['msgid'])] = cur

    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip('\n')
            obsolete = line.startswith('#~')
            if obsolete:
                line = line[2:].lstrip()
            if not line.strip():
                finish()
                cur, field = None, None
                continue
            if cur is None:
                cur = {'ctx': None, 'msgid': '', 'plural': None, 'strs': {}, 'fuzzy': False,
                       'obsolete': False, 'line': number}
            if obsolete:
                cur['obsolete'] = True
            if line.startswith('#,'):
                cur['fuzzy'] = cur['fuzzy'] or 'fuzzy' in line
                continue
            if line.startswith('#'):
                continue
            m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(".*")$', line)
            if m:
                key, index, text = m.group(1), m.group(2), unquote(m.group(3))
                if key == 'msgctxt':
                    cur['ctx'] = text
                    field = ('ctx',)
                elif key == 'msgid':
                    cur['msgid'] = text
                    field = ('msgid',)
                elif key == 'msgid_plural':
                    cur['plural'] = text
                    field = ('plural',)
                else:
                    i = int(index) if index is not None else 0
                    cur['strs'][i] = text
                    field = ('strs', i)
            elif line.startswith('"') and field:
                if field[0] == 'strs':
                    cur['strs'][field[1]] += unquote(line)
                else:
                    cur[field[0]] += unquote(line)
            else:
                raise SystemExit(f'{path}:{number}: cannot read this line: {raw.rstrip()}')
    finish()
    return entries


def describe(key):
    ctx, msgid = key
    return (f'[{ctx}] ' if ctx else '') + repr(msgid)


def check(template_path, po_paths):
    problems = []
    template = {k: v for k, v in parse(template_path).items() if not v['obsolete']}
    for po in po_paths:
        name = os.path.basename(po)
        entries = parse(po)
        for key in template:
            e = entries.get(key)
            if e is None or e['obsolete']:
                problems.append(f'{name}: missing {describe(key)}')
            elif e['fuzzy']:
                problems.append(f'{name}:{e["line"]}: stale (fuzzy) translation of {describe(key)}')
            elif not e['strs'] or any(not s for s in e['strs'].values()):
                problems.append(f'{name}:{e["line"]}: untranslated {describe(key)}')
        for key, e in entries.items():
            if key not in template:
                problems.append(f'{name}:{e["line"]}: stale translation, its source text is gone: {describe(key)}')
                continue
            if key not in template or e['fuzzy']:
                continue
            wanted = set(PLACEHOLDER.findall(key[1])) | set(PLACEHOLDER.findall(template[key]['plural'] or ''))
            for i, s in sorted(e['strs'].items()):
                got = set(PLACEHOLDER.findall(s))
                if s and got != wanted:
                    problems.append(f'{name}:{e["line"]}: placeholders of {describe(key)} differ: '
                                    f'{sorted(got)} in form {i}, {sorted(wanted)} in the source')
    return problems


def main(argv):
    if len(argv) >= 3 and argv[1] == '--template':
        problems = check(argv[2], argv[3:])
    else:
        root = argv[1]
        po_dir = os.path.join(root, 'po')
        pos = sorted(os.path.join(po_dir, f) for f in os.listdir(po_dir) if f.endswith('.po'))
        with tempfile.TemporaryDirectory() as tmp:
            fresh = os.path.join(tmp, 'fresh.pot')
            subprocess.run([os.path.join(root, 'tools', 'update-pot.sh'), fresh], check=True)
            problems = check(fresh, pos)
            committed = set(k for k, v in parse(os.path.join(po_dir, 'skyway-stunts.pot')).items() if not v['obsolete'])
            if committed != set(parse(fresh)):
                problems.append('po/skyway-stunts.pot is not the template the sources give: run make pot')
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} problem(s) in the catalogues; `make pot` merges new texts in, then translate them')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
