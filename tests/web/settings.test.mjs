// The page under the reader's own browser settings: the default font size sets
// the size of the page's text, and a reader who asks for less motion has the
// ticker's line whole and still beside the screen's running ticker.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import {
  entryKeys, needs, pause, screens, serve, shippedFiles, site, today, typeGerman, waitForScreen, watchVisibility,
  withPage,
} from "./fixtures.mjs";

// Today's line of the site's daily message file (code page 437, whose German
// letters are these): the last that holds today's date.
const german = { 0x81: "ü", 0x84: "ä", 0x94: "ö", 0x8e: "Ä", 0x99: "Ö", 0x9a: "Ü", 0xe1: "ß" };
function todaysLine() {
  const date = [today.day, today.month].map((n) => String(n).padStart(2, "0")).join(".") + "." + today.year;
  const bytes = readFileSync(join(site, shippedFiles().get("water.vga").url));
  const text = [...bytes].map((byte) => german[byte] || String.fromCharCode(byte)).join("");
  return text.split(/\r?\n/).filter((line) => line.includes(date)).pop().trim();
}

describe("the browser's settings", () => {
  test("the reader's default font size sets the size of the reading view's text and of the buttons", needs("devtools"),
       async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      const cdp = await page.createCDPSession();
      // the default size: the text of the reading view, the keyboard button, the hint to turn
      for (const size of [16, 32]) {
        await cdp.send("Page.setFontSizes", { fontSizes: { standard: size } });
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        const sizes = await page.evaluate(() => {
          const fontSize = (element) => parseFloat(getComputedStyle(element).fontSize);
          return [fontSize(document.querySelector("#said p")), fontSize(document.getElementById("keyboard")),
                  fontSize(document.getElementById("turn"))];
        });
        assert.deepEqual(sizes, [size * 1.125, size * 1.125, size], `at a default size of ${size} px`);
      }
      await cdp.detach();
    });
  });

  // the reader's choice, whether the line stands still below the screen
  const motions = [["reduce", true], ["no-preference", false]];
  for (const [motion, still] of motions) {
    test(`prefers-reduced-motion: ${motion}: the ticker's line ${still ? "stands" : "does not stand"} ` +
         "still below the screen, and the screen's ticker runs", needs("devtools"), async () => {
      const { origin } = await serve(site);
      await withPage(async (page) => {
        await page.setViewport({ width: 1280, height: 960 });
        await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: motion }]);
        await page.evaluateOnNewDocument(watchVisibility);
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        await typeGerman(page, entryKeys);
        await page.waitForFunction(() => document.getElementById("ticker").textContent !== "");
        await pause(300);
        const seen = () => page.evaluate(() => {
          const line = document.getElementById("ticker");
          const box = line.getBoundingClientRect().toJSON();
          return {
            // the mirror for screen readers alone is a pixel wide
            shown: line.checkVisibility() && box.width > 100, text: line.textContent, box,
            cut: line.scrollWidth > line.clientWidth, draws: window.draws,
            screen: document.getElementById("screen").getBoundingClientRect().toJSON(),
          };
        });
        const first = await seen();
        await pause(1000);
        const later = await seen();
        assert.ok(later.draws > first.draws, "the screen's ticker runs on");
        assert.equal(first.shown, still, `the line shown: ${JSON.stringify(first)}`);
        assert.ok(first.screen.top >= 0 && first.screen.height >= 0.9 * 960, JSON.stringify(first.screen));
        if (!still) return;
        assert.equal(first.text, todaysLine(), "the whole line");
        assert.ok(first.box.top >= first.screen.bottom && first.box.bottom <= 960 && !first.cut,
                  `the line whole below the screen, inside the window: ${JSON.stringify(first)}`);
        assert.deepEqual({ text: later.text, box: later.box }, { text: first.text, box: first.box },
                         "the line stands still");
      });
    });
  }
});
