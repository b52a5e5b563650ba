// The page's service worker: after the first visit the page starts and
// plays offline. The build (offline.sh) writes this file with two lines
// before it: VERSION, the SHA-256 of the list of the page's files with
// their own SHA-256 sums (as sha256sum prints them), and FILES, their names.
//
// Install fetches every file anew (past the browser's HTTP cache), checks
// that together they are this version (a host caught halfway through an
// update, or a file that is not the page's, fails the install and the
// version before stays) and keeps them in a cache of their own, named by
// the scope and the version. Activation, once no tab of the version before
// is open, deletes the caches of the versions before in this scope. The
// page's files are then answered from the cache, whatever their query
// (index.html?-u), the scope's own address as index.html; everything else
// goes to the network.

const CACHE_PREFIX = `${self.registration.scope} `;
const CACHE = `${CACHE_PREFIX}${VERSION}`;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0'))
                            .join('');
const sha256 = async (bytes) => hex(await crypto.subtle.digest('SHA-256', bytes));

// The address of a file of the page: beside this script.
const fileUrl = (name) => new URL(name, self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(FILES.map(async (name) => {
      const response = await fetch(new Request(fileUrl(name), { cache: 'reload' }));
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      return { type: response.headers.get('Content-Type'), body: await response.arrayBuffer() };
    }));
    let list = '';
    for (let i = 0; i < FILES.length; i++) list += `${await sha256(fetched[i].body)}  ${FILES[i]}\n`;
    if (await sha256(new TextEncoder().encode(list)) !== VERSION) {
      throw new Error('the files served are not those of this version');
    }
    const cache = await caches.open(CACHE);
    // Plain answers of the bytes checked, with their type: no redirect or
    // other header of the host's is kept.
    await Promise.all(FILES.map((name, i) => {
      const headers = fetched[i].type ? { 'Content-Type': fetched[i].type } : {};
      return cache.put(fileUrl(name), new Response(fetched[i].body, { headers }));
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const base = new URL('./', self.location);
  if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return;
  const name = url.pathname.slice(base.pathname.length) || 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(fileUrl(name))) || fetch(request);
  })());
});
