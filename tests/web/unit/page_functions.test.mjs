// The page's pure functions, outside the browser: the screen's scale, the
// list of shipped files, the keys the browser keeps, what a phone's keyboard
// types, the kept files and the screen as text, for the screen facts the
// build writes from the program's tables (HOROSKOP_SCREEN_FACTS, as the
// release build writes them) and for changed ones.
import assert from "node:assert/strict";
import { dirname, join, resolve } from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { roomBeside, screenScale } from "../../../web/canvas.js";
import { browserKeeps, scrollingOf, typedFromInput } from "../../../web/keys.js";
import { mirrorText, scrollToShow } from "../../../web/mirror.js";
import { looksGzipped, shippedList } from "../../../web/site_files.js";
import { keptFile } from "../../../web/storage.js";

const source = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");
const factsFile = process.env.HOROSKOP_SCREEN_FACTS || join(source, "build/release/tools/page_facts/screen_facts.js");
const programFacts = await import(pathToFileURL(resolve(factsFile)).href);
const { screen, mainScreen } = programFacts;

describe("the screen's scale", () => {
  // width, height, device pixel ratio: scale, reading view
  const cases = [
    [1280, 960, 1, 2, false],         // exactly twice
    [1300, 1000, 1, 2, false],        // a whole multiple that fills 98 % of the fit
    [1472, 1104, 1, 2.3, false],      // two would fill only 87 %: the exact fit
    [1920, 1080, 1, 2.25, false],
    [800, 600, 1, 1.25, false],       // 1 fills only 80 %
    [640, 480, 2, 2, false],          // device pixels count; rows of exactly 16 CSS px
    [400, 300, 1, 0.625, true],       // rows of 10 px: the reading view, at the full width
    [740, 360, 3, 740 * 3 / 640, true],  // a phone held sideways: rows of 12 px
    [360, 740, 3, 360 * 3 / 640, true],  // a portrait phone
  ];
  test("whole multiples where they fill most of the room, the reading view where rows are small", () => {
    assert.deepEqual(screen, { width: 640, height: 480, textRows: 30 }, "the cases are for this screen");
    for (const [width, height, ratio, scale, reading] of cases) {
      assert.deepEqual(screenScale(width, height, ratio, screen), { scale, reading }, `${width}x${height} at ${ratio}`);
    }
  });

  test("follows the screen's size and its text rows", () => {
    assert.deepEqual(screenScale(640, 400, 1, { width: 320, height: 200, textRows: 25 }), { scale: 2, reading: false });
    assert.equal(screenScale(960, 720, 1, screen).reading, false, "rows of 24 px");
    assert.equal(screenScale(960, 720, 1, { ...screen, textRows: 50 }).reading, true, "rows of 14.4 px");
  });

  test("a button in the corner: beside the screen where the strip holds it, else a strip above and below", () => {
    const button = { width: 150, height: 60 };
    const cases = [
      [1920, 1080, null, { width: 1920, height: 1080 }],
      [1920, 1080, button, { width: 1920, height: 1080 }],  // 240 px free on each side
      [1024, 768, button, { width: 1024, height: 648 }],    // the screen fills the window
      [1100, 768, button, { width: 1100, height: 648 }],    // 38 px on each side is too narrow
      [100, 100, button, { width: 100, height: 0 }],
    ];
    for (const [width, height, floating, room] of cases) {
      assert.deepEqual(roomBeside(width, height, floating, screen), room, `${width}x${height}`);
    }
  });
});

describe("the list of shipped files", () => {
  const sum = "0123456789abcdef".repeat(4);
  test("takes name=url:size:sum items and leaves out anything else", () => {
    const list = shippedList(` herz.vga=data/herz.1.vga:1682:${sum}\n1.vga=data/1.2.vga:0:${sum} ` +
                             `bad.vga=data/bad.vga:12:${sum.slice(1)} nourl.vga=:12:${sum} x=y:-1:${sum} `);
    assert.deepEqual([...list], [["herz.vga", { url: "data/herz.1.vga", size: 1682, sum }],
                                 ["1.vga", { url: "data/1.2.vga", size: 0, sum }]]);
    assert.equal(shippedList("").size, 0);
  });
  test("gzipped bytes are told apart from a file that starts like them", () => {
    const entry = { url: "a", size: 3, sum };
    assert.equal(looksGzipped(entry, new Uint8Array([0x1f, 0x8b, 8, 0])), true);
    assert.equal(looksGzipped(entry, new Uint8Array([0x1f, 0x8b, 8])), false, "the file's own size: the file");
    assert.equal(looksGzipped(entry, new Uint8Array([0x1f, 0x8c, 8, 0])), false);
  });
});

