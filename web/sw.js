// The service worker: the page works offline once visited. The program's files
// carry the site's version in their address, so one cache per version holds
// them; the page itself is taken from the network when there is one.
"use strict";
const version = "@SITE_VERSION@";
const cacheName = "horoskop-" + version;
const shell = ["./", "horoskop.js?v=" + version, "manifest.webmanifest", "icon.png", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(shell)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("horoskop-") && name !== cacheName)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request)
        .then((response) => {
          if (response.ok) {
            const copy = response.clone();
            caches.open(cacheName).then((cache) => cache.put("./", copy)).catch(() => {});
          }
          return response;
        })
        .catch(() => caches.match("./", { cacheName })));
    return;
  }
  event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
});
