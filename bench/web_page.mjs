// Figures of the web page as a reader on a phone, on a slow link or with a
// screen reader meets it, in Debian's chromium; the slow link's figures in
// Firefox ESR and WebKitGTK too:
//   node bench/web_page.mjs build/web/site build/release/tools/horoskop-sim
// (after `cd tests/web && npm ci`). It prints one line per figure; nothing is
// asserted here (the browser tests check the behaviours). The browsers, the
// day, the entry and the runner's screens are the tests' own (tests/web).
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { brotliCompressSync } from "node:zlib";

const [siteArgument, simArgument] = process.argv.slice(2);
if (!siteArgument || !simArgument) throw new Error("usage: node bench/web_page.mjs SITE HOROSKOP_SIM");
process.env.HOROSKOP_SITE = resolve(siteArgument);
process.env.HOROSKOP_SIM = resolve(simArgument);
const source = join(dirname(fileURLToPath(import.meta.url)), "..");
const support = await import(join(source, "tests/web/support.mjs"));
const { serveSite } = await import(join(source, "tests/web/serve.mjs"));
const { can, cleanUp, engines, entryKeys, pause, preloadScripts, screens: runnerScreens, site, siteCopy, temporary,
        tickerRows, typeGerman, useEngine, waitForScreen, withPage } = support;

const kilobytes = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const screens = runnerScreens();

