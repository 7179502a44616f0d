// Runs the browser build's Emscripten JavaScript libraries (time_orientation/web/library/, and the
// fetch's in time_orientation/platform/) under Node, without a browser or the program: each "tab"
// evaluates a library afresh with what the program and the browser would give it. IndexedDB is
// fake-indexeddb's; the in-memory file system, the program's heap, the Web Locks, the broadcast
// channel and the timers are the small stand-ins below, which keep the semantics the libraries rely
// on (a file rewritten in place keeps its node, one renamed over another brings its own; a stolen
// lock rejects its holder's request; a closed tab lets its locks go).
import { readFileSync } from "node:fs";
import { IDBFactory, IDBKeyRange } from "fake-indexeddb";

// Node's before 19 has no CustomEvent of its own.
const CustomEvent = globalThis.CustomEvent ?? class extends Event {
  constructor(type, init = {}) { super(type, init); this.detail = init.detail ?? null; }
};

const ROOT = new URL("../../../", import.meta.url);

// The functions of the library at path (from the repository's root), by their C names, evaluated
// with runtime's names as its free variables.
export function loadLibrary(path, runtime) {
  const source = readFileSync(new URL(path, ROOT), "utf8");
  const library = {};
  const names = Object.keys(runtime);
  const evaluate = new Function("mergeInto", "LibraryManager", ...names, source);
  evaluate((target, items) => Object.assign(target, items), { library },
    ...names.map((key) => runtime[key]));
  return library;
}

const S_IFDIR = 0o040000;
const S_IFREG = 0o100000;

class ErrnoError extends Error {}

// The part of Emscripten's FS (MEMFS) that the libraries use, and what the game does to its files.
export class MemoryFileSystem {
  #nodes = new Map([["/", { ino: 1, mode: S_IFDIR | 0o777 }]]);
  #lastIno = 1;

