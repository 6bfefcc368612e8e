#!/usr/bin/python3
"""The browser build played in headless Chromium, as a phone's player would meet it.

Serves build/web/site from a local server and checks, each as its own case:
  first-frame  the page draws its first frame (the time since navigation is printed);
  start-touch  a touch on Start starts a run and the HUD shows;
  stick        a finger moved on the field walks the hero;
  pause-hidden a hidden page pauses the game, which goes on at a tap once the page is back;
  missing      without WebAssembly or WebGL the page says which is missing;
  menu-looks   the start menu matches the desktop build's picture at the same window size;
  autoplay     ?autoplay&runs=1&seed=..&level=3 plays one run to its summary line on the console,
               and after a reload the level stored in IndexedDB has advanced.

Usage: browser_test.py SITE_DIR DESKTOP_BINARY [CASE...]
Chromium and ChromeDriver are found on PATH (chromium, chromedriver) or named by
GLIMMERFIELD_CHROMIUM and GLIMMERFIELD_CHROMEDRIVER. Prints "N passed, N failed" at the end and
exits non-zero when a case failed.
"""

import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image, ImageChops
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT = 540, 960
# The start button's centre on the game's 1080 x 1920 reference screen (top-left origin).
START_BUTTON = (540, 1356)
SEED = 11
# A run of level 3 takes the bot well under a minute of game time; the browser plays in real
# time, so this bounds a stuck page, not a slow one.
AUTOPLAY_SECONDS = 240
# Menu picture tolerance: the browser draws with WebGL, the desktop picture with SDL's software
# renderer, so edges and scaled sprites differ by a few levels; a moved or missing widget differs
# by far more. At most this share of pixels may differ by more than PIXEL_STEP in a channel.
PIXEL_STEP = 64
MOST_DIFFERENT_SHARE = 0.02


def find_program(setting, name):
    path = os.environ.get(setting) or shutil.which(name)
    if not path:
        raise SystemExit(f"browser test: {name} not found on PATH (or set {setting})")
    return path


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def open_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = find_program("GLIMMERFIELD_CHROMIUM", "chromium")
    for flag in [
        "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        # WebGL without a graphics card: Chromium's software GL, which it otherwise refuses.
        "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
        # Frames keep coming in a page nobody looks at.
        "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
        "--autoplay-policy=no-user-gesture-required",
        f"--user-data-dir={profile}", f"--window-size={WIDTH},{HEIGHT}",
    ]:
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(find_program("GLIMMERFIELD_CHROMEDRIVER", "chromedriver"))
    driver = webdriver.Chrome(service=service, options=options)
    # A phone's screen: this many CSS pixels, one device pixel each, touch input.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                 "maxTouchPoints": 5})
    return driver


class Page:
    def __init__(self, driver, base):
        self.driver = driver
        self.base = base
        self.console = []

    def open(self, query=""):
        self.driver.get(self.base + query)

    def state(self):
        return self.driver.execute_script("return window.glimmerfield || null") or {}

    def read_console(self):
        for entry in self.driver.get_log("browser"):
            message = entry["message"]
            # "URL LINE:COL \"text\"" for console.log; the text is a JSON string.
            quoted = re.search(r'\d+:\d+ (".*")$', message)
            text = json.loads(quoted.group(1)) if quoted else message
            self.console.append(text)
        return self.console

    def wait(self, what, condition, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            errors = self.state().get("errors")
            if errors:
                raise AssertionError(f"the page reports: {errors[-1]}")
            time.sleep(0.1)
        raise AssertionError(f"{what}: not within {seconds} s; console: {self.read_console()[-8:]}")

    def first_frame(self):
        return self.wait("the first frame", lambda: self.state().get("firstFrameMs"), 30)

    def touch(self, x, y):
        for kind in ("touchStart", "touchEnd"):
            points = [{"x": x, "y": y, "id": 1}] if kind == "touchStart" else []
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                        {"type": kind, "touchPoints": points})
            time.sleep(0.1)

    def game_started(self):
        return self.driver.execute_script(
            "return Module._glimmerfield_game_started && Module._glimmerfield_game_started()")

    def screenshot(self, path):
        self.driver.save_screenshot(path)
        return Image.open(path).convert("RGB")


def screen_point(reference_point):
    scale = min(WIDTH / 1080, HEIGHT / 1920)
    left = (WIDTH - 1080 * scale) / 2
    top = (HEIGHT - 1920 * scale) / 2
    return left + reference_point[0] * scale, top + reference_point[1] * scale


def case_first_frame(page, context):
    page.open(f"?seed={SEED}")
    milliseconds = page.first_frame()
    print(f"  first frame {milliseconds:.0f} ms after navigation")


