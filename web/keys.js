// The keys: what the reader types goes to the program, through a queue the
// host takes from, except the keys that stay the browser's. Typing goes to a
// hidden text field, so that input methods and a phone's on-screen keyboard
// have somewhere to write.

/**
 * A key or a text typed, as the host takes it.
 * @typedef {{ key: string, ctrl?: boolean, alt?: boolean } | { text: string }} Typed
 */
/** @typedef {{ key: string, ctrlKey: boolean, altKey: boolean, metaKey: boolean }} KeyPress */

const browserLetters = new Set(["l", "f", "r", "d", "p", "t", "w", "+", "-", "=", "0", "_"]);

/**
 * Whether a key press stays the browser's: Tab and the browser's own
 * shortcuts; the rest is the program's.
 * @param {KeyPress} event
 * @returns {boolean}
 */
export function browserKeeps(event) {
  if (event.key === "Tab" || ["F5", "F11", "F12"].includes(event.key)) return true;
  if (event.metaKey) return true;
  if (!event.ctrlKey || event.altKey) return false;
  return browserLetters.has(event.key.toLowerCase()) || /^(Add|Subtract)$/.test(event.key) ||
         !/^[a-zA-Z]$/.test(event.key) && event.key !== "Pause" && event.key !== "Cancel";
}

/**
 * What a phone's on-screen keyboard sends (text, not keys) as the program's
 * typing, or null for an input that types nothing.
 * @param {string} inputType
 * @param {string | null} data
 * @returns {Typed | null}
 */
export function typedFromInput(inputType, data) {
  if (inputType === "insertText" && data) return { text: data };
  if (inputType === "insertLineBreak" || inputType === "insertParagraph") return { key: "Enter" };
  if (inputType === "deleteContentBackward") return { key: "Backspace" };
  return null;
}

/**
 * The keys typed into the page, for the host.
 * @param {{ typing: HTMLTextAreaElement, screen: HTMLElement, button: HTMLElement,
 *           onKey: () => void, onCompose: (text: string) => void }} parts
 *   onKey is told of every key press first (sound starts on a gesture);
 *   onCompose of the text an input method composes.
 */
export function keyboard({ typing, screen, button, onKey, onCompose }) {
  /** @type {Typed[]} */
  const typed = [];
  /** @type {(() => void) | null} */
  let wake = null;
  let finished = false;

  function wakeUp() {
    if (wake) { const resume = wake; wake = null; resume(); }
  }
  /** @param {Typed} entry */
  function push(entry) {
    if (finished) return;
    typed.push(entry);
    wakeUp();
  }

  window.addEventListener("keydown", (event) => {
    const target = /** @type {Element} */ (event.target);
    if (finished || target.tagName === "BUTTON" && (event.key === "Enter" || event.key === " ")) return;
    onKey();
    if (browserKeeps(event)) return;
    // Dead keys compose: the next keydown brings the composed character.
    if (event.isComposing || event.key === "Dead" || event.key === "Process" || event.key === "Unidentified") return;
    push({ key: event.key, ctrl: event.ctrlKey, alt: event.altKey });
    event.preventDefault();
  });
  typing.addEventListener("input", (event) => {
    const input = /** @type {InputEvent} */ (event);
    if (input.isComposing) return;
    const entry = typedFromInput(input.inputType, input.data);
    if (entry) push(entry);
    typing.value = "";
  });
  typing.addEventListener("compositionupdate", (event) => onCompose(event.data || ""));
  typing.addEventListener("compositionend", (event) => {
    if (event.data) push({ text: event.data });
    typing.value = "";
    onCompose("");
  });
  // A tap on the screen or the button opens a phone's on-screen keyboard.
  /** @param {Event | null} event */
  function openKeyboard(event) {
    onKey();
    if (event) event.preventDefault();
    typing.blur();
    typing.focus();
  }
  screen.addEventListener("pointerdown", openKeyboard);
  button.addEventListener("click", () => openKeyboard(null));
  window.addEventListener("focus", () => {
    if (!finished && !document.activeElement?.matches("button")) typing.focus({ preventScroll: true });
  });
  // The hidden tab: the host draws nothing there and a key wait sleeps.
  document.addEventListener("visibilitychange", wakeUp);

  return {
    takeTyped: () => typed.shift(),
    /**
     * Resolves after the time, or at once for a key when `wakeOnKey`.
     * @param {number} milliseconds
     * @param {boolean} wakeOnKey
     * @returns {Promise<void>}
     */
    sleep(milliseconds, wakeOnKey) {
      return new Promise((resolve) => {
        const done = () => { clearTimeout(timer); if (wake === done) wake = null; resolve(); };
        const timer = setTimeout(done, Math.max(0, Math.ceil(milliseconds)));
        if (wakeOnKey) wake = done;
      });
    },
    /** Nothing typed reaches the program any more. */
    stop() { finished = true; },
    /** Nothing typed reaches the program any more, and the phone's keyboard closes. */
    finish() { finished = true; typing.blur(); },
    focus() { typing.focus({ preventScroll: true }); },
  };
}
