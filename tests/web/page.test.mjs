// The page around the canvas: its size on screens of every kind, the screen
// as text (accessibility tree, reading view on a phone, input methods), keys
// for the browser, a hidden tab, what is fetched and when, and a new build.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import {
  can, entryKeys, holdAsPhone, needs, once, pause, restampWithAnotherPageText, runScriptFile, screens, serve, shippedFiles,
  site, siteCopy, temporary, tickerRows, today, typeGerman, waitForScreen, watchVisibility, withPage,
} from "./fixtures.mjs";

// The categories' labels and pictures as the build wrote them for the page from the program's tables.
const facts = await import(pathToFileURL(join(site, "screen_facts.js")).href);
const { categoryNames, hundredPercentValue } = facts.mainScreen;

async function mainScreen(page, origin) {
  await page.goto(origin + "/");
  await waitForScreen(page, screens().form, { what: "entry form" });
  await typeGerman(page, entryKeys);
  await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen" });
}

describe("the screen's size", () => {
  // width, height, device pixel ratio: one page follows all of them in turn,
  // as a window resized, a phone turned and a browser zoomed.
  const viewports = [
    [1536, 730, 1.25], [800, 600, 1], [1920, 1080, 1], [1920, 1080, 2], [740, 360, 3], [360, 740, 3], [360, 640, 1],
    [1280, 960, 1], [1280, 960, 0.75], [412, 915, 2.625], [3840, 1080, 1], [1472, 1104, 1], [749, 562, 1],
  ];
  test("the largest 4:3 that fits, a whole multiple where it fills 95 %, pixelated only when enlarged", async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      // Where the driver cannot set the pixel ratio or make the window narrow (WebKit), the sizes it can.
      const sizes = viewports.filter(([width, , ratio]) => (ratio === 1 || can("pixelRatio")) && (width >= 640 || can("narrow")));
      for (const [width, height, ratio] of sizes) {
        await page.setViewport({ width, height, deviceScaleFactor: ratio });
        await pause(150);
        const shown = await page.evaluate(() => {
          const canvas = document.getElementById("screen");
          const box = canvas.getBoundingClientRect();
          return { width: box.width, height: box.height, reading: document.documentElement.classList.contains("reading"),
                   rendering: getComputedStyle(canvas).imageRendering, ratio: devicePixelRatio,
                   room: document.documentElement.clientWidth };
        });
        const where = `${width}x${height} at ${ratio}: ${JSON.stringify(shown)}`;
        assert.equal(shown.ratio, ratio, where);
        assert.ok(Math.abs(shown.width * 3 - shown.height * 4) <= 4, `4:3 at ${where}`);
        const device = shown.width * ratio;
        assert.equal(shown.rendering, device >= 640 ? "pixelated" : "auto", `smooth only when shrunk, ${where}`);
        if (shown.reading) {
          // (less a scroll bar where the engine draws one, as Firefox does)
          assert.ok(Math.abs(shown.width - shown.room) <= 1, `the reading view's screen takes the full width, ${where}`);
          assert.ok(Math.min(width / 640, height / 480) * 16 < 16, `only where a row would be under 16 px, ${where}`);
          continue;
        }
        assert.ok(shown.width <= width + 0.5 && shown.height <= height + 0.5, `fits, ${where}`);
        const fill = Math.max(shown.width / width, shown.height / height);
        assert.ok(fill >= 0.95, `fills the room, ${where}`);
        assert.ok(shown.height / 30 >= 16, `a text row is readable, ${where}`);
      }
    });
  });
});

