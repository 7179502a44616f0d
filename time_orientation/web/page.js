// The host page of the browser build: shows the game's menu, top bar, toast, dialogs and texts as
// page elements over the canvas, from the JSON state the game hands over, and gives the game the
// page's button presses as actions. Texts are always set as text, never parsed as markup.
(function () {
  "use strict";

  const WIDTH = 1440;
  const HEIGHT = 900;
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("canvas");
  const byId = (id) => document.getElementById(id);
  const actions = [];
  const pointer = { clientX: null, clientY: null };

  // The stage keeps the game's logical 1440 x 900 coordinates and is scaled to fit the window, so
  // every block is placed at its own coordinates.
  function fitStage() {
    const scale = Math.min(window.innerWidth / WIDTH, window.innerHeight / HEIGHT);
    const left = (window.innerWidth - WIDTH * scale) / 2;
    const top = (window.innerHeight - HEIGHT * scale) / 2;
    stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
  }
  window.addEventListener("resize", fitStage);
  fitStage();

  // The game sleeps while nothing moves; anything it could answer wakes it for the next frame.
  function wake() {
    if (window.Module && typeof window.Module._tavlo_wake === "function") {
      window.Module._tavlo_wake();
    }
  }
  for (const type of ["keydown", "keyup", "pointerdown", "pointerup", "wheel", "touchstart",
    "resize", "focus", "blur", "visibilitychange"]) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  }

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

  function setLines(element, lines) {
    element.replaceChildren(...lines.map((line) => {
      const row = document.createElement("div");
      row.textContent = line;
      return row;
    }));
  }

  function showBlocks(blocks) {
    byId("blocks").replaceChildren(...blocks.map((block) => {
      const element = document.createElement("div");
      element.className = "block";
      element.textContent = block.text;
      Object.assign(element.style, {
        left: `${block.x}px`, top: `${block.y}px`, width: `${block.w}px`, height: `${block.h}px`,
        fontSize: `${block.fontSize}px`, fontWeight: String(block.fontWeight), color: block.color,
        padding: `${block.paddingY}px ${block.paddingX}px`, lineHeight: String(block.lineHeight),
      });
      return element;
    }));
  }

  let lastToast = "";
  function show(state) {
    byId("loading").hidden = true;
    byId("menu").hidden = !state.menuVisible;
    byId("hud").hidden = !state.hudVisible;
    setLines(byId("hud-left"), state.leftLines);
    setLines(byId("hud-right"), state.rightLines);
    byId("hud-center").textContent = state.centerLine;
    showBlocks(state.contentBlocks);
    if (state.toastText !== lastToast) {
      byId("toast").textContent = state.toastText;
      lastToast = state.toastText;
    }
    const modal = byId("modal");
    const wasOpen = !modal.hidden;
    modal.hidden = !state.modalVisible;
    byId("modal-kicker").textContent = state.modalKicker;
    byId("modal-title").textContent = state.modalTitle;
    byId("modal-body").textContent = state.modalBody;
    setLines(byId("modal-lines"), state.modalLines);
    for (const [id, action, label] of [
      ["modal-primary", state.primaryAction, state.primaryLabel],
      ["modal-secondary", state.secondaryAction, state.secondaryLabel],
    ]) {
      const button = byId(id);
      button.hidden = !action;
      button.dataset.action = action;
      button.textContent = label;
    }
    // The game's own keys (Space, Esc, I, the arrows) reach it while the canvas has the focus;
    // the page's buttons stay one Tab away.
    if (document.activeElement === document.body || (wasOpen && modal.hidden)) {
      canvas.focus();
    }
  }

  function act(action) {
    actions.push(action);
    wake();
  }
  byId("start").addEventListener("click", () => act("start"));
  for (const id of ["modal-primary", "modal-secondary"]) {
    byId(id).addEventListener("click", (event) => act(event.currentTarget.dataset.action));
  }

  window.__mireloGameUi = {
    consumeAction() {
      return actions.length > 0 ? actions.shift() : null;
    },
    setState(text) {
      show(JSON.parse(text));
    },
    focusCanvas() {
      canvas.focus();
    },
  };

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();
