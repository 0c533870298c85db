// What the browser tests and the page's benchmark share: the day shown, the
// entry typed, the page's clock and language fixed, the canvas read back, the
// headless runner's screenshots of the same keys, and servers, folders and
// browsers that are cleaned up at the end (the engines are browsers.mjs's).
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync, inflateSync } from "node:zlib";
import { launchBrowser, preloadScripts } from "./browsers.mjs";
export { preloadScripts };
import { serveSite } from "./serve.mjs";

export { can, clickToNavigate, engine, engines, faultIn, goOffline, holdAsPhone, launchBrowser, needs, once, runScriptFile,
         typeGerman, useEngine } from "./browsers.mjs";

export const site = process.env.HOROSKOP_SITE;
export const sim = process.env.HOROSKOP_SIM;
if (!site || !sim) throw new Error("HOROSKOP_SITE (the built site) and HOROSKOP_SIM (horoskop-sim) must be set");

export const width = 640;
export const height = 480;
// Text row 28, where the ticker scrolls: its position depends on timing.
export const tickerRows = [432, 447];

// Today, which the site's data always covers (they start a year before the build).
const now = new Date();
export const today = { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
// A day beyond the site's sign data: no record for it.
export const farDay = { year: now.getFullYear() + 30, month: 6, day: 15 };
// Anna Müller, born 15 March 1970: Fische, the second sign.
export const entryKeys = "Anna\rMüller\r15.03.1970\rJ";

export const pause = (milliseconds) => new Promise((resume) => setTimeout(resume, milliseconds));

// What is to be cleaned up at the end, last first (fixtures.mjs does it after the tests).
const cleanups = [];
export function cleanUp() {
  for (const cleanup of cleanups.splice(0).reverse()) cleanup();
}

export function temporaryDirectory(prefix) {
  return mkdtempSync(join(tmpdir(), prefix));
}

// A folder removed at the end.
export function temporary(prefix) {
  const directory = temporaryDirectory(prefix);
  cleanups.push(() => rmSync(directory, { recursive: true, force: true }));
  return directory;
}

// A page whose clock stands at noon of the day given (and runs on from there)
// and whose language is German as spoken in Germany.
export async function openPage(browser, { year, month, day }) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((y, m, d) => {
    const RealDate = Date;
    const offset = new RealDate(y, m - 1, d, 12, 0, 0).getTime() - RealDate.now();
    class FixedDate extends RealDate {
      constructor(...args) {
        if (args.length === 0) super(RealDate.now() + offset);
        else super(...args);
      }
      static now() { return RealDate.now() + offset; }
    }
    globalThis.Date = FixedDate;
    Object.defineProperty(Navigator.prototype, "language", { get: () => "de-DE" });
  }, year, month, day);
  return page;
}

// Run in the page before its scripts: the tab's visibility switched by
// window.setHidden, and the page's draws and wake-ups counted.
export function watchVisibility() {
  let hidden = false;
  Object.defineProperty(Document.prototype, "hidden", { get: () => hidden, configurable: true });
  Object.defineProperty(Document.prototype, "visibilityState", { get: () => (hidden ? "hidden" : "visible") });
  window.setHidden = (value) => { hidden = value; document.dispatchEvent(new Event("visibilitychange")); };
  window.draws = 0;
  window.wakeUps = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) { window.draws += 1; return put.apply(this, args); };
  window.addEventListener("load", () => {
    const sleep = window.horoskopPage.sleep;
    window.horoskopPage.sleep = (...args) => { window.wakeUps += 1; return sleep(...args); };
  });
}

// --- PNG, as the runner writes it (indexed) and as the canvas gives it (RGBA).

