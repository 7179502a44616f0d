// The browser build's reach into the host page: window.__mireloGameUi for the bridge and
// window.__mireloCanvasMetrics for pointer positions, both looked up afresh at every use. Every
// call is guarded in the page's own language, so a missing or throwing page object only means "no
// answer". Compiled into the browser build alone.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "web_host.h"

#include "platform_speaker.h"
#include "utf8.h"

// clang-format off
EM_JS(int, tavlo_host_present, (), {
    try { return (typeof window !== 'undefined' && window.__mireloGameUi) ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(void, tavlo_host_focus_canvas, (), {
    try { window.__mireloGameUi.focusCanvas(); } catch (e) {}
});
EM_JS(char*, tavlo_host_consume_action, (), {
    try {
        const action = window.__mireloGameUi.consumeAction();
        if (!action) return 0;
        return allocateUTF8(String(action));
    } catch (e) { return 0; }
});
EM_JS(int, tavlo_speech_has_korean, (), {
    try { return window.__mireloSpeech.hasKorean() ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(void, tavlo_speech_speak, (const char* lines, int pace), {
    try { window.__mireloSpeech.speak(UTF8ToString(lines), pace); } catch (e) {}
});
EM_JS(void, tavlo_speech_stop, (), {
    try { window.__mireloSpeech.stop(); } catch (e) {}
});
EM_JS(int, tavlo_speech_speaking, (), {
    try { return window.__mireloSpeech.speaking() ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(void, tavlo_play_notes, (const double* notes, int count), {
    try {
        const list = [];
        for (let index = 0; index < count; ++index) {
            list.push([HEAPF64[(notes >> 3) + 2 * index], HEAPF64[(notes >> 3) + 2 * index + 1]]);
        }
        window.__mireloSpeech.play(list);
    } catch (e) {}
});
// The bytes as they are: a text decoder would drop the tables' byte-order mark.
EM_JS(void, tavlo_files_download, (const char* name, const char* bytes, int size, const char* type), {
    try {
        window.__mireloFiles.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), UTF8ToString(type));
    } catch (e) {}
});
EM_JS(void, tavlo_files_print, (const char* html), {
    try { window.__mireloFiles.print(UTF8ToString(html)); } catch (e) {}
});
EM_JS(void, tavlo_page_open, (const char* address), {
    try { window.__mireloFiles.open(UTF8ToString(address)); } catch (e) {}
});
EM_JS(char*, tavlo_site_build, (), {
    try {
        const build = window.__tavloSite && window.__tavloSite.build;
        return build ? allocateUTF8(String(build)) : 0;
    } catch (e) { return 0; }
});
EM_JS(int, tavlo_site_waiting, (), {
    try { return window.__tavloSite && window.__tavloSite.waiting ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(void, tavlo_host_set_state, (const char* text), {
    try { window.__mireloGameUi.setState(UTF8ToString(text)); } catch (e) {}
});
EM_JS(double, tavlo_canvas_metric, (const char* name), {
    try {
        const metrics = window.__mireloCanvasMetrics;
        if (!metrics) return NaN;
        const value = metrics[UTF8ToString(name)];
        return (typeof value === 'number') ? value : NaN;
    } catch (e) { return NaN; }
});
// Counts what reaches the canvas in window.__mireloPresented, for the browser tests.
EM_JS(void, tavlo_put_canvas_areas, (const void* pixels, int pitch, const int* areas, int count), {
    const canvas = Module['canvas'];
    if (!canvas) return;
    if (!Module.tavloContext) Module.tavloContext = canvas.getContext('2d');
    const context = Module.tavloContext;
    const stats = window.__mireloPresented || (window.__mireloPresented = { frames: 0, pixels: 0, last: 0 });
    let copied = 0;
    for (let index = 0; index < count; ++index) {
        const base = (areas >> 2) + 4 * index;
        const x = HEAP32[base], y = HEAP32[base + 1], w = HEAP32[base + 2], h = HEAP32[base + 3];
        if (w <= 0 || h <= 0) continue;
        const image = context.createImageData(w, h);
        const target = new Uint32Array(image.data.buffer);
        for (let row = 0; row < h; ++row) {
            const source = new Uint32Array(HEAPU8.buffer, pixels + (y + row) * pitch + x * 4, w);
            const offset = row * w;
            for (let column = 0; column < w; ++column) {
                // 0x00RRGGBB in, the canvas's bytes R, G, B, A out.
                const pixel = source[column];
                target[offset + column] = 0xFF000000 | ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
            }
        }
        context.putImageData(image, x, y);
        copied += w * h;
    }
    stats.frames += 1;
    stats.pixels += copied;
    stats.last = copied;
});
EM_JS(void, tavlo_note_frame_ms, (double ms), {
    const stats = window.__mireloPresented || (window.__mireloPresented = { frames: 0, pixels: 0, last: 0 });
    stats.frameMs = ms;
});
EM_JS(int, tavlo_canvas_metrics_present, (), {
    try { return window.__mireloCanvasMetrics ? 1 : 0; } catch (e) { return 0; }
});
// Keeps the records folder in the browser's IndexedDB, in the database "tavlo-records": each file
// as chunks keyed [path, offset], so a save stores only what was appended since the last one (an
// answer costs the same in the fifth year as on the first day), and a file replaced whole (another
// node) or cut shorter is stored whole again. Loading joins each file's chunks into the in-memory
// folder, and a file of many chunks is joined in storage too, then calls tavlo_records_opened().
// Records an older build kept through Emscripten's IDBFS (a database named after the folder) are
// carried over once, in one transaction, before the old database is deleted, so a page closed
// during that step loses nothing. Saves run one at a time: one asked for during another runs after
// it. Where storage is refused the game still plays, and the page hears of it once through the
// "tavlo-records-refused" event. Module.tavloStorageStats counts the bytes and the time of the
// last save. One tab of the site holds the records (the Web Locks API): another says so (the
// "tavlo-records-elsewhere" event) and waits until the first closes or, asked through
// Module.tavloTakeOver, ends its session, saves it and lets go; the waiting tab then loads them
// ("tavlo-records-mine"). A tab that let go saves nothing more. Where the API is missing, each tab
// opens the records as before. No loop here takes its values apart ("for (const [a, b] of ...)"):
// this toolchain's minifier breaks that form.
EM_JS(void, tavlo_open_records, (const char* folder), {
    const directory = UTF8ToString(folder);
    const STORE = 'chunks';
    const OLD_STORE = 'FILE_DATA';
    const JOIN_OVER = 1000;
    let db = null;
    let refused = false;
    const refuse = (reason) => {
        if (refused) return;
        refused = true;
        console.warn('records are not kept on this device: ' + reason);
        window.dispatchEvent(new CustomEvent('tavlo-records-refused'));
    };
    const opened = () => { if (!released) _tavlo_records_opened(); };
    // What storage holds of each file: the node it came from and its length.
    const stored = new Map();
    const stats = Module.tavloStorageStats = { saves: 0, bytes: 0, ms: 0 };
    const files = (folder) => {
        const found = [];
        for (const name of FS.readdir(folder)) {
            if (name === '.' || name === '..') continue;
            const path = folder + '/' + name;
            const mode = FS.stat(path).mode;
            if (FS.isDir(mode)) found.push(...files(path));
            else if (FS.isFile(mode)) found.push(path);
        }
        return found;
    };
    const readPart = (path, offset, length) => {
        const bytes = new Uint8Array(length);
        const stream = FS.open(path, 'r');
        try { FS.read(stream, bytes, 0, length, offset); } finally { FS.close(stream); }
        return bytes;
    };
    const wholeRange = (path) => IDBKeyRange.bound([path, 0], [path, Infinity]);

    // The list of players is shared by every tab of this site: another tab may have saved its own
    // since this one loaded. Within the same transaction the stored list is handed to the game,
    // which lays this tab's changes over it, and the merged list is what gets stored.
    const playersPath = directory + '/players.csv';
    const mergePlayers = (store, write) => {
        const got = store.get([playersPath, 0]);
        got.onsuccess = () => {
            const storedList = got.result ? new Uint8Array(got.result) : new Uint8Array(0);
            FS.writeFile(playersPath + '.stored', storedList);
            _tavlo_merge_players();
            const merged = FS.readFile(playersPath);
            const node = FS.stat(playersPath);
            write.ino = node.ino;
            write.size = node.size;
            write.bytes = merged;
            store.delete(wholeRange(playersPath));
            store.put(merged, [playersPath, 0]);
        };
    };

    let busy = false;
    let again = false;
    // Set once this tab has handed the records to another: it writes nothing more.
    let released = false;
    // Called once the saves asked for so far are done (or cannot be).
    const waiters = [];
    const settle = () => { while (waiters.length > 0) waiters.shift()(); };
    const save = () => {
        if (refused || !db || released) { settle(); return; }
        if (busy) { again = true; return; }
        const started = performance.now();
        const writes = [];
        for (const path of files(directory)) {
            const node = FS.stat(path);
            const before = stored.get(path);
            if (before && before.ino === node.ino && before.size === node.size) continue;
            const whole = !before || before.ino !== node.ino || node.size < before.size;
            const offset = whole ? 0 : before.size;
            writes.push({ path, whole, offset, ino: node.ino, size: node.size,
                          bytes: readPart(path, offset, node.size - offset) });
        }
        // Files gone from the folder (a damaged list set aside) go from storage too.
        const gone = [];
        for (const path of stored.keys()) {
            if (!FS.analyzePath(path).exists) gone.push(path);
        }
        if (writes.length === 0 && gone.length === 0) { settle(); return; }
        busy = true;
        let transaction;
        try {
            transaction = db.transaction(STORE, 'readwrite');
            const store = transaction.objectStore(STORE);
            for (const path of gone) store.delete(wholeRange(path));
            for (const write of writes) {
                if (write.path === playersPath) {
                    mergePlayers(store, write);
                    continue;
                }
                if (write.whole) store.delete(wholeRange(write.path));
                store.put(write.bytes, [write.path, write.offset]);
            }
        } catch (e) {
            busy = false;
            refuse(e);
            settle();
            return;
        }
        transaction.oncomplete = () => {
            for (const path of gone) stored.delete(path);
            for (const write of writes) stored.set(write.path, { ino: write.ino, size: write.size });
            stats.saves += 1;
            stats.bytes = writes.reduce((sum, write) => sum + write.bytes.length, 0);
            stats.ms = performance.now() - started;
            busy = false;
            if (again) { again = false; save(); } else settle();
        };
        transaction.onabort = () => { busy = false; refuse(transaction.error); settle(); };
    };
    Module.tavloSaveRecords = save;
    // The files of the records for the page to pack, by their names in the folder; the device
    // settings (the corner PIN, the centre's password) stay on the device, and so do the sealed
    // sessions waiting for the centre, which only the centre can read.
    Module.tavloRecordFiles = () => files(directory)
        .map((path) => path.substring(directory.length + 1))
        .filter((name) => name !== 'settings.csv' && !name.endsWith('.part') &&
                          !name.endsWith('.stored') && !name.startsWith('outbox/'))
        .sort();
    Module.tavloReadRecord = (name) => {
        try { return FS.readFile(directory + '/' + name); } catch (e) { return null; }
    };
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') save();
    });
    window.addEventListener('pagehide', (event) => {
        // A page that is really going away closes its session first.
        if (!event.persisted) _tavlo_page_closing();
        save();
    });

    // The chunks of each file joined into the in-memory folder; a file of many chunks is stored
    // joined.
    const load = () => {
        const joined = new Map();
        const transaction = db.transaction(STORE, 'readonly');
        const cursor = transaction.objectStore(STORE).openCursor();
        cursor.onsuccess = () => {
            const at = cursor.result;
            if (at) {
                const path = at.key[0];
                const offset = at.key[1];
                const file = joined.get(path) || { parts: [], size: 0, chunks: 0 };
                const bytes = new Uint8Array(at.value);
                // Chunks follow each other; one that overlaps the end gives only its new bytes.
                if (offset <= file.size && offset + bytes.length > file.size) {
                    file.parts.push(bytes.subarray(file.size - offset));
                    file.size = offset + bytes.length;
                }
                file.chunks += 1;
                joined.set(path, file);
                at.continue();
                return;
            }
            const rejoin = [];
            for (const path of joined.keys()) {
                const file = joined.get(path);
                const whole = new Uint8Array(file.size);
                let at = 0;
                for (const part of file.parts) { whole.set(part, at); at += part.length; }
                FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
                FS.writeFile(path, whole);
                stored.set(path, { ino: FS.stat(path).ino, size: file.size });
                if (file.chunks > JOIN_OVER) rejoin.push({ path, bytes: whole });
            }
            if (rejoin.length === 0) { opened(); return; }
            const write = db.transaction(STORE, 'readwrite');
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
            const cursor = old.transaction(OLD_STORE, 'readonly').objectStore(OLD_STORE).openCursor();
            cursor.onsuccess = () => {
                const at = cursor.result;
                if (at) {
                    const entry = at.value;
                    if (entry && entry.contents && FS.isFile(entry.mode) &&
                        String(at.key).startsWith(directory + '/')) {
                        entries.push({ path: String(at.key), bytes: new Uint8Array(entry.contents) });
                    }
                    at.continue();
                    return;
                }
                old.close();
                if (entries.length === 0) { indexedDB.deleteDatabase(directory); done(); return; }
                const write = db.transaction(STORE, 'readwrite');
                for (const file of entries) write.objectStore(STORE).put(file.bytes, [file.path, 0]);
                write.oncomplete = () => { indexedDB.deleteDatabase(directory); done(); };
                write.onabort = () => done();  // the old records stay for the next start
            };
            cursor.onerror = () => { old.close(); done(); };
        };
    };

    const begin = () => { try {
        FS.mkdirTree(directory);
        const request = indexedDB.open('tavlo-records', 1);
        request.onupgradeneeded = () => request.result.createObjectStore(STORE);
        request.onerror = () => { refuse(request.error); opened(); };
        request.onsuccess = () => {
            db = request.result;
            const count = db.transaction(STORE, 'readonly').objectStore(STORE).count();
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
    } };

    const LOCK = 'tavlo-records';
    const locks = navigator.locks;
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;
    const tell = (name) => window.dispatchEvent(new CustomEvent(name));
    let letGo = null;
    // Holds the lock (its promise) until this tab hands the records over.
    const hold = () => new Promise((resolve) => { letGo = resolve; begin(); });
    // The lock was taken from this tab: nothing it writes from now on is saved.
    const stopWriting = () => {
        released = true;
        letGo = null;
        _tavlo_records_taken();
        tell('tavlo-records-elsewhere');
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
            tell('tavlo-records-elsewhere');
            release();
        });
        save();
    };
    if (channel) channel.onmessage = (event) => { if (event.data === 'hand-over') handOver(); };
    if (!locks) { begin(); return; }
    const wait = () => {
        tell('tavlo-records-elsewhere');
        const queued = new AbortController();
        const mine = () => { tell('tavlo-records-mine'); return hold(); };
        locks.request(LOCK, { signal: queued.signal }, mine).catch(lost);
        Module.tavloTakeOver = () => {
            if (channel) channel.postMessage('hand-over');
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
            asked = sessionStorage.getItem('tavlo-take-over');
            sessionStorage.removeItem('tavlo-take-over');
        } catch (e) {}
        if (asked) Module.tavloTakeOver();
    };
    locks.request(LOCK, { ifAvailable: true }, (lock) => (lock ? hold() : wait())).catch(lost);
});
EM_JS(void, tavlo_save_records, (), {
    if (Module.tavloSaveRecords) Module.tavloSaveRecords();
});
// clang-format on

namespace {

// A text the page allocated on the program's heap (allocateUTF8), freed once copied; absent for
// none.
std::optional<std::string> taken_text(char* allocated) {
    if (allocated == nullptr) {
        return std::nullopt;
    }
    std::string text(allocated);
    std::free(allocated);
    return text;
}

class PageGameUi final : public HostGameUi {
public:
    void focusCanvas() override { tavlo_host_focus_canvas(); }
    HostValue consumeAction() override {
        std::optional<std::string> action = taken_text(tavlo_host_consume_action());
        if (!action) {
            return std::monostate{};
        }
        return std::move(*action);
    }
    void setState(const std::string& text) override { tavlo_host_set_state(text.c_str()); }
};

class PageLink final : public HostLink {
public:
    HostGameUi* find_host() override { return tavlo_host_present() != 0 ? &page_ : nullptr; }

private:
    PageGameUi page_;
};

class PageCanvasMetrics final : public CanvasMetricsSource {
public:
    std::optional<CanvasMetrics> read_canvas_metrics() const override {
        if (tavlo_canvas_metrics_present() == 0) {
            return std::nullopt;
        }
        const auto field = [](const char* name) -> std::optional<double> {
            const double value = tavlo_canvas_metric(name);
            return std::isnan(value) ? std::nullopt : std::optional<double>(value);
        };
        CanvasMetrics metrics;
        metrics.left = field("left");
        metrics.top = field("top");
        metrics.width = field("width");
        metrics.height = field("height");
        metrics.clientX = field("clientX");
        metrics.clientY = field("clientY");
        metrics.viewportWidth = field("viewportWidth");
        metrics.viewportHeight = field("viewportHeight");
        return metrics;
    }
};

}  // namespace

HostLink& browser_host_link() {
    static PageLink link;
    return link;
}

void put_canvas_areas(SDL_Surface* frame, const std::vector<Rect>& areas) {
    if (areas.empty()) {
        return;
    }
    // Rect is four ints, x, y, w and h, laid out as the page's code reads them.
    static_assert(sizeof(Rect) == 4 * sizeof(int));
    tavlo_put_canvas_areas(frame->pixels, frame->pitch, &areas.front().x,
                           static_cast<int>(areas.size()));
}

void note_frame_time(double milliseconds) {
    tavlo_note_frame_ms(milliseconds);
}

void open_browser_records(const std::filesystem::path& folder) {
    tavlo_open_records(path_to_utf8(folder).c_str());
}

void save_browser_records() {
    tavlo_save_records();
}

const CanvasMetricsSource& browser_canvas_metrics() {
    static const PageCanvasMetrics metrics;
    return metrics;
}

const CanvasMetricsSource* web_canvas_metrics_source() {
    return &browser_canvas_metrics();
}

namespace {

// The page's voice: sentences go over one per line, the pace as 0, 1 or 2.
class PageSpeaker : public Speaker {
public:
    bool has_korean_voice() const override { return tavlo_speech_has_korean() != 0; }
    void speak(const std::vector<std::string>& sentences, SpeechPace pace) override {
        std::string lines;
        for (const std::string& sentence : sentences) {
            lines += sentence;
            lines += '\n';
        }
        tavlo_speech_speak(lines.c_str(), static_cast<int>(pace));
    }
    void stop() override { tavlo_speech_stop(); }
    bool speaking() const override { return tavlo_speech_speaking() != 0; }
    std::string_view how_to_add_voice() const override {
        return "기기의 설정에서 한국어 음성(텍스트 음성 변환)을 추가하거나 다른 브라우저를 쓰세요.";
    }
};

class PageSounds : public SoundPlayer {
public:
    void play(GameSound sound) override {
        // The notes as hertz and seconds, one pair after another.
        std::vector<double> pairs;
        for (const SoundNote& note : sound_notes(sound)) {
            pairs.push_back(note.hertz);
            pairs.push_back(note.seconds);
        }
        tavlo_play_notes(pairs.data(), static_cast<int>(pairs.size() / 2));
    }
};

}  // namespace

std::shared_ptr<Speaker> browser_speaker() {
    return std::make_shared<PageSpeaker>();
}

std::shared_ptr<Speaker> platform_speaker() {
    return browser_speaker();
}

std::shared_ptr<SoundPlayer> browser_sounds() {
    return std::make_shared<PageSounds>();
}

void page_download(std::string_view name, std::string_view text, std::string_view type) {
    tavlo_files_download(std::string(name).c_str(), text.data(), static_cast<int>(text.size()),
                         std::string(type).c_str());
}

void page_print(std::string_view html) {
    tavlo_files_print(std::string(html).c_str());
}

std::string page_site_build() {
    return taken_text(tavlo_site_build()).value_or(std::string());
}

bool page_site_newer_waiting() {
    return tavlo_site_waiting() != 0;
}

void page_open(std::string_view address) {
    tavlo_page_open(std::string(address).c_str());
}
