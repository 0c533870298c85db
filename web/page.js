// The page around the program: it puts the parts together and gives the web
// host its calls (`horoskopPage`, the one name the program's loader and the
// page share).
import { sizedCanvas } from "./canvas.js";
import { ending } from "./end.js";
import { keyboard } from "./keys.js";
import { afterStart, firstVisit, startProgram } from "./loading.js";
import { scrollToShow, setItems, textMirror } from "./mirror.js";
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
/** @param {string} text */
function showNotice(text) {
  notice.textContent = text;
  screen.fit();
}
const kept = keptFiles(scope, showNotice);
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
const keyboardButton = element("keyboard", HTMLButtonElement);
const tickerView = element("ticker", HTMLElement);
// Less motion, where the reader asks for it: the ticker's line stands still below the screen.
const lessMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
root.classList.toggle("still", lessMotion.matches);
/**
 * The CSS px an element below the screen takes, with its margins; none while it is not shown.
 * @param {HTMLElement} view
 */
function heightBelow(view) {
  const height = view.getBoundingClientRect().height;
  if (!height) return 0;
  const style = getComputedStyle(view);
  return height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
}
const touch = window.matchMedia("(pointer: coarse)").matches;
root.classList.toggle("touch", touch);
const screen = sizedCanvas(canvas, facts.screen, ({ reading, turnable }) => {
  root.classList.toggle("reading", reading);
  root.classList.toggle("turnable", turnable);
  end.fitConsole();
}, () => {
  // On a touch screen the keyboard button floats beside the screen, never over it.
  if (!touch) return null;
  const margin = 8;
  const size = keyboardButton.getBoundingClientRect();
  return size.width ? { width: size.width + 2 * margin, height: size.height + 2 * margin } : null;
}, () => {
  // A notice and the still ticker's line stand below the screen, inside the window.
  const still = root.classList.contains("still") && tickerView.textContent ? heightBelow(tickerView) : 0;
  return (notice.textContent ? heightBelow(notice) : 0) + still;
});
screen.fit();
lessMotion.addEventListener("change", () => {
  root.classList.toggle("still", lessMotion.matches);
  screen.fit();
});

const audio = sound();
const mirror = textMirror({
  said, horoscope: element("horoscope", HTMLElement), ticker: tickerView,
  banner: element("banner", HTMLElement), announce: element("announce", HTMLElement),
}, facts);
// In the reading view the row being typed into stays in sight above a phone's
// on-screen keyboard, which covers the window's lower part (the visual viewport
// says how much); the page's foot grows by as much, so that the row can get there.
function typingInView() {
  if (!root.classList.contains("reading")) return;
  const view = window.visualViewport;
  const top = view ? view.offsetTop : 0;
  const bottom = view ? view.offsetTop + view.height : window.innerHeight;
  root.style.setProperty("--covered", Math.max(0, window.innerHeight - bottom) + "px");
  const row = said.querySelector(".typing");
  if (!row) return;
  const distance = scrollToShow(row.getBoundingClientRect(), { top, bottom }, 12);
  if (distance) window.scrollBy(0, distance);
}
window.visualViewport?.addEventListener("resize", typingInView);
window.addEventListener("resize", typingInView);
let tickerText = "";
mirror.onRender(() => {
  typingInView();
  noteTheDay();
  if (tickerView.textContent === tickerText) return;
  tickerText = tickerView.textContent || "";
  if (root.classList.contains("still")) screen.fit();
});

const keys = keyboard({
  typing: element("typing", HTMLTextAreaElement), screen: canvas, button: keyboardButton,
  onKey: audio.unlock, onCompose: mirror.compose,
  scrolls: () => root.classList.contains("reading") && mirror.onMainScreen() &&
                 root.scrollHeight > window.innerHeight,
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

// The entry is asked to be kept for good, so that a browser short of room
// or clearing sites not visited for a while leaves it (once; the browser may
// ask the reader or decide by itself).
let keptForGood = false;
function keepForGood() {
  if (keptForGood || !navigator.storage?.persist) return;
  keptForGood = true;
  navigator.storage.persist().catch(() => false);
}

// Other tabs of this copy of the site learn of a new entry, and say so.
const otherTabs = typeof BroadcastChannel === "function" ? new BroadcastChannel("horoskop " + scope) : null;
otherTabs?.addEventListener("message", (event) => {
  if (event.data !== "entry") return;
  showNotice("In einem anderen Fenster wurden neue Angaben gespeichert. Laden Sie die Seite neu, " +
             "um das Horoskop dazu zu sehen.");
});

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
  valuesShown: mirror.valuesShown,
  warned: mirror.warned,
  takeTyped: keys.takeTyped,
  sleep: keys.sleep,
  audioRate: audio.rate,
  audioFrame: audio.frame,
  play: audio.play,
  silence: audio.silence,
  /** @param {string} html @param {string} text */
  showConsole(html, text) {
    const lines = end.console(html, text);
    setItems(said, lines.map((line) => ["p", line]));
    mirror.announce(lines.join(" "));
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
  async keep(name, bytes) {
    noteKept(name, bytes);
    const entry = name.toLowerCase() === facts.personalDataFile.name;
    if (entry && bytes) keepForGood();
    const result = await kept.keep(name, bytes);
    if (entry && bytes) otherTabs?.postMessage("entry");
    return result;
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
  mirror.announce(message);
}
window.addEventListener("error", (event) => pageFault(String(event.message)));
window.addEventListener("unhandledrejection", (event) => pageFault(String(event.reason)));

// A new day, a new horoscope: a main screen drawn on another day than today
// (a page open across midnight, or restored from the back/forward cache, or a
// tab seen again) starts the program afresh.
/** @param {Date} date */
const dayOf = (date) => `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()}`;
/** @type {string | null} the day of the main screen shown */
let shownOn = null;
function noteTheDay() {
  if (!mirror.onMainScreen()) shownOn = null;
  else if (shownOn === null) shownOn = dayOf(new Date());
}
function restartOnAnotherDay() {
  if (!finished && shownOn !== null && dayOf(new Date()) !== shownOn) location.reload();
}
function atMidnight() {
  const now = new Date();
  const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 0, 0, 1);
  setTimeout(() => { restartOnAnotherDay(); atMidnight(); }, Math.min(next.getTime() - now.getTime(), 2 ** 31 - 1));
}
atMidnight();
window.addEventListener("pageshow", restartOnAnotherDay);
document.addEventListener("visibilitychange", () => { if (!document.hidden) restartOnAnotherDay(); });

// The program is WebAssembly: a browser without it (or with it switched off) is told so.
if (typeof WebAssembly !== "object") {
  pageFault("Dieser Browser kann das Horoskop nicht ausführen, weil er kein WebAssembly kennt " +
            "oder es abgeschaltet ist. Ein aktueller Browser zeigt es.");
} else {
  startProgram({
    wasm: files.siteFile("horoskop.wasm"),
    ready,
    loaderUrl: loader ? loader.content : "",
    started: () => afterStart({ ...files, names: [...facts.pictureFiles, facts.messageFile] }).then(offline),
    fault: pageFault,
  });
}
keys.focus();
