// The page around the program: it puts the parts together and gives the web
// host its calls (`horoskopPage`, the one name the program's loader and the
// page share).
import { sizedCanvas } from "./canvas.js";
import { ending } from "./end.js";
import { keyboard } from "./keys.js";
import { afterStart, firstVisit, startProgram } from "./loading.js";
import { setItems, textMirror } from "./mirror.js";
import * as facts from "./screen_facts.js";
import { gunzip, sha256, siteFiles } from "./site_files.js";
import { sound } from "./sound.js";
import { keptFiles } from "./storage.js";

/**
 * The element of that id, of that kind.
 * @template {HTMLElement} T
 * @param {string} id
 * @param {new () => T} kind
 * @returns {T}
 */
function element(id, kind) {
  const found = document.getElementById(id);
  if (!(found instanceof kind)) throw new Error(`the page has no ${id}`);
  return found;
}

const root = document.documentElement;
const scope = new URL(".", location.href).pathname;
const notice = element("notice", HTMLElement);
const said = element("said", HTMLElement);
const troubleView = element("trouble", HTMLElement);

// --- Trouble: the page says what happened and waits for the reader's choice.
/** @type {(() => void) | null} */
let retry = null;
/**
 * @param {Error} error
 * @returns {Promise<void>}
 */
function showTrouble(error) {
  element("trouble-text", HTMLElement).textContent =
    error.message + " Mit „Erneut versuchen“ lädt die Seite sie noch einmal; „Angaben löschen“ entfernt " +
    "Ihre gespeicherten Angaben, und das Horoskop fragt von vorn.";
  troubleView.hidden = false;
  element("retry", HTMLButtonElement).focus();
  return new Promise((resolve) => { retry = resolve; });
}
function endTrouble() {
  troubleView.hidden = true;
  const resume = retry;
  retry = null;
  if (resume) resume();
}

const listed = document.querySelector('meta[name="horoskop-files"]');
const files = siteFiles({
  scope, listed: listed instanceof HTMLMetaElement ? listed.content : "", trouble: showTrouble,
});
const loaderMeta = document.querySelector('meta[name="horoskop-loader"]');
const loader = loaderMeta instanceof HTMLMetaElement ? loaderMeta : null;
const ready = firstVisit({ canDecompress: files.canDecompress, openCache: files.openCache, gunzip, sha256, loader });
const kept = keptFiles(scope, (text) => { notice.textContent = text; });
element("retry", HTMLButtonElement).addEventListener("click", endTrouble);
element("forget", HTMLButtonElement).addEventListener("click", async () => {
  await kept.forget();
  location.reload();
});

const canvas = element("screen", HTMLCanvasElement);
const end = ending({
  root, stage: element("stage", HTMLElement), end: element("end", HTMLElement),
  console: element("console", HTMLElement),
  title: element("end-title", HTMLElement), explanation: element("explanation", HTMLElement),
  again: element("again", HTMLButtonElement),
});
const screen = sizedCanvas(canvas, facts.screen, (reading) => {
  root.classList.toggle("reading", reading);
  end.fitConsole();
});
screen.fit();
root.classList.toggle("touch", window.matchMedia("(pointer: coarse)").matches);

const audio = sound();
const mirror = textMirror({
  said, horoscope: element("horoscope", HTMLElement), ticker: element("ticker", HTMLElement),
  banner: element("banner", HTMLElement),
}, facts);
const keys = keyboard({
  typing: element("typing", HTMLTextAreaElement), screen: canvas, button: element("keyboard", HTMLButtonElement),
  onKey: audio.unlock, onCompose: mirror.compose,
});
let finished = false;

// The sign's data file, as soon as the personal data file names the sign.
/**
 * @param {string} name
 * @param {Uint8Array | null} bytes
 */
function noteKept(name, bytes) {
  if (name.toLowerCase() !== facts.personalDataFile.name || !bytes) return;
  const lines = String.fromCharCode(...bytes.subarray(0, 256)).split("\r\n");
  const index = facts.signNames.indexOf(lines[facts.personalDataFile.signLine]);
  if (index >= 0) files.prefetch([`${index + 1}.vga`]);
}

/** @type {(offline: boolean) => void} */
let offline = () => {};
/** @type {Promise<boolean>} */
const offlineReady = new Promise((resolve) => { offline = resolve; });

// The calls the web host makes.
/** @type {any} */ (window).horoskopPage = {
  hasScreen: screen.hasScreen,
  /** @param {boolean} shown */
  showScreen(shown) {
    root.classList.toggle("running", shown);
    if (shown) end.hide();
    screen.fit();
  },
  hidden: () => document.hidden,
  drawRows: screen.drawRows,
  textRows: mirror.textRows,
  screenCleared: mirror.screenCleared,
  labelDrawn: mirror.labelDrawn,
  tickerStarted: mirror.tickerStarted,
  takeTyped: keys.takeTyped,
  sleep: keys.sleep,
  audioRate: audio.rate,
  audioFrame: audio.frame,
  play: audio.play,
  silence: audio.silence,
  /** @param {string} html @param {string} text */
  showConsole(html, text) {
    setItems(said, end.console(html, text).map((line) => ["p", line]));
  },
  explain: end.explain,
  finish() {
    finished = true;
    keys.finish();
    mirror.clear();
    end.show();
    end.focusAgain();
  },
  /** @param {string} name */
  fetchData: (name) => files.siteFile(name),
  async keptFiles() {
    const read = await kept.read();
    for (const file of read) noteKept(file.name, file.bytes);
    return read;
  },
  /** @param {string} name @param {Uint8Array | null} bytes */
  keep(name, bytes) {
    noteKept(name, bytes);
    return kept.keep(name, bytes);
  },
  offlineReady: () => offlineReady,
};

// A fault of the page itself (not of the program) still ends with the console.
/** @param {string} message */
function pageFault(message) {
  if (finished) return;
  finished = true;
  keys.stop();
  end.fault(message);
  setItems(said, [["p", message]]);
}
window.addEventListener("error", (event) => pageFault(String(event.message)));
window.addEventListener("unhandledrejection", (event) => pageFault(String(event.reason)));

startProgram({
  wasm: files.siteFile("horoskop.wasm"),
  ready,
  loaderUrl: loader ? loader.content : "",
  started: () => afterStart({ ...files, names: [...facts.pictureFiles, facts.messageFile] }).then(offline),
  fault: pageFault,
});
keys.focus();
