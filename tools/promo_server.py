#!/usr/bin/env python3
"""A local promotion server: the configuration document, its six pictures, document cases and faults.

    tools/promo_server.py --port 0 --dir build/promo-art

Prints "PORT <n>" on its first line once it listens (port 0 picks a free one), then serves until it
is stopped (SIGTERM or Ctrl-C). Paths:

  /AdsetupXML.xml              the document; its picture addresses point back at this server
  /img/<name>.png              the six pictures, from --dir (a plain coloured picture when absent)
  /case/<name>.xml             the document with one change (CASES below)
  /fault/<fault>.xml|.png      slow, 404, no-content (204), truncated, garbage, huge-length, huge-chunked, huge-dims,
                               redirect-file, redirect, drop
  /v1/logs                     POST: an OpenTelemetry logs receiver (OTLP/HTTP JSON); kept in memory
  /_requests                   the paths asked for so far, one a line, oldest first
  /_collected                  the bodies POSTed to /v1/logs, as a JSON array
  /_reset                      forgets requests and collected bodies
  /, /<file>                   with --web DIR: the game's web page and its files from DIR (make serve-web)
"""
import argparse
import gzip
import json
import re
import os
import signal
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PICTURES = ["menu_ad", "exit_ad", "more_games_1", "more_games_2", "icon_1", "icon_2"]
STORE = "https://play.google.com/store/apps/details?id=rid.idarozaridov."

DOCUMENT = """<?xml version="1.0" encoding="utf-8"?>
<VovovuvOvedu>
  <MenuAd MenuAdImageurl="{base}/img/menu_ad.png" MenuAdImgLink="{store}megarampheroes" />
  <ExitAd ExitAdImgUrl="{base}/img/exit_ad.png" ExitAdImgLink="{store}velmoraracing" />
  <AdId_Details MenuAdActive="1" AdsActive="1" adDelay="40" LC_Delay="2.5" LF_Delay="2" MoreGameIconsActive="1" internalAdsActive="1" InternalAdsShowFromXML="0" />
  <OneSignalId onesigID="5f2c8a4e-1b7d-4c3e-9a6f-0d8e2b4c6a1f" />
  <RateUs RateLevelNum="3_6_9" RateDescription="Enjoying Skyway Stunts? Give us five stars!" />
  <AdsOrder AdsOrderValue="0_1_2_3" />
  <RewardedAdsOrder RewardedAdsOrderValue="0_1_2" />
  <InternalAdsOrder InternalAdsOrderValue="0_1_2_3_4_5_6_7_8_9_10_11_12_13_14_15_0" />
  <ShareUs ShareLevelNum="2_6_10" ShareDescription="Having fun? Share Skyway Stunts with your friends!" />
  <ShowAdFrom showAdFromIndex="3" />
  <MoreGames MoreGamesImageUrl1="{base}/img/more_games_1.png" MoreGamesImageUrl2="{base}/img/more_games_2.png" MoreGamesImageLink1="{store}policechasecity" MoreGamesImageLink2="{store}cargoplanepilot" />
  <MoreGamesIcon_1 MoreGamesIcon_1_Url="{base}/img/icon_1.png" MoreGamesIcon_1_Link="{store}formulasprint" />
  <MoreGamesIcon_2 MoreGamesIcon_2_Url="{base}/img/icon_2.png" MoreGamesIcon_2_Link="{store}rooftopdrift" />
</VovovuvOvedu>
"""

# name -> list of (text to find, replacement) applied to the document.
CASES = {
    "five-orders": [('AdsOrderValue="0_1_2_3"', 'AdsOrderValue="0_1_2_3_1"')],
    "two-menuad": [("  <ExitAd ", '  <MenuAd MenuAdImageurl="{base}/img/exit_ad.png" MenuAdImgLink="{store}other" />\n  <ExitAd ')],
    "word-showadfrom": [('showAdFromIndex="3"', 'showAdFromIndex="soon"')],
    "menuad-off": [('MenuAdActive="1"', 'MenuAdActive="0"')],
    "icons-off": [('MoreGameIconsActive="1"', 'MoreGameIconsActive="0"')],
    "icons-two": [('MoreGameIconsActive="1"', 'MoreGameIconsActive="2"')],
    "upper-url": [("MenuAdImageurl=", "MenuAdImageUrl=")],
    "abc-delay": [('LC_Delay="2.5"', 'LC_Delay="abc"')],
    "empty-entry": [('RateLevelNum="3_6_9"', 'RateLevelNum="3__6"')],
    "12abc": [('adDelay="40"', 'adDelay="12abc"')],
    "delay-int-min": [('adDelay="40"', 'adDelay="-2147483648"')],
    "delay-int-max": [('adDelay="40"', 'adDelay="2147483647"')],
    "delay-a-day": [('adDelay="40"', 'adDelay="86400"')],
    "delay-huge-float": [('LC_Delay="2.5"', 'LC_Delay="99999999999999999999.5"')],
    "missing-attribute": [(' ShareDescription="Having fun? Share Skyway Stunts with your friends!"', "")],
    "missing-element": [('  <ShowAdFrom showAdFromIndex="3" />\n', "")],
    "picture-never": [("{base}/img/menu_ad.png", "{base}/fault/slow.png")],
    "bad-links": [('MenuAdImgLink="{store}megarampheroes"', 'MenuAdImgLink="file:///etc/passwd"'),
                  ('MoreGamesIcon_1_Link="{store}formulasprint"', 'MoreGamesIcon_1_Link="javascript:alert(1)"')],
}
for fault in ["404", "garbage", "huge-length", "huge-chunked", "huge-dims", "redirect-file", "drop", "slow",
              "bmp-bomb", "pnm-bomb", "gif-bomb", "legal-4096"]:
    CASES["pictures-" + fault] = [("{base}/img/%s.png" % p, "{base}/fault/%s.png" % fault) for p in PICTURES]


