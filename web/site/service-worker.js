// Keeps the page working offline: every file is cached on install, and each request goes
// to the network first (so an update shows at once) and to the cache when that fails.
const cacheName = 'tartivo';
const files = [
    './', 'index.html', 'page.css', 'page.mjs', 'page-worker.mjs', 'page-messages.mjs',
    'list-view.mjs', 'tartivo-wasm.mjs', 'page-core.mjs', 'page-core.wasm',
    'icon.svg', 'manifest.webmanifest', 'fonts/NotoNaskhArabic-Tartivo.woff2',
    'fonts/NotoSans-Tartivo.woff2', 'fonts/OFL.txt',
];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        try {
            const response = await fetch(request);
            if (response.ok) await cache.put(request, response.clone());
            return response;
        } catch (failure) {
            const cached = await cache.match(request, { ignoreSearch: true });
            if (cached) return cached;
            throw failure;
        }
    })());
});
