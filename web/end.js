// The end: the program's last console, fitted to the width, with what a
// fatal error means; or a fault of the page itself.

/**
 * @param {{ root: HTMLElement, stage: HTMLElement, end: HTMLElement, console: HTMLElement,
 *           title: HTMLElement, explanation: HTMLElement, again: HTMLElement }} views
 */
export function ending(views) {
  const consoleView = views.console;
  // The end console's 80 columns fit the width.
  // The reader's own font size is the largest it takes.
  function fitConsole() {
    if (views.end.hidden) return;
    const largest = parseFloat(getComputedStyle(views.root).fontSize) || 16;
    consoleView.style.fontSize = largest + "px";
    const room = views.end.clientWidth;
    const wanted = (room - 8) / consoleView.offsetWidth;
    if (wanted >= 1) return;
    // Glyph widths do not scale exactly with the size: a little smaller until it fits.
    let size = Math.max(largest * wanted, 4);
    consoleView.style.fontSize = size + "px";
    for (let tries = 0; tries < 4 && size > 4 && consoleView.getBoundingClientRect().width > room; ++tries) {
      size = Math.max(size * 0.98, 4);
      consoleView.style.fontSize = size + "px";
    }
  }
  function show() {
    views.root.classList.remove("running");
    views.stage.hidden = true;
    views.end.hidden = false;
    fitConsole();
  }
  views.again.addEventListener("click", () => location.reload());
  return {
    fitConsole,
    show,
    /** The screen shows instead of the end. */
    hide() { views.end.hidden = true; views.stage.hidden = false; },
    /**
     * The program's console, as HTML and as text; the lines to be said, the
     * explanation's sentence after them.
     * @param {string} html
     * @param {string} text
     * @returns {string[]}
     */
    console(html, text) {
      consoleView.innerHTML = html;
      const lines = text.split("\n").map((line) => line.trim()).filter((line) => line);
      // A console the program left empty (its normal end) is not shown; the title says it ended.
      consoleView.hidden = lines.length === 0;
      views.title.classList.toggle("unseen", lines.length > 0);
      const sentence = views.explanation.textContent;
      return lines.concat(sentence ? [sentence] : []);
    },
    /** @param {string} sentence what a fatal error means */
    explain(sentence) { views.explanation.textContent = sentence; },
    /** @param {string} message a fault of the page itself */
    fault(message) {
      consoleView.textContent = message;
      consoleView.hidden = false;
      show();
    },
    focusAgain() { views.again.focus(); },
  };
}
