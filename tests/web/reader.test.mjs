// The page for every reader: the question in sight above a phone's keyboard,
// the reading view wherever the screen's rows would be small, the keyboard
// button and the notices beside the screen, never over it or out of the window.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import {
  can, entryKeys, needs, openPage, pause, screens, serve, site, today, typeGerman, waitForScreen, withPage,
} from "./fixtures.mjs";

const phone = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Where the row being typed into is, against the part of the window the reader sees.
function typingRow(page) {
  return page.evaluate(() => {
    const row = document.querySelector("#said p.typing");
    const box = row.getBoundingClientRect();
    return { top: box.top, bottom: box.bottom, seen: window.visualViewport.height, text: row.textContent };
  });
}

describe("a phone's keyboard", () => {
  test("never hides the question being typed, in every step of the form", needs("narrow"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.setViewport(phone);
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      // The on-screen keyboard takes 320 px of the window.
      await page.setViewport({ ...phone, height: 420 });
      const steps = entryKeys.split("\r").slice(0, 3);
      for (const [index, answer] of steps.entries()) {
        await pause(300);
        const row = await typingRow(page);
        assert.ok(row.top >= 0 && row.bottom <= row.seen, `step ${index + 1} in sight: ${JSON.stringify(row)}`);
        await typeGerman(page, answer + "\r");
      }
    });
  });
});

describe("the reading view and what stands beside the screen", () => {
  // width, height, ratio, touch: whether the reading view shows, whether the hint to turn does
  const windows = [
    [412, 915, 2.625, true, true, false],  // held sideways the rows would be 13.7 px: no hint
    [740, 360, 3, true, true, false],      // a phone held sideways
    [600, 900, 1, true, true, true],       // turned, the rows would be 20 px
    [1024, 768, 1, true, false, false],    // a tablet held sideways
    [1280, 960, 1, false, false, false],
  ];
  test("large text wherever the screen's rows would be under 16 px; the keyboard button never over them", async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      // Where the driver cannot emulate a touch screen, set the pixel ratio or make the window
      // narrow (Firefox, WebKit), the windows it can.
      const sizes = windows.filter(([width, , ratio, touch]) =>
        (!touch || can("touch")) && (ratio === 1 || can("pixelRatio")) && (width >= 640 || can("narrow")));
      for (const [width, height, ratio, touch, reading, turn] of sizes) {
        await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        const where = `${width}x${height}`;
        const shown = await page.evaluate(() => {
          const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
          return {
            reading: document.documentElement.classList.contains("reading"),
            turn: document.getElementById("turn").checkVisibility(),
            row: parseFloat(getComputedStyle(document.querySelector("#said p")).fontSize),
            keyboard: document.getElementById("keyboard").checkVisibility() ? box("keyboard") : null,
            screen: box("screen"),
            wide: document.documentElement.scrollWidth - document.documentElement.clientWidth,
          };
        });
        assert.equal(shown.reading, reading, `reading view at ${where}`);
        assert.equal(shown.turn, turn, `the hint to turn at ${where}`);
        if (reading) assert.ok(shown.row >= 16, `text of ${shown.row} px at ${where}`);
        assert.equal(shown.wide, 0, `no sideways scroll at ${where}`);
        const { keyboard: button, screen } = shown;
        assert.equal(Boolean(button), touch, `the keyboard button on a touch screen, at ${where}`);
        if (button && !reading) {
          const apart = button.left >= screen.right || button.top >= screen.bottom || button.bottom <= screen.top;
          assert.ok(apart, `the button ${JSON.stringify(button)} clear of ${JSON.stringify(screen)} at ${where}`);
        }
      }
    });
  });

  test("no sideways scroll at 320 px, on the form, the main screen and after turning", needs("narrow"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      const narrow = { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
      await page.setViewport(narrow);
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await typeGerman(page, entryKeys);
      await page.waitForFunction(() => document.getElementById("ticker").textContent !== "");
      for (const viewport of [narrow, { ...narrow, width: 568, height: 320 }, narrow]) {
        await page.setViewport(viewport);
        await pause(200);
        const shown = await page.evaluate(() => {
          const box = document.getElementById("screen").getBoundingClientRect();
          return {
            wide: document.documentElement.scrollWidth - document.documentElement.clientWidth,
            scale: window.visualViewport.scale,
            inside: box.left >= 0 && box.right <= document.documentElement.clientWidth,
          };
        });
        assert.deepEqual(shown, { wide: 0, scale: 1, inside: true }, `${viewport.width}x${viewport.height}`);
      }
    });
  });

  test("a notice that the entry cannot be kept stands inside the window, beside the screen", async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = () => { throw new DOMException("no storage here", "SecurityError"); };
      });
      await page.setViewport({ width: 1280, height: 960 });
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await page.waitForFunction(() => document.getElementById("notice").textContent !== "");
      await pause(200);
      const shown = await page.evaluate(() => ({
        notice: document.getElementById("notice").getBoundingClientRect().toJSON(),
        screen: document.getElementById("screen").getBoundingClientRect().toJSON(),
      }));
      assert.ok(shown.notice.bottom <= 960 && shown.notice.top >= shown.screen.bottom, JSON.stringify(shown));
      assert.ok(shown.screen.top >= 0, JSON.stringify(shown));
    });
  });
});

