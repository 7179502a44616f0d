// The browser build's smaller Emscripten libraries under Node: the frame's pixels as they reach
// the canvas, and the request the centre's fetch sends and the answer it keeps for the game.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { eventually, loadLibrary } from "./page_harness.mjs";

describe("the canvas", () => {
  test("gets only the areas asked for, each pixel from 0x00RRGGBB to the canvas's R, G, B, A", () => {
    // A frame of 4 x 2 pixels, its rows 16 bytes apart, laid on the heap at byte 64; the areas at
    // byte 256.
    const heap = new ArrayBuffer(1024);
    const HEAPU8 = new Uint8Array(heap);
    const HEAP32 = new Int32Array(heap);
    const pixels = new Uint32Array(heap, 64, 8);
    pixels.set([0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203, 0x040506, 0x070809]);
    HEAP32.set([1, 0, 2, 2, 0, 0, 0, 5], 256 / 4);
    const put = [];
    const context = {
      createImageData: (width, height) => ({ width, height, data: new Uint8ClampedArray(width * height * 4) }),
      putImageData: (image, x, y) => put.push({ x, y, width: image.width, bytes: [...image.data] }),
    };
    const window = {};
    const Module = { canvas: { getContext: (kind) => (kind === "2d" ? context : null) } };
    const library = loadLibrary("time_orientation/web/library/page_canvas.js", { window, Module, HEAP32, HEAPU8 });
    library.tavlo_put_canvas_areas(64, 16, 256, 2);
    assert.deepEqual(put, [{
      x: 1, y: 0, width: 2,
      bytes: [0x44, 0x55, 0x66, 0xFF, 0x77, 0x88, 0x99, 0xFF, 0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0xFF],
    }]);
    assert.deepEqual(window.__mireloPresented, { frames: 1, pixels: 4, last: 4 });
  });
});

describe("the centre's fetch", () => {
  const heap = new Uint8Array(1024);
  let end = 8;
  const string = (text) => {
    const bytes = new TextEncoder().encode(text);
    heap.set(bytes, end);
    heap[end + bytes.length] = 0;
    end += bytes.length + 1;
    return end - bytes.length - 1;
  };
  const UTF8ToString = (at) => new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at)));
  // The library with a fetch that answers as answer(address, options) says.
  function withFetch(answer) {
    const sent = [];
    const runtime = {
      window: {}, UTF8ToString, HEAPU8: heap, woken: 0,
      fetch: (address, options) => { sent.push({ address, options }); return answer(address, options); },
    };
    runtime.Module = { _tavlo_wake: () => { runtime.woken += 1; } };
    return { runtime, sent, library: loadLibrary("time_orientation/platform/page_fetch.js", runtime) };
  }

  test("sends the headers, no redirect, cache or cookies, and keeps the answer until the game takes it", async () => {
    const { runtime, sent, library } = withFetch(async () => ({
      status: 207, arrayBuffer: async () => new TextEncoder().encode("<multistatus/>").buffer,
    }));
    const body = string("PUT body");
    library.tavlo_fetch_begin(string("PUT"), string("https://centre.example/tavlo/a.csv"),
      string("Authorization: Basic eDp5\nDepth: 1\nnot a header\n"), body, 8);
    assert.equal(library.tavlo_fetch_status(), -1);
    await eventually(() => library.tavlo_fetch_status() !== -1, "the answer");
    assert.equal(sent.length, 1);
    const { address, options } = sent[0];
    assert.equal(address, "https://centre.example/tavlo/a.csv");
    assert.deepEqual({ ...options, body: new TextDecoder().decode(options.body) }, {
      method: "PUT", headers: { Authorization: "Basic eDp5", Depth: "1" }, redirect: "error",
      cache: "no-store", credentials: "omit", body: "PUT body",
    });
    assert.equal(library.tavlo_fetch_status(), 207);
    assert.equal(library.tavlo_fetch_size(), 14);
    await eventually(() => runtime.woken === 1, "the game woken");
    library.tavlo_fetch_take(512);
    assert.equal(new TextDecoder().decode(heap.subarray(512, 526)), "<multistatus/>");
    assert.equal(runtime.window.__mireloFetch, null);
  });

  for (const { how, answer } of [
    { how: "a network that fails", answer: async () => { throw new TypeError("Failed to fetch"); } },
    { how: "a fetch that throws at once", answer: () => { throw new TypeError("Invalid URL"); } },
  ]) {
    test(`answers status 0 with the failure for ${how}, and sends no body for none`, async () => {
      const { runtime, sent, library } = withFetch(answer);
      library.tavlo_fetch_begin(string("GET"), string("x"), string(""), 0, 0);
      await eventually(() => library.tavlo_fetch_status() !== -1, "the answer");
      assert.equal(sent[0].options.body, undefined);
      assert.equal(library.tavlo_fetch_status(), 0);
      assert.equal(library.tavlo_fetch_size(), 0);
      assert.match(runtime.window.__mireloFetch.failure, /^TypeError: /);
    });
  }
});