// A static server; `compress` answers with brotli where the browser accepts it
// (not for files that are compressed already); `slow` is a slow mobile link:
// 150 ms before each answer and 1.6 Mbit/s shared by all answers (kept here
// rather than in the browser, whose throttling passes over the service
// worker's requests). Counts the bytes on the wire.
const slowLatencyMs = 150;
const slowBytesPerSecond = 200000;
async function serve(root, { compress = false, slow = false } = {}) {
  let bytes = 0;
  let linkFreeAt = 0;  // when the shared link has sent what it was given
  const send = async (response, body) => {
    if (!slow) { response.end(body); return; }
    await pause(slowLatencyMs);
    for (let at = 0; at < body.length; at += 16384) {
      const chunk = body.subarray(at, at + 16384);
      linkFreeAt = Math.max(linkFreeAt, Date.now()) + (chunk.length / slowBytesPerSecond) * 1000;
      await pause(linkFreeAt - Date.now());
      response.write(chunk);
    }
    response.end();
  };
  const files = await serveSite(root, 0, () => {}, undefined, preloadScripts);
  const port = files.address().port;
  const server = createServer(async (request, response) => {
    const answer = await fetch(`http://127.0.0.1:${port}${request.url}`);
    let body = Buffer.from(await answer.arrayBuffer());
    const headers = { "Content-Type": answer.headers.get("Content-Type") || "", "Cache-Control": "no-cache" };
    if (compress && /br/.test(request.headers["accept-encoding"] || "") && !/\.(gz|png)(\?|$)/.test(request.url)) {
      body = brotliCompressSync(body);
      headers["Content-Encoding"] = "br";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(answer.status, headers);
    bytes += body.length;
    await send(response, body);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    bytes: () => bytes,
    reset: () => { bytes = 0; },
    stop: () => { server.closeAllConnections(); server.close(); files.close(); },
  };
}

// A processor four times slower (the link is the server's), where the
// driver can slow it (Chromium's DevTools protocol).
async function slowProcessor(page) {
  if (!can("devtools")) return;
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
}

const figures = [];
function say(figure, value) {
  figures.push([figure, value]);
  console.log(`${figure}: ${value}`);
}

// Sizes.
await (async () => {
  const server = await serve(site);
  await withPage(async (page) => {
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(server.origin + "/");
    await waitForScreen(page, screens.form, { what: "entry form" });
    const row = await page.evaluate(() => {
      const mirror = document.querySelector("html.reading #said p");
      const canvas = document.getElementById("screen").getBoundingClientRect().height / 30;
      return mirror ? parseFloat(getComputedStyle(mirror).fontSize) : canvas;
    });
    say("text row, portrait 360x740 ratio 3", `${row.toFixed(1)} CSS px`);
    await page.setViewport({ width: 1536, height: 730, deviceScaleFactor: 1.25 });
    await pause(200);
    const box = await page.evaluate(() => {
      const { width, height } = document.getElementById("screen").getBoundingClientRect();
      return { width, height };
    });
    say("canvas on 1536x730 ratio 1.25",
        `${box.width.toFixed(0)}x${box.height.toFixed(0)} CSS px, ${(box.height / 730 * 100).toFixed(0)} % of the height`);
  });
  server.stop();
})();

// First visits and the slow link.
for (const compress of [false, true]) {
  const server = await serve(site, { compress });
  await withPage(async (page) => {
    await page.goto(server.origin + "/");
    await waitForScreen(page, screens.form, { what: "entry form" });
    await typeGerman(page, entryKeys);
    await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen" });
    await page.evaluate(() => window.horoskopPage.offlineReady && window.horoskopPage.offlineReady());
    await pause(1000);
  });
  say(`first visit, server ${compress ? "with brotli" : "without compression"}`, kilobytes(server.bytes()));
  server.stop();
}
// The slow link in each engine, the processor four times slower in Chromium.
for (const browser of engines) {
  useEngine(browser);
  const processor = can("devtools") ? "CPU x4" : "CPU not slowed";
  for (const compress of [false, true]) {
    const server = await serve(site, { compress, slow: true });
    await withPage(async (page) => {
      await slowProcessor(page);
      // The page's own clock (from the navigation's start) at each draw and key,
      // so that reading the canvas back takes nothing from the figures.
      await page.evaluateOnNewDocument(() => {
        window.drawnAt = [];
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          window.drawnAt.push(performance.now());
          return put.apply(this, args);
        };
        window.addEventListener("keydown", () => { window.lastKeyAt = performance.now(); }, true);
      });
      await page.goto(server.origin + "/");
      await waitForScreen(page, screens.form, { what: "entry form", timeoutMs: 30000 });
      const toForm = await page.evaluate(() => window.drawnAt.at(-1));  // the form waits for a key: nothing drawn since
      await pause(1000);  // the reader reads the form for a moment
      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen", timeoutMs: 60000 });
      // The first draw of the ticker's row comes after everything else of the main screen.
      const toMain = await page.evaluate(() => {
        const after = window.drawnAt.filter((at) => at > window.lastKeyAt);
        return after.at(-1) - window.lastKeyAt;
      });
      const how = `${compress ? "with brotli" : "no compression"}, ${browser}, ${processor}`;
      say(`entry form after navigation, slow link, ${how}`, `${(toForm / 1000).toFixed(2)} s`);
      say(`main screen after the last key, slow link, ${how}`, `${(toMain / 1000).toFixed(2)} s (at most)`);
    });
    server.stop();
  }
}
useEngine(engines[0]);

// A returning visit after a build that changed only the page's text.
await (async () => {
  if (!readFileSync(join(site, "index.html"), "utf8").includes("horoskop-files")) return;
  const root = siteCopy();
  const server = await serve(root);
  const profile = temporary("bench-profile-");
  await withPage(async (page) => {
    await page.goto(server.origin + "/");
    await waitForScreen(page, screens.form, { what: "entry form" });
    await typeGerman(page, entryKeys);
    await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen" });
    await page.evaluate(() => window.horoskopPage.offlineReady());
    await pause(1000);
  }, profile);
  support.restampWithAnotherPageText(root, temporary("bench-pages-"));
  server.reset();
  await withPage(async (page) => {
    await page.goto(server.origin + "/");
    await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen" });
    await pause(3000);  // the service worker's update as well
  }, profile);
  say("returning visit after a build that changed only the page's text", kilobytes(server.bytes()));
  server.stop();
})();

// Screen readers: the main screen's text and axe-core.
await (async () => {
  const server = await serve(site);
  const axe = createRequire(join(source, "tests/web/package.json")).resolve("axe-core/axe.min.js");
  await withPage(async (page) => {
    await page.setBypassCSP(true);
    await page.goto(server.origin + "/");
    await waitForScreen(page, screens.form, { what: "entry form" });
    await typeGerman(page, entryKeys);
    await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen" });
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const texts = [];
    (function walk(node) {
      if (node.role === "StaticText" && node.name.trim()) texts.push(node.name.trim());
      else for (const child of node.children || []) walk(child);
    })(tree);
    const names = (await import(pathToFileURL(join(site, "screen_facts.js")).href)).mainScreen.categoryNames;
    const withSentence = names.filter((name) => {
      const at = texts.findIndex((text) => text.startsWith(name + ":"));
      return at >= 0 && /[.!?]$/.test(texts[at + 1] || "");
    }).length;
    const summary = texts.some((text) => text.startsWith("Ihr Erfolgs-Wert"));
    const person = ["ANNA", "MÜLLER", "Fische"].every((text) => texts.includes(text));
    say("main screen's text in the accessibility tree",
        `${withSentence} categories with their sentences, summary ${summary ? "yes" : "no"}, person ${person ? "yes" : "no"}`);
    await page.addScriptTag({ path: axe });
    const { violations } = await page.evaluate(() => window.axe.run(document));
    say("axe-core violations", `${violations.length} (${violations.map((violation) => violation.id).join(", ")})`);
  });
  server.stop();
})();

// Unseen work.
await (async () => {
  const server = await serve(site);
  await withPage(async (page) => {
    await page.evaluateOnNewDocument(support.watchVisibility);
    await page.goto(server.origin + "/");
    await waitForScreen(page, screens.form, { what: "entry form" });
    await page.evaluate(() => { window.wakeUps = 0; });
    await pause(10000);
    const wakeUps = await page.evaluate(() => window.wakeUps);
    await typeGerman(page, entryKeys);
    await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen" });
    await page.evaluate(() => { window.setHidden(true); window.draws = 0; });
    await pause(10000);
    const draws = await page.evaluate(() => window.draws);
    say("draws in a hidden tab / wake-ups waiting for a key, per 10 s", `${draws} / ${wakeUps}`);
  });
  server.stop();
})();

cleanUp();
