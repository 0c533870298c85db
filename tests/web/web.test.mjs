// The web page in a real browser: the same screens as the headless runner for
// the same keys and date, the entry kept across reloads and restarts, the
// tones through Web Audio, offline use, the limits of the first visit, and the
// same fatal error reports for faulty data. The page's presentation and its
// failures have files of their own, run with this one, in the engine that
// HOROSKOP_BROWSER names (chromium.test.mjs, firefox.test.mjs and
// webkit.test.mjs run it in each; browsers.mjs says what each can).
import assert from "node:assert/strict";
import { before, describe, test } from "node:test";
import {
  can, data, entryKeys, farDay, goOffline, launchBrowser, needs, openPage, pause, runSim, screens as runnerScreens, serve,
  shipFile, site, siteCopy, temporary, tickerRows, today, typeGerman, waitForEnd, waitForScreen,
} from "./fixtures.mjs";
import "./page.test.mjs";
import "./failures.test.mjs";
import "./reader.test.mjs";
import "./settings.test.mjs";

const signFile = "2.vga";

// Every request of the page, to find any that leaves the site's host.
function recordRequests(page) {
  const urls = [];
  page.on("request", (request) => urls.push(request.url()));
  return urls;
}

let screens;
before(() => {
  screens = runnerScreens();
});

