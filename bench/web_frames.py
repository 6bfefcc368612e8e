#!/usr/bin/python3
"""Frame times of the browser build in headless Chromium while the bot plays a level.

Usage: web_frames.py SITE_DIR [LEVEL] [SECONDS]   (level 1000 and 20 s unless given)

Opens ?autoplay&runs=1&seed=5&level=LEVEL&ads=off, lets the level build, then records the time
between display frames (requestAnimationFrame) for SECONDS and prints their percentiles and how
many frames took longer than 1.5 refresh periods (a dropped frame at 60 Hz). Run it under
`taskset -c 0,1` for the numbers of a two-core machine. Also prints the first frame's time and the
download sizes (gzip -9, as a server would send them).
"""

import gzip
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402


def main():
    site = sys.argv[1]
    level = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
    for name in ("glimmerfield.wasm", "glimmerfield.data", "glimmerfield.js"):
        with open(os.path.join(site, name), "rb") as file:
            raw = file.read()
        print(f"{name}: {len(raw) / 1e6:.2f} MB, {len(gzip.compress(raw, 9)) / 1e6:.2f} MB gzipped")
    server = browser_test.serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    with tempfile.TemporaryDirectory() as profile:
        driver = browser_test.open_browser(profile)
        try:
            # Times each display-frame callback (the game's Tick, with its drawing calls), so
            # the game's own work shows apart from the browser's compositing.
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                window.__frameWork = [];
                const request = window.requestAnimationFrame.bind(window);
                window.requestAnimationFrame = (callback) => request((now) => {
                  const start = performance.now();
                  callback(now);
                  window.__frameWork.push(performance.now() - start);
                });
            """})
            page = browser_test.Page(driver, base)
            page.open("?seed=5&ads=off")
            print(f"first frame: {page.first_frame():.0f} ms after navigation")
            page.open(f"?autoplay&runs=1&seed=5&level={level}&ads=off")
            page.first_frame()
            time.sleep(3.0)  # the level is built and the bot has started
            deltas = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const deltas = [];
                let last = null;
                const end = performance.now() + arguments[0] * 1000;
                function frame(now) {
                  if (last !== null) deltas.push(now - last);
                  last = now;
                  if (now < end) requestAnimationFrame(frame); else done(deltas);
                }
                requestAnimationFrame(frame);
            """, seconds)
            work = driver.execute_script(
                "const w = window.__frameWork; return w.slice(Math.max(0, w.length - arguments[0]))",
                len(deltas))
        finally:
            driver.quit()
            server.shutdown()
    deltas.sort()

    def at(share):
        return deltas[min(len(deltas) - 1, int(share * len(deltas)))]

    work.sort()
    if work:
        print(f"game work per frame: median {work[len(work) // 2]:.1f} ms, "
              f"95% {work[int(0.95 * len(work))]:.1f} ms, worst {work[-1]:.1f} ms")
    dropped = sum(1 for d in deltas if d > 1.5 * 1000 / 60)
    print(f"level {level}: {len(deltas)} frames in {seconds:.0f} s; frame time median "
          f"{at(0.5):.1f} ms, 95% {at(0.95):.1f} ms, 99% {at(0.99):.1f} ms, worst {deltas[-1]:.1f} ms;"
          f" {dropped} over 25 ms")


if __name__ == "__main__":
    main()
