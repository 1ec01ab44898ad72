#!/usr/bin/env python3
"""tools/check-catalogues.py on small catalogues made for each case: each fault it must report, and a
clean catalogue it must pass. Run by CTest as catalogues_rules."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-catalogues.py")

HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
TEMPLATE = HEADER + (
    'msgid "PLAY"\nmsgstr ""\n\n'
    'msgid "LEVEL {level}"\nmsgstr ""\n\n'
    'msgctxt "switch"\nmsgid "ON"\nmsgstr ""\n\n'
    'msgid "{n} coin short"\nmsgid_plural "{n} coins short"\nmsgstr[0] ""\nmsgstr[1] ""\n\n')
GOOD = HEADER + (
    'msgid "PLAY"\nmsgstr "SPIELEN"\n\n'
    'msgid "LEVEL {level}"\nmsgstr ""\n"LEVEL {level}"\n\n'
    'msgctxt "switch"\nmsgid "ON"\nmsgstr "AN"\n\n'
    'msgid "{n} coin short"\nmsgid_plural "{n} coins short"\nmsgstr[0] "Noch {n} Münze"\n'
    'msgstr[1] "Noch {n} Münzen"\n\n')


def run(po_text):
    with tempfile.TemporaryDirectory() as root:
        template, po = os.path.join(root, "t.pot"), os.path.join(root, "de.po")
        with open(template, "w", encoding="utf-8") as f:
            f.write(TEMPLATE)
        with open(po, "w", encoding="utf-8") as f:
            f.write(po_text)
        done = subprocess.run([sys.executable, CHECKER, "--template", template, po], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class Catalogues(unittest.TestCase):
    def test_a_complete_catalogue_passes(self):
        code, out = run(GOOD)
        self.assertEqual(code, 0, out)

    def test_each_fault_is_reported(self):
        cases = [
            ("missing", GOOD.replace('msgid "PLAY"\nmsgstr "SPIELEN"\n\n', ''), "missing 'PLAY'"),
            ("untranslated", GOOD.replace('"SPIELEN"', '""'), "untranslated 'PLAY'"),
            ("untranslated plural form", GOOD.replace('"Noch {n} Münzen"', '""'), "untranslated '{n} coin short'"),
            ("missing context", GOOD.replace('msgctxt "switch"\n', ''), "missing [switch] 'ON'"),
            ("fuzzy", GOOD.replace('msgid "PLAY"', '#, fuzzy\nmsgid "PLAY"'), "stale (fuzzy) translation of 'PLAY'"),
            ("source gone", GOOD + 'msgid "QUIT"\nmsgstr "BEENDEN"\n', "its source text is gone: 'QUIT'"),
            ("obsolete", GOOD + '#~ msgid "QUIT"\n#~ msgstr "BEENDEN"\n', "its source text is gone: 'QUIT'"),
            ("placeholder renamed", GOOD.replace('"LEVEL {level}"\n\n', '"LEVEL {stufe}"\n\n'),
             "placeholders of 'LEVEL {level}' differ"),
            ("placeholder dropped", GOOD.replace('"Noch {n} Münze"', '"Noch eine Münze"'),
             "placeholders of '{n} coin short' differ"),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                code, out = run(text)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