describe("the screen as text", () => {
  test("the main screen reads in order in the accessibility tree: categories, summary, person", needs("devtools"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await mainScreen(page, origin);
      const tree = await page.accessibility.snapshot({ interestingOnly: false });
      const items = [];
      (function walk(node) {
        if (node.role === "StaticText" && node.name.trim()) items.push({ role: node.role, name: node.name.trim() });
        else for (const child of node.children || []) walk(child);
      })(tree);
      const names = items.map((item) => item.name);
      let at = names.findIndex((name) => name.startsWith(categoryNames[0]));
      assert.ok(at >= 0, JSON.stringify(names));
      for (const name of categoryNames) {
        const heading = new RegExp(`^${name}: \\d+ von ${hundredPercentValue}$`);
        assert.match(names[at], heading, `heading ${name} in its place: ${JSON.stringify(names.slice(at, at + 3))}`);
        assert.match(names[at + 1], /^\S.{8,}[.!?]$/, `${name} is followed by its sentence`);
        at += 2;
      }
      assert.match(names[at], /^Ihr Erfolgs-Wert für \S+, \d\d\.\d\d\.\d{4}: \d+ %$/);
      const person = names.slice(at + 1, at + 6);
      assert.deepEqual(person, ["TAGESHOROSKOP FUER:", "ANNA", "MÜLLER", "geboren am: 15.03.1970", "Fische"]);

      const regions = await page.evaluate(() => ({
        main: document.querySelectorAll("main").length,
        h1: document.querySelectorAll("h1").length,
        said: document.getElementById("said").getAttribute("aria-live"),
        announce: document.getElementById("announce").getAttribute("aria-live"),
        ticker: document.getElementById("ticker").getAttribute("aria-live"),
        tickerText: document.getElementById("ticker").textContent,
      }));
      assert.deepEqual([regions.main, regions.h1, regions.said, regions.announce, regions.ticker],
                       [1, 1, null, "polite", "off"]);
      assert.ok(regions.tickerText.length > 0, "the ticker's whole line is there");
      assert.match(names.at(-1), /^HOROSKOP\. .*GEWAEHR\.$/, "the banner closes the text");
    });
  });

  test("axe-core finds nothing on the entry form, the main screen and the reading view", async () => {
    const axe = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
    const { origin } = await serve(site);
    await withPage(async (page) => {
      const check = async (what) => {
        await runScriptFile(page, axe);
        const { violations } = await page.evaluate(() => window.axe.run(document));
        assert.deepEqual(violations.map((violation) => `${violation.id}: ${violation.nodes.length}`), [], what);
      };
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await check("entry form");
      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen" });
      await check("main screen");
      if (!can("narrow")) return;  // WebKit: no phone held upright
      await holdAsPhone(page);
      await pause(200);
      await check("reading view");
    });
  });

  test("a portrait phone shows the reading view: large text, a keyboard button, composed text", needs("narrow"),
       async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await holdAsPhone(page);
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      const view = await page.evaluate(() => ({
        reading: document.documentElement.classList.contains("reading"),
        row: parseFloat(getComputedStyle(document.querySelector("#said p")).fontSize),
        prompt: document.querySelector("#said p.typing").textContent,
        turn: document.getElementById("turn").checkVisibility(),
        keyboard: document.getElementById("keyboard").checkVisibility(),
      }));
      assert.ok(view.reading, "reading view");
      assert.ok(view.row >= 16, `a text row of ${view.row} CSS px`);
      assert.match(view.prompt, /Vornamen/);
      assert.ok(!view.turn, "no hint to turn: held sideways the rows would be small too");
      // A touch screen and an input method only where the driver emulates them (Chromium).
      if (!can("touch")) return;
      assert.ok(view.keyboard, "the button is shown");

      await page.tap("#keyboard");
      assert.equal(await page.evaluate(() => document.activeElement.id), "typing", "the button opens the keyboard");
      const cdp = await page.createCDPSession();
      await cdp.send("Input.imeSetComposition", { text: "Jür", selectionStart: 3, selectionEnd: 3 });
      await page.waitForFunction(() => document.querySelector("#said p.typing").textContent.endsWith("Jür"));
      await cdp.send("Input.insertText", { text: "Jürgen" });
      await page.waitForFunction(() => [...document.querySelectorAll("#said p")]
        .some((row) => /Vornamen.*Jürgen$/.test(row.textContent) && !row.textContent.endsWith("JürgenJür")));
      await cdp.detach();
    });
  });
});

describe("keys", () => {
  test("Tab and the browser's Ctrl or Cmd shortcuts reach the browser, the program's keys do not", async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      const browserKeys = [{ key: "Tab" }];
      for (const key of ["l", "f", "r", "d", "p", "t", "w", "+", "-", "0", "L"]) {
        browserKeys.push({ key, ctrlKey: true }, { key, metaKey: true });
      }
      const taken = await page.evaluate((keys) => keys.map((init) =>
        !window.dispatchEvent(new KeyboardEvent("keydown", { ...init, bubbles: true, cancelable: true }))), browserKeys);
      assert.deepEqual(browserKeys.filter((key, index) => taken[index]), [], "keys the page took from the browser");
      await pause(300);
      await waitForScreen(page, screens().form, { what: "entry form, untouched by the browser's keys" });
      const programKeys = [{ key: "a" }, { key: "Enter" }, { key: "ArrowLeft" }, { key: "Escape" }];
      const kept = await page.evaluate((keys) => keys.map((init) =>
        !window.dispatchEvent(new KeyboardEvent("keydown", { ...init, bubbles: true, cancelable: true }))), programKeys);
      assert.deepEqual(kept, programKeys.map(() => true), "the program's keys are the page's");
    });
  });
});

