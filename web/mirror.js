// The screen as text, for screen readers and, as the reading view, for small
// screens: the text grid's rows as the host reads them from the screen, the
// labels and the ticker's line as the program draws them.
/** @typedef {import("./screen_facts.js").Screen} Screen */
/** @typedef {import("./screen_facts.js").MainScreen} MainScreen */
/** @typedef {[tag: string, text: string, className?: string]} Item */
/**
 * What the screen shows: `rows[1..textRows]`, the labels by index, the
 * ticker's line while it runs, the categories' values once the bars show
 * them, and text an input method is composing.
 * @typedef {{ rows: string[], labels: string[], tickerLine: string | null, values: string[],
 *             composing: string }} Shown
 */
/**
 * The mirror's text: the loose rows, the horoscope's items, the ticker's line
 * and the banner; the row being typed into (its number and text), and what a
 * listener is told of the main screen once it is complete.
 * @typedef {{ said: Item[], horoscope: Item[], ticker: string, banner: string,
 *             prompt: { row: number, text: string } | null, mainScreen: string }} Mirrored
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
 * screen the last is the one being typed into), the horoscope's items with
 * the categories' names in full and their values in words, the ticker's line
 * and the banner.
 * @param {Shown} shown
 * @param {{ screen: Screen, mainScreen: MainScreen }} facts
 * @returns {Mirrored}
 */
export function mirrorText({ rows, labels, tickerLine, values, composing }, { screen, mainScreen }) {
  const index = mainScreen.labels;
  const onMain = Boolean(labels[index.title]);
  const placed = placedRows(mainScreen);
  /** @type {Item[]} */
  const loose = [];
  let lastRow = 0;
  for (let row = 1; row <= screen.textRows; ++row) {
    const own = onMain && (placed.has(row) || (row === mainScreen.tickerRow && tickerLine !== null));
    if (rows[row] && !own) { loose.push(["p", rows[row].trim()]); lastRow = row; }
  }
  const prompt = !onMain && loose.length ? { row: lastRow, text: loose[loose.length - 1][1] } : null;
  if (prompt) loose[loose.length - 1][2] = "typing";
  if (composing) {
    if (loose.length) loose[loose.length - 1] = ["p", loose[loose.length - 1][1] + composing, "typing"];
    else loose.push(["p", composing, "typing"]);
  }
  /** @type {Item[]} */
  const horoscope = [];
  /** @type {string[]} */
  const heard = [];
  // The summary as it reads: "> 52 %" is said as ": 52 %".
  const summary = rows[mainScreen.summaryRow] ? rows[mainScreen.summaryRow].trim().replace(/\s+>\s+/, ": ") : "";
  if (onMain) {
    for (let k = 0; k < mainScreen.categories; ++k) {
      const row = rows[mainScreen.firstSentenceRow + k];
      if (!row) continue;  // not printed (yet): a date error prints none
      const name = mainScreen.categoryNames[k];
      const value = values[k] === undefined ? "" : `: ${values[k].trim()} von ${mainScreen.hundredPercentValue}`;
      horoscope.push(["h3", name + value]);
      horoscope.push(["p", row.trim()]);
      if (value) heard.push(name + value);
    }
    if (summary) horoscope.push(["p", summary]);
    const person = mainScreen.personRows.filter((row) => rows[row]);
    if (person.length) {
      horoscope.push(["h3", labels[index.title]]);
      for (const row of person) horoscope.push(["p", rows[row].trim()]);
      // What the next key does, said in full.
      if (labels[index.deleteKey] && labels[index.deleteHint]) {
        const key = labels[index.deleteKey];
        horoscope.push(["p", `${key}: Anwenderdaten löschen, jede andere Taste beendet das Horoskop`]);
      }
    }
  }
  const ticker = onMain && tickerLine !== null ? tickerLine.trim() : "";
  const first = labels[index.firstBanner];
  const second = labels[index.secondBanner];
  const banner = onMain && first && second ? `${first.trim()} ${second.trim()}` : "";
  const complete = onMain && summary && heard.length === mainScreen.categories;
  const told = complete ? `${summary}. ${heard.join(", ")}.` : "";
  return { said: loose, horoscope, ticker, banner, prompt, mainScreen: told };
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
 * @param {{ said: HTMLElement, horoscope: HTMLElement, ticker: HTMLElement, banner: HTMLElement,
 *           announce: HTMLElement }} views announce: a polite live region
 * @param {{ screen: Screen, mainScreen: MainScreen }} facts
 */
export function textMirror(views, facts) {
  /** @type {Shown} */
  const shown = {
    rows: new Array(facts.screen.textRows + 1).fill(""), labels: [], tickerLine: null, values: [], composing: "",
  };
  /** @type {() => void} */
  let rendered = () => {};
  // What a listener has been told: the row of the question, the main screen.
  /** @type {{ row: number, text: string } | null} */
  let asked = null;
  let mainScreenTold = false;
  /** @param {string} text */
  function announce(text) {
    if (views.announce.textContent !== text) views.announce.textContent = text;
  }
  /** @param {Mirrored} text */
  function tell(text) {
    // A question once when it appears: the letters typed are not said again.
    if (text.prompt && text.prompt.row !== asked?.row) {
      asked = text.prompt;
      announce(text.prompt.text);
    }
    if (!text.prompt) asked = null;
    if (text.mainScreen && !mainScreenTold) {
      mainScreenTold = true;
      announce(text.mainScreen);
    }
  }
  function render() {
    const text = mirrorText(shown, facts);
    tell(text);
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
    screenCleared() {
      shown.labels = [];
      shown.tickerLine = null;
      shown.values = [];
      mainScreenTold = false;
      render();
    },
    /** @param {string} text the values' texts, separated by line feeds */
    valuesShown(text) { shown.values = text.split("\n"); render(); },
    /**
     * What a warning tone means, said at once with the question it comes back to.
     * @param {string} meaning
     */
    warned(meaning) { announce(asked ? `${meaning} ${asked.text}` : meaning); },
    /** @param {string} text said at once */
    announce,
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