def png(width, height, rgb):
    """A plain PNG of one colour with a lighter band, so a picture is recognisable on screen."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        shade = 1.25 if height // 3 <= y < 2 * height // 3 else 1.0
        pixel = bytes(min(255, int(c * shade)) for c in rgb)
        raw.extend(pixel * width)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def huge_dims_png():
    header = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
    ihdr = struct.pack(">I", len(header)) + b"IHDR" + header + struct.pack(">I", zlib.crc32(b"IHDR" + header))
    return b"\x89PNG\r\n\x1a\n" + ihdr + b"\0" * 64


def bomb(kind):
    """A few hundred bytes whose header claims a 20000 x 20000 picture, in a format other than PNG/JPEG."""
    n = 20000
    if kind == "bmp":
        b = b"BM" + struct.pack("<IHHI", 154, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, n, n, 1, 32, 0, 0, 2835, 2835, 0, 0)
        return b + b"\x7f" * (154 - len(b))
    if kind == "pnm":
        return b"P6\n%d %d\n255\n" % (n, n) + b"\x40" * 180
    if kind == "gif":
        return (b"GIF89a" + struct.pack("<HHBBB", n, n, 0, 0, 0) + b"," + struct.pack("<HHHHB", 0, 0, n, n, 0)
                + b"\x02\x02\x4c\x01\x00;")
    return b""


_LEGAL = {}


def legal_png(size):
    """A real PNG of size x size, the largest the game takes, made once."""
    if size not in _LEGAL:
        row = b"\0" + bytes([40, 120, 200, 255]) * size
        data = zlib.compress(row * size, 6)
        header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
        chunk = lambda tag, body: struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))
        _LEGAL[size] = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")
    return _LEGAL[size]


class State:
    def __init__(self, art_dir, slow_seconds):
        self.art_dir = art_dir
        self.web_dir = ""
        self.slow_seconds = slow_seconds
        self.lock = threading.Lock()
        self.requests = []
        self.collected = []
        self.refusals = {}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "PromoServer"

    def log_message(self, *args):
        pass

    @property
    def state(self):
        return self.server.state

    def base(self):
        return "http://%s:%d" % self.server.server_address[:2]

    def document(self, case=None):
        text = DOCUMENT
        for old, new in CASES.get(case, []):
            text = text.replace(old, new)
        return text.replace("{base}", self.base()).replace("{store}", STORE).encode("utf-8")

    def picture(self, name):
        path = os.path.join(self.state.art_dir or "", name + ".png")
        if self.state.art_dir and os.path.isfile(path):
            with open(path, "rb") as f:
                return f.read()
        colours = {"menu_ad": (220, 70, 40), "exit_ad": (40, 110, 220), "more_games_1": (60, 170, 80),
                   "more_games_2": (150, 70, 200), "icon_1": (240, 180, 30), "icon_2": (30, 180, 190)}
        return png(256, 144, colours.get(name, (128, 128, 128)))

    def send(self, body, kind, status=200, length=None):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def stream_forever(self, kind, declared):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if declared:
            self.send_header("Content-Length", str(64 * 1024 * 1024))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        block = b"<!-- padding -->" * 4096
        try:
            for _ in range(4096):  # 256 MiB at most, then give up
                self.wfile.write(block)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        with self.state.lock:
            if not path.startswith("/_"):
                self.state.requests.append(path)
        if path == "/_requests":
            with self.state.lock:
                body = "".join(p + "\n" for p in self.state.requests).encode()
            return self.send(body, "text/plain")
        if path == "/_collected":
            with self.state.lock:
                body = json.dumps(self.state.collected).encode()
            return self.send(body, "application/json")
        if path == "/_reset":
            with self.state.lock:
                self.state.requests.clear()
                self.state.collected.clear()
            return self.send(b"ok\n", "text/plain")
        if path == "/AdsetupXML.xml":
            return self.send(self.document(), "application/xml")
        if path.startswith("/case/") and path.endswith(".xml") and path[6:-4] in CASES:
            return self.send(self.document(path[6:-4]), "application/xml")
        if path.startswith("/img/") and path.endswith(".png") and path[5:-4] in PICTURES:
            return self.send(self.picture(path[5:-4]), "image/png")
        if path.startswith("/fault/"):
            return self.fault(path[7:])
        if self.state.web_dir:
            return self.web_file(path)
        self.send(b"not found\n", "text/plain", 404)

    # The page's own files, by name only: no folder of DIR but its top is served.
    WEB_TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream"}

    def web_file(self, path):
        name = "index.html" if path == "/" else path[1:]
        kind = self.WEB_TYPES.get(os.path.splitext(name)[1])
        full = os.path.join(self.state.web_dir, name)
        if "/" in name or not kind or not os.path.isfile(full):
            return self.send(b"not found\n", "text/plain", 404)
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Cache-Control", "no-cache")
        # The page's own origin only; these also let a later build with threads have SharedArrayBuffer.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        if "gzip" in self.headers.get("Accept-Encoding", "") and kind != "image/png":
            body = gzip.compress(body, 6)
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def fault(self, name):
        stem, _, ext = name.rpartition(".")
        kind = "image/png" if ext == "png" else "application/xml"
        good = self.picture("menu_ad") if ext == "png" else self.document()
        if stem == "slow":
            time.sleep(self.state.slow_seconds)
            return self.send(good, kind)
        if stem == "404":
            return self.send(b"not found\n", "text/plain", 404)
        if stem == "truncated":
            return self.send(good[: len(good) // 2], kind)
        if stem == "garbage":
            return self.send(os.urandom(4000), kind)
        if stem == "huge-length":
            return self.stream_forever(kind, True)
        if stem == "huge-chunked":
            return self.stream_forever(kind, False)
        if stem in ("bmp-bomb", "pnm-bomb", "gif-bomb"):
            return self.send(bomb(stem[:3]), "image/png")
        if stem == "legal-4096":
            return self.send(legal_png(4096), "image/png")
        if stem == "huge-dims":
            return self.send(huge_dims_png(), "image/png")
        if stem in ("redirect-file", "redirect"):
            self.send_response(302)
            self.send_header("Location", "file:///etc/passwd" if stem == "redirect-file" else "/AdsetupXML.xml")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if stem == "no-content":
            self.send_response(204)
            self.end_headers()
            return None
        if stem == "drop":
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(good)))
            self.end_headers()
            self.wfile.write(good[: len(good) // 3])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return None
        self.send(b"not found\n", "text/plain", 404)

    def do_POST(self):
        path = self.path.split("?", 1)[0]
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(min(length, 16 * 1024 * 1024))
        with self.state.lock:
            self.state.requests.append("POST " + path)
        # A collector that refuses for a while: /flaky/N/v1/logs answers 500 to its first N posts,
        # /busy/N/v1/logs 429 with "Retry-After: 7".
        flaky = re.fullmatch(r"/(flaky|busy)/(\d+)/v1/logs", path)
        if path != "/v1/logs" and not flaky:
            return self.send(b"not found\n", "text/plain", 404)
        if flaky:
            with self.state.lock:
                seen = self.state.refusals.get(path, 0)
                self.state.refusals[path] = seen + 1
            if seen < int(flaky.group(2)):
                if flaky.group(1) == "busy":
                    self.send_response(429)
                    self.send_header("Retry-After", "7")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return None
                return self.send(b'{"error":"try later"}', "application/json", 500)
        try:
            parsed = json.loads(body)
        except ValueError:
            return self.send(b'{"error":"not JSON"}', "application/json", 400)
        with self.state.lock:
            self.state.collected.append(parsed)
        self.send(b"{}", "application/json")


def main():
    parser = argparse.ArgumentParser(description="Local promotion server for Skyway Stunts.")
    parser.add_argument("--port", type=int, default=0, help="port to listen on; 0 picks a free one")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--dir", default="", help="folder of the six pictures (<name>.png)")
    parser.add_argument("--slow-seconds", type=float, default=60, help="how long /fault/slow.* waits")
    parser.add_argument("--web", default="", help="folder of the game's web page (build-web), served at /")
    args = parser.parse_args()

    server = ThreadingHTTPServer((args.bind, args.port), Handler)
    server.daemon_threads = True
    server.state = State(args.dir, args.slow_seconds)
    server.state.web_dir = args.web
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    print("PORT %d" % server.server_address[1], flush=True)
    if args.web:
        print("the game's page: http://%s:%d/" % (args.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