export function decodePng(bytes) {
  let position = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (position < bytes.length) {
    const length = bytes.readUInt32BE(position);
    const type = bytes.toString("latin1", position + 4, position + 8);
    const body = bytes.subarray(position + 8, position + 8 + length);
    if (type === "IHDR") header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9] };
    if (type === "PLTE") palette = body;
    if (type === "IDAT") data.push(body);
    position += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[header.colour];
  if (header.depth !== 8 || !channels) throw new Error("only 8-bit PNG is read here");
  const raw = inflateSync(Buffer.concat(data));
  const stride = header.width * channels;
  const pixels = Buffer.alloc(stride * header.height);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const byte = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const estimate = left + up - upLeft;
        const [a, b, c] = [Math.abs(estimate - left), Math.abs(estimate - up), Math.abs(estimate - upLeft)];
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      pixels[y * stride + x] = (byte + predicted) & 255;
    }
  }
  const rgb = Buffer.alloc(header.width * header.height * 3);
  for (let index = 0; index < header.width * header.height; ++index) {
    for (let component = 0; component < 3; ++component) {
      rgb[index * 3 + component] = header.colour === 3 ? palette[pixels[index] * 3 + component]
                                                       : pixels[index * channels + component];
    }
  }
  return { width: header.width, height: header.height, rgb };
}

// The canvas as the page shows it, read back pixel for pixel.
export async function canvasPixels(page) {
  const url = await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"));
  return decodePng(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
}

// The first pixel that differs outside the rows skipped, or null.
export function firstDifference(actual, expected, skipRows = null) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  for (let y = 0; y < expected.height; ++y) {
    if (skipRows && y >= skipRows[0] && y <= skipRows[1]) continue;
    for (let x = 0; x < expected.width; ++x) {
      const at = (y * expected.width + x) * 3;
      if (actual.rgb.compare(expected.rgb, at, at + 3, at, at + 3) !== 0)
        return `pixel (${x}, ${y}) is ${[...actual.rgb.subarray(at, at + 3)]}, expected ${[...expected.rgb.subarray(at, at + 3)]}`;
    }
  }
  return null;
}

// Waits until the canvas shows the expected screen; gives the milliseconds it took.
export async function waitForScreen(page, expected, { skipRows = null, timeoutMs = 10000, what = "screen" } = {}) {
  const start = Date.now();
  let difference = "nothing shown";
  while (Date.now() - start < timeoutMs) {
    const visible = await page.evaluate(() => document.getElementById("screen").checkVisibility());
    if (visible) {
      difference = firstDifference(await canvasPixels(page), expected, skipRows);
      if (!difference) return Date.now() - start;
    }
    await new Promise((resume) => setTimeout(resume, 40));
  }
  throw new Error(`the ${what} did not appear: ${difference}`);
}

// The page's text console once the program has ended, and whether it offers a restart.
export async function waitForEnd(page, timeoutMs = 10000) {
  await page.waitForFunction(() => document.getElementById("end").checkVisibility(), { timeout: timeoutMs });
  return page.evaluate(() => ({
    text: document.getElementById("console").textContent,
    explanation: document.getElementById("explanation").checkVisibility() &&
                 document.getElementById("explanation").textContent,
    restart: document.getElementById("again").checkVisibility(),
  }));
}

// --- The headless runner on a copy of the site's data.

// The files a site ships, as its page lists them: name -> { url, size, sum }.
export function shippedFiles(root = site) {
  const html = readFileSync(join(root, "index.html"), "utf8");
  const files = new Map();
  const listed = /<meta name="horoskop-files" content="([^"]*)">/.exec(html);
  if (!listed) {  // a site of an earlier build: data/ under the plain names
    for (const name of readdirSync(join(root, "data"))) files.set(name, { url: `data/${name}` });
    return files;
  }
  const list = listed[1];
  for (const item of list.trim().split(/\s+/)) {
    const [, name, url, size, sum] = /^([^=]+)=([^:]+):(\d+):([0-9a-f]+)$/.exec(item);
    files.set(name, { url, size: Number(size), sum });
  }
  return files;
}

// A copy of a site's data under the names the program reads.
export function dataDirectory(root = site) {
  const directory = temporaryDirectory("horoskop-web-data-");
  for (const [name, { url }] of shippedFiles(root)) {
    if (name.endsWith(".vga")) copyFileSync(join(root, url), join(directory, name));
  }
  return directory;
}

// Ships other bytes as the site's file `name`, as a build would: under a new
// name, gzipped beside it, and in the page's list.
export function shipFile(root, name, bytes) {
  const files = shippedFiles(root);
  const old = files.get(name);
  const sum = createHash("sha256").update(bytes).digest("hex");
  const url = old.url.replace(/\.[0-9a-f]{16}\./, `.${sum.slice(0, 16)}.`);
  writeFileSync(join(root, url), bytes);
  writeFileSync(join(root, url + ".gz"), gzipSync(bytes));
  const page = join(root, "index.html");
  writeFileSync(page, readFileSync(page, "utf8").replace(`${name}=${old.url}:${old.size}:${old.sum}`,
                                                          `${name}=${url}:${bytes.length}:${sum}`));
}

