// The service worker: the page works offline once visited. Every file but the
// page itself is named after its content, so one cache per copy of the site
// holds them across builds and only what changed is fetched anew; the page is
// taken from the network when there is one. The page checks and caches the
// data and the program itself (files.js); this worker keeps the page, its
// scripts and the icons.
"use strict";
const scope = new URL(self.registration.scope).pathname;
const cacheName = "horoskop " + scope;
const page = { size: @PAGE_SIZE@, sum: "@PAGE_SUM@" };
const shell = [@SHELL_URLS@];
const data = [@DATA_URLS@];

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// A response that is this build's page, and not a portal's or a server's error page.
async function isThePage(response) {
  if (!response.ok) return false;
  const bytes = await response.clone().arrayBuffer();
  return bytes.byteLength === page.size && (await sha256(bytes)) === page.sum;
}

// The page and the shell, each only when it is the right kind of answer.
async function keepShell() {
  const cache = await caches.open(cacheName);
  const landing = await fetch("./", { cache: "no-cache" });
  if (!(await isThePage(landing))) throw new Error("the page did not arrive");
  const fresh = [];
  for (const url of shell) {
    if (!(await cache.match(url))) fresh.push(url);
  }
  const answers = await Promise.all(fresh.map((url) => fetch(url)));
  answers.forEach((answer, index) => {
    const type = answer.headers.get("Content-Type") || "";
    if (!answer.ok || type.startsWith("text/html")) throw new Error(`${fresh[index]} did not arrive`);
  });
  await Promise.all(answers.map((answer, index) => cache.put(fresh[index], answer)));
  await cache.put("./", landing);
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepShell().then(() => self.skipWaiting()));
});

// What this build no longer uses leaves this copy's cache; other copies'
// caches are theirs.
async function tidy() {
  const cache = await caches.open(cacheName);
  const current = new Set([...shell, ...data, "./"].map((url) => new URL(url, self.registration.scope).href));
  for (const request of await cache.keys()) {
    if (!current.has(request.url)) await cache.delete(request);
  }
}

self.addEventListener("activate", (event) => {
  event.waitUntil(tidy().catch(() => {}).then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(scope)) return;
  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request)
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
  event.respondWith(caches.match(request, { cacheName }).then((hit) => hit || fetch(request)));
});
