// Keeps the game's files so that a second visit plays without the network.
// Every request of the page's own files goes to the network first, so an
// update is seen as soon as it is served; when the network is not there the
// copy kept from the last visit answers. Other sites (the more-games service
// and its icons) are never kept here: the game keeps those itself.
"use strict";

const CACHE = "skivo-v1";
const FILES = [
  "./", "index.html", "skivo_page.js", "skivo.js", "skivo.wasm", "skivo.data", "logo.svg",
  "manifest.webmanifest", "icons/icon.svg", "icons/192.png", "icons/512.png",
];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (reply) {
    // The game's own files are kept as they arrive; a test script or a stray page is not.
    const path = new URL(request.url).pathname.replace(/^.*\//, "");
    if (reply.ok && (request.mode === "navigate" || FILES.includes(path))) {
      const copy = reply.clone();
      caches.open(CACHE).then(function (cache) {
        cache.put(request.mode === "navigate" ? "index.html" : request, copy);
      });
    }
    return reply;
  }).catch(function () {
    return caches.match(request.mode === "navigate" ? "index.html" : request, {ignoreSearch: true}).then(
        function (kept) { return kept || Response.error(); });
  }));
});
