#!/usr/bin/env python3
"""Plays the browser build in headless chromium and compares it with the
desktop engine's headless run of the same keys.

browser_test.py SITE KORVA DEMO [--bench KORVA_BENCH] [--plain-site DIR]:
SITE is the web build's folder (index.html ...), KORVA the desktop engine,
DEMO the demo's game folder. Each check prints one line. With --bench (the
desktop's benchmark program) it also prints the figures: sizes, time to the
first menu, a full overhead redraw in the page and on the desktop, and with
--plain-site (a build without Asyncify, which can run only the timing page)
what Asyncify costs. Ends by itself within a few minutes; exit status 1 when
a check fails."""
import argparse
import gzip
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

NAMED = {"Enter": ("Enter", "Enter", "\r", 13), "Esc": ("Escape", "Escape", "", 27),
         "Space": ("Space", " ", " ", 32), "Left": ("ArrowLeft", "ArrowLeft", "", 37),
         "Up": ("ArrowUp", "ArrowUp", "", 38), "Right": ("ArrowRight", "ArrowRight", "", 39),
         "Down": ("ArrowDown", "ArrowDown", "", 40), "Backspace": ("Backspace", "Backspace", "", 8)}
PUNCT = {" ": ("Space", 32), "-": ("Minus", 189), ".": ("Period", 190), ",": ("Comma", 188),
         "/": ("Slash", 191), "'": ("Quote", 222)}


def char_key(c, control=False):
    """The DevTools key event of one typed character (US keyboard)."""
    mods = 2 if control else 0
    if c.isalpha():
        upper = c.upper()
        if c.isupper():
            mods |= 8
        return ("Key" + upper, c, "" if control else c, ord(upper), mods)
    if c.isdigit():
        return ("Digit" + c, c, "" if control else c, ord(c), mods)
    code, vk = PUNCT[c]
    return (code, c, c, vk, mods)


def script_keys(script):
    """The key events of a key script's tokens (the subset these tests use)."""
    out = []
    for token in script.split():
        if token.startswith("<C-") and token.endswith(">"):
            out.append(char_key(token[3:-1], control=True))
        elif token.startswith("<") and token.endswith(">"):
            code, name, text, vk = NAMED[token[1:-1]]
            out.append((code, name, text, vk, 0))
        elif token.startswith('"'):
            out.extend(char_key(c) for c in token.strip('"'))
        else:
            out.append(char_key(token))
    return out


def decode_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


class Checks:
    def __init__(self):
        self.failed = 0

    def check(self, ok, name, detail=""):
        print(("ok   " if ok else "FAIL ") + name + ("" if ok else "\n" + detail), flush=True)
        if not ok:
            self.failed += 1


def native_run(korva, game_dir, keys, out_dir, name):
    """The desktop engine's headless run: its dump at the end of the keys and
    its picture, where the pixels that animate (shots over a second and a
    half differ) are None."""
    dump = os.path.join(out_dir, name + ".dump")
    shots = [os.path.join(out_dir, "%s%d.png" % (name, i)) for i in range(4)]
    script = keys + " <dump:%s> <shot:%s> <wait:130> <shot:%s> <wait:370> <shot:%s> <wait:1100> <shot:%s>" % (
        dump, *shots)
    subprocess.run([korva, "--headless", "--no-plugins", "--game-dir", game_dir, "--keys", script],
                   check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump, encoding="cp1252") as f:
        text = f.read()
    pictures = []
    for shot in shots:
        with open(shot, "rb") as f:
            pictures.append(decode_png(f.read()))
    w, h, rows = pictures[0]
    for _, _, other in pictures[1:]:
        rows = [[p if p == q else None for p, q in zip(r, o)] for r, o in zip(rows, other)]
    return text, (w, h, rows)


MODIFIERS = ((2, "ControlLeft", "Control", 17), (8, "ShiftLeft", "Shift", 16))


