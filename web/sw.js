// The service worker: the page works offline once visited. Every file but the
// page itself is named after its content, so one cache per copy of the site
// holds them across builds and only what changed is fetched anew; the page is
// taken from the network when there is one. The page checks and caches the
// data and the program itself (site_files.js); this worker keeps the page, its
// scripts and the icons once the page asks (after its own start, so as not
// to slow that), and serves the program's loader from its gzipped copy.
"use strict";
/** @type {ServiceWorkerGlobalScope} */
const worker = /** @type {any} */ (self);
const scope = new URL(worker.registration.scope).pathname;
const cacheName = "horoskop " + scope;
// The build stamps in the page's size and sum, the loader's and the lists of files.
const page = { size: Number("@PAGE_SIZE@"), sum: "@PAGE_SUM@" };
const loader = { url: "@horoskop_js_URL@", sum: "@LOADER_SUM@" };
/** @type {string[]} */
const shell = JSON.parse('[@SHELL_URLS@]');
/** @type {string[]} */
const data = JSON.parse('[@DATA_URLS@]');

/**
 * @param {ArrayBuffer} bytes
 * @returns {Promise<string>}
 */
async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// A response that is this build's page, and not a portal's or a server's error page.
/** @param {Response} response */
async function isThePage(response) {
  if (!response.ok) return false;
  const bytes = await response.clone().arrayBuffer();
  return bytes.byteLength === page.size && (await sha256(bytes)) === page.sum;
}

// The loader from its gzipped copy, checked; null when that did not work.
async function unzippedLoader() {
  try {
    const answer = await fetch(loader.url.replace("?", ".gz?"));
    if (!answer.ok) return null;
    if (!answer.body) return null;
    const stream = answer.body.pipeThrough(new DecompressionStream("gzip"));
    const bytes = await new Response(stream).arrayBuffer();
    if ((await sha256(bytes)) !== loader.sum) return null;
    return new Response(bytes, { headers: { "Content-Type": "text/javascript; charset=utf-8" } });
  } catch (error) {
    return null;
  }
}

// The page and the shell, each only when it is the right kind of answer.
async function keepShell() {
  const cache = await caches.open(cacheName);
  const landing = await fetch("./", { cache: "no-cache" });
  if (!(await isThePage(landing))) throw new Error("the page did not arrive");
  /** @type {string[]} */
  const fresh = [];
  for (const url of shell) {
    if (!(await cache.match(url))) fresh.push(url);
  }
  const answers = await Promise.all(fresh.map(async (url) =>
    (url === loader.url && (await unzippedLoader())) || fetch(url)));
  answers.forEach((answer, index) => {
    const type = answer.headers.get("Content-Type") || "";
    if (!answer.ok || type.startsWith("text/html")) throw new Error(`${fresh[index]} did not arrive`);
  });
  await Promise.all(answers.map((answer, index) => cache.put(fresh[index], answer)));
  await cache.put("./", landing);
}

worker.addEventListener("install", () => worker.skipWaiting());

// What this build no longer uses leaves this copy's cache; other copies'
// caches are theirs.
async function tidy() {
  const cache = await caches.open(cacheName);
  const current = new Set([...shell, ...data, "./"].map((url) => new URL(url, worker.registration.scope).href));
  for (const request of await cache.keys()) {
    if (!current.has(request.url)) await cache.delete(request);
  }
}

worker.addEventListener("activate", (event) => {
  event.waitUntil(tidy().catch(() => {}).then(() => worker.clients.claim()));
});

// "keep": the page has started; the answer says whether the page now works offline.
worker.addEventListener("message", (event) => {
  if (event.data !== "keep" || !event.ports[0]) return;
  const reply = event.ports[0];
  event.waitUntil(keepShell().then(() => reply.postMessage(true), () => reply.postMessage(false)));
});

worker.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== worker.location.origin || !url.pathname.startsWith(scope)) return;
  if (request.mode === "navigate") {
    // The page, past the browser's HTTP cache: a server that sends no
    // Cache-Control lets the browser keep it, and the page names the files of
    // its build, so a cached page would run the old build one visit longer.
    event.respondWith(
      fetch(request.url, { cache: "no-cache", credentials: "same-origin" })
        .then(async (response) => {
          if (await isThePage(response).catch(() => false)) {
            const copy = response.clone();
            caches.open(cacheName).then((cache) => cache.put("./", copy)).catch(() => {});
          }
          return response;
        })
        .catch(async () => (await caches.match("./", { cacheName })) || Response.error()));
    return;
  }
  const isLoader = url.href === new URL(loader.url, worker.registration.scope).href;
  event.respondWith(caches.match(request, { cacheName }).then(async (hit) => {
    if (hit) return hit;
    return (isLoader && (await unzippedLoader())) || fetch(request);
  }));
});
