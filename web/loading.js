// The program's start: its WebAssembly fetched from the start and compiled as
// it arrives, its loader after the service worker has had a moment on a first
// visit, and afterwards what the main screen needs and the page kept for
// offline use.

/**
 * On a first visit the service worker starts at once: it serves the
 * program's loader gzipped. Meanwhile the page fetches the loader's gzipped
 * copy itself and puts it, checked, where the service worker will find it.
 * @param {{ canDecompress: boolean, openCache: () => Promise<Cache | null>,
 *           gunzip: (bytes: Uint8Array) => Promise<Uint8Array>,
 *           sha256: (bytes: BufferSource) => Promise<string | null>, loader: HTMLMetaElement | null }} parts
 * @returns {Promise<unknown>} settles when both are done (or have failed)
 */
export function firstVisit({ canDecompress, openCache, gunzip, sha256, loader }) {
  const workers = navigator.serviceWorker;
  /** @type {Promise<unknown>} */
  let workerTakesOver = Promise.resolve();
  if (workers && !workers.controller && canDecompress) {
    workerTakesOver = new Promise((resolve) => {
      workers.addEventListener("controllerchange", resolve, { once: true });
      workers.register("sw.js").catch(resolve);
    });
  }
  /** @type {Promise<unknown>} */
  let loaderKept = Promise.resolve();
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
  return Promise.all([workerTakesOver, loaderKept]);
}

/**
 * Once the program runs, what the main screen needs comes while the entry
 * form waits; then the service worker keeps the page for offline use. Both
 * wait so as not to slow the program's own start on a slow link.
 * @param {{ prefetch: (names: string[]) => Promise<unknown>[], tidy: () => Promise<void>, names: string[] }} files
 * @returns {Promise<boolean>} whether the page now works offline
 */
export function afterStart({ prefetch, tidy, names }) {
  return Promise.allSettled(prefetch(names)).then(async () => {
    tidy().catch(() => {});
    // The manifest, whose icons the browser fetches, comes after the program too.
    const manifest = document.createElement("link");
    Object.assign(manifest, { rel: "manifest", href: "manifest.webmanifest" });
    document.head.append(manifest);
    if (!("serviceWorker" in navigator)) return false;
    try {
      const registration = await navigator.serviceWorker.register("sw.js");
      const worker = (await navigator.serviceWorker.ready).active || registration.active;
      if (!worker) return false;
      const channel = new MessageChannel();
      /** @type {Promise<boolean>} */
      const kept = new Promise((resolve) => { channel.port1.onmessage = (event) => resolve(event.data === true); });
      worker.postMessage("keep", [channel.port2]);
      return await kept;
    } catch (error) { return false; }
  });
}

/**
 * Starts the program: `Module` for its loader, then the loader itself, given
 * `firstVisit` or a moment, not more.
 * @param {{ wasm: Promise<Uint8Array | null>, ready: Promise<unknown>, loaderUrl: string,
 *           started: () => void, fault: (message: string) => void }} parts
 */
export function startProgram({ wasm, ready, loaderUrl, started, fault }) {
  // The program compiles as soon as it has arrived, while its loader may still be on the way.
  const compiled = wasm.then((bytes) => WebAssembly.compile(/** @type {Uint8Array} */ (bytes)));
  /** @type {any} */ (window).Module = {
    /**
     * @param {WebAssembly.Imports} imports
     * @param {(instance: WebAssembly.Instance, module: WebAssembly.Module) => void} receive
     */
    instantiateWasm(imports, receive) {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .then(() => setTimeout(started, 0))
        .catch((error) => fault(String(error)));
      return {};
    },
    /** @param {string} what */
    onAbort: (what) => fault("Abbruch: " + what),
    /** @param {string} text */
    print: (text) => console.log(text),
    /** @param {string} text */
    printErr: (text) => console.warn(text),
  };
  Promise.race([ready, new Promise((resolve) => setTimeout(resolve, 1500))]).then(() => {
    const script = document.createElement("script");
    script.src = loaderUrl;
    script.addEventListener("error", () => fault("Das Programm der Seite kam nicht an."));
    document.head.append(script);
  });
}
