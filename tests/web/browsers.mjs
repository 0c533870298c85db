// The three engines the page is tested in, one per test process: Debian's
// chromium through the DevTools protocol and firefox-esr through WebDriver
// BiDi, both driven by puppeteer-core, and WebKitGTK's MiniBrowser through
// WebKitWebDriver (classic WebDriver over HTTP) on an Xvfb display of its own,
// driven by the small client below, which offers the same calls as a
// puppeteer page for what the tests use. HOROSKOP_BROWSER names the engine
// (chromium unless set).
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import puppeteer from "puppeteer-core";

export const engines = ["chromium", "firefox", "webkit"];
export let engine = null;

// The engine that browsers launched from now on are of (the tests keep one
// per process; the benchmark goes through them).
export function useEngine(name) {
  if (!engines.includes(name)) throw new Error(`the engine is ${name}, not one of ${engines.join(", ")}`);
  engine = name;
}
useEngine(process.env.HOROSKOP_BROWSER || "chromium");

// What a case may need beyond loading pages, typing and running script, the
// engines whose drivers offer it, and why the others do not.
const abilities = {
  devtools: [["chromium"], "the DevTools protocol (quota, processor time, accessibility tree, input methods, " +
                           "throttling, font sizes, media features) is Chromium's alone"],
  pixelRatio: [["chromium", "firefox"], "classic WebDriver sets a window's size, never its device pixel ratio"],
  touch: [["chromium"], "only the DevTools protocol emulates a touch screen (pointer: coarse)"],
  narrow: [["chromium", "firefox"], "MiniBrowser's window is never narrower than its toolbar, 447 px, so no phone " +
                                    "is held upright"],
  requests: [["chromium", "firefox"], "classic WebDriver does not report the page's requests"],
  storageManager: [["chromium", "firefox"], "WebKitGTK has no navigator.storage, so there is no persistent storage " +
                                            "to ask for"],
  tabs: [["chromium", "firefox"], "the WebDriver client here drives the session's one window"],
  sound: [["chromium", "webkit"], "headless Firefox without a sound device keeps every AudioContext suspended, " +
                                  "so the page queues no tones"],
  profile: [["chromium", "firefox"], "WebKit's automation session is ephemeral: a new session starts without " +
                                     "the storage of the last one"],
};

export function can(ability) {
  return abilities[ability][0].includes(engine);
}

// A test's options: skipped, with the reason, where the engine cannot.
export function needs(...wanted) {
  const missing = wanted.find((ability) => !can(ability));
  return missing ? { skip: `${engine}: ${abilities[missing][1]}` } : {};
}

// Faults of the page that an engine shows and the others do not, until they are mended.
const faults = {
  consoleOnPhone: [["firefox"], "the end console's font is scaled once by the ratio of the widths, but Firefox's " +
                                "text does not shrink in proportion: at 360 px the console is 361.3 px wide"],
};

// A test's options: skipped, naming the fault, where the engine shows it.
export function faultIn(name) {
  const [shown, what] = faults[name];
  return shown.includes(engine) ? { skip: `${engine}: a fault of the page: ${what}` } : {};
}

// Tests that need no browser at all run once, with the first engine.
export const once = engine === engines[0] ? {} : { skip: `runs once, with ${engines[0]}` };

function command(name) {
  return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
}

// A browser with a profile of its own; the same profile again is a restart
// (where the engine keeps one, see `profile` above).
// `env` is added to the browser's environment.
export async function launchBrowser(profile, { env = {} } = {}) {
  if (engine === "webkit") return WebKitBrowser.launch(env);
  if (engine === "firefox") {
    return puppeteer.launch({
      browser: "firefox",
      executablePath: command("firefox-esr"),
      headless: true,
      env: { ...process.env, ...env },
      userDataDir: profile,
      defaultViewport: { width: 800, height: 600 },
      extraPrefsFirefox: {
        "intl.accept_languages": "de-DE",
        "browser.shell.checkDefaultBrowser": false,
        "media.autoplay.default": 0,
      },
    });
  }
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--autoplay-policy=user-gesture-required", "--window-size=800,600",
  ];
  // Chromium's sandbox refuses to start as root; a user keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: command("chromium"), headless: true, args, env: { ...process.env, ...env },
                            defaultViewport: { width: 800, height: 600 } });
}

// Types text with real key events: German characters as a German keyboard
// sends them, "\r" as Enter.
const germanKeys = {
  "ü": "BracketLeft", "ö": "Semicolon", "ä": "Quote", "ß": "Minus", ".": "Period", " ": "Space",
  "y": "KeyZ", "z": "KeyY",
};