describe("a hidden tab", () => {
  test("the ticker draws nothing while hidden and goes on when seen; a key wait sleeps", async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.evaluateOnNewDocument(watchVisibility);
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await page.evaluate(() => { window.wakeUps = 0; });
      await pause(3000);
      const wakeUps = await page.evaluate(() => window.wakeUps);
      assert.ok(wakeUps <= 6, `${wakeUps} wake-ups in 3 s of waiting for a key`);

      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen" });
      await page.evaluate(() => { window.setHidden(true); window.draws = 0; });
      await pause(3000);
      assert.ok(await page.evaluate(() => window.draws) <= 1, "draws while hidden");
      await page.evaluate(() => window.setHidden(false));
      await page.waitForFunction(() => window.draws > 0, { timeout: 3000 });
      await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen when seen again" });
    });
  });
});

describe("what is fetched", () => {
  test("the pictures and the message file come in parallel while the entry form waits", async () => {
    let inFlight = 0;
    let most = 0;
    const { origin, requests } = await serve(site, async (path) => {
      if (!path.startsWith("/data/")) return false;
      most = Math.max(most, ++inFlight);
      await pause(400);
      --inFlight;
      return false;
    });
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await pause(1500);
      const names = requests.map((request) => /^\/data\/([a-z]+)\./.exec(request.path)).filter((m) => m).map((m) => m[1]);
      const expected = [...facts.pictureFiles, facts.messageFile].map((name) => name.replace(".vga", ""));
      assert.deepEqual(names.sort(), expected.sort());
      assert.ok(most >= 4, `at most ${most} requests at once`);
    });
  });

  // A visit, then `between`, then a returning visit: in a browser started again on the same
  // profile, or where the engine keeps none (WebKit), in the same browser.
  async function visitTwice(first, between, second) {
    if (!can("profile")) {
      await withPage(async (page) => { await first(page); between(); await second(page); });
      return;
    }
    const profile = temporary("profile-");
    await withPage(first, profile);
    between();
    await withPage(second, profile);
  }

  test("a returning visit after a build that changed only the page's text fetches only the page", async () => {
    const root = siteCopy();
    const { origin, requests } = await serve(root);
    await visitTwice(async (page) => {
      await mainScreen(page, origin);
      await page.evaluate(() => window.horoskopPage.offlineReady());
      await pause(500);
    }, () => {
      // The same build with another sentence in the page.
      restampWithAnotherPageText(root, temporary("pages-"));
      assert.match(readFileSync(join(root, "index.html"), "utf8"), /Quer gehalten, zeigt/);
      requests.length = 0;
    }, async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen of the new build" });
      await pause(1000);
      const bytes = requests.reduce((sum, request) => sum + request.bytes, 0);
      console.log(`returning visit after a new page text: ${bytes} bytes (${requests.map((r) => r.path).join(" ")})`);
      assert.ok(bytes <= 30 * 1024, `${bytes} bytes`);
      assert.deepEqual(requests.filter((request) => /^\/(data|program)\//.test(request.path)), []);
    });
  });

  test("the site's sign files run from a year before the build to fifteen years after it", once, () => {
    const { url } = shippedFiles(site).get("2.vga");
    const lines = readFileSync(join(site, url), "latin1").trim().split("\r\n");
    const year = (line) => Number(line.slice(6, 10));
    const built = Number(/(\d\d)\.(\d\d)\.(\d{4})/.exec(lines[0])[3]) + 1;
    assert.match(lines[0], /^01\.\d\d\.\d{4}/);
    assert.ok(built >= today.year - 1 && built <= today.year, `the first day ${lines[0].slice(0, 10)}`);
    assert.ok(year(lines.at(-1)) >= built + 15, `the last day ${lines.at(-1).slice(0, 10)}`);
  });
});
