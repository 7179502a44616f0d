// The stage: the game's logical screen (page_constants.js has its size, the browser build's own),
// scaled to fit the window, and where on the window the canvas and the last press lie, which the
// game reads as window.__mireloCanvasMetrics to turn a press into logical pixels.

import { SCREEN_HEIGHT, SCREEN_WIDTH } from "./page_constants.js";

// A portrait screen that would show the stage smaller than this asks to turn the device.
const SMALLEST_PORTRAIT_SCALE = 0.6;

// Where the stage goes in a window of width x height CSS pixels: scaled to fit whole, centred,
// and whether the page asks to turn the device instead.
export function stageFit(width, height, logical = { width: SCREEN_WIDTH, height: SCREEN_HEIGHT }) {
  const scale = Math.min(width / logical.width, height / logical.height);
  return {
    scale,
    left: (width - logical.width * scale) / 2,
    top: (height - logical.height * scale) / 2,
    turn: height > width && scale < SMALLEST_PORTRAIT_SCALE,
  };
}

// Every block on the stage is placed at its own logical coordinates, so the stage is scaled as a
// whole. The prompt to turn the device lies outside the stage, so its text keeps its size.
export function fitStage(stage, turn) {
  const fit = stageFit(window.innerWidth, window.innerHeight);
  stage.style.transform = `translate(${fit.left}px, ${fit.top}px) scale(${fit.scale})`;
  turn.hidden = !fit.turn;
}

// Keeps where the last press went down and offers the canvas's place with it, as the game expects
// window.__mireloCanvasMetrics.
export function offerCanvasMetrics(canvas) {
  const pointer = { clientX: null, clientY: null };
  window.addEventListener("pointerdown", (event) => {
    pointer.clientX = event.clientX;
    pointer.clientY = event.clientY;
  }, true);
  Object.defineProperty(window, "__mireloCanvasMetrics", {
    get() {
      const box = canvas.getBoundingClientRect();
      return {
        left: box.left, top: box.top, width: box.width, height: box.height,
        clientX: pointer.clientX, clientY: pointer.clientY,
        viewportWidth: window.innerWidth, viewportHeight: window.innerHeight,
      };
    },
  });
}
