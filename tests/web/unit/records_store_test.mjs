// The browser build's records store (time_orientation/web/library/records_store.js) under Node:
// what it keeps in IndexedDB and reads back, damaged records read as far as they go, the older
// storage carried over, the hand-over of the records between two tabs, a full storage that keeps
// the records waiting, and storage errors reported to the page.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { IDBObjectStore } from "fake-indexeddb";
import {
  eventually, makeOrigin, openDatabase, openTab, storedChunks, writeAll,
} from "./page_harness.mjs";

const LOG = "/records/logs/kim.csv";

// A tab whose records are open, with a folder for its logs.
async function openedTab(origin, options) {
  const tab = openTab(origin, options);
  tab.open();
  await tab.opened();
  tab.FS.mkdirTree("/records/logs");
  return tab;
}

// What a page opened after tab was closed finds in its folder.
async function reopened(origin, tab) {
  tab.close();
  return openedTab(origin);
}

describe("a record kept in storage", () => {
  test("is read back by the next page, an append stored as a chunk of its own bytes", async () => {
    const origin = makeOrigin();
    const tab = await openedTab(origin);
    // Looking for an older build's records made no database of that name.
    assert.deepEqual((await origin.indexedDB.databases()).map((found) => found.name), ["tavlo-records"]);
    tab.FS.appendFile(LOG, "first\n");
    tab.save();
    await tab.saved(1);
    tab.FS.appendFile(LOG, "second\n");
    tab.save();
    await tab.saved(2);
    assert.equal(tab.Module.tavloStorageStats.bytes, "second\n".length);
    assert.deepEqual(await storedChunks(origin), [
      { key: [LOG, 0], text: "first\n" }, { key: [LOG, 6], text: "second\n" },
    ]);
    const next = await reopened(origin, tab);
    assert.equal(next.FS.text(LOG), "first\nsecond\n");
  });

  test("a save with nothing new stores nothing, and one asked for during another runs after it", async () => {
    const origin = makeOrigin();
    const tab = await openedTab(origin);
    tab.save();
    assert.equal(tab.saves(), 0);
    tab.FS.appendFile(LOG, "a\n");
    tab.save();
    tab.FS.appendFile(LOG, "b\n");
    tab.save();
    await tab.saved(2);
    assert.deepEqual((await storedChunks(origin)).map((chunk) => chunk.text), ["a\n", "b\n"]);
  });

  for (const { change, write } of [
    { change: "replaced by another, longer file", write: (fs) => fs.replaceFile(LOG, "old rows\nmore\nand new\n") },
    { change: "cut shorter in place", write: (fs) => fs.writeFile(LOG, "new\n") },
  ]) {
    test(`a file ${change} is stored whole again`, async () => {
      const origin = makeOrigin();
      const tab = await openedTab(origin);
      tab.FS.appendFile(LOG, "old rows\n");
      tab.save();
      tab.FS.appendFile(LOG, "more\n");
      tab.save();
      await tab.saved(2);
      write(tab.FS);
      tab.save();
      await tab.saved(3);
      const text = tab.FS.text(LOG);
      assert.deepEqual(await storedChunks(origin), [{ key: [LOG, 0], text }]);
      assert.equal((await reopened(origin, tab)).FS.text(LOG), text);
    });
  }

  test("a file gone from the folder goes from storage", async () => {
    const origin = makeOrigin();
    const tab = await openedTab(origin);
    tab.FS.appendFile(LOG, "row\n");
    tab.FS.appendFile("/records/players.list", "kept\n");
    tab.save();
    await tab.saved(1);
    tab.FS.unlink(LOG);
    tab.save();
    await tab.saved(2);
    assert.deepEqual((await storedChunks(origin)).map((chunk) => chunk.key), [["/records/players.list", 0]]);
  });

  test("the files handed to the page for packing leave out the device's settings, parts, stored lists and the outbox", async () => {
    const origin = makeOrigin();
    const tab = await openedTab(origin);
    tab.FS.mkdirTree("/records/outbox");
    for (const path of [LOG, "/records/settings.csv", "/records/players.csv", "/records/players.csv.stored",
      "/records/logs/lee.csv.part", "/records/outbox/1.sealed"]) {
      tab.FS.appendFile(path, "x\n");
    }
    assert.deepEqual(tab.Module.tavloRecordFiles(), ["logs/kim.csv", "players.csv"]);
    assert.deepEqual([...tab.Module.tavloReadRecord("logs/kim.csv")], [...new TextEncoder().encode("x\n")]);
    assert.equal(tab.Module.tavloReadRecord("logs/none.csv"), null);
  });

  test("the list of players is merged in the save's transaction with the list another tab stored", async () => {
    const origin = makeOrigin();
    const tab = await openedTab(origin);
    const players = "/records/players.csv";
    tab.FS.appendFile(players, "kim\n");
    const db = await openDatabase(origin, "tavlo-records");
    await writeAll(db, "chunks", (store) => store.put(new TextEncoder().encode("lee\n"), [players, 0]));
    tab.save();
    await tab.saved(1);
    assert.ok(tab.calls.includes("merge players"));
    assert.equal(tab.FS.text(players + ".stored"), "lee\n");
    assert.deepEqual(await storedChunks(origin), [{ key: [players, 0], text: "lee\nkim\n" }]);
  });

  for (const { when, act, closing } of [
    { when: "the page is hidden", act: (tab) => tab.hide(), closing: false },
    { when: "the page goes away", act: (tab) => tab.leave(false), closing: true },
    { when: "the page is kept for going back to", act: (tab) => tab.leave(true), closing: false },
  ]) {
    test(`the records are saved when ${when}${closing ? ", its session closed first" : ""}`, async () => {
      const origin = makeOrigin();
      const tab = await openedTab(origin);
      tab.FS.appendFile(LOG, "row\n");
      act(tab);
      await tab.saved(1);
      assert.equal(tab.calls.includes("page closing"), closing);
    });
  }
});

