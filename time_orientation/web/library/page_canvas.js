// The page's canvas as the browser build's game reaches it, an Emscripten JavaScript library
// (linked with --js-library, called from web_host.cpp): the frame's changed areas put onto the
// canvas, and the canvas's place in the window from window.__mireloCanvasMetrics for pointer
// positions. What reaches the canvas is counted in window.__mireloPresented, for the browser tests.
mergeInto(LibraryManager.library, {
  // Each metric by its name, NaN where the page has none.
  tavlo_canvas_metric__sig: "di",
  tavlo_canvas_metric: function (name) {
    try {
      const metrics = window.__mireloCanvasMetrics;
      if (!metrics) return NaN;
      const value = metrics[UTF8ToString(name)];
      return (typeof value === "number") ? value : NaN;
    } catch { return NaN; }
  },
  tavlo_canvas_metrics_present__sig: "i",
  tavlo_canvas_metrics_present: function () {
    try { return window.__mireloCanvasMetrics ? 1 : 0; } catch { return 0; }
  },
  // pixels: the frame, XRGB8888 rows of pitch bytes; areas: count rectangles of four ints, x, y,
  // w and h.
  tavlo_put_canvas_areas__sig: "viiii",
  tavlo_put_canvas_areas: function (pixels, pitch, areas, count) {
    const canvas = Module["canvas"];
    if (!canvas) return;
    if (!Module.tavloContext) Module.tavloContext = canvas.getContext("2d");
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
  },
  tavlo_note_frame_ms__sig: "vd",
  tavlo_note_frame_ms: function (ms) {
    const stats = window.__mireloPresented || (window.__mireloPresented = { frames: 0, pixels: 0, last: 0 });
    stats.frameMs = ms;
  },
});
