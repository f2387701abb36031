"""A small DevTools-protocol client for headless chromium over
--remote-debugging-pipe (the browser reads fd 3 and writes fd 4; messages are
JSON ended by NUL), with a static file server on 127.0.0.1. No packages
beyond Python's own."""
import functools
import http.server
import json
import os
import subprocess
import tempfile
import threading
import time


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(folder):
    """Serves folder on 127.0.0.1; returns (server, base URL)."""
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class Browser:
    def __init__(self, chromium="chromium", deadline=240):
        self.deadline = time.monotonic() + deadline
        self.profile = tempfile.TemporaryDirectory(prefix="korva-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # The browser's fd 3 and 4, set up by a shell in the child only.
        self.proc = subprocess.Popen(
            ["sh", "-c", 'exec "$0" "$@" 3<&%d 4>&%d' % (to_browser_r, from_browser_w),
             chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--user-data-dir=" + self.profile.name, "--no-first-run", "--window-size=1280,1024",
             "--autoplay-policy=no-user-gesture-required", "--disable-dev-shm-usage", "about:blank"],
            pass_fds=(to_browser_r, from_browser_w),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        self.profile.cleanup()

    def check_time(self):
        if time.monotonic() > self.deadline:
            raise TimeoutError("the browser test ran out of time")

    def read_message(self):
        while b"\0" not in self.buffer:
            self.check_time()
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def open_page(self, url, before_load=None):
        """A new tab showing url; returns its Page."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self, session, target)
        self.call("Page.enable", session)
        self.call("Runtime.enable", session)
        if before_load:
            self.call("Page.addScriptToEvaluateOnNewDocument", session, source=before_load)
        page.navigate(url)
        return page


class Page:
    def __init__(self, browser, session, target):
        self.browser, self.session, self.target = browser, session, target

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def navigate(self, url):
        self.started = time.monotonic()
        self.call("Page.navigate", url=url)

    def reload(self):
        self.started = time.monotonic()
        self.call("Page.reload")

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=60):
        """Polls expression until it is true; returns the seconds it took."""
        start = time.monotonic()
        while True:
            self.browser.check_time()
            try:
                if self.eval(expression):
                    return time.monotonic() - start
            except RuntimeError:
                pass  # the page's script is not there yet
            if time.monotonic() - start > timeout:
                lines = self.eval("window.korvaLines ? korvaLines() : ''")
                raise TimeoutError("waited %ds for %s; the page's console says:\n%s" % (timeout, what, lines))
            time.sleep(0.02)

    def press(self, key):
        """One key press: key is (code, key, text, virtual key, modifiers)."""
        code, name, text, vk, modifiers = key
        down = {"type": "keyDown" if text else "rawKeyDown", "code": code, "key": name,
                "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=name,
                  windowsVirtualKeyCode=vk, modifiers=modifiers)

    def screenshot(self):
        import base64
        box = self.eval("(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
                        "return [r.x,r.y,r.width,r.height];})()")
        shot = self.call("Page.captureScreenshot", format="png",
                         clip={"x": box[0], "y": box[1], "width": box[2], "height": box[3], "scale": 1})
        return base64.b64decode(shot["data"]), box
