// Keeps the page working offline once it has been loaded: every file is
// fetched from the server while there is one (so a new build is seen at
// once) and kept; without a server the kept copy answers.
"use strict";

const CacheName = "ornamenta";
const PageFiles = ["./", "index.html", "page.css", "page.js", "ornamenta.js", "ornamenta.wasm"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(PageFiles)));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) {
    return;
  }
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CacheName).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() =>
        caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error()),
      ),
  );
});
