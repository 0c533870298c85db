// The page's files: the data the site ships, fetched, checked against the
// list the build stamped into the page and cached; and the files the program
// writes, kept in IndexedDB. Every copy of the site (each folder on a host)
// has a cache and a database of its own.
"use strict";
(() => {
  const scope = new URL(".", location.href).pathname;
  const cacheName = "horoskop " + scope;
  const databaseName = "horoskop " + scope;
  const storageWait = 3000;  // a storage that has not answered by then is taken as none
  const canDecompress = typeof DecompressionStream === "function";

  // name=url:size:sha256 for every file the site ships.
  const shipped = new Map();
  const listed = document.querySelector('meta[name="horoskop-files"]');
  for (const item of (listed ? listed.content : "").split(/\s+/)) {
    const match = /^([^=]+)=([^:]+):(\d+):([0-9a-f]{64})$/.exec(item);
    if (match) shipped.set(match[1], { url: match[2], size: Number(match[3]), sum: match[4] });
  }

  // A file that did not arrive as the site ships it.
  class NotArrived extends Error {
    constructor(name, why) {
      super(why);
      this.fileName = name;
    }
  }

  async function sha256(bytes) {
    if (!(self.crypto && crypto.subtle)) return null;  // not a secure context: the size must do
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
  }

  async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The file's bytes from a response, or null when they are not the file.
  async function contentOf(entry, response) {
    let bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b && bytes.length !== entry.size) {
      try { bytes = await gunzip(bytes); } catch (error) { return null; }
    }
    if (bytes.length !== entry.size) return null;
    const sum = await sha256(bytes);
    return sum === null || sum === entry.sum ? bytes : null;
  }

  let cachePromise = null;
  function openCache() {
    cachePromise = cachePromise || (self.caches ? caches.open(cacheName).catch(() => null) : Promise.resolve(null));
    return cachePromise;
  }

  async function fetchShipped(name, entry) {
    const url = entry.url + (canDecompress ? ".gz" : "");
    const cache = await openCache();
    if (cache) {
      const hit = await cache.match(url).catch(() => undefined);
      if (hit) {
        const bytes = await contentOf(entry, hit).catch(() => null);
        if (bytes) return bytes;
        await cache.delete(url).catch(() => false);  // a damaged copy is fetched again
      }
    }
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new NotArrived(name, `Die Datei „${name}“ kam nicht an; vielleicht ist die Verbindung unterbrochen.`);
    }
    if (!response.ok) throw new NotArrived(name, `Der Server antwortete auf „${name}“ mit dem Fehler ${response.status}.`);
    const kept = cache ? response.clone() : null;
    let bytes;
    try {
      bytes = await contentOf(entry, response);
    } catch (error) {
      throw new NotArrived(name, `Die Datei „${name}“ kam nicht vollständig an; vielleicht ist die Verbindung unterbrochen.`);
    }
    if (!bytes) {
      throw new NotArrived(name, `Der Server schickte statt der Datei „${name}“ etwas anderes, ` +
                                 "etwa eine Anmelde- oder Fehlerseite.");
    }
    if (kept) await cache.put(url, kept).catch(() => {});  // kept next time, perhaps
    return bytes;
  }

  // What a name gave when it was asked for first: early requests wait for it.
  const requested = new Map();
  function request(name) {
    const entry = shipped.get(name);
    if (!entry) return null;
    if (!requested.has(name)) {
      const pending = fetchShipped(name, entry);
      pending.catch(() => {});  // a prefetch that fails is tried again when the file is needed
      requested.set(name, pending);
    }
    return requested.get(name);
  }

  // On a first visit the service worker starts at once: it serves the
  // program's loader gzipped (page.js waits for it a moment).
  const workers = navigator.serviceWorker;
  let workerTakesOver = Promise.resolve();
  if (workers && !workers.controller && canDecompress) {
    workerTakesOver = new Promise((resolve) => {
      workers.addEventListener("controllerchange", resolve, { once: true });
      workers.register("sw.js").catch(resolve);
    });
  }

  // Meanwhile the page fetches the loader's gzipped copy itself and puts it,
  // checked, where the service worker will find it; page.js waits for both.
  let loaderKept = Promise.resolve();
  const loader = document.querySelector('meta[name="horoskop-loader"]');
  if (workers && !workers.controller && canDecompress && self.caches && loader) {
    const url = new URL(loader.content, location.href);
    loaderKept = fetch(url.href.replace("?", ".gz?"), { mode: "cors", credentials: "same-origin" })
      .then(async (answer) => {
        if (!answer.ok) return;
        const bytes = await gunzip(new Uint8Array(await answer.arrayBuffer()));
        if ((await sha256(bytes)) !== loader.dataset.sum) return;
        const cache = await openCache();
        const headers = { "Content-Type": "text/javascript; charset=utf-8" };
        if (cache) await cache.put(url.href, new Response(bytes, { headers }));
      })
      .catch(() => {});
  }

  // --- Trouble: the page says what happened and waits for the reader's choice.
  let retry = null;
  function showTrouble(error) {
    document.getElementById("trouble-text").textContent =
      error.message + " Mit „Erneut versuchen“ lädt die Seite sie noch einmal; „Angaben löschen“ entfernt " +
      "Ihre gespeicherten Angaben, und das Horoskop fragt von vorn.";
    const trouble = document.getElementById("trouble");
    trouble.hidden = false;
    document.getElementById("retry").focus();
    return new Promise((resolve) => { retry = resolve; });
  }
  function endTrouble() {
    document.getElementById("trouble").hidden = true;
    const resume = retry;
    retry = null;
    if (resume) resume();
  }
  document.addEventListener("DOMContentLoaded", () => {
    document.getElementById("retry").addEventListener("click", endTrouble);
    document.getElementById("forget").addEventListener("click", async () => {
      await forgetKept();
      location.reload();
    });
  });

  // The bytes of a file the site ships (asked again until they arrive), or
  // null for a name the site does not ship.
  async function siteFile(name) {
    while (true) {
      const pending = request(name);
      if (!pending) return null;
      try {
        return await pending;
      } catch (error) {
        requested.delete(name);
        if (!(error instanceof NotArrived)) throw error;
        await showTrouble(error);
      }
    }
  }

  // --- The kept files, in IndexedDB.
  let noticeShown = false;
  function cannotKeep() {
    if (noticeShown) return;
    noticeShown = true;
    const notice = document.getElementById("notice");
    if (notice) {
      notice.textContent = "Dieser Browser kann Ihre Angaben nicht speichern: Das Horoskop läuft, " +
                           "fragt aber beim nächsten Besuch wieder nach ihnen.";
    }
  }

  // Resolves with the result, or with `fallback` when the storage does not answer in time.
  function answered(promise, fallback) {
    let timer;
    const late = new Promise((resolve) => {
      timer = setTimeout(() => { cannotKeep(); resolve(fallback); }, storageWait);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  let database = null;
  function openDatabase() {
    database = database || answered(new Promise((resolve) => {
      let opening;
      try {
        opening = indexedDB.open(databaseName, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      opening.onupgradeneeded = () => opening.result.createObjectStore("files");
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => resolve(null);
      opening.onblocked = () => resolve(null);
    }), null).then((db) => {
      if (!db) cannotKeep();
      return db;
    });
    return database;
  }

  // A kept file is a name the program could have written and bytes; anything
  // else in the store is not the program's and counts as absent.
  function keptFile(key, value) {
    if (typeof key !== "string" || !/^[^/\\\0]{1,255}$/.test(key) || key === "." || key === "..") return null;
    if (value instanceof ArrayBuffer) return { name: key, bytes: new Uint8Array(value) };
    if (ArrayBuffer.isView(value)) return { name: key, bytes: new Uint8Array(value.buffer, value.byteOffset, value.byteLength) };
    return null;
  }

  async function readKept() {
    const db = await openDatabase();
    if (!db) return [];
    return answered(new Promise((resolve) => {
      const files = [];
      try {
        const cursor = db.transaction("files", "readonly").objectStore("files").openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) { resolve(files); return; }
          const file = keptFile(at.key, at.value);
          if (file) files.push(file);
          at.continue();
        };
        cursor.onerror = () => resolve(files);
      } catch (error) { resolve(files); }
    }), []);
  }

  function failureOf(error) { return error && error.name === "QuotaExceededError" ? 1 : 2; }

  // 0 kept (or nowhere to keep it), 1 the storage is full, 2 another failure.
  async function keep(name, bytes) {
    const db = await openDatabase();
    if (!db) return 0;  // no storage in this browser: the file lives as long as the page
    return answered(new Promise((resolve) => {
      try {
        const transaction = db.transaction("files", "readwrite");
        const files = transaction.objectStore("files");
        if (bytes) files.put(bytes.slice(), name); else files.delete(name);
        transaction.oncomplete = () => resolve(0);
        transaction.onabort = () => resolve(failureOf(transaction.error));
      } catch (error) { resolve(failureOf(error)); }
    }), 0);
  }

  async function forgetKept() {
    const db = await openDatabase();
    if (!db) return;
    await answered(new Promise((resolve) => {
      try {
        const transaction = db.transaction("files", "readwrite");
        transaction.objectStore("files").clear();
        transaction.oncomplete = () => resolve();
        transaction.onabort = () => resolve();
      } catch (error) { resolve(); }
    }), undefined);
  }

  // The kept files are read from the start, beside the program's download.
  let firstRead = readKept();
  function keptFiles() {
    const read = firstRead || readKept();
    firstRead = null;
    return read;
  }

  window.horoskopFiles = {
    siteFile,
    workerTakesOver,
    loaderKept,
    // Starts fetching; the promises settle when each file has arrived or not.
    prefetch: (names) => names.map((name) => request(name)).filter((pending) => pending),
    shipped: (name) => shipped.has(name),
    keptFiles,
    keep,
    // Drops cached files that this build of the site no longer ships.
    async tidy() {
      const cache = await openCache();
      if (!cache) return;
      const current = new Set();
      for (const entry of shipped.values()) {
        current.add(new URL(entry.url, location.href).href);
        current.add(new URL(entry.url + ".gz", location.href).href);
      }
      for (const old of await cache.keys().catch(() => [])) {
        const url = new URL(old.url);
        if (url.pathname.startsWith(scope + "data/") || url.pathname.startsWith(scope + "program/")) {
          if (!current.has(url.href)) await cache.delete(old).catch(() => false);
        }
      }
    },
  };
})();