describe("loading the records", () => {
  for (const { chunks, text } of [
    { chunks: [[0, "abc"], [3, "def"]], text: "abcdef" },
    { chunks: [[0, "abc"], [2, "cde"]], text: "abcde" },
    { chunks: [[0, "abcdef"], [2, "cd"]], text: "abcdef" },
  ]) {
    test(`joins chunks ${JSON.stringify(chunks)} into ${text}`, async () => {
      const origin = makeOrigin();
      const db = await openDatabase(origin, "tavlo-records", 1, (made) => made.createObjectStore("chunks"));
      await writeAll(db, "chunks", (store) => {
        for (const [offset, bytes] of chunks) store.put(new TextEncoder().encode(bytes), [LOG, offset]);
      });
      const tab = await openedTab(origin);
      assert.equal(tab.FS.text(LOG), text);
    });
  }

  // Chunks as they may be found damaged: a value that is not bytes, a gap between two. What reads
  // from the start is the file; every byte after the gap is kept beside it; the page is told.
  const ASIDE = "/records/logs/kim-damaged-1.csv";
  const b = (text) => new TextEncoder().encode(text);
  for (const { damage, chunks, text, aside } of [
    { damage: "a chunk that is not bytes between two", chunks: [[0, b("abc")], [3, { not: "bytes" }], [6, b("ghi")]], text: "abc", aside: "ghi" },
    { damage: "a gap, then chunks that follow", chunks: [[0, b("abc")], [5, b("fgh")], [8, b("ij")], [9, b("jk")]], text: "abc", aside: "fghijk" },
    { damage: "two gaps", chunks: [[0, b("ab")], [4, b("ef")], [9, b("j")]], text: "ab", aside: "efj" },
    { damage: "the first chunk missing", chunks: [[3, b("def")]], text: "", aside: "def" },
    { damage: "a last chunk that is text, not bytes", chunks: [[0, b("abc")], [3, "def"]], text: "abc", aside: null },
    { damage: "a chunk that is a number", chunks: [[0, 5]], text: "", aside: null },
  ]) {
    test(`${damage}: loads what reads, keeps the rest beside it and stores the file whole at the next save`, async () => {
      const origin = makeOrigin();
      const db = await openDatabase(origin, "tavlo-records", 1, (made) => made.createObjectStore("chunks"));
      await writeAll(db, "chunks", (store) => {
        for (const [offset, value] of chunks) store.put(value, [LOG, offset]);
      });
      const tab = await openedTab(origin);
      assert.equal(tab.FS.text(LOG), text);
      assert.equal(tab.FS.analyzePath(ASIDE).exists ? tab.FS.text(ASIDE) : null, aside);
      assert.deepEqual(tab.events, ["tavlo-records-damaged"]);
      assert.deepEqual(tab.details, [{ setAside: aside === null ? [] : ["logs/kim-damaged-1.csv"] }]);
      assert.equal(tab.warnings.length, aside === null ? 0 : 1);
      // The next save stores the file whole, without its gap, and what was kept beside it.
      tab.FS.appendFile(LOG, "new\n");
      tab.save();
      await tab.saved(1);
      const expected = [{ key: [LOG, 0], text: `${text}new\n` }];
      if (aside !== null) expected.unshift({ key: [ASIDE, 0], text: aside });
      assert.deepEqual(await storedChunks(origin), expected);
      const next = await reopened(origin, tab);
      assert.deepEqual(next.events, []);
      assert.equal(next.FS.text(LOG), `${text}new\n`);
    });
  }

  test("an entry not keyed by a path of the records and an offset is left alone, and the records open", async () => {
    const origin = makeOrigin();
    const db = await openDatabase(origin, "tavlo-records", 1, (made) => made.createObjectStore("chunks"));
    await writeAll(db, "chunks", (store) => {
      store.put(new TextEncoder().encode("row\n"), [LOG, 0]);
      store.put(new TextEncoder().encode("x"), "stray");
      store.put(new TextEncoder().encode("x"), ["/elsewhere/file.csv", 0]);
      store.put(new TextEncoder().encode("x"), [LOG + ".old", -1]);
    });
    const tab = await openedTab(origin);
    assert.deepEqual(tab.Module.tavloRecordFiles(), ["logs/kim.csv"]);
    assert.equal(tab.FS.text(LOG), "row\n");
    assert.deepEqual(tab.events, []);
    assert.equal((await storedChunks(origin)).length, 4);
  });

  test("a file of more than a thousand chunks is stored joined", async () => {
    const origin = makeOrigin();
    const db = await openDatabase(origin, "tavlo-records", 1, (made) => made.createObjectStore("chunks"));
    const rows = Array.from({ length: 1001 }, (_, index) => `${index}\n`);
    await writeAll(db, "chunks", (store) => {
      let offset = 0;
      for (const row of rows) {
        store.put(new TextEncoder().encode(row), [LOG, offset]);
        offset += row.length;
      }
    });
    const tab = await openedTab(origin);
    assert.equal(tab.FS.text(LOG), rows.join(""));
    assert.deepEqual(await storedChunks(origin), [{ key: [LOG, 0], text: rows.join("") }]);
  });

  test("records an older build kept in Emscripten's IDBFS are carried over once and the old database deleted", async () => {
    const origin = makeOrigin();
    const old = await openDatabase(origin, "/records", 21, (made) => made.createObjectStore("FILE_DATA"));
    await writeAll(old, "FILE_DATA", (store) => {
      store.put({ mode: 0o040777, timestamp: new Date() }, "/records/logs");
      store.put({ mode: 0o100666, contents: new TextEncoder().encode("kept\n") }, LOG);
      store.put({ mode: 0o100666, contents: new TextEncoder().encode("other\n") }, "/elsewhere/x.csv");
    });
    const tab = await openedTab(origin);
    assert.equal(tab.FS.text(LOG), "kept\n");
    assert.deepEqual(await storedChunks(origin), [{ key: [LOG, 0], text: "kept\n" }]);
    await eventually(async () => (await origin.indexedDB.databases()).map((found) => found.name).join() === "tavlo-records",
      "the old database deleted");
  });
});

