// The page when things go wrong around the program: a server that fails on
// purpose for a data file or the program, a file the site does not ship, a
// storage that is missing or refuses or never answers, odd values in the
// storage, two copies of the site on one host, its security policy, and the
// end console's lines.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import {
  clickToNavigate, data, entryKeys, faultIn, goOffline, holdAsPhone, needs, pause, runSim, screens, serve, shipFile,
  shippedFiles, site, siteCopy, temporary, tickerRows, today, typeGerman, waitForEnd, waitForScreen, withPage,
} from "./fixtures.mjs";

const visible = (page, id) => page.evaluate((which) => document.getElementById(which).checkVisibility(), id);
async function waitVisible(page, id, timeout = 10000) {
  await page.waitForFunction((which) => document.getElementById(which).checkVisibility(), { timeout }, id);
}
const textOf = (page, id) => page.evaluate((which) => document.getElementById(which).textContent, id);

// Answers a server may give instead of a file.
const badAnswers = [
  ["a 404", (response) => response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n")],
  ["a 500", (response) => response.writeHead(500, { "Content-Type": "text/plain" }).end("server error\n")],
  ["an HTML page with 200 OK", (response) =>
    response.writeHead(200, { "Content-Type": "text/html" }).end("<!doctype html><title>Anmeldung</title><p>WLAN</p>")],
  ["no answer at all (as offline)", (response) => response.socket.destroy()],
  ["a connection cut after 20 kB", (response) => {
    response.writeHead(200, { "Content-Type": "application/gzip", "Content-Length": 100000 });
    response.write(Buffer.alloc(20000, 7));
    setTimeout(() => response.destroy(), 50);
  }],
];

describe("a file the site ships that does not arrive", () => {
  for (const [what, answer] of badAnswers) {
    test(`the sign file as ${what}: a German message, never cached, and a retry that works`, async () => {
      let broken = true;
      const { origin } = await serve(site, (path, request, response) => {
        if (!broken || !/^\/data\/2\.[0-9a-f]{16}\.vga/.test(path)) return false;
        answer(response);
        return true;
      });
      await withPage(async (page) => {
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        await typeGerman(page, entryKeys);
        await waitVisible(page, "trouble");
        const said = await textOf(page, "trouble");
        assert.match(said, /Die Horoskop-Daten konnten nicht geladen werden/);
        assert.match(said, /„2\.vga“/);
        assert.ok(await visible(page, "retry") && await visible(page, "forget"), "both ways out are offered");
        assert.equal(await visible(page, "end"), false, "the program has not ended with an error report");

        broken = false;
        await page.click("#retry");
        await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen after the retry" });
        await page.reload();
        await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen after a reload" });
      });
    });
  }

  test("the program itself as an HTML page: the message, and after the fix the page runs", async () => {
    let broken = true;
    const { origin } = await serve(site, (path, request, response) => {
      if (!broken || !path.startsWith("/program/")) return false;
      response.writeHead(200, { "Content-Type": "text/html" }).end("<!doctype html><p>Bitte anmelden</p>");
      return true;
    });
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitVisible(page, "trouble");
      assert.match(await textOf(page, "trouble"), /„horoskop\.wasm“/);
      broken = false;
      await page.reload();
      await waitForScreen(page, screens().form, { what: "entry form after the fix" });
    });
  });

  test("Angaben löschen removes the stored entry: the entry form comes back", async () => {
    let broken = false;
    const { origin } = await serve(site, (path, request, response) => {
      if (!broken || !/^\/data\/2\./.test(path)) return false;
      response.writeHead(404).end();
      return true;
    });
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      broken = true;
      await typeGerman(page, entryKeys);
      await waitVisible(page, "trouble");
      await clickToNavigate(page, "#forget");
      await waitForScreen(page, screens().form, { what: "entry form after Angaben löschen" });
    });
  });

  test("a file the site does not ship is still the runner's error 53", async () => {
    const root = siteCopy();
    const page = join(root, "index.html");
    const files = shippedFiles(root);
    const { url, size, sum } = files.get("2.vga");
    writeFileSync(page, readFileSync(page, "utf8").replace(`2.vga=${url}:${size}:${sum}`, ""));
    const directory = data(root);  // without 2.vga, since the site does not list it
    const report = runSim({ directory, date: today, keys: entryKeys, seconds: 10 }).output.trim().split("\n").pop();
    assert.match(report, /^Error 53 at pgm-ctr: \d+$/);

    const { origin } = await serve(root);
    await withPage(async (tab) => {
      await tab.goto(origin + "/");
      await waitForScreen(tab, screens().form, { what: "entry form" });
      await typeGerman(tab, entryKeys);
      const end = await waitForEnd(tab);
      assert.equal(end.text.trim().split("\n").pop().trim(), report);
    });
  });
});