def play(page, keys):
    """Presses each key once the engine waits for the player, as a key
    script is read (Control and Shift go down before the key and up after
    it, as on a keyboard); returns when the engine waits again."""
    for key in script_keys(keys):
        page.wait_for("korvaIdle()", "the engine to wait for a key")
        held = [m for m in MODIFIERS if key[4] & m[0]]
        mods = 0
        for bit, code, name, vk in held:
            mods |= bit
            page.call("Input.dispatchKeyEvent", type="rawKeyDown", code=code, key=name,
                      windowsVirtualKeyCode=vk, modifiers=mods)
        page.press(key)
        for bit, code, name, vk in reversed(held):
            mods &= ~bit
            page.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=name,
                      windowsVirtualKeyCode=vk, modifiers=mods)
    page.wait_for("korvaIdle()", "the engine to wait for a key")


def same_pixels(native, browser_png, scale):
    """Points where the native picture is one still colour over a 7 x 7
    block (no glyph edge nearby, no animation) must have that colour in the
    browser too."""
    w, h, rows = native
    bw, bh, brows = browser_png
    if (bw, bh) != (w * scale, h * scale):
        return False, "screenshot %dx%d, expected %dx%d" % (bw, bh, w * scale, h * scale)
    checked = 0
    for y in range(3, h - 3, 23):
        for x in range(3, w - 3, 29):
            colour = rows[y][x]
            if colour is None or any(rows[y + dy][x + dx] != colour for dy in range(-3, 4) for dx in range(-3, 4)):
                continue
            got = brows[y * scale + scale // 2][x * scale + scale // 2]
            if max(abs(a - b) for a, b in zip(got, colour)) > 2:
                return False, "pixel (%d, %d): browser %s, desktop %s" % (x, y, got, colour)
            checked += 1
    return checked >= 20, "%d pixels compared" % checked


def differing_share(native, browser_png, scale):
    """The share of the native picture's still pixels whose colour the
    browser's differs from by more than a quarter of the range: glyphs drawn
    by another rasteriser differ at their edges only (about 0.25% here; a
    baseline one pixel off makes it 0.9%)."""
    w, h, rows = native
    _, _, brows = browser_png
    still = differ = 0
    for y in range(h):
        for x in range(w):
            colour = rows[y][x]
            if colour is None:
                continue
            still += 1
            got = brows[y * scale + scale // 2][x * scale + scale // 2]
            if max(abs(a - b) for a, b in zip(got, colour)) > 64:
                differ += 1
    return differ / max(still, 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("korva")
    parser.add_argument("demo")
    parser.add_argument("--bench")
    parser.add_argument("--plain-site")
    args = parser.parse_args()
    site, korva, demo = (os.path.abspath(a) for a in (args.site, args.korva, args.demo))
    checks = Checks()
    work = tempfile.mkdtemp(prefix="korva-web-test-")
    # The served folder: the build, and a copy of the demo published as a
    # scenario folder for ?game= (with its files.txt).
    root = os.path.join(work, "www")
    shutil.copytree(site, root)
    published = os.path.join(root, "games", "vale")
    shutil.copytree(os.path.join(demo, "DATA1"), os.path.join(published, "DATA1"),
                    ignore=shutil.ignore_patterns("tests", "plugins"))
    # A copy whose first map is cut short: the engine cannot load it.
    broken = os.path.join(root, "games", "broken")
    shutil.copytree(published, broken)
    with open(os.path.join(broken, "DATA1", "1.map"), "r+b") as f:
        f.truncate(300)
    for folder in (published, broken):
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "..", "..", "web",
                                                     "list-files.py"), folder],
                       check=True, stdout=subprocess.DEVNULL)
    server, base = cdp.serve(root)
    browser = cdp.Browser()
    try:
        run_demo(browser, base, korva, demo, work, checks)
        run_saves(browser, base, korva, demo, work, checks)
        run_bad_input(browser, base, checks)
        run_broken_scenario(browser, base, korva, broken, work, checks)
        run_storage_full(browser, base, checks)
        if args.bench:
            figures(browser, base, site, args.bench, args.plain_site)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print("browser tests: %d failed" % checks.failed)
    return 1 if checks.failed else 0


SHORT_RUN = "1 y <Left> <Left> t <Down> b 1 <Enter> 1 <Enter> <C-i>"


