// The files the program writes, kept in IndexedDB. Every copy of the site
// (each folder on a host) has a database of its own.

const storageWait = 3000;  // a storage that has not answered by then is taken as none

/** @typedef {{ name: string, bytes: Uint8Array }} KeptFile */

/**
 * A kept file is a name the program could have written and bytes; anything
 * else in the store is not the program's and counts as absent (null).
 * @param {unknown} key
 * @param {unknown} value
 * @returns {KeptFile | null}
 */
export function keptFile(key, value) {
  if (typeof key !== "string" || !/^[^/\\\0]{1,255}$/.test(key) || key === "." || key === "..") return null;
  if (value instanceof ArrayBuffer) return { name: key, bytes: new Uint8Array(value) };
  if (ArrayBuffer.isView(value)) {
    return { name: key, bytes: new Uint8Array(value.buffer, value.byteOffset, value.byteLength) };
  }
  return null;
}

/**
 * The kept files of this copy of the site; they are read from the start.
 * @param {string} scope the site's folder
 * @param {(text: string) => void} say shows a notice (once, when the browser cannot keep the files)
 */
export function keptFiles(scope, say) {
  const databaseName = "horoskop " + scope;
  let noticeShown = false;
  function cannotKeep() {
    if (noticeShown) return;
    noticeShown = true;
    say("Dieser Browser kann Ihre Angaben nicht speichern: Das Horoskop läuft, " +
        "fragt aber beim nächsten Besuch wieder nach ihnen.");
  }

  /**
   * Resolves with the result, or with `fallback` when the storage does not answer in time.
   * @template T
   * @param {Promise<T>} promise
   * @param {T} fallback
   * @returns {Promise<T>}
   */
  function answered(promise, fallback) {
    /** @type {ReturnType<typeof setTimeout> | undefined} */
    let timer;
    /** @type {Promise<T>} */
    const late = new Promise((resolve) => {
      timer = setTimeout(() => { cannotKeep(); resolve(fallback); }, storageWait);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  /** @type {Promise<IDBDatabase | null> | null} */
  let database = null;
  function openDatabase() {
    database = database || answered(/** @type {Promise<IDBDatabase | null>} */ (new Promise((resolve) => {
      /** @type {IDBOpenDBRequest} */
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
    })), null).then((db) => {
      if (!db) cannotKeep();
      return db;
    });
    return database;
  }

  /** @returns {Promise<KeptFile[]>} */
  async function readKept() {
    const db = await openDatabase();
    if (!db) return [];
    return answered(/** @type {Promise<KeptFile[]>} */ (new Promise((resolve) => {
      /** @type {KeptFile[]} */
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
    })), []);
  }

  /**
   * Keeps the file, or says once that it cannot be kept: the reader cannot
   * help a full or refusing storage, so the program goes on either way (0)
   * and the file lives as long as the page.
   * @param {string} name
   * @param {Uint8Array | null} bytes null to remove the file
   * @returns {Promise<number>}
   */
  async function keep(name, bytes) {
    const db = await openDatabase();
    if (!db) return 0;
    const done = () => 0;
    const refused = () => { cannotKeep(); return 0; };
    return answered(/** @type {Promise<number>} */ (new Promise((resolve) => {
      try {
        const transaction = db.transaction("files", "readwrite");
        const files = transaction.objectStore("files");
        if (bytes) files.put(bytes.slice(), name); else files.delete(name);
        transaction.oncomplete = () => resolve(done());
        transaction.onabort = () => resolve(refused());
      } catch (error) { resolve(refused()); }
    })), 0);
  }

  /** @returns {Promise<void>} */
  async function forget() {
    const db = await openDatabase();
    if (!db) return;
    await answered(/** @type {Promise<void>} */ (new Promise((resolve) => {
      try {
        const transaction = db.transaction("files", "readwrite");
        transaction.objectStore("files").clear();
        transaction.oncomplete = () => resolve();
        transaction.onabort = () => resolve();
      } catch (error) { resolve(); }
    })), undefined);
  }

  // The kept files are read from the start, beside the program's download.
  /** @type {Promise<KeptFile[]> | null} */
  let firstRead = readKept();
  return {
    /** @returns {Promise<KeptFile[]>} */
    read() {
      const read = firstRead || readKept();
      firstRead = null;
      return read;
    },
    keep,
    forget,
  };
}