# Device pixels per CSS pixel: a desktop screen's 1 and a phone's 3 (the canvas then has three
# times the pixels of its size on the page, and touches must still land where they are seen).
PIXEL_RATIOS = [1, 3]


# The page draws with WebGL on a graphics card and in software where WebGL is only emulated on
# the processor, as in this headless Chromium; the touch is tried with each.
RENDERERS = ["", "&renderer=webgl"]


def case_start_touch(page, context):
    for renderer, ratio in [(r, p) for r in RENDERERS for p in PIXEL_RATIOS]:
        label = f"{renderer.lstrip('&') or 'chosen renderer'}, ratio {ratio}"
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": ratio, "mobile": True})
        page.open(f"?seed={SEED}&ads=off{renderer}")
        page.first_frame()
        time.sleep(0.5)
        assert not page.game_started(), f"{label}: a run started before any touch"
        page.touch(*screen_point(START_BUTTON))
        page.wait(f"{label}: the run after touching Start", page.game_started, 10)
        time.sleep(1.0)
        name = f"browser-hud-{ratio}{renderer.replace('&renderer=', '-')}.png"
        shot = page.screenshot(os.path.join(context["out"], name))
        assert shot.size == (WIDTH * ratio, HEIGHT * ratio), f"{label}: {shot.size}"
        # The HUD replaced the menu: the start button's green is gone from where it was, and
        # the three red hearts are in the top left corner.
        x, y = screen_point(START_BUTTON)
        r, g, b = shot.getpixel((int(x * ratio), int((y - 30) * ratio)))
        assert not (g > 150 and r < 120 and b < 120), f"{label}: Start is still there"
        left, top = screen_point((30, 30))
        right, bottom = screen_point((460, 180))
        hearts = shot.crop((int(left * ratio), int(top * ratio), int(right * ratio),
                            int(bottom * ratio)))
        red = sum(1 for r, g, b in hearts.getdata() if r > 180 and g < 90 and b < 90)
        assert red > 0.1 * hearts.width * hearts.height, \
            f"{label}: no hearts in the HUD ({red} red pixels)"


def changed_share(a, b):
    difference = ImageChops.difference(a, b)
    return sum(1 for pixel in difference.getdata() if max(pixel) > PIXEL_STEP) / (a.width * a.height)


def case_stick(page, context):
    page.open(f"?seed={SEED}&ads=off")
    page.first_frame()
    page.touch(*screen_point(START_BUTTON))
    page.wait("the run after touching Start", page.game_started, 10)
    time.sleep(1.0)
    still = page.screenshot(os.path.join(context["out"], "stick-0.png"))
    time.sleep(1.0)
    idle = changed_share(still, page.screenshot(os.path.join(context["out"], "stick-1.png")))
    # A finger put down in the lower half and moved right: the stick walks the hero, the camera
    # follows, and the field scrolls under the HUD.
    x, y = screen_point((540, 1500))
    send = page.driver.execute_cdp_cmd
    send("Input.dispatchTouchEvent", {"type": "touchStart",
                                      "touchPoints": [{"x": x, "y": y, "id": 1}]})
    for step in range(1, 21):
        send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
            {"x": x + min(step, 5) * 30, "y": y, "id": 1}]})
        time.sleep(0.05)
    walked = page.screenshot(os.path.join(context["out"], "stick-2.png"))
    send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    moved = changed_share(still, walked)
    print(f"  {idle:.1%} of the picture changes standing, {moved:.1%} while walking")
    assert moved > 0.05 and moved > 3 * idle, "the stick did not move the hero"


# A browser that lacks what the game needs: what the page is made to lack, and a word its
# message must name.
MISSING = [
    ("WebAssembly", "delete window.WebAssembly;"),
    ("WebGL", """const getContext = HTMLCanvasElement.prototype.getContext;
                 HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                   return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
                 };"""),
]


def case_missing(page, context):
    for word, removal in MISSING:
        script = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": removal})
        try:
            page.open("")
            message = page.wait(f"the message without {word}", lambda: page.state().get("errors")
                                and page.state()["errors"][-1], 10)
        except AssertionError as error:
            message = str(error)  # the page reported its message
        finally:
            page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})
        assert word in message, f"without {word} the page says: {message}"
        shown = page.driver.execute_script("return document.getElementById('status').textContent")
        assert word in shown, f"without {word} the page shows: {shown}"
        assert page.state().get("firstFrameMs") is None, f"the game started without {word}"


def set_page_hidden(page, hidden):
    """What a phone does when the player switches to another app: the page is hidden."""
    page.driver.execute_script("""
        const hidden = arguments[0];
        Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
        Object.defineProperty(document, 'visibilityState',
                              {value: hidden ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
    """, hidden)


