// The screen's canvas: the largest 4:3 that fits the window, in device
// pixels, and the rows the program draws into it.
/** @typedef {import("./screen_facts.js").Screen} Screen */

const wholeStepShare = 0.85;  // a whole multiple is taken when it fills this much of the fit
const smallestRowCss = 10;    // CSS px of a text row below which the page shows the reading view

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
 * The canvas sized to the window, following resizes, turns and zoom.
 * @param {HTMLCanvasElement} canvas
 * @param {Screen} screen the program's screen
 * @param {(reading: boolean) => void} onFit called after each fit with whether the reading view shows
 */
export function sizedCanvas(canvas, screen, onFit) {
  const context = canvas.getContext("2d", { alpha: false });
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const { scale, reading } = screenScale(window.innerWidth, window.innerHeight, ratio, screen);
    canvas.style.width = (Math.round(screen.width * scale) / ratio) + "px";
    canvas.style.height = (Math.round(screen.height * scale) / ratio) + "px";
    canvas.classList.toggle("enlarged", scale >= 1);
    canvas.classList.toggle("shrunk", scale < 1);
    onFit(reading);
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