def run_demo(browser, base, korva, demo, work, checks):
    page = browser.open_page(base + "index.html?seed=0")
    menu = page.wait_for("korvaIdle() && korvaDump().indexOf('CHOICE') >= 0", "the start menu")
    print("figure: time to first menu %.2f s" % (time.monotonic() - page.started), flush=True)
    play(page, SHORT_RUN)
    dump = page.eval("korvaDump()")
    native_dump, native_shot = native_run(korva, demo, SHORT_RUN, work, "short")
    checks.check(dump == native_dump, "the text displays equal the desktop's after a short demo run",
                 "browser:\n%s\ndesktop:\n%s" % (dump, native_dump))
    shot, box = page.screenshot()
    png = decode_png(shot)
    scale = int(box[2]) // native_shot[0]
    checks.check(scale >= 1 and box[2] == native_shot[0] * scale and box[3] == native_shot[1] * scale,
                 "the canvas is the desktop's picture size times a whole factor",
                 "canvas %s, picture %dx%d" % (box, native_shot[0], native_shot[1]))
    ok, detail = same_pixels(native_shot, png, scale)
    checks.check(ok, "the screenshot's plain areas have the desktop's colours (%s)" % detail, detail)
    share = differing_share(native_shot, png, scale)
    checks.check(share < 0.005, "the picture, text included, is the desktop's but for %.2f%% of its pixels"
                 % (100 * share), "%.2f%% of the pixels differ" % (100 * share))
    # The run's sounds (the steps, the coin) went to Web Audio, which the
    # first key press started.
    sound = page.eval("(function(){var a=Module.korvaAudio();"
                      "return [a.ctx.state, Object.keys(a.voices).length];})()")
    checks.check(sound[0] == "running" and sound[1] > 0,
                 "sounds play through a running Web Audio context", "state and voices: %s" % sound)
    page.close()


def menu_ready(page, what="the start menu"):
    page.wait_for("korvaIdle() && korvaDump().indexOf('CHOICE') >= 0", what)


