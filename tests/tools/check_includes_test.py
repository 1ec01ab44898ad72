#!/usr/bin/env python3
"""tools/check-includes.py on small trees made for each case: what it must refuse, and what it must let
through. Run by CTest as include_layers_rules."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-includes.py")

ENGINE = "engine_module(core glm::glm)\nengine_module(render engine_core SDL2::SDL2)\nengine_module(net engine_core)\n"
GAME = "game_library(state engine_core)\ngame_library(ads game_state engine_net)\n"


def run(files, engine=ENGINE, game=GAME):
    """Lays out a tree with the two declaration files and `files` (path -> text) and checks it."""
    with tempfile.TemporaryDirectory() as root:
        tree = {"engine/CMakeLists.txt": engine, "game/CMakeLists.txt": game, **files}
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, cwd=root)
        return done.returncode, done.stdout + done.stderr


class Refused(unittest.TestCase):
    CASES = [
        ("engine includes game", {"engine/core/Log.cpp": '#include "game/state/Save.h"\n'},
         'engine/core/Log.cpp:1: includes "game/state/Save.h": engine/ never includes game/'),
        ("engine module includes one it does not link", {"engine/net/Http.cpp": '#include "engine/render/Mesh.h"\n'},
         "engine/net does not link engine/render"),
        ("lower game library includes a higher one", {"game/state/Save.cpp": '\n#include "game/ads/Ads.h"\n'},
         'game/state/Save.cpp:2: includes "game/ads/Ads.h": game/state does not link game/ads'),
        ("game includes an engine module it does not reach", {"game/ads/Ads.cpp": '#include "engine/render/Mesh.h"\n'},
         "game/ads does not link engine/render"),
        ("game includes an internal header", {"game/ads/Ads.cpp": '#include "engine/net/internal/Curl.h"\n'},
         "an internal header of engine/net, included from outside it"),
        ("another module's test includes an internal header",
         {"tests/engine/render/MeshTest.cpp": '#include "engine/net/internal/Curl.h"\n'},
         "an internal header of engine/net"),
        ("a public header includes an internal one", {"engine/net/Http.h": '#include "engine/net/internal/Curl.h"\n'},
         "a public header includes an internal one"),
        ("an include of a folder no layer declares", {"game/ads/Ads.cpp": '#include "game/scenes/Menu.h"\n'},
         "no layer game/scenes is declared"),
    ]

    def test_each_fault_fails_with_its_line(self):
        for name, files, message in self.CASES:
            with self.subTest(name):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)

    def test_a_link_to_a_layer_declared_later_fails(self):
        code, out = run({}, game="game_library(state engine_core game_ads)\ngame_library(ads game_state)\n")
        self.assertEqual(code, 1, out)
        self.assertIn("game/state links game/ads, which is not declared before it", out)

    def test_no_declarations_is_a_fault_not_a_pass(self):
        code, out = run({"engine/core/Log.cpp": "\n"}, engine="# nothing\n", game="# nothing\n")
        self.assertEqual(code, 1, out)


class Allowed(unittest.TestCase):
    def test_includes_along_the_links_pass(self):
        code, out = run({
            "engine/net/Http.cpp": '#include "engine/net/Http.h"\n#include "engine/core/Log.h"\n'
                                   '#include "engine/net/internal/Curl.h"\n#include <SDL.h>\n',
            "engine/net/internal/Curl.h": '#include "engine/net/Http.h"\n',
            "game/ads/Ads.cpp": '#include "game/state/Save.h"\n#include "engine/net/Http.h"\n'
                                '#include "engine/core/Log.h"\n',
            "tests/engine/net/HttpTest.cpp": '#include "engine/net/internal/Curl.h"\n#include "support/Fixture.h"\n',
            "tests/game/ads/AdsTest.cpp": '#include "engine/render/Mesh.h"\n#include "game/ads/Ads.h"\n',
            "app/main.cpp": '#include "game/ads/Ads.h"\n',
        })
        self.assertEqual(code, 0, out)
        self.assertIn("include layers: clean (5 layers", out)


if __name__ == "__main__":
    unittest.main()
