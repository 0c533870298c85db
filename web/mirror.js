// The screen as text, for screen readers and, as the reading view, for small
// screens: the text grid's rows as the host reads them from the screen, the
// labels and the ticker's line as the program draws them.
/** @typedef {import("./screen_facts.js").Screen} Screen */
/** @typedef {import("./screen_facts.js").MainScreen} MainScreen */
/** @typedef {[tag: string, text: string, className?: string]} Item */
/**
 * What the screen shows: `rows[1..textRows]`, the labels by index, the
 * ticker's line while it runs, and text an input method is composing.
 * @typedef {{ rows: string[], labels: string[], tickerLine: string | null, composing: string }} Shown
 */

/**
 * The rows the main screen gives their own place: sentences, summary,
 * person; the ticker's row while it runs (the date error is printed there too).
 * @param {MainScreen} mainScreen
 * @returns {Set<number>}
 */
function placedRows(mainScreen) {
  const rows = new Set([mainScreen.summaryRow]);
  for (let k = 0; k < mainScreen.categories; ++k) rows.add(mainScreen.firstSentenceRow + k);
  const person = mainScreen.personRows;
  for (let row = Math.min(...person); row <= Math.max(...person); ++row) rows.add(row);
  return rows;
}

/**
 * The mirror's text for what the screen shows: the loose rows (off the main
 * screen the last is the one being typed into), the horoscope's items, the
 * ticker's line and the banner.
 * @param {Shown} shown
 * @param {{ screen: Screen, mainScreen: MainScreen }} facts
 * @returns {{ said: Item[], horoscope: Item[], ticker: string, banner: string }}
 */
export function mirrorText({ rows, labels, tickerLine, composing }, { screen, mainScreen }) {
  const index = mainScreen.labels;
  const onMain = Boolean(labels[index.title]);
  const placed = placedRows(mainScreen);
  /** @type {Item[]} */
  const loose = [];
  for (let row = 1; row <= screen.textRows; ++row) {
    const own = onMain && (placed.has(row) || (row === mainScreen.tickerRow && tickerLine !== null));
    if (rows[row] && !own) loose.push(["p", rows[row].trim()]);
  }
  if (!onMain && loose.length) loose[loose.length - 1][2] = "typing";
  if (composing) {
    if (loose.length) loose[loose.length - 1] = ["p", loose[loose.length - 1][1] + composing, "typing"];
    else loose.push(["p", composing, "typing"]);
  }
  /** @type {Item[]} */
  const horoscope = [];
  if (onMain) {
    for (let k = 0; k < mainScreen.categories; ++k) {
      const row = rows[mainScreen.firstSentenceRow + k];
      if (!row) continue;  // not printed (yet): a date error prints none
      horoscope.push(["h3", labels[k]]);
      horoscope.push(["p", row.trim()]);
    }
    if (rows[mainScreen.summaryRow]) horoscope.push(["p", rows[mainScreen.summaryRow].trim()]);
    const person = mainScreen.personRows.filter((row) => rows[row]);
    if (person.length) {
      horoscope.push(["h3", labels[index.title]]);
      for (const row of person) horoscope.push(["p", rows[row].trim()]);
      if (labels[index.deleteKey] && labels[index.deleteHint]) {
        horoscope.push(["p", labels[index.deleteKey] + ": " + labels[index.deleteHint]]);
      }
    }
  }
  const ticker = onMain && tickerLine !== null ? tickerLine.trim() : "";
  const first = labels[index.firstBanner];
  const second = labels[index.secondBanner];
  const banner = onMain && first && second ? `${first.trim()} ${second.trim()}` : "";
  return { said: loose, horoscope, ticker, banner };
}

/**
 * How far to scroll down (up, when negative) so that a box shows whole in the
 * visible part of the window, `margin` from its edges; its top where it is
 * taller than that part.
 * @param {{ top: number, bottom: number }} box
 * @param {{ top: number, bottom: number }} view
 * @param {number} margin
 * @returns {number}
 */
export function scrollToShow(box, view, margin) {
  const top = view.top + margin;
  const bottom = view.bottom - margin;
  if (box.top < top || box.bottom - box.top > bottom - top) return box.top - top;
  if (box.bottom > bottom) return box.bottom - bottom;
  return 0;
}

/**
 * Sets the children of `parent` to the items, changing only what differs, so
 * that live regions announce only what is new.
 * @param {HTMLElement} parent
 * @param {Item[]} items
 */
export function setItems(parent, items) {
  while (parent.children.length > items.length) parent.lastElementChild?.remove();
  items.forEach(([tag, text, className], index) => {
    let element = parent.children[index];
    if (!element || element.tagName !== tag.toUpperCase()) {
      const fresh = document.createElement(tag);
      if (element) element.replaceWith(fresh); else parent.append(fresh);
      element = fresh;
    }
    if (element.textContent !== text) element.textContent = text;
    element.className = className || "";
  });
}

/**
 * The mirror in the page: it follows the host's calls.
 * @param {{ said: HTMLElement, horoscope: HTMLElement, ticker: HTMLElement, banner: HTMLElement }} views
 * @param {{ screen: Screen, mainScreen: MainScreen }} facts
 */
export function textMirror(views, facts) {
  /** @type {Shown} */
  const shown = { rows: new Array(facts.screen.textRows + 1).fill(""), labels: [], tickerLine: null, composing: "" };
  /** @type {() => void} */
  let rendered = () => {};
  function render() {
    const text = mirrorText(shown, facts);
    setItems(views.said, text.said);
    setItems(views.horoscope, text.horoscope);
    if (views.ticker.textContent !== text.ticker) views.ticker.textContent = text.ticker;
    if (views.banner.textContent !== text.banner) views.banner.textContent = text.banner;
    rendered();
  }
  return {
    render,
    /** Whether the main screen shows (its title is drawn). */
    onMainScreen: () => Boolean(shown.labels[facts.mainScreen.labels.title]),
    /** @param {() => void} then called after each change of the text */
    onRender(then) { rendered = then; },
    /** @param {string} text the text grid's rows from the first, separated by line feeds */
    textRows(text) {
      text.split("\n").forEach((line, index) => { shown.rows[index + 1] = line; });
      render();
    },
    screenCleared() { shown.labels = []; shown.tickerLine = null; render(); },
    /** @param {number} number the label's number, from 1 @param {string} text */
    labelDrawn(number, text) { shown.labels[number - 1] = text; render(); },
    /** @param {string} line */
    tickerStarted(line) { shown.tickerLine = line; render(); },
    /** @param {string} text */
    compose(text) { shown.composing = text; render(); },
    /** At the end: the horoscope's text goes, what is said stays for the console. */
    clear() {
      shown.labels = [];
      setItems(views.horoscope, []);
      views.ticker.textContent = "";
      views.banner.textContent = "";
    },
  };
}
