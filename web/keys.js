// The keys: what the reader types goes to the program, through a queue the
// host takes from, except the keys that stay the browser's. Typing goes to a
// hidden text field, so that input methods and a phone's on-screen keyboard
// have somewhere to write.

/**
 * A key or a text typed, as the host takes it.
 * @typedef {{ key: string, ctrl?: boolean, alt?: boolean } | { text: string }} Typed
 */
/**
 * A key press: the key's name, the modifiers held, and AltGr (which some
 * systems report as Ctrl and Alt together).
 * @typedef {{ key: string, ctrlKey: boolean, altKey: boolean, metaKey: boolean, altGraph: boolean }} KeyPress
 */

/**
 * Where a scrolling key takes a page that scrolls: by a distance, or to its
 * top or end; null for another key. A page is scrolled by a little less than
 * the window's height, so that a line of the last stays in sight.
 * @param {{ key: string, shiftKey: boolean, ctrlKey: boolean, altKey: boolean }} event
 * @param {number} windowHeight in CSS px
 * @returns {{ by: number } | { to: "top" | "end" } | null}
 */
export function scrollingOf(event, windowHeight) {
  if (event.ctrlKey || event.altKey) return null;
  const page = Math.max(windowHeight - 40, 40);
  switch (event.key) {
    case "PageDown": return { by: page };
    case "PageUp": return { by: -page };
    case " ": return { by: event.shiftKey ? -page : page };
    case "ArrowDown": return { by: 40 };
    case "ArrowUp": return { by: -40 };
    case "Home": return { to: "top" };
    case "End": return { to: "end" };
    default: return null;
  }
}

/**
 * Whether a key press stays the browser's: Tab, the function keys, and every
 * shortcut with Ctrl, Alt or Cmd, but for Ctrl+Break, the one such key the
 * program reads, and the characters typed with AltGr (or, on a Mac, with
 * Option). The rest is the program's.
 * @param {KeyPress} event
 * @returns {boolean}
 */
export function browserKeeps(event) {
  const { key } = event;
  if (key === "Tab" || /^F([1-9]|1[0-2])$/.test(key) || event.metaKey) return true;
  if (event.altGraph) return false;
  if (event.ctrlKey && !event.altKey) return key !== "Pause" && key !== "Cancel";
  if (event.altKey) return key.length > 1 || /^[a-z0-9]$/i.test(key);
  return false;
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
 *           onKey: () => void, onCompose: (text: string) => void, scrolls: () => boolean }} parts
 *   onKey is told of every key press first (sound starts on a gesture);
 *   onCompose of the text an input method composes; scrolls says whether the
 *   page scrolls where the program takes any key as the same (the reading view
 *   of the main screen): there the scrolling keys scroll it.
 */
export function keyboard({ typing, screen, button, onKey, onCompose, scrolls }) {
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
    const press = { key: event.key, ctrlKey: event.ctrlKey, altKey: event.altKey, metaKey: event.metaKey,
                    altGraph: event.getModifierState("AltGraph") };
    if (browserKeeps(press)) return;
    const scrolling = scrolls() ? scrollingOf(event, window.innerHeight) : null;
    if (scrolling) {
      event.preventDefault();
      if ("by" in scrolling) window.scrollBy(0, scrolling.by);
      else window.scrollTo(0, scrolling.to === "top" ? 0 : document.documentElement.scrollHeight);
      return;
    }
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