describe("keys", () => {
  const press = (key, { ctrl = false, alt = false, meta = false, altGraph = false } = {}) =>
    ({ key, ctrlKey: ctrl, altKey: alt, metaKey: meta, altGraph });
  test("the browser keeps Tab, the function keys and its Ctrl, Alt and Cmd shortcuts; the program the rest", () => {
    const browsers = [press("Tab"), press("F1"), press("F5"), press("F7"), press("F12"), press("l", { ctrl: true }),
                      press("T", { ctrl: true }), press("+", { ctrl: true }), press("0", { ctrl: true }),
                      press("c", { ctrl: true }), press("s", { ctrl: true }), press("h", { ctrl: true }),
                      press("I", { ctrl: true }), press("Add", { ctrl: true }), press("ArrowLeft", { ctrl: true }),
                      press("a", { meta: true }), press("ArrowLeft", { alt: true }), press("ArrowRight", { alt: true }),
                      press("Home", { alt: true }), press("d", { alt: true }), press("F", { alt: true }),
                      press("1", { alt: true })];
    const programs = [press("a"), press("Enter"), press("Escape"), press("ArrowLeft"), press("PageDown"), press(" "),
                      press("Pause", { ctrl: true }), press("Cancel", { ctrl: true }), press("Cancel"),
                      press("@", { ctrl: true, alt: true }), press("€", { altGraph: true }),
                      press("{", { ctrl: true, alt: true, altGraph: true }), press("∂", { alt: true })];
    assert.deepEqual(browsers.filter((event) => !browserKeeps(event)), []);
    assert.deepEqual(programs.filter((event) => browserKeeps(event)), []);
  });
  test("where the page scrolls, the scrolling keys scroll it by a window less a line, or to its top or end", () => {
    const key = (name, { shift = false, ctrl = false } = {}) =>
      ({ key: name, shiftKey: shift, ctrlKey: ctrl, altKey: false });
    const cases = [
      [key("PageDown"), { by: 660 }], [key("PageUp"), { by: -660 }], [key(" "), { by: 660 }],
      [key(" ", { shift: true }), { by: -660 }], [key("ArrowDown"), { by: 40 }], [key("ArrowUp"), { by: -40 }],
      [key("Home"), { to: "top" }], [key("End"), { to: "end" }],
      [key("l"), null], [key("Enter"), null], [key("ArrowLeft"), null], [key("End", { ctrl: true }), null],
    ];
    for (const [event, scrolling] of cases) assert.deepEqual(scrollingOf(event, 700), scrolling, JSON.stringify(event));
  });
  test("a phone's keyboard types text, Enter and Backspace", () => {
    const cases = [
      ["insertText", "ä", { text: "ä" }], ["insertText", "", null], ["insertText", null, null],
      ["insertLineBreak", null, { key: "Enter" }], ["insertParagraph", null, { key: "Enter" }],
      ["deleteContentBackward", null, { key: "Backspace" }], ["deleteWordBackward", null, null],
      ["insertFromPaste", "x", null],
    ];
    for (const [type, data, typed] of cases) assert.deepEqual(typedFromInput(type, data), typed, `${type} ${data}`);
  });
});

describe("kept files", () => {
  test("a name the program could write with bytes; anything else counts as absent", () => {
    const bytes = new Uint8Array([1, 2, 3]);
    assert.deepEqual(keptFile("daten.vga", bytes.buffer), { name: "daten.vga", bytes });
    assert.deepEqual(keptFile("a", new DataView(bytes.buffer, 1, 2)), { name: "a", bytes: bytes.subarray(1) });
    for (const [key, value] of [["", bytes], [".", bytes], ["..", bytes], ["a/b", bytes], ["a\\b", bytes],
                                ["a\0", bytes], ["x".repeat(256), bytes], [3, bytes], ["a", "text"], ["a", null]]) {
      assert.equal(keptFile(key, value), null, JSON.stringify(key));
    }
  });
});