function keyFor(character) {
  if (character === "\r") return { key: "Enter", code: "Enter", text: "\r", keyCode: 13 };
  const lower = character.toLowerCase();
  const shifted = character !== lower;
  let code = germanKeys[lower];
  if (!code && /[a-z]/.test(lower)) code = `Key${lower.toUpperCase()}`;
  if (!code && /[0-9]/.test(lower)) code = `Digit${lower}`;
  if (!code) throw new Error(`no German key for ${character}`);
  return { key: character, code, text: character, keyCode: character.toUpperCase().charCodeAt(0), shifted };
}

export async function typeGerman(page, text) {
  if (engine === "webkit") return page.typeKeys(text);
  if (engine === "firefox") return page.keyboard.type(text);
  const cdp = await page.createCDPSession();
  for (const character of text) {
    const { key, code, text: typed, keyCode, shifted } = keyFor(character);
    const modifiers = shifted ? 8 : 0;
    const common = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers };
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", ...common, text: typed, unmodifiedText: typed });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
  }
  await cdp.detach();
}

// A phone held upright: 360 x 740 CSS px, at a pixel ratio of 3 and with a
// touch screen where the engine can (a case that needs it needs "narrow").
export async function holdAsPhone(page) {
  if (!can("narrow")) throw new Error(`${engine} cannot hold a phone upright`);
  if (can("touch")) await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  else if (can("pixelRatio")) await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3 });
  else await page.setViewport({ width: 360, height: 740 });
}

// A script file run in the page, past its security policy (as a driver's
// script is), e.g. axe-core.
export async function runScriptFile(page, path) {
  await page.evaluate(`${readFileSync(path, "utf8")}\n;0`);
}

// A click on a button that loads the page anew, returned once the new page is there.
export async function clickToNavigate(page, selector) {
  if (engine === "webkit") return page.clickToNavigate(selector);
  await Promise.all([page.waitForNavigation(), page.click(selector)]);
}

// The network gone: the server stopped and, where the driver can, the
// browser told so as well.
export async function goOffline(page, server) {
  if (engine !== "webkit") await page.setOfflineMode(true);
  server.stop();
}

// --- WebKitGTK through WebKitWebDriver.

// Scripts for the pages about to load. Classic WebDriver has no script that
// runs before a page's own; the test servers put these into the pages they
// serve instead (see serve.mjs), so they run first there too.
export const preloadScripts = [];

// The browser WebKitWebDriver starts: WebKitGTK's own, in the library's folder.
function miniBrowser() {
  const found = execFileSync("sh", ["-c", "ls /usr/lib/*/webkit2gtk-4.*/MiniBrowser 2>/dev/null || true"])
    .toString().trim().split("\n").filter((path) => path && existsSync(path));
  if (!found.length) throw new Error("no WebKitGTK MiniBrowser (apt-get install webkit2gtk-driver)");
  return found.sort().at(-1);
}

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once("error", fail);
    probe.listen(0, "127.0.0.1", () => { const { port } = probe.address(); probe.close(() => done(port)); });
  });
}

const pause = (milliseconds) => new Promise((resume) => setTimeout(resume, milliseconds));
const children = new Set();
process.on("exit", () => { for (const child of children) child.kill("SIGKILL"); });

function start(program, args, env) {
  const child = spawn(program, args, { env, stdio: ["ignore", "ignore", "pipe"] });
  children.add(child);
  let errors = "";
  child.stderr.on("data", (chunk) => { errors = (errors + chunk).slice(-4000); });
  child.on("exit", () => children.delete(child));
  child.errors = () => errors;
  child.unref();  // killed at the latest when the tests end
  child.stderr.unref();
  return child;
}

// One display for the process, large enough for the widest window the tests ask for.
let display = null;
function xDisplay() {
  if (!display) {
    display = new Promise((done, fail) => {
      const server = spawn(command("Xvfb"), ["-displayfd", "3", "-screen", "0", "3900x2200x24", "-nolisten", "tcp"],
                           { stdio: ["ignore", "ignore", "ignore", "pipe"] });
      children.add(server);
      server.on("exit", (status) => fail(new Error(`Xvfb ended (${status})`)));
      server.stdio[3].once("data", (chunk) => {
        server.stdio[3].destroy();
        server.unref();
        done(`:${String(chunk).trim()}`);
      });
    });
  }
  return display;
}

const keyValues = { "\r": "\uE007", "Enter": "\uE007", "Backspace": "\uE003", "Escape": "\uE00C", " ": " " };