describe("two tabs of the site", () => {
  test("the second waits and, asked to take over, gets the records once the first has ended its session, saved it and let go", async () => {
    const origin = makeOrigin();
    const first = await openedTab(origin, { onTaken: (tab) => tab.FS.appendFile(LOG, "session end\n") });
    first.FS.appendFile(LOG, "answer\n");
    const second = openTab(origin);
    second.open();
    await eventually(() => second.events.includes("tavlo-records-elsewhere"), "the second tab told");
    assert.ok(!second.calls.includes("opened"));
    second.Module.tavloTakeOver();
    await second.opened();
    assert.deepEqual(second.events, ["tavlo-records-elsewhere", "tavlo-records-mine"]);
    assert.deepEqual(first.calls, ["opened", "taken"]);
    assert.deepEqual(first.events, ["tavlo-records-elsewhere"]);
    assert.equal(second.FS.text(LOG), "answer\nsession end\n");
    // The first writes nothing more, and the timer that would have taken the lock by force finds
    // it handed over.
    first.FS.appendFile(LOG, "late\n");
    first.save();
    second.fireTimers();
    assert.equal(origin.locks.holder("tavlo-records"), second);
    assert.deepEqual((await storedChunks(origin)).map((chunk) => chunk.text).join(""), "answer\nsession end\n");
  });

  test("a first tab that does not answer loses the lock after five seconds and writes nothing once it wakes", async () => {
    const origin = makeOrigin();
    const first = await openedTab(origin, { channel: false });
    const second = openTab(origin);
    second.open();
    await eventually(() => second.events.includes("tavlo-records-elsewhere"), "the second tab told");
    second.Module.tavloTakeOver();
    assert.deepEqual(second.timers.map((timer) => timer.ms), [5000]);
    assert.ok(!first.calls.includes("taken"));
    second.fireTimers();
    await second.opened();
    await eventually(() => first.calls.includes("taken"), "the first tab told");
    assert.deepEqual(first.events, ["tavlo-records-elsewhere"]);
    first.FS.appendFile(LOG, "late\n");
    first.save();
    assert.deepEqual(await storedChunks(origin), []);
  });

  test("the first tab closing hands the records to the waiting one", async () => {
    const origin = makeOrigin();
    const first = await openedTab(origin);
    first.FS.appendFile(LOG, "row\n");
    first.save();
    await first.saved(1);
    const second = openTab(origin);
    second.open();
    await eventually(() => second.events.includes("tavlo-records-elsewhere"), "the second tab told");
    first.close();
    await second.opened();
    assert.equal(second.FS.text(LOG), "row\n");
  });

  test("a take-over asked before a reload is asked again by the reloaded page, once", async () => {
    const origin = makeOrigin();
    const first = await openedTab(origin);
    const second = openTab(origin, { sessionStorage: { "tavlo-take-over": "1" } });
    second.open();
    await second.opened();
    assert.ok(first.calls.includes("taken"));
    assert.equal(second.session.size, 0);
  });

  test("without the Web Locks API each tab opens the records", async () => {
    const origin = makeOrigin();
    const first = await openedTab(origin, { locks: false });
    const second = await openedTab(origin, { locks: false });
    assert.deepEqual([first.events, second.events], [[], []]);
  });
});