describe("a first visit and the visits after it", () => {
  let server;
  let profile;
  before(async () => {
    server = await serve(siteCopy());
    profile = temporary("profile-");
  });

  test("the entry form and the main screen are the runner's, within the limits, from this host only", async () => {
    const browser = await launchBrowser(profile);
    try {
      const page = await openPage(browser, today);
      // Where the driver reports no requests (WebKit), the server's own count stands for them; where
      // it cannot read the processor time (all but Chromium), the ticker's share is not measured.
      const urls = can("requests") ? recordRequests(page) : [];
      const started = Date.now();
      await page.goto(server.origin + "/");
      await waitForScreen(page, screens.form, { what: "entry form" });
      const toForm = Date.now() - started;

      const typedAt = Date.now();
      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen" });
      const toMain = Date.now() - typedAt;

      const cpu = can("devtools") ? await tickerCpu(page) : 0;
      assert.equal(await page.evaluate(() => window.horoskopPage.offlineReady()), true, "kept for offline use");
      const bytes = server.requests.reduce((sum, request) => sum + request.bytes, 0);
      const signFiles = server.requests.map((request) => /^\/data\/(\d+)\.[0-9a-f]{16}\.vga(\.gz)?$/.exec(request.path))
        .filter((match) => match).map((match) => `${match[1]}.vga`);
      console.log(`first visit: entry form after ${toForm} ms, main screen ${toMain} ms after the last key, ` +
                  `${bytes} bytes` + (can("devtools") ? `, ticker CPU ${(cpu * 100).toFixed(1)} %` : ""));

      assert.ok(toForm <= 3000, `the entry form took ${toForm} ms`);
      // The server does not compress: the site's gzipped copies keep the first visit small.
      assert.ok(bytes <= 700 * 1024, `the first visit transferred ${bytes} bytes`);
      const shipped = server.requests.filter((request) => /^\/(data|program)\//.test(request.path));
      assert.deepEqual(shipped.filter((request) => !request.path.endsWith(".gz")), [], "data fetched uncompressed");
      assert.deepEqual(signFiles, [signFile], "only the user's sign file is fetched");
      assert.deepEqual(urls.filter((url) => !url.startsWith(server.origin + "/")), [], "requests to other hosts");
      assert.ok(cpu < 0.5, `the ticker keeps the page busy ${(cpu * 100).toFixed(1)} % of the time`);
    } finally {
      await browser.close();
    }
  });

  // The page of a browser started again on the profile of the first visit;
  // where the engine keeps no profile (WebKit), the entry is typed again.
  async function startAgain(browser) {
    const page = await openPage(browser, today);
    await page.goto(server.origin + "/");
    if (!can("profile")) {
      await waitForScreen(page, screens.form, { what: "entry form" });
      await typeGerman(page, entryKeys);
    }
    await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen after the restart" });
    return page;
  }

  test("L after the ticker deletes the entry: the form at once and after a reload, then a new entry", async () => {
    const browser = await launchBrowser(profile);
    try {
      const page = await startAgain(browser);
      await typeGerman(page, " L");
      await waitForScreen(page, screens.form, { what: "entry form after L" });
      await page.reload();
      await waitForScreen(page, screens.form, { what: "entry form after L and a reload" });
      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen of the new entry" });
    } finally {
      await browser.close();
    }
  });
  test("a reload and a restart of the browser show the main screen without asking, offline too", async () => {
    const browser = await launchBrowser(profile);
    try {
      const page = await startAgain(browser);
      await page.reload();
      await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen after a reload" });

      // Offline: the page's network is cut, and the site's server is gone too,
      // since the service worker's own requests do not follow the page's setting.
      assert.equal(await page.evaluate(() => window.horoskopPage.offlineReady()), true, "kept for offline use");
      await goOffline(page, server);
      await page.reload();
      await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen offline" });
    } finally {
      await browser.close();
    }
  });

});


// The share of wall time the page's main thread is busy while the ticker runs.
async function tickerCpu(page) {
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const taskSeconds = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((metric) => metric.name === "TaskDuration").value;
  const startTask = await taskSeconds();
  const start = Date.now();
  await pause(4000);
  const busy = (await taskSeconds()) - startTask;
  const share = busy / ((Date.now() - start) / 1000);
  await cdp.detach();
  return share;
}

describe("faults and sound", () => {
  test("the date error's tones reach Web Audio as the runner queues them, back to back", needs("sound"), async () => {
    const day = farDay;  // beyond the sign data: no record for it
    const expected = runSim({ directory: data(), date: day, keys: entryKeys, seconds: 10 });
    const queued = expected.tones.trim().split("\n").map((line) => line.trim().split(/\s+/).map(Number));
    assert.deepEqual(queued.map(([, divisor, units]) => [divisor, units]), [[298, 32], [596, 64], [5965, 96]]);

    const { origin } = await serve(site);
    const browser = await launchBrowser(temporary("profile-"));
    try {
      const page = await openPage(browser, day);
      await page.evaluateOnNewDocument(() => {
        // Each buffer played: its start, its length and its rising zero crossings.
        window.playedTones = [];
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
          const samples = this.buffer.getChannelData(0);
          let rises = 0;
          for (let index = 1; index < samples.length; ++index) if (samples[index - 1] <= 0 && samples[index] > 0) ++rises;
          window.playedTones.push({ when, length: samples.length, rate: this.buffer.sampleRate, rises });
          return start.call(this, when, ...rest);
        };
      });
      await page.goto(origin + "/");
      await waitForScreen(page, screens.form, { what: "entry form" });
      await typeGerman(page, entryKeys);
      await waitForScreen(page, expected.screen, { what: "date error" });
      const said = await page.evaluate(() => document.getElementById("said").textContent);
      assert.match(said, /^Fehler: System-Datum falsch oder nach dem \d\d\.\d\d\.\d{4}$/, "said at once");
      await pause(500);
      const played = await page.evaluate(() => window.playedTones);

      assert.equal(played.length, 3, JSON.stringify(played));
      played.forEach((tone, index) => {
        const [, divisor, units] = queued[index];
        const seconds = (units * 2048) / 1193182;
        assert.ok(Math.abs(tone.length - seconds * tone.rate) <= 1, `tone ${index + 1}: ${tone.length} samples`);
        const frequency = tone.rises / (tone.length / tone.rate);
        const wanted = 1193182 / divisor;
        assert.ok(Math.abs(frequency - wanted) <= Math.max(wanted * 0.02, 1 / seconds + 1),
                  `tone ${index + 1}: ${frequency.toFixed(1)} Hz, expected ${wanted.toFixed(1)} Hz`);
        if (index > 0) {
          const previous = played[index - 1];
          assert.ok(Math.abs((tone.when - previous.when) * tone.rate - previous.length) < 0.01,
                    `tone ${index + 1} starts right after tone ${index}`);
        }
      });

      await typeGerman(page, " ");
      const end = await waitForEnd(page);
      assert.ok(end.restart, "the page offers to start again");
    } finally {
      await browser.close();
    }
  });

  test("a broken picture file ends with the runner's error report on the page's console", async () => {
    const root = siteCopy();
    shipFile(root, "herz.vga", Buffer.from("12\r\n12\r\n1\r\n"));  // far fewer colours than 12 x 12
    const expected = runSim({ directory: data(root), date: today, keys: entryKeys, seconds: 10 });
    const report = expected.output.trim().split("\n").pop();
    assert.match(report, /^Error \d+ at pgm-ctr: \d+$/);

    const { origin } = await serve(root);
    const browser = await launchBrowser(temporary("profile-"));
    try {
      const page = await openPage(browser, today);
      await page.goto(origin + "/");
      await waitForScreen(page, screens.form, { what: "entry form" });
      await typeGerman(page, entryKeys);
      const end = await waitForEnd(page);
      assert.equal(end.text.trim().split("\n").pop().trim(), report);
      assert.match(end.explanation, /^Die Datei „herz\.vga“ .{20,}\.$/, "what the error means, under the report");
      assert.ok(end.restart, "the page offers to start again");
    } finally {
      await browser.close();
    }
  });

  test("a full storage while the entry is written is said once, and the horoscope goes on", needs("devtools"), async () => {
    const { origin } = await serve(site);
    const browser = await launchBrowser(temporary("profile-"));
    try {
      const page = await openPage(browser, today);
      await page.goto(origin + "/");
      await waitForScreen(page, screens.form, { what: "entry form" });
      const cdp = await page.createCDPSession();
      await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
      await typeGerman(page, entryKeys);
      await waitForScreen(page, screens.main, { skipRows: tickerRows, what: "main screen" });
      const notice = await page.evaluate(() => document.getElementById("notice").textContent);
      assert.equal(notice.match(/nicht speichern/g)?.length, 1, notice);
    } finally {
      await browser.close();
    }
  });
});