  #node(path) {
    const node = this.#nodes.get(path);
    if (!node) throw new ErrnoError(`no such file: ${path}`);
    return node;
  }
  #parentOf(path) {
    const parent = path.substring(0, path.lastIndexOf("/")) || "/";
    if (!this.isDir(this.#node(parent).mode)) throw new ErrnoError(`not a folder: ${parent}`);
  }
  #newFile(path, bytes) {
    this.#parentOf(path);
    this.#lastIno += 1;
    this.#nodes.set(path, { ino: this.#lastIno, mode: S_IFREG | 0o666, contents: bytes });
  }

  isDir(mode) { return (mode & 0o170000) === S_IFDIR; }
  isFile(mode) { return (mode & 0o170000) === S_IFREG; }
  stat(path) {
    const node = this.#node(path);
    return { ino: node.ino, mode: node.mode, size: node.contents ? node.contents.length : 4096 };
  }
  analyzePath(path) { return { exists: this.#nodes.has(path) }; }
  readdir(path) {
    if (!this.isDir(this.#node(path).mode)) throw new ErrnoError(`not a folder: ${path}`);
    const prefix = path === "/" ? "/" : path + "/";
    const names = [...this.#nodes.keys()]
      .filter((other) => other.startsWith(prefix) && other !== "/" && !other.slice(prefix.length).includes("/"))
      .map((other) => other.slice(prefix.length));
    return [".", "..", ...names];
  }
  mkdirTree(path) {
    let at = "";
    for (const part of path.split("/").filter(Boolean)) {
      at += "/" + part;
      if (!this.#nodes.has(at)) {
        this.#lastIno += 1;
        this.#nodes.set(at, { ino: this.#lastIno, mode: S_IFDIR | 0o777 });
      }
    }
  }
  // Written in place: an existing file keeps its node.
  writeFile(path, data) {
    const bytes = typeof data === "string" ? new TextEncoder().encode(data) : new Uint8Array(data);
    const node = this.#nodes.get(path);
    if (node) node.contents = bytes;
    else this.#newFile(path, bytes);
  }
  readFile(path) { return new Uint8Array(this.#node(path).contents); }
  open(path) { return { node: this.#node(path) }; }
  read(stream, buffer, offset, length, position) {
    const part = stream.node.contents.subarray(position, position + length);
    buffer.set(part, offset);
    return part.length;
  }
  close() {}

  // What the game does: appends to a file, puts a new one in place of another, takes one away.
  appendFile(path, text) {
    const node = this.#nodes.get(path);
    const added = new TextEncoder().encode(text);
    if (!node) return this.#newFile(path, added);
    const grown = new Uint8Array(node.contents.length + added.length);
    grown.set(node.contents);
    grown.set(added, node.contents.length);
    node.contents = grown;
  }
  replaceFile(path, text) {
    this.#newFile(path + ".part", new TextEncoder().encode(text));
    this.#nodes.set(path, this.#nodes.get(path + ".part"));
    this.#nodes.delete(path + ".part");
  }
  unlink(path) { this.#node(path); this.#nodes.delete(path); }
  text(path) { return new TextDecoder().decode(this.#node(path).contents); }
}

// The Web Locks of one origin, as navigator.locks of each of its tabs: exclusive locks granted in
// the order asked, ifAvailable, steal and an abort signal for a queued request.
export class LockManager {
  #held = new Map();
  #queued = [];

  for(tab) {
    return { request: (name, options, callback) => this.#request(tab, name, options, callback) };
  }
  // A closed tab holds and waits for nothing any more.
  close(tab) {
    this.#queued = this.#queued.filter((entry) => entry.tab !== tab);
    for (const entry of [...this.#held.values()]) {
      if (entry.tab === tab) this.#release(entry);
    }
  }
  holder(name) { return this.#held.get(name)?.tab; }

  #request(tab, name, options, callback) {
    return new Promise((resolve, reject) => {
      const entry = { tab, name, callback, resolve, reject };
      if (options.steal) {
        const holder = this.#held.get(name);
        if (holder) {
          holder.stolen = true;
          this.#held.delete(name);
          holder.reject(new DOMException("The lock was stolen.", "AbortError"));
        }
        this.#grant(entry);
        return;
      }
      if (options.ifAvailable && (this.#held.has(name) || this.#queued.some((other) => other.name === name))) {
        Promise.resolve().then(() => callback(null)).then(resolve, reject);
        return;
      }
      if (options.signal) {
        options.signal.addEventListener("abort", () => {
          const index = this.#queued.indexOf(entry);
          if (index < 0) return;
          this.#queued.splice(index, 1);
          reject(new DOMException("The request was aborted.", "AbortError"));
        });
      }
      this.#queued.push(entry);
      this.#next(name);
    });
  }
  #next(name) {
    if (this.#held.has(name)) return;
    const index = this.#queued.findIndex((entry) => entry.name === name);
    if (index < 0) return;
    this.#grant(this.#queued.splice(index, 1)[0]);
  }
  #grant(entry) {
    this.#held.set(entry.name, entry);
    Promise.resolve().then(() => entry.callback({ name: entry.name })).then(
      (result) => { this.#release(entry); if (!entry.stolen) entry.resolve(result); },
      (error) => { this.#release(entry); if (!entry.stolen) entry.reject(error); });
  }
  #release(entry) {
    if (this.#held.get(entry.name) !== entry) return;
    this.#held.delete(entry.name);
    this.#next(entry.name);
  }
}

// One origin of the browser: its IndexedDB, its locks and its broadcast channels.
export function makeOrigin() {
  const channels = new Set();
  class BroadcastChannel {
    constructor(name) { this.name = name; this.onmessage = null; channels.add(this); }
    postMessage(data) {
      for (const other of channels) {
        if (other === this || other.name !== this.name) continue;
        setImmediate(() => { if (channels.has(other) && other.onmessage) other.onmessage({ data }); });
      }
    }
    close() { channels.delete(this); }
  }
  return { indexedDB: new IDBFactory(), locks: new LockManager(), BroadcastChannel };
}

// Waits for check() (or the promise it returns) to hold, turn by turn of the event loop, for at
// most two seconds.
export async function eventually(check, what) {
  const until = Date.now() + 2000;
  while (!(await check())) {
    if (Date.now() > until) throw new Error(`not seen within two seconds: ${what}`);
    await new Promise((resolve) => setImmediate(resolve));
  }
}

// A tab of the origin with the records store loaded. The game's side (the functions the program
// exports to the library) records its calls; taken() and mergePlayers() do what the game does.
// Options: locks or channel false for a browser without them, sessionStorage's entries, and
// onTaken, the game's last writes when the records are taken from it.
export function openTab(origin, options = {}) {
  const tab = {
    FS: new MemoryFileSystem(),
    Module: {},
    events: [],
    // What each event told, beside its type in events.
    details: [],
    warnings: [],
    calls: [],
    timers: [],
    channels: [],
  };
  const heap = new Uint8Array(1 << 16);
  let heapEnd = 8;
  tab.string = (text) => {
    const bytes = new TextEncoder().encode(text);
    const at = heapEnd;
    heap.set(bytes, at);
    heap[at + bytes.length] = 0;
    heapEnd += bytes.length + 1;
    return at;
  };
  const UTF8ToString = (at) => new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at)));
  const window = new EventTarget();
  const dispatch = window.dispatchEvent.bind(window);
  window.dispatchEvent = (event) => {
    tab.events.push(event.type);
    tab.details.push(event.detail ?? null);
    return dispatch(event);
  };
  const document = new EventTarget();
  document.visibilityState = "visible";
  const session = new Map(Object.entries(options.sessionStorage || {}));
  const sessionStorage = {
    getItem: (key) => (session.has(key) ? session.get(key) : null),
    removeItem: (key) => session.delete(key),
  };
  class TabChannel extends origin.BroadcastChannel {
    constructor(name) { super(name); tab.channels.push(this); }
  }
  const mergePlayers = () => {
    // The game lays this tab's rows over the stored list: here, the stored rows then its own new
    // ones.
    const path = tab.directory + "/players.csv";
    const stored = tab.FS.text(path + ".stored").split("\n").filter(Boolean);
    const own = tab.FS.text(path).split("\n").filter(Boolean);
    tab.FS.writeFile(path, [...stored, ...own.filter((row) => !stored.includes(row))].map((row) => row + "\n").join(""));
  };
  const runtime = {
    FS: tab.FS,
    Module: tab.Module,
    UTF8ToString,
    window,
    document,
    navigator: options.locks === false ? {} : { locks: origin.locks.for(tab) },
    indexedDB: origin.indexedDB,
    IDBKeyRange,
    BroadcastChannel: options.channel === false ? undefined : TabChannel,
    CustomEvent,
    AbortController,
    sessionStorage,
    performance,
    console: { warn: (...parts) => tab.warnings.push(parts.join(" ")) },
    setTimeout: (callback, ms) => tab.timers.push({ callback, ms }),
    _tavlo_records_opened: () => tab.calls.push("opened"),
    _tavlo_merge_players: () => { tab.calls.push("merge players"); mergePlayers(); },
    _tavlo_page_closing: () => tab.calls.push("page closing"),
    _tavlo_records_taken: () => {
      tab.calls.push("taken");
      if (options.onTaken) options.onTaken(tab);
    },
  };
  const library = loadLibrary("time_orientation/web/library/records_store.js", runtime);
  tab.open = (directory = "/records") => {
    tab.directory = directory;
    library.tavlo_open_records(tab.string(directory));
  };
  tab.save = () => library.tavlo_save_records();
  tab.saves = () => tab.Module.tavloStorageStats.saves;
  tab.opened = () => eventually(() => tab.calls.includes("opened"), "the records opened");
  tab.saved = (count) => eventually(() => tab.saves() >= count, `save ${count} done`);
  tab.hide = () => {
    document.visibilityState = "hidden";
    document.dispatchEvent(new Event("visibilitychange"));
  };
  tab.leave = (persisted) => window.dispatchEvent(Object.assign(new Event("pagehide"), { persisted }));
  tab.fireTimers = () => { for (const timer of tab.timers.splice(0)) timer.callback(); };
  tab.close = () => {
    origin.locks.close(tab);
    for (const channel of tab.channels) channel.close();
  };
  tab.session = session;
  return tab;
}

// Every chunk the origin's records database holds, as { key: [path, offset], text }, in key order.
export function storedChunks(origin) {
  return new Promise((resolve, reject) => {
    const request = origin.indexedDB.open("tavlo-records");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const chunks = [];
      const cursor = db.transaction("chunks", "readonly").objectStore("chunks").openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) { db.close(); resolve(chunks); return; }
        chunks.push({ key: at.key, text: new TextDecoder().decode(at.value) });
        at.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
  });
}

// Opens a database of the origin at version, made by upgrade(db) when new, for a test to lay out
// what an earlier build or another tab left; resolves with the open connection.
export function openDatabase(origin, name, version, upgrade) {
  return new Promise((resolve, reject) => {
    const request = origin.indexedDB.open(name, version);
    request.onupgradeneeded = () => upgrade(request.result);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => resolve(request.result);
  });
}

// Runs the writes of fill(store) in one transaction of db's store and closes db when done.
export function writeAll(db, storeName, fill) {
  return new Promise((resolve, reject) => {
    const transaction = db.transaction(storeName, "readwrite");
    fill(transaction.objectStore(storeName));
    transaction.oncomplete = () => { db.close(); resolve(); };
    transaction.onabort = () => reject(transaction.error);
  });
}
