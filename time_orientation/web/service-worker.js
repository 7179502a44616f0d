// Keeps the whole site of each build in the browser, so the game starts and plays with no network,
// and never mixes two builds. The build's files are fetched at install, each checked against the
// SHA-256 its build names (a host half way through a deploy fails the check, and the browser tries
// again at its next look), and kept in a cache named after the build. A start of the game (a
// navigation to the page) gets the newest build kept; every file a page asks for afterwards names
// its build ("?v="), so a game that started on an older build goes on with that build's files
// until it is closed. A build's copy goes once no open page runs it. The centre's folder
// (centre/), anything not of a build and anything but GET always go to the network.
// scripts/stamp_site.py writes the build's name and its files in place of the two marks below (the
// files' list replaces its mark's quotes too, as an object).
"use strict";

const BUILD = "@BUILD@";
const FILES = "@FILES@";
const PREFIX = "tavlo-site-";
const CACHE = PREFIX + BUILD;
const SCOPE = new URL("./", self.location).pathname;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// Every file of the build, or none: one that differs from what the build names fails the install.
async function keepBuild() {
  const fetched = await Promise.all(Object.entries(FILES).map(async ([path, digest]) => {
    const response = await fetch(path, { cache: "no-cache" });
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    const body = await response.arrayBuffer();
    if (await hex(body) !== digest) throw new Error(`${path} is not of build ${BUILD}`);
    return [path, new Response(body, { status: 200, headers: new Headers(response.headers) })];
  }));
  const cache = await caches.open(CACHE);
  await Promise.all(fetched.map(([path, response]) => cache.put(path, response)));
}

// Kept whole, this build serves the next start at once: pages of older builds keep theirs.
self.addEventListener("install", (event) => {
  event.waitUntil(keepBuild().then(() => self.skipWaiting(), async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

// Asks a page which build it runs; null when it does not say in time (still loading, asleep).
function buildOf(client) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => resolve(null), 2000);
    channel.port1.onmessage = (event) => {
      clearTimeout(timer);
      resolve(typeof event.data === "string" ? event.data : null);
    };
    client.postMessage("build?", [channel.port2]);
  });
}

// The copies of builds no open page runs go; none while a page does not say which it runs.
async function tidy() {
  const pages = await self.clients.matchAll({ type: "window" });
  const running = await Promise.all(pages.map(buildOf));
  if (running.includes(null)) return;
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== CACHE && !running.includes(name.slice(PREFIX.length))) {
      await caches.delete(name);
    }
  }
}

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim().then(tidy));
});

// A page names the worker's build ("build"), or says it started (the old copies may go).
self.addEventListener("message", (event) => {
  if (event.data === "build" && event.ports[0]) {
    event.ports[0].postMessage(BUILD);
  } else if (event.data === "started") {
    event.waitUntil(tidy());
  }
});

// The answer to a file of build from its kept copy, or from the network when none is kept.
async function kept(build, path, request) {
  if (await caches.has(PREFIX + build)) {
    const answer = await caches.open(PREFIX + build).then((cache) => cache.match(path));
    if (answer) return answer;
  }
  return fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(SCOPE)) return;
  let path = decodeURIComponent(url.pathname.slice(SCOPE.length));
  if (path.startsWith("centre/")) return;
  if (path === "" && request.mode === "navigate") path = "index.html";
  const build = url.searchParams.get("v");
  // A file a page of another build names: its own build's copy.
  if (build && build !== BUILD && /^[0-9a-f]+$/.test(build)) {
    event.respondWith(kept(build, path, request));
    return;
  }
  if (!Object.hasOwn(FILES, path)) return;
  event.respondWith(kept(BUILD, path, request));
});