// The runner's last frame and console output for keys typed on a date.
export function runSim({ directory, date, keys, seconds }) {
  const out = temporaryDirectory("horoskop-web-sim-");
  const screenshot = join(out, "screen.png");
  const tones = join(out, "tones.txt");
  const dateText = `${String(date.day).padStart(2, "0")}.${String(date.month).padStart(2, "0")}.${date.year}`;
  let output = "";
  try {
    output = execFileSync(sim, ["--dir", directory, "--date", dateText, "--time", "12:00:00", "--country", "49",
                                "--keys", keys, "--screenshot", screenshot, "--tones", tones,
                                "--max-seconds", String(seconds)]).toString();
  } catch (failure) {
    output = String(failure.stdout);  // a fatal error or Ctrl+Break ends it with a status other than 0
  }
  const result = {
    screen: existsSync(screenshot) ? decodePng(readFileSync(screenshot)) : null,
    output,
    tones: existsSync(tones) ? readFileSync(tones, "utf8") : "",
  };
  rmSync(out, { recursive: true, force: true });
  return result;
}

// A copy of the site, removed at the end.
export function siteCopy() {
  const directory = temporary("horoskop-web-site-");
  execFileSync("cp", ["-r", `${site}/.`, directory]);
  mkdirSync(join(directory, "data"), { recursive: true });
  return directory;
}

// A copy of the site's data (or of another site's) for one run of the runner, removed at the end.
export function data(root) {
  const directory = dataDirectory(root);
  cleanups.push(() => rmSync(directory, { recursive: true, force: true }));
  return directory;
}

// A server for a site folder that counts what it sends, stopped at the end;
// `answer` may answer a request itself (see serveSite).
export async function serve(root, answer) {
  const requests = [];
  const server = await serveSite(root, 0, (path, bytes) => requests.push({ path, bytes }), answer, preloadScripts);
  // It keeps no test process alive: node's runner, with a suite's tests filtered out, may run the
  // suite's setup after the cleaning up at the end.
  server.unref();
  let open = true;
  const stop = () => {
    if (!open) return;
    open = false;
    server.closeAllConnections();
    server.close();
  };
  cleanups.push(stop);
  return { origin: `http://127.0.0.1:${server.address().port}`, requests, stop };
}

// The runner's entry form and main screen for today, made once.
let made = null;
export function screens() {
  if (!made) {
    made = {
      form: runSim({ directory: data(), date: today, keys: "", seconds: 2 }).screen,
      main: runSim({ directory: data(), date: today, keys: entryKeys, seconds: 10 }).screen,
    };
  }
  return made;
}

// A browser of its own (a fresh profile unless one is given, see
// launchBrowser for `options`) with a page open on today's date, for `run`,
// closed afterwards.
export async function withPage(run, profile = temporary("profile-"), options = {}) {
  const browser = await launchBrowser(profile, options);
  try {
    return await run(await openPage(browser, today), browser);
  } finally {
    await browser.close();
  }
}

// The site in `root` stamped again as a new build that changed only one
// sentence of the page; `pages` is a scratch folder for the changed page.
export function restampWithAnotherPageText(root, pages) {
  const source = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
  cpSync(join(source, "web"), pages, { recursive: true });
  const template = join(pages, "index.html");
  writeFileSync(template, readFileSync(template, "utf8").replace("Quer gehalten zeigt", "Quer gehalten, zeigt"));
  const build = dirname(site);
  const signFiles = [...shippedFiles(site).keys()].filter((name) => name.endsWith(".vga"));
  execFileSync("cmake", [`-DSITE=${root}`, `-DPAGES=${pages}`, `-DBUILT=${join(build, "program")}`,
                         `-DDATA=${join(build, "native", "data")}`, `-DDATA_FILES=${signFiles.join(",")}`,
                         "-P", join(source, "web", "stamp_site.cmake")]);
}