// Makes the object store's put fail as fail(put, args) says, for the run of check().
async function withFailingPut(fail, check) {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) { return fail.call(this, put, args); };
  try { await check(); } finally { IDBObjectStore.prototype.put = put; }
}

const quotaError = () => new DOMException("The quota has been exceeded.", "QuotaExceededError");

describe("storage full", () => {
  for (const { how, fail } of [
    {
      // As browsers report it: the transaction aborts at its commit with the quota's error.
      how: "a transaction the browser aborts for its quota",
      fail(put, args) {
        const request = put.apply(this, args);
        Object.defineProperty(this.transaction, "error", { value: quotaError(), configurable: true });
        this.transaction.abort();
        return request;
      },
    },
    { how: "a write that throws for its quota", fail() { throw quotaError(); } },
  ]) {
    test(`by ${how} keeps the records waiting, tells the page once, and the next save that goes through stores them all`, async () => {
      const origin = makeOrigin();
      const tab = await openedTab(origin);
      const players = "/records/players.csv";
      tab.FS.appendFile(players, "kim\n");
      tab.FS.appendFile(LOG, "row\n");
      tab.save();
      await tab.saved(1);
      await withFailingPut(fail, async () => {
        tab.FS.appendFile(LOG, "answer\n");
        tab.FS.appendFile(players, "lee\n");
        tab.save();
        await eventually(() => tab.events.includes("tavlo-records-full"), "the page told");
        tab.FS.appendFile(LOG, "more\n");
        tab.save();
        await eventually(() => tab.Module.tavloStorageStats.failed === 2, "the second save tried");
      });
      assert.deepEqual(tab.events, ["tavlo-records-full"]);
      assert.equal(tab.saves(), 1);
      assert.deepEqual((await storedChunks(origin)).map((chunk) => chunk.text), ["row\n", "kim\n"]);
      tab.FS.appendFile(LOG, "last\n");
      tab.save();
      await tab.saved(2);
      assert.deepEqual(tab.events, ["tavlo-records-full", "tavlo-records-room"]);
      assert.deepEqual(tab.warnings, ["the device's storage is full: records wait in memory until there is room"]);
      assert.deepEqual((await storedChunks(origin)).filter((chunk) => chunk.key[0] !== `${players}.stored`), [
        { key: [LOG, 0], text: "row\n" }, { key: [LOG, 4], text: "answer\nmore\nlast\n" },
        { key: [players, 0], text: "kim\nlee\n" },
      ]);
      const next = await reopened(origin, tab);
      assert.equal(next.FS.text(LOG), "row\nanswer\nmore\nlast\n");
      assert.equal(next.FS.text(players), "kim\nlee\n");
    });
  }
});

