// The page for every reader: the question in sight above a phone's keyboard,
// the reading view wherever the screen's rows would be small, the keyboard
// button and the notices beside the screen, never over it or out of the window.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import {
  can, entryKeys, needs, openPage, pause, restampWithAnotherPageText, screens, serve, shipFile, site, siteCopy,
  temporary, today, typeGerman, waitForEnd, waitForScreen, withPage,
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

describe("keys for the browser and for the program", () => {
  test("the shortcuts with Alt, Ctrl or Cmd and F1 to F12 reach the browser; AltGr's keys the program",
    needs("devtools"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      const browserKeys = [
        { key: "ArrowLeft", altKey: true }, { key: "ArrowRight", altKey: true }, { key: "Home", altKey: true },
        { key: "d", altKey: true }, { key: "f", altKey: true },
        { key: "F1" }, { key: "F3" }, { key: "F6" }, { key: "F7" },
        ..."suhjgkacv".split("").map((key) => ({ key, ctrlKey: true })), { key: "I", ctrlKey: true, shiftKey: true },
      ];
      const press = (keys) => page.evaluate((all) => all.map((init) =>
        !window.dispatchEvent(new KeyboardEvent("keydown", { ...init, bubbles: true, cancelable: true }))), keys);
      const taken = await press(browserKeys);
      assert.deepEqual(browserKeys.filter((key, index) => taken[index]), [], "keys the page took from the browser");
      await pause(300);
      await waitForScreen(page, screens().form, { what: "entry form, untouched by the browser's keys" });
      const programKeys = [{ key: "@", ctrlKey: true, altKey: true, modifierAltGraph: true }, { key: "Backspace" }];
      assert.deepEqual(await press(programKeys), [true, true], "AltGr's characters are the program's");
    });
  });

  test("where the reading view scrolls, the scrolling keys scroll; the mirror says what a key does",
    needs("devtools"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.setViewport({ width: 380, height: 700 });
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await typeGerman(page, entryKeys);
      await page.waitForFunction(() => document.getElementById("ticker").textContent !== "");
      const texts = await page.evaluate(() => [...document.querySelectorAll("#horoscope p")].map((p) => p.textContent));
      const next = "L: Anwenderdaten löschen, jede andere Taste beendet das Horoskop";
      assert.ok(texts.includes(next), JSON.stringify(texts));
      for (const key of ["PageDown", "Space", "ArrowUp", "End", "Home"]) {
        const before = await page.evaluate(() => window.scrollY);
        await page.keyboard.press(key);
        await pause(300);
        const after = await page.evaluate(() => ({ y: window.scrollY, ended: !document.getElementById("end").hidden }));
        assert.equal(after.ended, false, `${key} does not end the horoscope`);
        if (key !== "ArrowUp") assert.notEqual(after.y, before, `${key} scrolls`);
      }
      const ticker = await page.evaluate(() => document.getElementById("ticker").textContent);
      assert.ok(ticker.length > 0, "the ticker still runs");
    });
  });
});

describe("dead ends", () => {
  test("offline, a new sign's file that cannot arrive says that the page is offline and keeps the entry",
    needs("devtools"), async () => {
    const { origin, stop } = await serve(siteCopy());
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await typeGerman(page, entryKeys);
      await page.waitForFunction(() => document.getElementById("ticker").textContent !== "");
      assert.equal(await page.evaluate(() => window.horoskopPage.offlineReady()), true, "kept for offline use");
      // Offline: the page's view of the network, and no server for the service worker either.
      await page.setOfflineMode(true);
      stop();
      await typeGerman(page, "ll");  // the ticker stops, and the entry is deleted: the form again
      await waitForScreen(page, screens().form, { what: "entry form offline" });
      await typeGerman(page, "Anna\rMüller\r15.04.1970\rJ");  // Widder: a sign file not kept yet
      await page.waitForFunction(() => !document.getElementById("trouble").hidden, { timeout: 15000 });
      const text = await page.evaluate(() => document.getElementById("trouble-text").textContent);
      assert.match(text, /offline.*„3\.vga“.*Angaben bleiben gespeichert/, text);
      const kept = await page.evaluate(() => window.horoskopPage.keptFiles());
      assert.ok(kept.some((file) => file.name === "daten.vga"), "the new entry is kept");
    });
  });

  test("without JavaScript the page says that it needs it", needs("devtools"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.setJavaScriptEnabled(false);
      await page.goto(origin + "/");
      assert.match(await page.evaluate(() => document.body.innerText), /braucht JavaScript/);
    });
  });

  test("without WebAssembly the page says so in German", needs("devtools"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
      await page.goto(origin + "/");
      const end = await waitForEnd(page);
      assert.match(end.text, /kein WebAssembly/);
      assert.doesNotMatch(end.text, /Error/);
    });
  });
});