// Storage as browsers may offer it, put in place before the page runs.
const storages = [
  ["missing", () => Object.defineProperty(window, "indexedDB", { get: () => undefined })],
  ["throwing", () => { IDBFactory.prototype.open = () => { throw new DOMException("refused", "SecurityError"); }; }],
  ["failing", () => {
    IDBFactory.prototype.open = () => {
      const request = {};
      setTimeout(() => request.onerror && request.onerror(new Event("error")), 10);
      return request;
    };
  }],
  ["never answering", () => { IDBFactory.prototype.open = () => ({}); }],
  ["full", () => { IDBObjectStore.prototype.put = () => { throw new DOMException("full", "QuotaExceededError"); }; }],
  ["refusing the write", () => {
    IDBObjectStore.prototype.put = function () { this.transaction.abort(); };
  }],
];

describe("storage that cannot keep the entry", () => {
  for (const [what, install] of storages) {
    test(`${what}: the program runs, and the page says once that the entry is not kept`, async () => {
      const { origin } = await serve(site);
      await withPage(async (page) => {
        await page.evaluateOnNewDocument(install);
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        await typeGerman(page, entryKeys);
        await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen" });
        const notice = await textOf(page, "notice");
        assert.match(notice, /nicht speichern/);
        assert.equal(notice.match(/nicht speichern/g).length, 1, "said once");
        await page.reload();
        await waitForScreen(page, screens().form, { what: "entry form after a reload" });
      });
    });
  }
});

describe("what the storage holds that is not a file of the program counts as absent", () => {
  const entry = [..."ANNA\r\nMÜLLER\r\n15.03.1970\r\nFische\r\n"].map((c) => (c === "Ü" ? 0x9a : c.charCodeAt(0)));
  const cases = [
    ["a number for the personal data", [["daten.vga", 42]], "form"],
    ["a text for the personal data", [["daten.vga", "ANNA"]], "form"],
    ["the key \"\" beside the entry", [["", entry], ["daten.vga", entry]], "main"],
    ["the key \"a/b\" beside the entry", [["a/b", entry], ["daten.vga", entry]], "main"],
  ];
  for (const [what, stored, shows] of cases) {
    test(what, async () => {
      const { origin } = await serve(site);
      await withPage(async (page) => {
        await page.goto(origin + "/");
        await waitForScreen(page, screens().form, { what: "entry form" });
        await page.evaluate((items) => new Promise((resolve, reject) => {
          const opening = indexedDB.open("horoskop /", 1);
          opening.onsuccess = () => {
            const transaction = opening.result.transaction("files", "readwrite");
            for (const [key, value] of items) {
              transaction.objectStore("files").put(Array.isArray(value) ? new Uint8Array(value) : value, key);
            }
            transaction.oncomplete = () => { opening.result.close(); resolve(); };
            transaction.onerror = () => reject(transaction.error);
          };
          opening.onerror = () => reject(opening.error);
        }), stored);
        await page.reload();
        const expected = shows === "form" ? screens().form : screens().main;
        await waitForScreen(page, expected, { skipRows: tickerRows, what: shows });
        assert.equal(await visible(page, "end"), false);
      });
    });
  }
});

