// The page's fetch as the browser build's way to the centre's WebDAV folder, an Emscripten
// JavaScript library (linked with --js-library, called from page_fetch_transport.cpp). One request
// to the centre's folder at a time: never redirected (a password must not follow), never cached,
// and without the site's cookies. Its answer waits in window.__mireloFetch until the game takes it,
// and wakes the game's loop.
mergeInto(LibraryManager.library, {
  // headers: "Name: value" lines; body: size bytes, none when size is 0.
  tavlo_fetch_begin__sig: "viiiii",
  tavlo_fetch_begin: function (method, url, headers, body, size) {
    const lines = UTF8ToString(headers).split("\n").filter((line) => line.includes(": "));
    const sent = {};
    for (const line of lines) {
      const colon = line.indexOf(": ");
      sent[line.slice(0, colon)] = line.slice(colon + 2);
    }
    const slot = window.__mireloFetch = { done: false };
    const wake = () => { if (Module._tavlo_wake) Module._tavlo_wake(); };
    try {
      fetch(UTF8ToString(url), {
        method: UTF8ToString(method), headers: sent, redirect: "error", cache: "no-store",
        credentials: "omit", body: size > 0 ? HEAPU8.slice(body, body + size) : undefined,
      }).then((response) => response.arrayBuffer().then((bytes) => {
        Object.assign(slot, { done: true, status: response.status, body: new Uint8Array(bytes) });
      })).catch((error) => {
        Object.assign(slot, { done: true, status: 0, failure: String(error) });
      }).finally(wake);
    } catch (error) {
      Object.assign(slot, { done: true, status: 0, failure: String(error) });
    }
  },
  // The answer's status once it came, -1 before; its body's length.
  tavlo_fetch_status__sig: "i",
  tavlo_fetch_status: function () {
    const slot = window.__mireloFetch;
    return slot && slot.done ? slot.status : -1;
  },
  tavlo_fetch_size__sig: "i",
  tavlo_fetch_size: function () {
    const slot = window.__mireloFetch;
    return slot && slot.body ? slot.body.length : 0;
  },
  // Copies the body into target and forgets the answer.
  tavlo_fetch_take__sig: "vi",
  tavlo_fetch_take: function (target) {
    const slot = window.__mireloFetch;
    if (slot && slot.body) HEAPU8.set(slot.body, target);
    window.__mireloFetch = null;
  },
});