describe("a screen reader", () => {
  // Every text the polite live region takes, in order.
  function recordTold() {
    window.told = [];
    document.addEventListener("DOMContentLoaded", () => {
      const region = document.getElementById("announce");
      new MutationObserver(() => window.told.push(region.textContent)).observe(region, {
        childList: true, characterData: true, subtree: true,
      });
    });
  }

  test("is told each question once, an empty name in words, and the main screen once with its values",
    needs("devtools"), async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.evaluateOnNewDocument(recordTold);
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await pause(300);
      await typeGerman(page, "\r");  // an empty first name first
      await page.waitForFunction(() => window.told.some((text) => /^Ohne Vornamen .*Vornamen ein/.test(text)));
      for (const answer of ["Anna\r", "Müller\r", "15.03.1970\r"]) {
        await typeGerman(page, answer);
        await pause(400);  // as a reader types: the next question is there before the next answer
      }
      await typeGerman(page, "J");
      await page.waitForFunction(() => document.getElementById("ticker").textContent !== "");
      await pause(2000);  // the ticker runs meanwhile
      const told = await page.evaluate(() => window.told.filter((text) => text));
      const asked = (word) => told.filter((text) => text.includes(word)).length;
      const warning = told.filter((text) => text.startsWith("Ohne Vornamen geht es nicht weiter. Bitte"));
      assert.equal(warning.length, 1, told.join(" | "));
      assert.equal(asked("Vornamen ein"), 2, `asked, and again after the warning: ${told.join(" | ")}`);
      assert.equal(asked("Nachnamen ein"), 1, told.join(" | "));
      assert.equal(told.filter((text) => /Anna|ANNA/.test(text)).length, 0, "the letters typed are not said");
      const main = told.filter((text) => text.startsWith("Ihr Erfolgs-Wert"));
      assert.equal(main.length, 1, told.join(" | "));
      const summary = /^Ihr Erfolgs-Wert für \S+, \d\d\.\d\d\.\d{4}: \d+ %\. /;
      assert.match(main[0], new RegExp(summary.source + /Liebe: \d+ von 122, Beruf: .*, Glück: \d+ von 122\.$/.source));
      const headings = await page.evaluate(() =>
        [...document.querySelectorAll("#horoscope h3")].map((heading) => heading.textContent));
      assert.ok(headings.some((text) => /^Freizeit: \d+ von 122$/.test(text)), JSON.stringify(headings));
      assert.ok(!headings.some((text) => /FREIZ\.|GLUECK/.test(text)), "the names in full");
    });
  });
});

describe("a new build", () => {
  test("the first visit after it runs the new page, though the server lets the browser keep the old one",
    needs("devtools"), async () => {
    const root = siteCopy();
    // The page with Last-Modified a year ago and no Cache-Control: the browser may keep it for weeks.
    const yearAgo = new Date(Date.now() - 365 * 86400 * 1000).toUTCString();
    const { origin } = await serve(root, async (path, request, response) => {
      if (path !== "/" && path !== "/index.html") return false;
      const body = readFileSync(join(root, "index.html"));
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8", "Content-Length": body.length,
                                "Last-Modified": yearAgo });
      response.end(body);
      return true;
    });
    const profile = temporary("profile-");
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      assert.equal(await page.evaluate(() => window.horoskopPage.offlineReady()), true, "kept for offline use");
    }, profile);
    restampWithAnotherPageText(root, temporary("pages-"));
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form of the new build" });
      assert.match(await page.evaluate(() => document.getElementById("turn").textContent), /Quer gehalten, zeigt/);
    }, profile);
  });
});

describe("the end console", () => {
  // Two monospace fonts of different heights (scripts/setup installs both).
  for (const font of ["DejaVu Sans Mono", "Noto Sans Mono"]) {
    test(`each row's background holds its glyphs in ${font}`, needs("devtools"), async () => {
      const root = siteCopy();
      shipFile(root, "herz.vga", Buffer.from("12\r\n12\r\n1\r\n"));  // a fatal error: a console with colours
      const { origin } = await serve(root);
      await withPage(async (page) => {
        await page.setBypassCSP(true);  // only to choose the font
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        await typeGerman(page, entryKeys);
        await waitForEnd(page);
        await page.addStyleTag({ content: `#console { font-family: "${font}"; }` });
        await page.evaluate(() => document.fonts.ready);
        assert.ok(await page.evaluate((name) => document.fonts.check(`16px "${name}"`), font), `${font} is installed`);
        const rows = await page.evaluate(() => [...document.querySelectorAll("#console span")].map((span) => {
          const box = span.getBoundingClientRect();
          const range = document.createRange();
          range.selectNodeContents(span);
          const glyphs = range.getBoundingClientRect();
          return { top: box.top, bottom: box.bottom, glyphTop: glyphs.top, glyphBottom: glyphs.bottom };
        }));
        assert.ok(rows.length > 0);
        for (const row of rows) {
          const where = `background ${row.top}..${row.bottom}, glyphs ${row.glyphTop}..${row.glyphBottom}`;
          assert.ok(row.glyphBottom <= row.bottom + 0.5 && row.glyphTop >= row.top - 0.5, where);
        }
      });
    });
  }
});
