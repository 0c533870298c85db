// The page around the program: the screen sized to the window, the keys, the
// sound, the screen as text for screen readers and small phones, the console
// at the end, and the calls the web host makes (`horoskopPage`).
"use strict";
(() => {
  const root = document.documentElement;
  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const end = document.getElementById("end");
  const consoleView = document.getElementById("console");
  const typing = document.getElementById("typing");
  const keyboardButton = document.getElementById("keyboard");
  const context = canvas.getContext("2d", { alpha: false });
  const files = window.horoskopFiles;
  const typed = [];
  let wake = null;
  let audio = null;
  const sounding = new Set();
  let finished = false;

  // --- The screen's size: the largest 4:3 that fits, in device pixels; whole
  // multiples of 640 x 480 where they fill most of the room, else the exact
  // fit. Where a text row would be smaller than a readable size, the screen
  // takes the full width and the text below it is the reading view.
  const wholeStepShare = 0.85;   // a whole multiple is taken when it fills this much of the fit
  const smallestRowCss = 10;     // CSS px of a text row below which the page shows the reading view
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(window.innerWidth * ratio / 640, window.innerHeight * ratio / 480);
    const whole = Math.floor(room);
    let scale = whole >= 1 && whole / room >= wholeStepShare ? whole : room;
    let reading = (480 * scale / ratio) / 30 < smallestRowCss;
    if (reading) scale = window.innerWidth * ratio / 640;
    const widthDevice = Math.round(640 * scale);
    canvas.style.width = (widthDevice / ratio) + "px";
    canvas.style.height = (Math.round(480 * scale) / ratio) + "px";
    canvas.classList.toggle("enlarged", scale >= 1);
    canvas.classList.toggle("shrunk", scale < 1);
    root.classList.toggle("reading", reading);
    fitConsole();
  }
  // The browser's zoom changes the device ratio, sometimes without a resize.
  function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener("change", () => { fit(); watchRatio(); }, { once: true });
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  watchRatio();
  root.classList.toggle("touch", window.matchMedia("(pointer: coarse)").matches);

  // The end console's 80 columns fit the width.
  function fitConsole() {
    if (end.hidden) return;
    consoleView.style.fontSize = "16px";
    const wanted = (end.clientWidth - 8) / consoleView.offsetWidth;
    if (wanted < 1) consoleView.style.fontSize = Math.max(16 * wanted, 4) + "px";
  }

  // --- Sound: browsers allow it only after a user gesture; the first one starts it.
  function unlockAudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try { audio = new Context(); } catch (error) { return; }
    }
    if (audio.state === "suspended") audio.resume().catch(() => {});
  }

  function wakeUp() {
    if (wake) { const resume = wake; wake = null; resume(); }
  }
  function push(entry) {
    if (finished) return;
    typed.push(entry);
    wakeUp();
  }

  // --- Keys. Tab and the browser's own shortcuts stay the browser's; the
  // rest is the program's.
  const browserLetters = new Set(["l", "f", "r", "d", "p", "t", "w", "+", "-", "=", "0", "_"]);
  function browserKeeps(event) {
    if (event.key === "Tab" || ["F5", "F11", "F12"].includes(event.key)) return true;
    if (event.metaKey) return true;
    if (!event.ctrlKey || event.altKey) return false;
    return browserLetters.has(event.key.toLowerCase()) || /^(Add|Subtract)$/.test(event.key) ||
           !/^[a-zA-Z]$/.test(event.key) && event.key !== "Pause" && event.key !== "Cancel";
  }

  window.addEventListener("keydown", (event) => {
    if (finished || event.target.tagName === "BUTTON" && (event.key === "Enter" || event.key === " ")) return;
    unlockAudio();
    if (browserKeeps(event)) return;
    // Dead keys compose: the next keydown brings the composed character.
    if (event.isComposing || event.key === "Dead" || event.key === "Process" || event.key === "Unidentified") return;
    push({ key: event.key, ctrl: event.ctrlKey, alt: event.altKey });
    event.preventDefault();
  });
  // A phone's on-screen keyboard sends text, not keys.
  typing.addEventListener("input", (event) => {
    if (event.isComposing) return;
    if (event.inputType === "insertText" && event.data) push({ text: event.data });
    else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") push({ key: "Enter" });
    else if (event.inputType === "deleteContentBackward") push({ key: "Backspace" });
    typing.value = "";
  });
  // Text an input method is composing shows in the reading view as it is typed.
  let composing = "";
  typing.addEventListener("compositionupdate", (event) => { composing = event.data || ""; renderMirror(); });
  typing.addEventListener("compositionend", (event) => {
    composing = "";
    if (event.data) push({ text: event.data });
    typing.value = "";
    renderMirror();
  });
  // Typing goes to the hidden text field, so that input methods and a phone's
  // on-screen keyboard have somewhere to write; a tap on the screen or the
  // button opens that keyboard.
  function openKeyboard(event) {
    unlockAudio();
    if (event) event.preventDefault();
    typing.blur();
    typing.focus();
  }
  canvas.addEventListener("pointerdown", openKeyboard);
  keyboardButton.addEventListener("click", () => openKeyboard(null));
  window.addEventListener("focus", () => {
    if (!finished && !document.activeElement.matches("button")) typing.focus({ preventScroll: true });
  });

  // --- The screen as text: the text grid's rows as the host reads them from
  // the screen, the labels and the ticker's line as the program draws them.
  const rows = new Array(31).fill("");
  let labels = [];
  let tickerLine = null;  // while the ticker runs
  const said = document.getElementById("said");
  const horoscope = document.getElementById("horoscope");
  const tickerView = document.getElementById("ticker");
  const bannerView = document.getElementById("banner");
  // Rows the main screen gives their own place: sentences, summary, person;
  // the ticker's row while it runs (the date error is printed there too).
  const mainRows = new Set([2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 20, 21, 22]);
  const tickerRow = 28;

  // Sets the children of `parent` to the [tag, text, class] items, changing
  // only what differs, so that live regions announce only what is new.
  function setItems(parent, items) {
    while (parent.children.length > items.length) parent.lastElementChild.remove();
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

  function renderMirror() {
    const onMain = Boolean(labels[10]);
    const loose = [];
    for (let row = 1; row <= 30; ++row) {
      const placed = onMain && (mainRows.has(row) || (row === tickerRow && tickerLine !== null));
      if (rows[row] && !placed) loose.push(["p", rows[row].trim()]);
    }
    // Off the main screen the last row is the one being typed into.
    if (!onMain && loose.length) loose[loose.length - 1][2] = "typing";
    if (composing) {
      if (loose.length) loose[loose.length - 1] = ["p", loose[loose.length - 1][1] + composing, "typing"];
      else loose.push(["p", composing, "typing"]);
    }
    setItems(said, loose);
    const items = [];
    if (onMain) {
      for (let k = 1; k <= 10; ++k) {
        if (!rows[k + 1]) continue;  // not printed (yet): a date error prints none
        items.push(["h3", labels[k - 1]]);
        items.push(["p", rows[k + 1].trim()]);
      }
      if (rows[12]) items.push(["p", rows[12].trim()]);
      const person = [18, 19, 20, 22].filter((row) => rows[row]);
      if (person.length) {
        items.push(["h3", labels[10]]);
        for (const row of person) items.push(["p", rows[row].trim()]);
        if (labels[13] && labels[14]) items.push(["p", labels[13] + ": " + labels[14]]);
      }
    }
    setItems(horoscope, items);
    const ticker = onMain && tickerLine !== null ? tickerLine.trim() : "";
    if (tickerView.textContent !== ticker) tickerView.textContent = ticker;
    const banner = onMain && labels[11] && labels[12] ? `${labels[11].trim()} ${labels[12].trim()}` : "";
    if (bannerView.textContent !== banner) bannerView.textContent = banner;
  }

  // --- The hidden tab: the host draws nothing there and a key wait sleeps.
  document.addEventListener("visibilitychange", wakeUp);

  function showEnd() {
    root.classList.remove("running");
    stage.hidden = true;
    end.hidden = false;
    fitConsole();
  }

  window.horoskopPage = {
    hasScreen: () => context !== null,
    showScreen(shown) {
      root.classList.toggle("running", shown);
      if (shown) { end.hidden = true; stage.hidden = false; }
      fit();
    },
    hidden: () => document.hidden,
    drawRows(rgba, firstRow, rowCount) { context.putImageData(new ImageData(rgba, 640, rowCount), 0, firstRow); },
    textRows(text) {
      text.split("\n").forEach((line, index) => { rows[index + 1] = line; });
      renderMirror();
    },
    screenCleared() { labels = []; tickerLine = null; renderMirror(); },
    labelDrawn(number, text) { labels[number - 1] = text; renderMirror(); },
    tickerStarted(text) { tickerLine = text; renderMirror(); },
    takeTyped: () => typed.shift(),
    sleep(milliseconds, wakeOnKey) {
      return new Promise((resolve) => {
        const done = () => { clearTimeout(timer); if (wake === done) wake = null; resolve(); };
        const timer = setTimeout(done, Math.max(0, Math.ceil(milliseconds)));
        if (wakeOnKey) wake = done;
      });
    },
    audioRate: () => (audio && audio.state === "running" ? audio.sampleRate : 0),
    audioFrame: () => (audio ? audio.currentTime * audio.sampleRate : 0),
    play(samples, startFrame) {
      if (!audio) return;
      const buffer = audio.createBuffer(1, samples.length, audio.sampleRate);
      const channel = buffer.getChannelData(0);
      for (let index = 0; index < samples.length; ++index) channel[index] = samples[index] / 32768;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.onended = () => sounding.delete(source);
      sounding.add(source);
      source.start(startFrame / audio.sampleRate);
    },
    silence() {
      for (const source of sounding) { try { source.stop(); } catch (error) { /* ended already */ } }
      sounding.clear();
    },
    showConsole(html, text) {
      consoleView.innerHTML = html;
      const lines = text.split("\n").map((line) => line.trim()).filter((line) => line);
      // A console the program left empty (its normal end) is not shown; the title says it ended.
      consoleView.hidden = lines.length === 0;
      document.getElementById("end-title").classList.toggle("unseen", lines.length > 0);
      const sentence = document.getElementById("explanation").textContent;
      setItems(said, lines.concat(sentence ? [sentence] : []).map((line) => ["p", line]));
    },
    explain(sentence) { document.getElementById("explanation").textContent = sentence; },
    finish() {
      finished = true;
      typing.blur();
      labels = [];
      setItems(horoscope, []);
      tickerView.textContent = "";
      bannerView.textContent = "";
      showEnd();
      document.getElementById("again").focus();
    },
    fetchData: (name) => files.siteFile(name),
    // The sign's data file, as soon as the personal data file names the sign.
    noteKept(name, bytes) {
      if (name.toLowerCase() !== "daten.vga" || !bytes) return;
      const lines = String.fromCharCode(...bytes.subarray(0, 256)).split("\r\n");
      const index = signNames.indexOf(lines[3]);
      if (index >= 0) files.prefetch([`${index + 1}.vga`]);
    },
    async keptFiles() {
      const kept = await files.keptFiles();
      for (const file of kept) this.noteKept(file.name, file.bytes);
      return kept;
    },
    keep(name, bytes) {
      this.noteKept(name, bytes);
      return files.keep(name, bytes);
    },
  };

  // The twelve sign names as the personal data file holds them (code page 437,
  // read byte for byte: ö is 94h, ü 81h).
  const signNames = ["Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs", "L\x94we", "Jungfrau",
                     "Waage", "Skorpion", "Sch\x81tze", "Steinbock"];

  document.getElementById("again").addEventListener("click", () => location.reload());

  // A fault of the page itself (not of the program) still ends with the console.
  function pageFault(message) {
    if (finished) return;
    finished = true;
    consoleView.textContent = message;
    consoleView.hidden = false;
    setItems(said, [["p", message]]);
    showEnd();
  }
  window.addEventListener("error", (event) => pageFault(String(event.message)));
  window.addEventListener("unhandledrejection", (event) => pageFault(String(event.reason)));

  // Once the program runs, what the main screen needs comes while the entry
  // form waits; then the service worker keeps the page for offline use. Both
  // wait so as not to slow the program's own start on a slow link.
  let offline = null;
  const offlineReady = new Promise((resolve) => { offline = resolve; });
  function afterStart() {
    const pictures = ["herz.vga", "beruf.vga", "frei.vga", "haus.vga", "schiff.vga", "schule.vga", "kkk.vga",
                      "recht.vga", "geld.vga", "klee.vga", "water.vga"];
    Promise.allSettled(files.prefetch(pictures)).then(async () => {
      files.tidy().catch(() => {});
      // The manifest, whose icons the browser fetches, comes after the program too.
      const manifest = document.createElement("link");
      Object.assign(manifest, { rel: "manifest", href: "manifest.webmanifest" });
      document.head.append(manifest);
      if (!("serviceWorker" in navigator)) { offline(false); return; }
      try {
        const registration = await navigator.serviceWorker.register("sw.js");
        const worker = (await navigator.serviceWorker.ready).active || registration.active;
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => offline(event.data === true);
        worker.postMessage("keep", [channel.port2]);
      } catch (error) { offline(false); }
    });
  }
  window.horoskopPage.offlineReady = () => offlineReady;

  // The program compiles as soon as it has arrived, while its loader may still be on the way.
  const compiled = files.siteFile("horoskop.wasm").then((bytes) => WebAssembly.compile(bytes));
  window.Module = {
    instantiateWasm(imports, receive) {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .then(() => setTimeout(afterStart, 0))
        .catch((error) => pageFault(String(error)));
      return {};
    },
    onAbort: (what) => pageFault("Abbruch: " + what),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  // The program's loader. On a first visit the service worker comes first,
  // so that it can serve the loader from its gzipped copy where the server
  // does not compress; it is given a moment, not more.
  async function loadProgram() {
    await Promise.race([Promise.all([files.workerTakesOver, files.loaderKept]),
                        new Promise((resolve) => setTimeout(resolve, 1500))]);
    const script = document.createElement("script");
    script.src = document.querySelector('meta[name="horoskop-loader"]').content;
    script.addEventListener("error", () => pageFault("Das Programm der Seite kam nicht an."));
    document.head.append(script);
  }

  fit();
  typing.focus({ preventScroll: true });
  loadProgram();
})();
