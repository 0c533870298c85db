// The data the site ships: fetched, checked against the list the build
// stamped into the page, and cached. Every copy of the site (each folder on
// a host) has a cache of its own.

/** @typedef {{ url: string, size: number, sum: string }} Shipped */

/**
 * The list the build stamps into the page: name=url:size:sha256 for every
 * file the site ships, separated by blanks; items of another form are left out.
 * @param {string} text
 * @returns {Map<string, Shipped>}
 */
export function shippedList(text) {
  /** @type {Map<string, Shipped>} */
  const shipped = new Map();
  for (const item of text.split(/\s+/)) {
    const match = /^([^=]+)=([^:]+):(\d+):([0-9a-f]{64})$/.exec(item);
    if (match) shipped.set(match[1], { url: match[2], size: Number(match[3]), sum: match[4] });
  }
  return shipped;
}

/** A file that did not arrive as the site ships it. */
export class NotArrived extends Error {
  /** @param {string} name @param {string} why */
  constructor(name, why) {
    super(why);
    this.fileName = name;
  }
}

/**
 * The SHA-256 sum in hexadecimal, or null outside a secure context (the size must do there).
 * @param {BufferSource} bytes
 * @returns {Promise<string | null>}
 */
export async function sha256(bytes) {
  if (!(self.crypto && crypto.subtle)) return null;
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

/**
 * @param {Uint8Array} bytes gzipped
 * @returns {Promise<Uint8Array>}
 */
export async function gunzip(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/**
 * Whether the bytes may be the file: its size, or gzipped bytes of another size.
 * @param {Shipped} entry
 * @param {Uint8Array} bytes
 */
export function looksGzipped(entry, bytes) {
  return bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b && bytes.length !== entry.size;
}

/**
 * The file's bytes from a response, or null when they are not the file.
 * @param {Shipped} entry
 * @param {Response} response
 * @returns {Promise<Uint8Array | null>}
 */
async function contentOf(entry, response) {
  let bytes = new Uint8Array(await response.arrayBuffer());
  if (looksGzipped(entry, bytes)) {
    try { bytes = await gunzip(bytes); } catch (error) { return null; }
  }
  if (bytes.length !== entry.size) return null;
  const sum = await sha256(bytes);
  return sum === null || sum === entry.sum ? bytes : null;
}

/**
 * The site's files for the page.
 * @param {{ scope: string, listed: string, trouble: (error: NotArrived) => Promise<void> }} where
 *   scope: the site's folder; listed: the stamped list; trouble: says what
 *   happened and resolves when the reader asks to try again.
 */
export function siteFiles({ scope, listed, trouble }) {
  const cacheName = "horoskop " + scope;
  const canDecompress = typeof DecompressionStream === "function";
  const shipped = shippedList(listed);

  /** @type {Promise<Cache | null> | null} */
  let cachePromise = null;
  function openCache() {
    cachePromise = cachePromise || (self.caches ? caches.open(cacheName).catch(() => null) : Promise.resolve(null));
    return cachePromise;
  }

  // Whether the site answers at all: a page whose file did not arrive is
  // offline where not even a question for the page gets an answer.
  function siteAnswers() {
    return fetch("./", { method: "HEAD", cache: "no-store" }).then(() => true, () => false);
  }

  /**
   * @param {string} name
   * @param {Shipped} entry
   * @returns {Promise<Uint8Array>}
   */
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
      if (!navigator.onLine || !(await siteAnswers())) {
        throw new NotArrived(name, `Die Seite ist offline, und die Datei „${name}“ hat sie noch nicht; ` +
                                   "Ihre Angaben bleiben gespeichert.");
      }
      throw new NotArrived(name, `Die Datei „${name}“ kam nicht an; vielleicht ist die Verbindung unterbrochen.`);
    }
    if (!response.ok) {
      throw new NotArrived(name, `Der Server antwortete auf „${name}“ mit dem Fehler ${response.status}.`);
    }
    const kept = cache ? response.clone() : null;
    let bytes;
    try {
      bytes = await contentOf(entry, response);
    } catch (error) {
      throw new NotArrived(name, `Die Datei „${name}“ kam nicht vollständig an; ` +
                                 "vielleicht ist die Verbindung unterbrochen.");
    }
    if (!bytes) {
      throw new NotArrived(name, `Der Server schickte statt der Datei „${name}“ etwas anderes, ` +
                                 "etwa eine Anmelde- oder Fehlerseite.");
    }
    if (cache && kept) await cache.put(url, kept).catch(() => {});  // kept next time, perhaps
    return bytes;
  }

  // What a name gave when it was asked for first: early requests wait for it.
  /** @type {Map<string, Promise<Uint8Array>>} */
  const requested = new Map();
  /**
   * @param {string} name
   * @returns {Promise<Uint8Array> | null} null for a name the site does not ship
   */
  function request(name) {
    const entry = shipped.get(name);
    if (!entry) return null;
    let pending = requested.get(name);
    if (!pending) {
      pending = fetchShipped(name, entry);
      pending.catch(() => {});  // a prefetch that fails is tried again when the file is needed
      requested.set(name, pending);
    }
    return pending;
  }

  return {
    canDecompress,
    openCache,
    /**
     * The bytes of a file the site ships (asked again until they arrive), or
     * null for a name the site does not ship.
     * @param {string} name
     * @returns {Promise<Uint8Array | null>}
     */
    async siteFile(name) {
      while (true) {
        const pending = request(name);
        if (!pending) return null;
        try {
          return await pending;
        } catch (error) {
          requested.delete(name);
          if (!(error instanceof NotArrived)) throw error;
          await trouble(error);
        }
      }
    },
    /**
     * Starts fetching; the promises settle when each file has arrived or not.
     * @param {string[]} names
     */
    prefetch: (names) => names.flatMap((name) => request(name) ?? []),
    /** Drops cached files that this build of the site no longer ships. */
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
}