describe("storage refused", () => {
  for (const { how, fail } of [
    {
      how: "a write that throws",
      fail() { throw new DOMException("The database connection is closing.", "InvalidStateError"); },
    },
    {
      how: "a transaction the browser aborts",
      fail(put, args) { const request = put.apply(this, args); this.transaction.abort(); return request; },
    },
  ]) {
    test(`by ${how} is told to the page once, and the game plays on without saving`, async () => {
      const origin = makeOrigin();
      const tab = await openedTab(origin);
      tab.FS.appendFile(LOG, "row\n");
      await withFailingPut(fail, async () => {
        tab.save();
        await eventually(() => tab.events.includes("tavlo-records-refused"), "the page told");
      });
      tab.FS.appendFile(LOG, "more\n");
      tab.save();
      assert.deepEqual(tab.events, ["tavlo-records-refused"]);
      assert.equal(tab.warnings.length, 1);
      assert.match(tab.warnings[0], /^records are not kept on this device: /);
      assert.equal(tab.saves(), 0);
      assert.deepEqual(await storedChunks(origin), []);
    });
  }

  test("where the database cannot be opened, the page is told and the game starts without records", async () => {
    const origin = makeOrigin();
    (await openDatabase(origin, "tavlo-records", 2, (made) => made.createObjectStore("chunks"))).close();
    const tab = openTab(origin);
    tab.open();
    await tab.opened();
    assert.deepEqual(tab.events, ["tavlo-records-refused"]);
    assert.match(tab.warnings[0], /VersionError/);
    tab.FS.mkdirTree("/records/logs");
    tab.FS.appendFile(LOG, "row\n");
    tab.save();
    assert.equal(tab.saves(), 0);
  });
});