describe("the screen as text", () => {
  const facts = { screen, mainScreen };
  // A main screen with the categories' sentences, the summary, the person and the ticker's row.
  function mainShown({ screen, mainScreen } = facts) {
    const labels = mainScreen.labels;
    const rows = new Array(screen.textRows + 1).fill("");
    const shownLabels = [];
    for (let k = 0; k < mainScreen.categories; ++k) {
      rows[mainScreen.firstSentenceRow + k] = `  Satz ${k + 1}.  `;
      shownLabels[k] = `L${k + 1}`;
    }
    rows[mainScreen.summaryRow] = " Ihr Wert > 52 % ";
    mainScreen.personRows.forEach((row, index) => { rows[row] = `Person ${index + 1}`; });
    rows[mainScreen.tickerRow] = "laufend";
    shownLabels[labels.title] = "TITEL";
    shownLabels[labels.firstBanner] = "ERSTE ";
    shownLabels[labels.secondBanner] = " ZWEITE";
    shownLabels[labels.deleteKey] = "L";
    shownLabels[labels.deleteHint] = "LOESCHEN";
    const values = Array.from({ length: mainScreen.categories }, (unused, k) => ` ${k * 10}`);
    return { rows, labels: shownLabels, tickerLine: " Die Nachricht des Tages ", values, composing: "" };
  }

  // The program's screen, and screens whose tables changed: the mirror follows each.
  const changed = (change) =>
    ({ screen: { ...screen, ...change.screen }, mainScreen: { ...mainScreen, ...change.main } });
  const screens = [
    ["the program's", facts],
    ["an eleventh category, its label before the others", changed({ main: {
      categories: mainScreen.categories + 1, summaryRow: mainScreen.summaryRow + 1,
      categoryNames: [...mainScreen.categoryNames, "Reisen"],
      labels: Object.fromEntries(Object.entries(mainScreen.labels).map(([name, index]) => [name, index + 1])) } })],
    ["the person two rows lower", changed({ main: { personRows: mainScreen.personRows.map((row) => row + 2) } })],
    ["the ticker a row higher, the summary a row lower", changed({
      main: { tickerRow: mainScreen.tickerRow - 1, summaryRow: mainScreen.summaryRow + 1 } })],
    ["two text rows more", changed({ screen: { textRows: screen.textRows + 2 },
                                     main: { tickerRow: screen.textRows + 1 } })],
  ];
  const next = "L: Anwenderdaten löschen, jede andere Taste beendet das Horoskop";
  test("the main screen: each category's name, value and sentence, summary, person, ticker and banner", () => {
    for (const [what, shownFacts] of screens) {
      const text = mirrorText(mainShown(shownFacts), shownFacts);
      const { categoryNames, hundredPercentValue } = shownFacts.mainScreen;
      const valued = categoryNames.map((name, k) => `${name}: ${k * 10} von ${hundredPercentValue}`);
      const categories = valued.flatMap((heading, k) => [["h3", heading], ["p", `Satz ${k + 1}.`]]);
      assert.deepEqual(text.horoscope, [...categories, ["p", "Ihr Wert: 52 %"], ["h3", "TITEL"],
        ...shownFacts.mainScreen.personRows.map((row, index) => ["p", `Person ${index + 1}`]), ["p", next]], what);
      assert.equal(text.mainScreen, `Ihr Wert: 52 %. ${valued.join(", ")}.`, `told once complete, ${what}`);
      assert.equal(text.prompt, null, what);
      assert.deepEqual(text.said, [], `nothing loose: the ticker's row is the ticker's, ${what}`);
      assert.equal(text.ticker, "Die Nachricht des Tages", what);
      assert.equal(text.banner, "ERSTE ZWEITE", what);
    }
  });

  test("a date error: no sentences, the error in the ticker's row said as it is", () => {
    const shown = mainShown();
    for (let k = 0; k < mainScreen.categories; ++k) shown.rows[mainScreen.firstSentenceRow + k] = "";
    shown.rows[mainScreen.tickerRow] = " Datum falsch ";
    shown.tickerLine = null;
    const text = mirrorText(shown, facts);
    assert.equal(text.mainScreen, "", "no sentences: not complete");
    assert.deepEqual(text.said, [["p", "Datum falsch"]]);
    assert.equal(text.horoscope[0][0], "p", "the summary comes first");
    assert.equal(text.ticker, "");
  });

  test("off the main screen every row is said, the last as the one typed into, with composed text", () => {
    const rows = new Array(screen.textRows + 1).fill("");
    rows[3] = "Titel";
    rows[mainScreen.firstSentenceRow] = " Frage: ";
    const form = { rows, labels: [], tickerLine: null, values: [], composing: "" };
    assert.deepEqual(mirrorText(form, facts), {
      said: [["p", "Frage:"], ["p", "Titel", "typing"]], horoscope: [], ticker: "", banner: "",
      prompt: { row: 3, text: "Titel" }, mainScreen: "",
    });
    assert.deepEqual(mirrorText({ ...form, composing: "Jür" }, facts).said,
                     [["p", "Frage:"], ["p", "TitelJür", "typing"]]);
    assert.deepEqual(mirrorText({ ...form, rows: rows.map(() => ""), composing: "Jür" }, facts).said,
                     [["p", "Jür", "typing"]]);
  });
});

describe("the row being typed into", () => {
  test("scrolled just far enough to show whole, margin from the edges; its top where it is too tall", () => {
    const view = { top: 0, bottom: 400 };
    const cases = [
      [{ top: 100, bottom: 130 }, 0],     // in sight
      [{ top: 425, bottom: 455 }, 67],    // under the keyboard: brought up to 12 px above it
      [{ top: 5, bottom: 35 }, -7],       // under the top edge
      [{ top: 380, bottom: 900 }, 368],   // taller than the view: its top shows
    ];
    for (const [box, distance] of cases) assert.equal(scrollToShow(box, view, 12), distance, JSON.stringify(box));
    assert.equal(scrollToShow({ top: 425, bottom: 455 }, { top: 100, bottom: 500 }, 12), 0,
                 "a scrolled visual viewport");
  });
});