def run_saves(browser, base, korva, demo, work, checks):
    """Quits with a save, reloads the page and resumes the game as the
    desktop does from the same save; a second tab of the game starts
    nothing while the first is open."""
    first, resume = "1 y <Right> <Right> q y y", "3"
    page = browser.open_page(base + "index.html?seed=0")
    menu_ready(page)
    play_until_end = script_keys(first)
    for key in play_until_end:
        page.wait_for("korvaIdle()", "the engine to wait for a key")
        page.press(key)
    page.wait_for("korvaLines().indexOf('The game has ended') >= 0", "the game to end")
    page.reload()
    menu_ready(page, "the start menu after the reload")
    play(page, resume)
    dump = page.eval("korvaDump()")
    game = os.path.join(work, "saves")
    shutil.copytree(os.path.join(demo, "DATA1"), os.path.join(game, "DATA1"),
                    ignore=shutil.ignore_patterns("tests", "plugins"))
    subprocess.run([korva, "--headless", "--no-plugins", "--game-dir", game, "--keys", first],
                   check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    native_dump, _ = native_run(korva, game, resume, work, "resume")
    checks.check(dump == native_dump and "back in the Vale" in dump,
                 "a reloaded page resumes the saved game as the desktop does",
                 "browser:\n%s\ndesktop:\n%s" % (dump, native_dump))
    lines = page.eval("korvaLines()")
    checks.check("ERROR" not in lines, "the saves were stored without an error line", lines)

    second = browser.open_page(base + "index.html?seed=0")
    second.wait_for("korvaLines().indexOf('already open in another tab') >= 0",
                    "the second tab's refusal", timeout=20)
    time.sleep(0.5)
    checks.check(not second.eval("korvaStarted"), "a second tab of the same game starts nothing")
    second.close()
    page.wait_for("korvaIdle()", "the first tab to go on")
    page.close()


def run_bad_input(browser, base, checks):
    """Each bad start gets a clear line on the page's console and the page
    still shows the engine's menu."""
    cases = [
        ("index.html?game=games/missing", None,
         ["ERROR (LoadGame): cannot read games/missing/files.txt: 404", "DATA1"]),
        ("index.html?game=games/vale", None, []),
        ("index.html?game=games/vale&seed=0",
         "indexedDB.open = function() { throw new DOMException('The user denied permission', 'InvalidStateError'); };",
         ["ERROR (OpenSaves): the browser refuses to store saves (InvalidStateError"]),
    ]
    for query, before_load, expected in cases:
        page = browser.open_page(base + query, before_load)
        menu_ready(page, "the start menu of " + query)
        lines = page.eval("korvaLines()")
        missing = [e for e in expected if e not in lines]
        checks.check(not missing, "%s: the page says %s" % (query, expected or "nothing wrong"),
                     "missing %s in the page's console:\n%s" % (missing, lines))
        if not expected:
            checks.check("The Vale of Korva" in page.eval("korvaDump()") and "ERROR" not in lines,
                         "a scenario folder named by ?game= plays", lines)
        page.close()




def run_broken_scenario(browser, base, korva, broken, work, checks):
    """A scenario file that fails to load shows the engine's own error
    lines, the same as on the desktop."""
    keys = "1 y"
    page = browser.open_page(base + "index.html?game=games/broken&seed=0")
    menu_ready(page)
    play(page, keys)
    dump = page.eval("korvaDump()")
    native_dump, _ = native_run(korva, broken, keys, work, "broken")
    checks.check(dump == native_dump and "Could not load DATA1\\1.map" in dump,
                 "a map that fails to load gives the desktop's error lines",
                 "browser:\n%s\ndesktop:\n%s" % (dump, native_dump))
    page.close()



def run_storage_full(browser, base, checks):
    """Storage that fills up while saving: the page says the saves were not
    stored."""
    full = ("IDBObjectStore.prototype.put = function() {"
            " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")
    page = browser.open_page(base + "index.html?game=games/vale&seed=0", full)
    menu_ready(page)
    for key in script_keys("1 y <Right> q y y"):
        page.wait_for("korvaIdle()", "the engine to wait for a key")
        page.press(key)
    page.wait_for("korvaLines().indexOf('The game has ended') >= 0", "the game to end")
    lines = page.eval("korvaLines()")
    checks.check("ERROR (StoreSaves): the browser did not store the saves (QuotaExceededError" in lines,
                 "full storage: the page says the saves were not stored", lines)
    page.close()



def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def page_redraw_ms(browser, url):
    page = browser.open_page(url)
    page.wait_for("typeof korvaBench === 'number'", "the redraw timing", timeout=120)
    ms = page.eval("korvaBench")
    page.close()
    return ms


def figures(browser, base, site, bench, plain_site):
    """Prints the closing note's figures (one "figure:" line each)."""
    for name in ("index.wasm", "index.data", "index.js"):
        path = os.path.join(site, name)
        print("figure: %s %d bytes, %d gzip'd" % (name, os.path.getsize(path), gzipped(path)))
    out = subprocess.run([bench, "--benchmark_filter=BM_OverheadRedrawEveryCell$",
                          "--benchmark_format=json", "--benchmark_min_time=1"],
                         check=True, capture_output=True, text=True, timeout=120).stdout
    result = json.loads(out)["benchmarks"][0]
    native_ms = result["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[result["time_unit"]]
    # The best of two pages: the machine may be busy with other work.
    page_ms = min(page_redraw_ms(browser, base + "index.html?bench=300") for _ in range(2))
    print("figure: full overhead redraw: page %.3f ms, desktop %.3f ms, ratio %.2f"
          % (page_ms, native_ms, page_ms / native_ms))
    if not plain_site:
        return
    wasm, plain_wasm = os.path.join(site, "index.wasm"), os.path.join(plain_site, "index.wasm")
    print("figure: Asyncify: wasm %d -> %d bytes (%+.0f%%), gzip'd %d -> %d (%+.0f%%)" % (
        os.path.getsize(plain_wasm), os.path.getsize(wasm),
        100.0 * (os.path.getsize(wasm) / os.path.getsize(plain_wasm) - 1),
        gzipped(plain_wasm), gzipped(wasm), 100.0 * (gzipped(wasm) / gzipped(plain_wasm) - 1)))
    plain_server, plain_base = cdp.serve(plain_site)
    try:
        plain_ms = min(page_redraw_ms(browser, plain_base + "index.html?bench=300") for _ in range(2))
    finally:
        plain_server.shutdown()
    print("figure: Asyncify: full overhead redraw %.3f ms without, %.3f ms with (%+.0f%%)"
          % (plain_ms, page_ms, 100.0 * (page_ms / plain_ms - 1)))


if __name__ == "__main__":
    sys.exit(main())
