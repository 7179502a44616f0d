// The records store of the browser build, an Emscripten JavaScript library (linked with
// --js-library): the records folder of the in-memory file system kept in the browser's IndexedDB,
// and the Web Locks that let one tab of the site hold it at a time. The game calls
// tavlo_open_records once at start and tavlo_save_records after every append (web_host.cpp); the
// page hears of it through window events and reaches it through Module.
//
// Storage: the database "tavlo-records", each file as chunks keyed [path, offset], so a save
// stores only what was appended since the last one (an answer costs the same in the fifth year as
// on the first day), and a file replaced whole (another node) or cut shorter is stored whole
// again. Loading joins each file's chunks into the in-memory folder, and a file of many chunks is
// joined in storage too, then calls tavlo_records_opened(). Records an older build kept through
// Emscripten's IDBFS (a database named after the folder) are carried over once, in one
// transaction, before the old database is deleted, so a page closed during that step loses
// nothing. Saves run one at a time: one asked for during another runs after it. Where storage is
// refused the game still plays, and the page hears of it once through the
// "tavlo-records-refused" event. Module.tavloStorageStats counts the saves that went through and
// those that did not, and the bytes and the time of the last one that did.
//
// Tabs: one tab of the site holds the records (the lock "tavlo-records"): another says so (the
// "tavlo-records-elsewhere" event) and waits until the first closes or, asked through
// Module.tavloTakeOver, ends its session, saves it and lets go; the waiting tab then loads them
// ("tavlo-records-mine"). A tab that let go saves nothing more. Where the API is missing, each tab
// opens the records as before.
//
// No loop here takes its values apart ("for (const [a, b] of ...)"): this toolchain's minifier
// breaks that form, and the lint configuration forbids it.
mergeInto(LibraryManager.library, {
  tavlo_open_records__deps: ["$FS", "tavlo_records_opened", "tavlo_merge_players",
    "tavlo_page_closing", "tavlo_records_taken"],
  tavlo_open_records__sig: "vi",
  tavlo_open_records: function (folder) {
    const directory = UTF8ToString(folder);
    const STORE = "chunks";
    const OLD_STORE = "FILE_DATA";
    const JOIN_OVER = 1000;
    let db = null;
    const tell = (name, detail) => window.dispatchEvent(new CustomEvent(name, { detail }));
    let refused = false;
    const refuse = (reason) => {
      if (refused) return;
      refused = true;
      console.warn("records are not kept on this device: " + reason);
      tell("tavlo-records-refused");
    };
    // The device's storage full (the browser's quota) ends no storing: what a save could not
    // store stays in the folder, its stored length not advanced, and the next save tries it again.
    // The page hears of it once ("tavlo-records-full") until a save goes through again
    // ("tavlo-records-room").
    let full = false;
    const failed = (error) => {
      if (!error || error.name !== "QuotaExceededError") { refuse(error); return; }
      if (full) return;
      full = true;
      console.warn("the device's storage is full: records wait in memory until there is room");
      tell("tavlo-records-full");
    };
    // Set once this tab has handed the records to another: it writes nothing more.
    let released = false;
    const opened = () => { if (!released) _tavlo_records_opened(); };
    // What storage holds of each file: the node it came from and its length.
    const stored = new Map();
    const stats = Module.tavloStorageStats = { saves: 0, bytes: 0, ms: 0, failed: 0 };
    const files = (folder) => {
      const found = [];
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name;
        const mode = FS.stat(path).mode;
        if (FS.isDir(mode)) found.push(...files(path));
        else if (FS.isFile(mode)) found.push(path);
      }
      return found;
    };
    const readPart = (path, offset, length) => {
      const bytes = new Uint8Array(length);
      const stream = FS.open(path, "r");
      try { FS.read(stream, bytes, 0, length, offset); } finally { FS.close(stream); }
      return bytes;
    };
    const wholeRange = (path) => IDBKeyRange.bound([path, 0], [path, Infinity]);

    // The list of players is shared by every tab of this site: another tab may have saved its own
    // since this one loaded. Within the same transaction the stored list is handed to the game,
    // which lays this tab's changes over it, and the merged list is what gets stored.
    const playersPath = directory + "/players.csv";
    // A put that throws (the store full) aborts the save through abort(error).
    const mergePlayers = (store, write, abort) => {
      const got = store.get([playersPath, 0]);
      got.onsuccess = () => {
        try {
          const storedList = got.result ? new Uint8Array(got.result) : new Uint8Array(0);
          FS.writeFile(playersPath + ".stored", storedList);
          _tavlo_merge_players();
          const merged = FS.readFile(playersPath);
          const node = FS.stat(playersPath);
          write.ino = node.ino;
          write.size = node.size;
          write.bytes = merged;
          store.delete(wholeRange(playersPath));
          store.put(merged, [playersPath, 0]);
        } catch (e) {
          abort(e);
        }
      };
    };

    let busy = false;
    let again = false;
    // Called once the saves asked for so far are done (or cannot be).
    const waiters = [];
    const settle = () => { while (waiters.length > 0) waiters.shift()(); };
    // What the folder holds that storage does not: each file's new or whole bytes, and the files
    // gone from the folder (a damaged list set aside), which go from storage too.
    const changes = () => {
      const writes = [];
      for (const path of files(directory)) {
        const node = FS.stat(path);
        const before = stored.get(path);
        if (before && before.ino === node.ino && before.size === node.size) continue;
        const whole = !before || before.ino !== node.ino || node.size < before.size;
        const offset = whole ? 0 : before.size;
        writes.push({
          path, whole, offset, ino: node.ino, size: node.size,
          bytes: readPart(path, offset, node.size - offset),
        });
      }
      const gone = [...stored.keys()].filter((path) => !FS.analyzePath(path).exists);
      return { writes, gone };
    };
    // The changes' writes in one transaction, which is aborted whole when one of them throws.
    const storeChanges = ({ writes, gone }, transaction, abort) => {
      const store = transaction.objectStore(STORE);
      for (const path of gone) store.delete(wholeRange(path));
      for (const write of writes) {
        if (write.path === playersPath) {
          mergePlayers(store, write, abort);
          continue;
        }
        if (write.whole) store.delete(wholeRange(write.path));
        store.put(write.bytes, [write.path, write.offset]);
      }
    };
    const save = () => {
      if (refused || !db || released) { settle(); return; }
      if (busy) { again = true; return; }
      const started = performance.now();
      const found = changes();
      if (found.writes.length === 0 && found.gone.length === 0) { settle(); return; }
      busy = true;
      // Only a transaction that completes advances what storage is known to hold.
      const done = () => {
        busy = false;
        if (again) { again = false; save(); } else settle();
      };
      let thrown = null;
      let transaction;
      try {
        transaction = db.transaction(STORE, "readwrite");
      } catch (e) {
        stats.failed += 1;
        failed(e);
        done();
        return;
      }
      transaction.oncomplete = () => {
        for (const path of found.gone) stored.delete(path);
        for (const write of found.writes) stored.set(write.path, { ino: write.ino, size: write.size });
        stats.saves += 1;
        stats.bytes = found.writes.reduce((sum, write) => sum + write.bytes.length, 0);
        stats.ms = performance.now() - started;
        if (full) { full = false; tell("tavlo-records-room"); }
        done();
      };
      transaction.onabort = () => {
        stats.failed += 1;
        failed(transaction.error || thrown);
        again = false;
        done();
      };
      const abort = (error) => {
        thrown = error;
        try { transaction.abort(); } catch { /* already ended */ }
      };
      try { storeChanges(found, transaction, abort); } catch (e) { abort(e); }
    };
    Module.tavloSaveRecords = save;
    // The files of the records for the page to pack, by their names in the folder; the device
    // settings (the corner PIN, the centre's password) stay on the device, and so do the sealed
    // sessions waiting for the centre, which only the centre can read.
    Module.tavloRecordFiles = () => files(directory)
      .map((path) => path.substring(directory.length + 1))
      .filter((name) => name !== "settings.csv" && !name.endsWith(".part") &&
                        !name.endsWith(".stored") && !name.startsWith("outbox/"))
      .sort();
    Module.tavloReadRecord = (name) => {
      try { return FS.readFile(directory + "/" + name); } catch { return null; }
    };
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") save();
    });
    window.addEventListener("pagehide", (event) => {
      // A page that is really going away closes its session first.
      if (!event.persisted) _tavlo_page_closing();
      save();
    });

    // A chunk's bytes, or null for a value that holds none (a damaged record).
    const bytesOf = (value) => {
      if (value instanceof ArrayBuffer) return new Uint8Array(value);
      if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
      return null;
    };
    // A run of bytes joined from chunks that follow each other: one that overlaps its end gives
    // only its new bytes, and one past its end closes the gap up.
    const extend = (run, offset, bytes) => {
      const from = Math.max(run.end - offset, 0);
      if (from >= bytes.length) return;
      run.parts.push(bytes.subarray(from));
      run.end = offset + bytes.length;
    };
    const concat = (parts) => {
      const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
      let at = 0;
      for (const part of parts) { whole.set(part, at); at += part.length; }
      return whole;
    };
    // Each file's chunks in key order: what reads from its start is the file; a chunk that holds
    // no bytes, or a gap, marks it damaged, and every byte stored after the gap is kept apart.
    const joinChunk = (joined, key, value) => {
      const path = key[0];
      const offset = key[1];
      const file = joined.get(path) || { main: { parts: [], end: 0 }, rest: null, chunks: 0, damaged: false };
      joined.set(path, file);
      file.chunks += 1;
      const bytes = bytesOf(value);
      if (bytes === null) { file.damaged = true; return; }
      if (!file.rest && offset > file.main.end) {
        file.damaged = true;
        file.rest = { parts: [], end: offset };
      }
      extend(file.rest || file.main, offset, bytes);
    };
    // The first "stem-damaged-N.ext" beside path that neither the folder nor storage holds.
    const asidePath = (path, joined) => {
      const dot = path.lastIndexOf(".");
      const cut = dot > path.lastIndexOf("/") ? dot : path.length;
      for (let number = 1; ; ++number) {
        const candidate = path.substring(0, cut) + "-damaged-" + number + path.substring(cut);
        if (!joined.has(candidate) && !FS.analyzePath(candidate).exists) return candidate;
      }
    };
    const writeInFolder = (path, bytes) => {
      FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
      FS.writeFile(path, bytes);
    };
    // A damaged file is not marked stored, so the next save stores it whole, without its gap;
    // the bytes after the gap are a file of their own beside it, which that save stores too.
    // Gives the name of that file, if any.
    const placeDamaged = (path, file, joined) => {
      if (!file.rest) return null;
      const aside = asidePath(path, joined);
      writeInFolder(aside, concat(file.rest.parts));
      console.warn("a stored record is damaged: " + path + "; the bytes after its gap are kept in " + aside);
      return aside;
    };
    // The joined files written into the folder. Gives the files to store joined, and what the
    // page is told of damaged ones.
    const placeFiles = (joined) => {
      const rejoin = [];
      const damaged = [];
      const setAside = [];
      for (const path of joined.keys()) {
        const file = joined.get(path);
        const whole = concat(file.main.parts);
        try {
          writeInFolder(path, whole);
        } catch {
          // No file can stand at this path (a folder is in its place): its chunks stay stored.
          damaged.push(path);
          continue;
        }
        if (file.damaged) {
          damaged.push(path);
          const aside = placeDamaged(path, file, joined);
          if (aside) setAside.push(aside.substring(directory.length + 1));
          continue;
        }
        stored.set(path, { ino: FS.stat(path).ino, size: whole.length });
        if (file.chunks > JOIN_OVER) rejoin.push({ path, bytes: whole });
      }
      if (damaged.length > 0) tell("tavlo-records-damaged", { setAside });
      return rejoin;
    };
    const ours = (key) => Array.isArray(key) && typeof key[0] === "string" &&
      key[0].startsWith(directory + "/") && Number.isSafeInteger(key[1]) && key[1] >= 0;

    // The chunks of each file joined into the in-memory folder; a file of many chunks is stored
    // joined.
    const load = () => {
      const joined = new Map();
      const transaction = db.transaction(STORE, "readonly");
      const cursor = transaction.objectStore(STORE).openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (at) {
          if (ours(at.key)) joinChunk(joined, at.key, at.value);
          at.continue();
          return;
        }
        const rejoin = placeFiles(joined);
        if (rejoin.length === 0) { opened(); return; }
        const write = db.transaction(STORE, "readwrite");
        for (const file of rejoin) {
          write.objectStore(STORE).delete(wholeRange(file.path));
          write.objectStore(STORE).put(file.bytes, [file.path, 0]);
        }
        write.oncomplete = opened;
        write.onabort = opened;  // the chunks stay as they were
      };
      cursor.onerror = () => { refuse(cursor.error); opened(); };
    };

    // The records of the older storage, carried over into an empty store in one transaction.
    const carryOver = (done) => {
      const request = indexedDB.open(directory, 21);
      request.onupgradeneeded = (event) => {
        // No such database: nothing to carry over, and none is made.
        if (event.oldVersion === 0) request.transaction.abort();
      };
      request.onerror = () => done();
      request.onsuccess = () => {
        const old = request.result;
        if (!old.objectStoreNames.contains(OLD_STORE)) { old.close(); done(); return; }
        const entries = [];
        const cursor = old.transaction(OLD_STORE, "readonly").objectStore(OLD_STORE).openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (at) {
            const entry = at.value;
            if (entry && entry.contents && FS.isFile(entry.mode) &&
                String(at.key).startsWith(directory + "/")) {
              entries.push({ path: String(at.key), bytes: new Uint8Array(entry.contents) });
            }
            at.continue();
            return;
          }
          old.close();
          if (entries.length === 0) { indexedDB.deleteDatabase(directory); done(); return; }
          const write = db.transaction(STORE, "readwrite");
          for (const file of entries) write.objectStore(STORE).put(file.bytes, [file.path, 0]);
          write.oncomplete = () => { indexedDB.deleteDatabase(directory); done(); };
          write.onabort = () => done();  // the old records stay for the next start
        };
        cursor.onerror = () => { old.close(); done(); };
      };
    };

    const begin = () => {
      try {
        FS.mkdirTree(directory);
        const request = indexedDB.open("tavlo-records", 1);
        request.onupgradeneeded = () => request.result.createObjectStore(STORE);
        request.onerror = () => { refuse(request.error); opened(); };
        request.onsuccess = () => {
          db = request.result;
          const count = db.transaction(STORE, "readonly").objectStore(STORE).count();
          count.onsuccess = () => {
            if (count.result > 0) {
              // Carried over before; an old database left by a page closed just then goes.
              indexedDB.deleteDatabase(directory);
              load();
            } else {
              carryOver(load);
            }
          };
          count.onerror = () => { refuse(count.error); opened(); };
        };
      } catch (e) {
        refuse(e);
        opened();
      }
    };

    const LOCK = "tavlo-records";
    const locks = navigator.locks;
    const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(LOCK) : null;
    let letGo = null;
    // Holds the lock (its promise) until this tab hands the records over.
    const hold = () => new Promise((resolve) => { letGo = resolve; begin(); });
    // The lock was taken from this tab: nothing it writes from now on is saved.
    const stopWriting = () => {
      released = true;
      letGo = null;
      _tavlo_records_taken();
      tell("tavlo-records-elsewhere");
    };
    // A lock another tab took (after this one did not answer) or a request given up.
    const lost = () => { if (letGo) stopWriting(); };
    // Asked by another tab: the game ends (its open session gets its row), the save ends, then
    // the lock goes.
    const handOver = () => {
      const release = letGo;
      if (!release) return;
      letGo = null;
      _tavlo_records_taken();
      waiters.push(() => {
        released = true;
        tell("tavlo-records-elsewhere");
        release();
      });
      save();
    };
    if (channel) channel.onmessage = (event) => { if (event.data === "hand-over") handOver(); };
    if (!locks) { begin(); return; }
    const wait = () => {
      tell("tavlo-records-elsewhere");
      const queued = new AbortController();
      const mine = () => { tell("tavlo-records-mine"); return hold(); };
      locks.request(LOCK, { signal: queued.signal }, mine).catch(lost);
      Module.tavloTakeOver = () => {
        if (channel) channel.postMessage("hand-over");
        // A tab that cannot answer (frozen, or without the channel) loses the lock after a
        // while; it writes nothing once it wakes.
        setTimeout(() => {
          if (letGo || released) return;
          queued.abort();
          locks.request(LOCK, { steal: true }, mine).catch(lost);
        }, 5000);
      };
      let asked = null;
      try {
        asked = sessionStorage.getItem("tavlo-take-over");
        sessionStorage.removeItem("tavlo-take-over");
      } catch {
        // No session storage: nothing was asked before a reload.
      }
      if (asked) Module.tavloTakeOver();
    };
    locks.request(LOCK, { ifAvailable: true }, (lock) => (lock ? hold() : wait())).catch(lost);
  },

  tavlo_save_records__sig: "v",
  tavlo_save_records: function () {
    if (Module.tavloSaveRecords) Module.tavloSaveRecords();
  },
});