def case_pause_hidden(page, context):
    page.open(f"?seed={SEED}&ads=off")
    page.first_frame()
    page.touch(*screen_point(START_BUTTON))
    page.wait("the run after touching Start", page.game_started, 10)

    def paused():
        return page.driver.execute_script("return Module._glimmerfield_paused()")

    assert not paused(), "paused while in front"
    set_page_hidden(page, True)
    page.wait("the pause when the page is hidden", paused, 5)
    set_page_hidden(page, False)
    time.sleep(0.5)
    assert paused(), "went on by itself when the page came back, before any tap"
    page.touch(WIDTH / 2, HEIGHT / 2)
    page.wait("going on at the tap", lambda: not paused(), 5)


def compare_with_desktop(page, context, name, desktop_options):
    """The page's picture against the desktop build's at the same window size."""
    browser = page.screenshot(os.path.join(context["out"], f"browser-{name}.png"))
    desktop_path = os.path.join(context["out"], f"desktop-{name}.png")
    subprocess.run([context["desktop"], "--prefs", os.path.join(context["out"], f"{name}.json"),
                    *desktop_options, "--window", f"{WIDTH}x{HEIGHT}", "--frames", "60",
                    "--screenshot", desktop_path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop = Image.open(desktop_path).convert("RGB")
    assert desktop.size == browser.size, f"sizes {desktop.size} and {browser.size}"
    difference = ImageChops.difference(desktop, browser)
    far = sum(1 for pixel in difference.getdata() if max(pixel) > PIXEL_STEP)
    share = far / (WIDTH * HEIGHT)
    difference.save(os.path.join(context["out"], f"{name}-difference.png"))
    print(f"  {name}: {share:.2%} of pixels differ by more than {PIXEL_STEP} "
          f"(allowed {MOST_DIFFERENT_SHARE:.0%})")
    assert share <= MOST_DIFFERENT_SHARE, f"{name}: {share:.2%} of the pixels differ"


def case_menu_looks(page, context):
    page.open(f"?seed={SEED}&ads=off")
    page.first_frame()
    time.sleep(1.0)
    compare_with_desktop(page, context, "menu", ["--seed", str(SEED), "--ads", "off"])


def case_autoplay(page, context):
    page.open(f"?autoplay&runs=1&seed={SEED}&level=3&ads=off")
    page.first_frame()
    summary = re.compile(r"^autoplay: (\d+) won, (\d+) lost, (\d+) stuck of 1 runs$")

    def summary_line():
        return next((m for m in map(summary.match, page.read_console()) if m), None)

    found = page.wait("the autoplay summary", summary_line, AUTOPLAY_SECONDS)
    runs = [line for line in page.console if line.startswith("run 1 ")]
    assert runs, "no run line on the console before the summary"
    print(f"  {runs[-1]}")
    assert found.group(1) == "1", f"the run was not won: {found.group(0)}"
    # The win's save reached IndexedDB.
    page.wait("the preferences stored",
              lambda: page.state().get("ended") is not None
              and page.state()["storage"]["pushes"] > 0
              and not page.state()["storage"]["pushing"], 10)
    page.open("")
    page.first_frame()
    stored = json.loads(page.driver.execute_script(
        "return Module.FS.readFile('/prefs/preferences.json', {encoding: 'utf8'})"))
    level = stored.get("ints", {}).get("currLevel")
    assert level == 4, f"stored after the reload: {stored}"
    # The game read it before its first scene: the menu (and the level behind it) are level 4's.
    page.open(f"?seed={SEED}&ads=off")
    page.first_frame()
    time.sleep(1.0)
    compare_with_desktop(page, context, "after-reload",
                         ["--seed", str(SEED), "--ads", "off", "--level", "4"])


CASES = {
    "first-frame": case_first_frame,
    "start-touch": case_start_touch,
    "stick": case_stick,
    "pause-hidden": case_pause_hidden,
    "missing": case_missing,
    "menu-looks": case_menu_looks,
    "autoplay": case_autoplay,
}


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    site, desktop = sys.argv[1], sys.argv[2]
    chosen = sys.argv[3:] or list(CASES)
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="glimmerfield-browser-") as work:
        out = os.environ.get("GLIMMERFIELD_BROWSER_OUT") or work
        os.makedirs(out, exist_ok=True)
        for name in chosen:
            # Each case in a browser of its own, with an empty profile (no stored progress).
            driver = open_browser(os.path.join(work, "profile-" + name))
            started = time.monotonic()
            try:
                CASES[name](Page(driver, base), {"out": out, "desktop": desktop})
                passed += 1
                print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
            except Exception as error:  # noqa: BLE001 - every failure is reported the same way
                failed += 1
                print(f"FAIL {name}: {error}")
            finally:
                driver.quit()
    server.shutdown()
    print(f"browser: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