describe("the page's boundaries", () => {
  test("two copies on one host keep their own entries and caches, also offline", async () => {
    const root = temporary("two-copies-");
    for (const folder of ["horoskop", "horoskop-beta"]) execFileSync("cp", ["-r", site, join(root, folder)]);
    const server = await serve(root);
    await withPage(async (page) => {
      await page.goto(server.origin + "/horoskop/");
      await waitForScreen(page, screens().form, { what: "first copy's entry form" });
      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "first copy's main screen" });
      assert.equal(await page.evaluate(() => window.horoskopPage.offlineReady()), true, "kept for offline use");

      await page.goto(server.origin + "/horoskop-beta/");
      await waitForScreen(page, screens().form, { what: "second copy asks for its own entry" });
      assert.equal(await page.evaluate(() => window.horoskopPage.offlineReady()), true, "kept for offline use");
      await pause(500);

      await goOffline(page, server);
      await page.goto(server.origin + "/horoskop/");
      await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "first copy offline" });
      await page.goto(server.origin + "/horoskop-beta/");
      await waitForScreen(page, screens().form, { what: "second copy offline" });
    });
  });

  test("the page declares a strict security policy and runs under it without a violation", async () => {
    const { origin } = await serve(site);
    await withPage(async (page) => {
      await page.evaluateOnNewDocument(() => {
        window.violations = [];
        document.addEventListener("securitypolicyviolation", (event) => window.violations.push(event.violatedDirective));
      });
      await page.goto(origin + "/");
      const policy = await page.evaluate(
        () => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
      assert.equal(policy, "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens().main, { skipRows: tickerRows, what: "main screen" });
      assert.deepEqual(await page.evaluate(() => window.violations), []);
    });
  });

  // The page with the end console up: the error report of a broken picture file.
  async function withEndConsole(run) {
    const root = siteCopy();
    shipFile(root, "herz.vga", Buffer.from("12\r\n12\r\n1\r\n"));
    const { origin } = await serve(root);
    await withPage(async (page) => {
      await page.goto(origin + "/");
      await waitForScreen(page, screens().form, { what: "entry form" });
      await typeGerman(page, entryKeys);
      const end = await waitForEnd(page);
      assert.match(end.text, /pgm-ctr/);
      await run(page);
    });
  }

  test("the end console's rows do not cover the descenders of the row above", async () => {
    await withEndConsole(async (page) => {
      const rows = await page.evaluate(() => {
        const spans = [...document.querySelectorAll("#console span")];
        return spans.map((span) => {
          const box = span.getBoundingClientRect();
          const range = document.createRange();
          range.selectNodeContents(span);
          const glyphs = range.getBoundingClientRect();
          return { top: box.top, bottom: box.bottom, glyphTop: glyphs.top, glyphBottom: glyphs.bottom };
        });
      });
      const lines = [...new Set(rows.map((row) => row.top))].sort((a, b) => a - b);
      for (const row of rows) {
        assert.ok(row.glyphBottom <= row.bottom + 0.5 && row.glyphTop >= row.top - 0.5,
                  `a row's background (${row.top}..${row.bottom}) holds its glyphs (${row.glyphTop}..${row.glyphBottom})`);
      }
      for (let index = 1; index < lines.length; ++index) {
        const above = Math.max(...rows.filter((row) => row.top === lines[index - 1]).map((row) => row.bottom));
        assert.ok(above <= lines[index] + 0.5, `row ${index} ends at ${above}, below the next row's top ${lines[index]}`);
      }
    });
  });

  test("the end console fits a phone's width", { ...needs("narrow"), ...faultIn("consoleOnPhone") }, async () => {
    await withEndConsole(async (page) => {
      await holdAsPhone(page);
      await pause(200);
      const fit = await page.evaluate(() => ({
        box: document.getElementById("console").getBoundingClientRect().toJSON(),
        page: document.documentElement.scrollWidth,
      }));
      assert.ok(fit.box.left >= 0 && fit.box.right <= 360 && fit.page <= 360, `the console on a phone: ${JSON.stringify(fit)}`);
    });
  });
});