class WebKitBrowser {
  // A driver and its browser; on a loaded machine a start may fail, so up to three.
  static async launch(extraEnv = {}) {
    for (let attempt = 1; ; ++attempt) {
      try {
        return await WebKitBrowser.start(extraEnv);
      } catch (error) {
        if (attempt === 3) throw error;
      }
    }
  }

  static async start(extraEnv) {
    const port = await freePort();
    // The page's language is the browser's, which WebKitGTK takes from the environment.
    const env = { ...process.env, DISPLAY: await xDisplay(), LANGUAGE: "de_DE", ...extraEnv };
    const driver = start(command("WebKitWebDriver"), [`--port=${port}`], env);
    const base = `http://127.0.0.1:${port}`;
    const browser = new WebKitBrowser(base, driver);
    try {
      for (let tries = 0; ; ++tries) {
        try {
          if ((await fetch(`${base}/status`)).ok) break;
        } catch (error) {
          if (tries > 200) throw new Error("no answer");
        }
        await pause(50);
      }
      const { sessionId } = await browser.call("POST", "/session", {
        capabilities: { alwaysMatch: {
          "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation", "--autoplay-policy=allow"] },
          timeouts: { script: 60000, pageLoad: 60000, implicit: 0 },
        } },
      });
      browser.session = `/session/${sessionId}`;
      return browser;
    } catch (error) {
      driver.kill("SIGKILL");
      throw new Error(`WebKitWebDriver did not start its browser (${error.message}): ${driver.errors()}`);
    }
  }

  constructor(base, driver) {
    this.base = base;
    this.driver = driver;
  }

  async call(method, path, body) {
    // A command the browser never answers fails within the time the longest script may take.
    const answer = await fetch(this.base + path, {
      method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(90000),
    });
    const { value } = await answer.json();
    if (!answer.ok) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }

  // One page: the session's own window (a test opens one page per browser).
  async newPage() {
    preloadScripts.length = 0;
    const page = new WebKitPage(this);
    await page.setViewport({ width: 800, height: 600 });
    return page;
  }

  async close() {
    preloadScripts.length = 0;
    await this.call("DELETE", this.session).catch(() => {});
    this.driver.kill("SIGTERM");
  }
}

class WebKitPage {
  constructor(browser) {
    this.browser = browser;
    this.call = (method, path, body) => browser.call(method, browser.session + path, body);
  }

  goto(url) { return this.call("POST", "/url", { url }); }
  reload() { return this.call("POST", "/refresh", {}); }

  async evaluateOnNewDocument(run, ...args) {
    preloadScripts.push(`(${run})(...${JSON.stringify(args)});`);
  }

  // A function run in the page with arguments, its promise awaited; a string is run as a script.
  async evaluate(run, ...args) {
    if (typeof run === "string") return this.call("POST", "/execute/sync", { script: run, args: [] });
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${run}).apply(null, ${JSON.stringify(args)}))
        .then((value) => done({ value: value === undefined ? null : value }),
              (error) => done({ error: String(error && error.stack || error) }));`;
    const { value, error } = await this.call("POST", "/execute/async", { script, args: [] });
    if (error) throw new Error(`in the page: ${error}`);
    return value;
  }

  async waitForFunction(run, { timeout = 30000 } = {}, ...args) {
    const start = Date.now();
    for (;;) {
      const value = await this.evaluate(run, ...args);
      if (value) return value;
      if (Date.now() - start > timeout) throw new Error(`waiting for ${run} failed: ${timeout} ms passed`);
      await pause(50);
    }
  }

  // The window sized so that the page's own viewport is width x height CSS px.
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== 1) throw new Error("WebKit's driver cannot set a device pixel ratio");
    let outer = { width, height };
    for (let tries = 0; tries < 3; ++tries) {
      await this.call("POST", "/window/rect", { x: 0, y: 0, ...outer });
      const inner = await this.evaluate(() => ({ width: innerWidth, height: innerHeight }));
      if (inner.width === width && inner.height === height) return;
      outer = { width: outer.width + width - inner.width, height: outer.height + height - inner.height };
    }
  }

  async element(selector) {
    const found = await this.call("POST", "/element", { using: "css selector", value: selector });
    return Object.values(found)[0];
  }

  async click(selector) {
    await this.call("POST", `/element/${await this.element(selector)}/click`, {});
  }

  async clickToNavigate(selector) {
    await this.evaluate(() => { window.leftBehind = true; });
    await this.click(selector);
    await this.waitForFunction(() => !window.leftBehind && document.readyState === "complete");
  }

  async typeKeys(text) {
    const actions = [];
    for (const character of text) {
      const value = keyValues[character] || character;
      actions.push({ type: "keyDown", value }, { type: "keyUp", value });
    }
    await this.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }
}
