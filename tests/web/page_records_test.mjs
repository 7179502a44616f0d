// The records' download: an archive any ZIP reader opens (Python's zipfile reads it here), named
// after the day, holding every log the program lists that has something in it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pageModule } from "./page_modules.mjs";

const { crc32 } = await pageModule("zip");
const { zipFiles } = await pageModule("zip");
const { archiveName, recordFiles } = await pageModule("records");

const bytes = (text) => new TextEncoder().encode(text);

test("the CRC-32 is the standard one", () => {
  assert.equal(crc32(bytes("123456789")), 0xCBF43926);
  assert.equal(crc32(new Uint8Array()), 0);
});

test("the archive opens in another reader with every file's name, bytes and time, Korean names and empty files too", async () => {
  const files = [
    { name: "sessions.csv", bytes: bytes("started_at,level\n2028-06-05T10:00:00,3\n") },
    { name: "players/p01/기록.csv", bytes: bytes("정답,오답\n3,1\n") },
    { name: "empty.txt", bytes: new Uint8Array() },
  ];
  const when = new Date(2028, 5, 5, 14, 7, 31);
  const work = mkdtempSync(join(tmpdir(), "tavlo-zip-"));
  try {
    const archive = join(work, "records.zip");
    writeFileSync(archive, Buffer.from(await zipFiles(files, when).arrayBuffer()));
    const read = JSON.parse(execFileSync("python3", ["-c", `
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    assert archive.testzip() is None
    print(json.dumps([[info.filename, archive.read(info).decode("utf-8"), list(info.date_time),
                       info.compress_type] for info in archive.infolist()]))
`, archive], { encoding: "utf8" }));
    assert.deepEqual(read, files.map((file) => [
      file.name, new TextDecoder().decode(file.bytes), [2028, 6, 5, 14, 7, 30], 0,
    ]));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test("the archive is named after the local day, with two-digit months and days", () => {
  assert.equal(archiveName(new Date(2028, 0, 9, 23, 59)), "tavlo-records-2028-01-09.zip");
  assert.equal(archiveName(new Date(2028, 11, 31)), "tavlo-records-2028-12-31.zip");
});

test("only the logs with something in them go into the archive, and none before the program lists them", () => {
  const stored = { "a.csv": bytes("x"), "b.csv": new Uint8Array(), "c.csv": null };
  assert.deepEqual(recordFiles(() => Object.keys(stored), (name) => stored[name]),
    [{ name: "a.csv", bytes: stored["a.csv"] }]);
  assert.deepEqual(recordFiles(undefined, undefined), []);
  assert.deepEqual(recordFiles(() => ["a.csv"], undefined), []);
});
