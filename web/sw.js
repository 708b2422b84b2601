// Keeps every file of the site so that Velmora opens with no network. The build writes
// the list of files and a version made from their contents; a new version fills a new
// cache, and once it takes over the old cache is deleted whole, so a page is never
// served a mixture of two versions.
//
// Everything it serves carries the headers that make the page cross-origin isolated, so
// that the page it controls (from the second visit on, and offline) can share memory with
// workers and runs the threaded program. Every file of the site is of its own origin, so
// nothing it loads is refused for them.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'velmora-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('velmora-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(request, {ignoreSearch: true}) ||
                (request.mode === 'navigate' ? await cache.match('./') : undefined);
    return isolated(hit || await fetch(request));
  }));
});

function isolated(response) {
  if (response.type === 'opaqueredirect' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}
