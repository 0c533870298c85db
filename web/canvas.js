// The screen's canvas: the largest 4:3 that fits the window, in device
// pixels, and the rows the program draws into it.
/** @typedef {import("./screen_facts.js").Screen} Screen */

const wholeStepShare = 0.95;  // a whole multiple is taken when it fills this much of the fit
// CSS px of a text row below which the page shows the reading view: the
// smallest size at which body text reads comfortably on a phone.
const smallestRowCss = 16;

/**
 * The screen's scale (device pixels per screen pixel) for a window, and
 * whether the text below the screen is the reading view: whole multiples of
 * the screen where they fill most of the room, else the exact fit; where a
 * text row would be smaller than a readable size, the screen takes the full
 * width.
 * @param {number} width the window's width in CSS px
 * @param {number} height the window's height in CSS px
 * @param {number} ratio device pixels per CSS px
 * @param {Screen} screen the program's screen
 * @returns {{ scale: number, reading: boolean }}
 */
export function screenScale(width, height, ratio, screen) {
  const room = Math.min(width * ratio / screen.width, height * ratio / screen.height);
  const whole = Math.floor(room);
  let scale = whole >= 1 && whole / room >= wholeStepShare ? whole : room;
  const reading = (screen.height * scale / ratio) / screen.textRows < smallestRowCss;
  if (reading) scale = width * ratio / screen.width;
  return { scale, reading };
}

/**
 * The room for the screen in a window where a button of `button` size must
 * stay clear of it in a corner: the window itself where the free strip beside
 * the screen holds the button, else the window less a strip above and below.
 * @param {number} width the window's width in CSS px
 * @param {number} height the window's height in CSS px
 * @param {{ width: number, height: number } | null} button with its margins, or none
 * @param {Screen} screen the program's screen
 * @returns {{ width: number, height: number }}
 */
export function roomBeside(width, height, button, screen) {
  if (!button) return { width, height };
  const shown = Math.min(width / screen.width, height / screen.height) * screen.width;
  if ((width - shown) / 2 >= button.width) return { width, height };
  return { width, height: Math.max(height - 2 * button.height, 0) };
}

/**
 * The canvas sized to the window, following resizes, turns and zoom.
 * @param {HTMLCanvasElement} canvas
 * @param {Screen} screen the program's screen
 * @param {(fitted: { reading: boolean, turnable: boolean }) => void} onFit called after each fit:
 *   whether the reading view shows, and whether it would not when the device is turned
 * @param {() => { width: number, height: number } | null} floating the button that floats over
 *   the window's corner beside the screen, with its margins, or null
 * @param {() => number} below the CSS px that what stands below the screen takes (a notice)
 */
export function sizedCanvas(canvas, screen, onFit, floating, below) {
  const context = canvas.getContext("2d", { alpha: false });
  // The window's width less a scroll bar that takes room (not one that floats over the page).
  const wide = () => document.documentElement.clientWidth || window.innerWidth;
  /** @param {number} ratio @param {number} width */
  function fitted(ratio, width) {
    const height = Math.max(window.innerHeight - below(), 0);
    const room = roomBeside(width, height, floating(), screen);
    let { scale, reading } = screenScale(room.width, room.height, ratio, screen);
    if (reading && room.height < window.innerHeight) {
      ({ scale, reading } = screenScale(width, window.innerHeight, ratio, screen));
    }
    const turnable = reading && !screenScale(window.innerHeight, window.innerWidth, ratio, screen).reading;
    return { scale, reading, turnable };
  }
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = wide();
    let { scale, reading, turnable } = fitted(ratio, width);
    onFit({ reading, turnable });
    // The reading view's scroll bar comes and goes with it (see page.css).
    if (wide() !== width) {
      ({ scale, reading, turnable } = fitted(ratio, wide()));
      onFit({ reading, turnable });
    }
    if (reading) scale = wide() * ratio / screen.width;
    // Whole device pixels, never more than the room: a fraction over it would scroll the page sideways.
    canvas.style.width = (Math.floor(screen.width * scale) / ratio) + "px";
    canvas.style.height = (Math.floor(screen.height * scale) / ratio) + "px";
    canvas.classList.toggle("enlarged", scale >= 1);
    canvas.classList.toggle("shrunk", scale < 1);
  }
  // The browser's zoom changes the device ratio, sometimes without a resize.
  function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener("change", () => { fit(); watchRatio(); }, { once: true });
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  watchRatio();
  return {
    fit,
    hasScreen: () => context !== null,
    /**
     * @param {Uint8ClampedArray} rgba the rows' pixels
     * @param {number} firstRow
     * @param {number} rowCount
     */
    drawRows(rgba, firstRow, rowCount) {
      if (context) context.putImageData(new ImageData(rgba, screen.width, rowCount), 0, firstRow);
    },
  };
}
