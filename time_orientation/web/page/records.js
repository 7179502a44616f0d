// The records on the page: the records screen's title, its lines for the screen reader and its
// download of every log as one archive; what the page says when the browser refuses to keep them,
// when the device's storage is full and when a stored record was damaged; and the hand-over when another tab holds them (the program's storage, web_host.cpp, says which).

import { byId, setLines } from "./dom.js";
import { downloadBlob } from "./files.js";
import { notify, withdraw } from "./notice.js";
import {
  NO_STORAGE_TEXT, NOTHING_TO_DOWNLOAD_TEXT, RECORDS_TITLE_TEXT, STORAGE_DAMAGED_TEXT,
  STORAGE_FULL_TEXT, STORAGE_SET_ASIDE_TEXT,
} from "./page_constants.js";
import { zipFiles } from "./zip.js";

// The archive's name for a download on day now: tavlo-records-YYYY-MM-DD.zip, in local time.
export function archiveName(now) {
  const day = [now.getFullYear(), now.getMonth() + 1, now.getDate()]
    .map((part) => String(part).padStart(2, "0")).join("-");
  return `tavlo-records-${day}.zip`;
}

// The files the program lists (list, read: its exports, absent before it has started), each with
// its bytes, leaving out the empty ones.
export function recordFiles(list, read) {
  return list && read ? list().map((name) => ({ name, bytes: read(name) }))
    .filter((file) => file.bytes && file.bytes.length > 0) : [];
}

// Every log in one archive named after today's date: the device's own two, each player's under
// players/<code>/, and the list of players beside them.
function downloadRecords() {
  const files = recordFiles(window.Module && window.Module.tavloRecordFiles,
    window.Module && window.Module.tavloReadRecord);
  if (files.length === 0) {
    notify(NOTHING_TO_DOWNLOAD_TEXT);
    return;
  }
  const now = new Date();
  downloadBlob(zipFiles(files, now), archiveName(now));
}

// What the page says of a damaged record in storage: that only what reads was loaded, and the
// files (by their names in the records) that keep the bytes after a gap, if any.
export function damagedText(setAside) {
  return setAside.length === 0 ? STORAGE_DAMAGED_TEXT
    : STORAGE_DAMAGED_TEXT + STORAGE_SET_ASIDE_TEXT + setAside.join(", ");
}

// The records screen of state: the canvas draws it, the page its title and its two buttons.
export function showRecords(state) {
  byId("records-title").textContent = state.recordsTitle || RECORDS_TITLE_TEXT;
  byId("records").hidden = !state.recordsVisible;
  setLines(byId("records-lines"), state.recordsLines);
}

// The records screen's own button, the download: its way back is one of the page's buttons back,
// which send what the game names.
export function recordsButtons() {
  byId("download-records").addEventListener("click", downloadRecords);
}

// What the program's storage tells the page.
export function followStorage() {
  // Said once: the game still plays, it only forgets.
  window.addEventListener("tavlo-records-refused", () => {
    notify(NO_STORAGE_TEXT);
  }, { once: true });
  // Said each time the storage fills up, and taken away once a save goes through again.
  window.addEventListener("tavlo-records-full", () => notify(STORAGE_FULL_TEXT));
  window.addEventListener("tavlo-records-room", () => withdraw(STORAGE_FULL_TEXT));
  window.addEventListener("tavlo-records-damaged", (event) => {
    notify(damagedText(event.detail.setAside));
  });

  // Another tab holds the records: this one says so and offers to take them over. A tab still
  // waiting asks the other to let go; a tab that let go starts again and asks the same.
  const elsewhere = byId("elsewhere");
  window.addEventListener("tavlo-records-elsewhere", () => {
    byId("loading").hidden = true;
    byId("take-over").disabled = false;
    elsewhere.hidden = false;
    byId("take-over").focus();
  });
  window.addEventListener("tavlo-records-mine", () => {
    delete window.Module.tavloTakeOver;
    elsewhere.hidden = true;
    byId("loading").hidden = false;
  });
  byId("take-over").addEventListener("click", () => {
    byId("take-over").disabled = true;
    if (window.Module.tavloTakeOver) {
      window.Module.tavloTakeOver();
      return;
    }
    try { sessionStorage.setItem("tavlo-take-over", "1"); } catch { /* asked again there */ }
    location.reload();
  });
}