describe("a new day", () => {
  // The page's clock at `at` (ms since the epoch) when the test started
  // (`started`), running on from there across reloads; window.setClock(when)
  // sets it anew.
  function clockAt(at, started) {
    const RealDate = Date;
    let offset = Number(sessionStorage.getItem("clock-offset") || at - started);
    class ShiftedDate extends RealDate {
      constructor(...args) {
        if (args.length === 0) super(RealDate.now() + offset);
        else super(...args);
      }
      static now() { return RealDate.now() + offset; }
    }
    globalThis.Date = ShiftedDate;
    window.setClock = (when) => {
      offset = when - RealDate.now();
      sessionStorage.setItem("clock-offset", String(offset));
    };
    Object.defineProperty(Navigator.prototype, "language", { get: () => "de-DE" });
  }
  const dayText = (date) => [date.getDate(), date.getMonth() + 1].map((n) => String(n).padStart(2, "0")).join(".") +
                            "." + date.getFullYear();
  const summary = (page) => page.evaluate(() =>
    [...document.querySelectorAll("#horoscope p")].map((p) => p.textContent).find((t) => t.startsWith("Ihr Erfolgs")));
  const now = new Date();
  const lateToday = new Date(now.getFullYear(), now.getMonth(), now.getDate(), 23, 59, 45);
  const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 12, 0, 0);

  // how the day changes: at midnight while open, or while the tab was hidden
  const ways = [
    ["at midnight while the page is open", lateToday, null],
    ["when the tab is seen again", new Date(now.getFullYear(), now.getMonth(), now.getDate(), 12), async (page) => {
      await page.evaluate((at) => {
        window.setClock(at);
        document.dispatchEvent(new Event("visibilitychange"));
      }, tomorrow.getTime());
    }],
  ];
  for (const [how, start, change] of ways) {
    test(`a main screen of yesterday starts afresh: ${how}`, async () => {
      const { origin } = await serve(site);
      await withPage(async (ignored, browser) => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(clockAt, start.getTime(), Date.now());
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        await typeGerman(page, entryKeys);
        await page.waitForFunction(() => document.getElementById("ticker").textContent !== "");
        assert.match(await summary(page), new RegExp(dayText(start).replaceAll(".", "\\.")));
        if (change) await change(page);
        const next = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 1);
        await page.waitForFunction((text) => [...document.querySelectorAll("#horoscope p")]
          .some((p) => p.textContent.startsWith("Ihr Erfolgs") && p.textContent.includes(text)),
        { timeout: 30000 }, dayText(next));
      });
    });
  }
});

describe("an entry that keeps", () => {
  test("the browser is asked to keep the entry for good when it is written", needs("storageManager"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.evaluateOnNewDocument(() => {
        window.persistAsked = 0;
        StorageManager.prototype.persist = async () => { window.persistAsked += 1; return true; };
      });
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      assert.equal(await page.evaluate(() => window.persistAsked), 0, "not before there is an entry");
      await typeGerman(page, entryKeys);
      await page.waitForFunction(() => document.getElementById("ticker").textContent !== "");
      assert.equal(await page.evaluate(() => window.persistAsked), 1);
    });
  });

  test("another tab of the page learns of a new entry and says so", needs("tabs"), async () => {
    const { origin } = await serve(site);
    await withPage(async (first, browser) => {
      await first.goto(origin + "/");
      await waitForScreen(first, screens().form, { what: "entry form" });
      const second = await openPage(browser, today);
      await second.goto(origin + "/");
      await waitForScreen(second, screens().form, { what: "entry form in the second tab" });
      await first.bringToFront();
      await typeGerman(first, entryKeys);
      await first.waitForFunction(() => document.getElementById("ticker").textContent !== "");
      await second.waitForFunction(
        () => /anderen Fenster.*neue Angaben/.test(document.getElementById("notice").textContent), { timeout: 5000 });
      assert.equal(await first.evaluate(() => document.getElementById("notice").textContent), "", "not in its own tab");
    });
  });
});
