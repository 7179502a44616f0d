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
  // On a portrait screen that would shrink the stage below 0.6 the page asks to turn the device;
  // the prompt lies outside the stage, so its text keeps its size.
  function fitStage() {
    const scale = Math.min(window.innerWidth / WIDTH, window.innerHeight / HEIGHT);
    const left = (window.innerWidth - WIDTH * scale) / 2;
    const top = (window.innerHeight - HEIGHT * scale) / 2;
    stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    byId("turn").hidden = !(window.innerHeight > window.innerWidth && scale < 0.6);
  }
  window.addEventListener("resize", fitStage);
  fitStage();

  // The game sleeps while nothing moves; anything it could answer wakes it for the next frame.
  // Before the WebAssembly runtime has started there is nothing to wake (and calling in would throw).
  let runtimeReady = false;
  function wake() {
    if (runtimeReady && window.Module && typeof window.Module._tavlo_wake === "function") {
      window.Module._tavlo_wake();
    }
  }
  for (const type of ["keydown", "keyup", "pointerdown", "pointerup", "wheel", "touchstart",
    "resize", "focus", "blur", "visibilitychange"]) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  }

  // Reading aloud with the browser's own Korean voice (the Web Speech API), one utterance a
  // sentence (long ones stop in some browsers), and the game's two sounds through Web Audio. A
  // voice list that arrives late is taken when it comes. Only a voice on the device itself reads:
  // a voice of a speech service would send the toasts and the scores off the device. Nothing is
  // read without a Korean voice.
  window.__mireloSpeech = (() => {
    const synth = window.speechSynthesis;
    let korean = null;
    let reading = 0;  // which reading the utterances in flight belong to
    let left = 0;     // utterances of the current reading not yet ended
    let audio = null;
    let rest = 0;
    function pick() {
      try {
        korean = synth.getVoices().find((voice) =>
          /^ko([-_]|$)/i.test(voice.lang || "") && voice.localService !== false) || null;
      } catch {
        korean = null;
      }
    }
    if (synth) {
      pick();
      synth.addEventListener("voiceschanged", () => {
        pick();
        wake();
      });
    }
    return {
      hasKorean: () => korean !== null,
      speak(lines, pace) {
        if (!korean) return;
        synth.cancel();
        const mine = ++reading;
        const sentences = lines.split("\n").filter((line) => line.trim());
        left = sentences.length;
        for (const sentence of sentences) {
          const utterance = new SpeechSynthesisUtterance(sentence);
          utterance.voice = korean;
          utterance.lang = korean.lang || "ko-KR";
          utterance.rate = [0.8, 1.0, 1.2][pace] ?? 1.0;
          const over = () => {
            if (mine !== reading) return;
            left = Math.max(0, left - 1);
            if (left === 0) wake();
          };
          utterance.addEventListener("end", over);
          utterance.addEventListener("error", over);
          synth.speak(utterance);
        }
      },
      stop() {
        if (left === 0) return;
        ++reading;
        left = 0;
        synth.cancel();
      },
      speaking: () => left > 0,
      // The game's notes, [hertz, seconds] one after another.
      play(notes) {
        if (!window.AudioContext) return;
        audio = audio || new AudioContext();
        audio.resume();
        const start = audio.currentTime + 0.02;
        let at = 0;
        for (const [hertz, length] of notes) {
          const tone = audio.createOscillator();
          const level = audio.createGain();
          tone.frequency.value = hertz;
          level.gain.setValueAtTime(0, start + at);
          level.gain.linearRampToValueAtTime(0.2, start + at + 0.005);
          level.gain.exponentialRampToValueAtTime(0.001, start + at + length);
          tone.connect(level).connect(audio.destination);
          tone.start(start + at);
          tone.stop(start + at + length);
          at += length;
        }
        // The audio thread rests again once the sound is over, so a still page stays cheap.
        clearTimeout(rest);
        rest = setTimeout(() => audio.suspend(), 1500);
      },
    };
  })();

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
      const row = document.createElement(element.tagName === "UL" ? "li" : "div");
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

  // A short message at the top with a button that closes it.
  function notify(text) {
    byId("notice-text").textContent = text;
    byId("notice").hidden = false;
  }
  byId("notice-ok").addEventListener("click", () => {
    byId("notice").hidden = true;
    canvas.focus();
  });
  // Said once: the game still plays, it only forgets.
  window.addEventListener("tavlo-records-refused", () => {
    notify("이 기기에서는 기록이 저장되지 않습니다. 게임은 그대로 하실 수 있습니다.");
  }, { once: true });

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
    try { sessionStorage.setItem("tavlo-take-over", "1"); } catch (e) { /* asked again there */ }
    location.reload();
  });

  // The CRC-32 of a ZIP entry.
  const crcTable = Array.from({ length: 256 }, (_, index) => {
    let value = index;
    for (let bit = 0; bit < 8; ++bit) value = value & 1 ? 0xEDB88320 ^ (value >>> 1) : value >>> 1;
    return value >>> 0;
  });
  function crc32(bytes) {
    let crc = 0xFFFFFFFF;
    for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  // The files, stored without compression, as one ZIP archive.
  function zipFiles(files, when) {
    const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
    const date = ((when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
    const parts = [];
    const directory = [];
    let offset = 0;
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const crc = crc32(file.bytes);
      const header = new DataView(new ArrayBuffer(30));
      const central = new DataView(new ArrayBuffer(46));
      // From `at` on, both records hold: version 2.0 needed, UTF-8 names, stored, time, date,
      // CRC, both sizes and the name's length.
      const describe = (view, signature, at) => {
        view.setUint32(0, signature, true);
        view.setUint16(at, 20, true);
        view.setUint16(at + 2, 0x0800, true);
        view.setUint16(at + 6, time, true);
        view.setUint16(at + 8, date, true);
        view.setUint32(at + 10, crc, true);
        view.setUint32(at + 14, file.bytes.length, true);
        view.setUint32(at + 18, file.bytes.length, true);
        view.setUint16(at + 22, name.length, true);
      };
      describe(header, 0x04034b50, 4);
      describe(central, 0x02014b50, 6);
      central.setUint16(4, 20, true);  // made by version 2.0
      central.setUint32(42, offset, true);
      parts.push(header, name, file.bytes);
      directory.push(central, name);
      offset += 30 + name.length + file.bytes.length;
    }
    const size = directory.reduce((sum, part) => sum + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...directory, end], { type: "application/zip" });
  }

  // Every log in one archive named after today's date: the device's own two, each player's under
  // players/<code>/, and the list of players beside them.
  function downloadRecords() {
    const list = window.Module && window.Module.tavloRecordFiles;
    const read = window.Module && window.Module.tavloReadRecord;
    const files = list && read ? list().map((name) => ({ name, bytes: read(name) }))
      .filter((file) => file.bytes && file.bytes.length > 0) : [];
    if (files.length === 0) {
      notify("아직 내려받을 기록이 없습니다.");
      return;
    }
    const now = new Date();
    const day = [now.getFullYear(), now.getMonth() + 1, now.getDate()]
      .map((part) => String(part).padStart(2, "0")).join("-");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(zipFiles(files, now));
    link.download = `tavlo-records-${day}.zip`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The staff view's files: the tables are downloaded as they are (UTF-8 with its byte-order
  // mark), and the report is printed from a frame of its own, where the browser's print dialog
  // also saves it as a PDF.
  window.__mireloFiles = {
    download(name, bytes, type) {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type }));
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    // A page of the site (a guide) in a tab of its own, without an opener.
    open(address) {
      window.open(address, "_blank", "noopener");
    },
    print(html) {
      byId("report-frame")?.remove();
      const frame = document.createElement("iframe");
      frame.id = "report-frame";
      frame.title = "보고서";
      frame.className = "report-frame";
      frame.addEventListener("load", () => {
        const shown = frame.contentWindow;
        // The font first, so the pages print in the game's type.
        shown.document.fonts.ready.then(() => shown.print());
      }, { once: true });
      // The report's style sheet of this page's build.
      frame.srcdoc = html.replace('href="report.css"', `href="${versioned("report.css")}"`);
      document.body.append(frame);
    },
  };

  // A button that acts only after being held down for two seconds (the carer's corner), so a
  // stray tap does nothing. Mouse, finger and the keyboard's Space or Enter can hold it.
  const HOLD_MS = 2000;
  // A press let go too early says how to open the door, beside it, for three seconds.
  const HINT_MS = 3000;
  let holding = null;
  let hintTimer = null;
  function showHoldHint(button) {
    const hint = byId("hold-hint");
    const box = button.getBoundingClientRect();
    hint.style.right = `${Math.max(8, window.innerWidth - box.right)}px`;
    hint.style.bottom = `${Math.max(8, window.innerHeight - box.top + 12)}px`;
    hint.hidden = false;
    clearTimeout(hintTimer);
    hintTimer = setTimeout(() => { hint.hidden = true; }, HINT_MS);
  }
  function startHold(button) {
    if (holding) return;
    byId("hold-hint").hidden = true;
    button.classList.add("holding");
    holding = {
      button,
      timer: setTimeout(() => { endHold(false); act(button.dataset.action); }, HOLD_MS),
    };
  }
  function endHold(early = true) {
    if (!holding) return;
    clearTimeout(holding.timer);
    holding.button.classList.remove("holding");
    if (early) showHoldHint(holding.button);
    holding = null;
  }
  function holdable(button) {
    button.addEventListener("pointerdown", (event) => {
      if (event.button === 0) startHold(button);
    });
    for (const type of ["pointerup", "pointerleave", "pointercancel", "blur"]) {
      button.addEventListener(type, () => endHold());
    }
    button.addEventListener("keydown", (event) => {
      if ((event.key === " " || event.key === "Enter") && !event.repeat) {
        event.preventDefault();
        startHold(button);
      }
    });
    button.addEventListener("keyup", () => endHold());
  }
  holdable(byId("menu-door"));

  // The picker and the corner's pages: the game's controls as page buttons at the same places.
  let peopleShown = "";
  function controlButton(control, focusAction) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = `control ${control.look}${control.big ? " big" : ""}${control.hold ? " hold" : ""}`;
    if (control.action === focusAction) button.classList.add("focused");
    button.dataset.action = control.action;
    Object.assign(button.style, {
      left: `${control.x}px`, top: `${control.y}px`, width: `${control.w}px`, height: `${control.h}px`,
    });
    if (control.colour) button.style.setProperty("--tile", control.colour);
    if (control.look === "swatch") {
      button.setAttribute("aria-label", `${control.label} ${control.colour}`);
      button.setAttribute("aria-pressed", String(control.chosen));
    } else if (control.look === "table-row") {
      // Each cell under its head, where the game places it.
      button.append(...control.cells.map((cell) => {
        const text = document.createElement("span");
        text.textContent = cell.text;
        text.style.left = `${cell.x - control.x}px`;
        return text;
      }));
    } else if (control.look === "tile" && control.action.startsWith("present:")) {
      // "오늘 오신 분": a tile says whether that person is marked present.
      button.setAttribute("aria-pressed", String(control.chosen));
      const name = document.createElement("span");
      name.textContent = control.label;
      button.append(name);
      if (control.detail) {
        const detail = document.createElement("span");
        detail.className = "detail";
        detail.textContent = control.detail;
        button.append(detail);
      }
    } else if (control.look === "row") {
      const name = document.createElement("span");
      name.textContent = control.label;
      const detail = document.createElement("span");
      detail.className = "detail";
      detail.textContent = control.detail;
      button.append(name, detail);
    } else {
      button.textContent = control.label;
    }
    if (control.hold) {
      holdable(button);
    } else {
      button.addEventListener("click", () => {
        // Saving a name sends the field's text with it.
        if (control.action === "save" && !byId("people-field").hidden) {
          act(`name:${byId("people-name").value}`);
        } else {
          act(control.action);
        }
      });
    }
    return button;
  }
  function showPeople(state) {
    const people = byId("people");
    people.hidden = !state.controlsVisible;
    if (!state.controlsVisible) {
      peopleShown = "";
      return;
    }
    byId("people-title").textContent = state.controlsTitle;
    // One line of the small type (34 px) each, from where the game starts them.
    const lines = state.controlsLines.map((line, index) => {
      const row = document.createElement("div");
      row.style.top = `${state.controlsLinesTop + index * 51}px`;
      if (index === 0 && state.controlsStatus) {
        // The status: its mark in the tone's colour, the words in a band of it.
        const space = line.indexOf(" ");
        const mark = document.createElement("span");
        mark.className = "mark";
        mark.setAttribute("aria-hidden", "true");
        mark.textContent = line.slice(0, space);
        const words = document.createElement("span");
        words.textContent = line.slice(space + 1);
        const band = document.createElement("span");
        band.className = `status ${state.controlsStatus}`;
        band.append(mark, words);
        row.append(band);
      } else {
        row.textContent = line;
      }
      return row;
    });
    byId("people-lines").replaceChildren(...lines);
    byId("people-heads").replaceChildren(...state.controlsHeads.map((head) => {
      const text = document.createElement("span");
      text.textContent = head.text;
      Object.assign(text.style, { left: `${head.x}px`, top: `${state.controlsHeadsTop}px` });
      return text;
    }));
    const message = byId("people-message");
    message.textContent = state.controlsMessage;
    message.style.top = `${state.controlsLinesTop + state.controlsLines.length * 51}px`;
    // The quiet line (the program's version), which the game gives only while no message shows.
    const note = byId("people-note");
    note.textContent = state.controlsNote;
    note.style.top = message.style.top;
    // A control keeps its element (and so the page's focus) while the page stays the same.
    const focused = document.activeElement && document.activeElement.dataset
      ? document.activeElement.dataset.action : null;
    byId("people-controls").replaceChildren(
      ...state.controls.map((control) => controlButton(control, state.focusAction)));
    if (focused) {
      const again = [...byId("people-controls").children].find((b) => b.dataset.action === focused);
      if (again) again.focus();
    }
    const field = byId("people-field");
    const name = byId("people-name");
    field.hidden = !state.field;
    const shown = `${state.controlsTitle}|${state.field ? "field" : ""}`;
    if (state.field) {
      Object.assign(field.style, {
        left: `${state.field.x}px`, top: `${state.field.y}px`,
        width: `${state.field.w}px`, height: `${state.field.h}px`,
      });
      byId("people-label").textContent = state.field.label;
      name.type = state.field.secret ? "password" : "text";
      if (shown !== peopleShown) {
        name.value = state.field.text;
        name.focus();
      }
    }
    peopleShown = shown;
  }
  byId("people-name").addEventListener("keydown", (event) => {
    if (event.key === "Enter" && !event.isComposing) {
      event.preventDefault();
      act(`name:${event.currentTarget.value}`);
    } else if (event.key === "Escape") {
      event.preventDefault();
      act("back");
    }
  });

  let lastToast = "";
  function show(state) {
    byId("loading").hidden = true;
    byId("menu").hidden = !state.menuVisible;
    const player = byId("menu-player");
    player.hidden = !state.menuPlayer;
    player.textContent = state.menuPlayer;
    const level = byId("menu-level");
    level.hidden = !state.menuLevel;
    level.textContent = state.menuLevel;
    byId("level-one").hidden = !state.menuLevelOne;
    byId("switch-player").hidden = !state.menuSwitch;
    byId("practice").hidden = !state.menuPractice;
    for (const button of byId("menu").querySelectorAll("button")) {
      button.classList.toggle("focused", state.menuVisible && button.dataset.action === state.focusAction);
    }
    byId("menu-door").classList.toggle("holding", state.doorPercent >= 0 || holding !== null);
    showPeople(state);
    showGuide(state.guideLines || []);
    const today = state.todayLines || [];
    byId("today").hidden = today.length === 0;
    ["today-date", "today-weekday", "today-season"].forEach((id, index) => {
      byId(id).textContent = today[index] || "";
    });
    byId("records-title").textContent = state.recordsTitle || "기록";
    byId("hud").hidden = !state.hudVisible;
    setLines(byId("hud-left"), state.leftLines);
    setLines(byId("hud-right"), state.rightLines);
    byId("hud-center").textContent = state.centerLine;
    showBlocks(state.contentBlocks);
    if (state.toastText !== lastToast) {
      const toast = byId("toast");
      toast.textContent = state.toastText;
      // The desktop's colours: green for a right answer, the error's shade for a wrong one.
      toast.style.color = state.toastColor || "";
      toast.style.borderColor = state.toastColor || "";
      lastToast = state.toastText;
    }
    byId("records").hidden = !state.recordsVisible;
    setLines(byId("records-lines"), state.recordsLines);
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
    if ((document.activeElement === document.body || (wasOpen && modal.hidden)) && !state.field) {
      canvas.focus();
    }
  }

  // The guide as the game writes it: its first line the title, a line before a list of "- " lines a
  // heading, and the research file's name a link to it.
  let shownGuide = "";
  function showGuide(lines) {
    const section = byId("guide");
    const opening = section.hidden && lines.length > 0;
    section.hidden = lines.length === 0;
    const text = byId("guide-text");
    if (opening) text.scrollTop = 0;
    if (lines.join("\n") === shownGuide) return;
    shownGuide = lines.join("\n");
    const [title = "", ...rest] = lines;
    byId("guide-title").textContent = title;
    text.replaceChildren();
    let list = null;
    rest.forEach((line, index) => {
      if (line.startsWith("- ")) {
        if (!list) text.append(list = document.createElement("ul"));
        const item = document.createElement("li");
        item.append(...withResearchLink(line.slice(2)));
        list.append(item);
        return;
      }
      list = null;
      if (line.trim() === "") return;
      const heading = (rest[index + 1] || "").startsWith("- ");
      const element = document.createElement(heading ? "h3" : "p");
      element.append(...withResearchLink(line));
      text.append(element);
    });
  }
  function withResearchLink(line) {
    const name = "RESEARCH_BASIS.md";
    const at = line.indexOf(name);
    if (at < 0) return [line];
    const link = document.createElement("a");
    link.href = "RESEARCH_BASIS.html";  // the same text, set for reading in a browser
    link.target = "_blank";
    link.rel = "noopener";
    link.textContent = name;
    return [line.slice(0, at), link, line.slice(at + name.length)];
  }
  // The keys scroll the guide while it shows; the game still takes Escape and the rest.
  window.addEventListener("keydown", (event) => {
    if (byId("guide").hidden) return;
    const text = byId("guide-text");
    const page = text.clientHeight * 0.8;
    const by = { ArrowDown: 80, ArrowUp: -80, PageDown: page, PageUp: -page }[event.key];
    if (by !== undefined) text.scrollBy({ top: by });
    if (event.key === "Home") text.scrollTop = 0;
    if (event.key === "End") text.scrollTop = text.scrollHeight;
  }, true);

  function act(action) {
    actions.push(action);
    wake();
  }
  for (const id of ["start", "practice", "open-records", "open-guide", "open-today", "open-group", "level-one", "switch-player",
    "close-today", "close-guide"]) {
    byId(id).addEventListener("click", (event) => act(event.currentTarget.dataset.action));
  }
  // The menu says a press anywhere starts; a press beside a dialog's buttons does what its first
  // button does, as a press on the canvas would.
  // The bars beside the stage count as the menu's or the dialog's ground too.
  window.addEventListener("click", (event) => {
    const target = event.target;
    if (target.closest("button")) return;
    const beside = target === document.body || target === document.documentElement;
    if (!byId("menu").hidden && (beside || byId("menu").contains(target))) {
      act("start");
    } else if (!byId("today").hidden && (beside || byId("today").contains(target))) {
      act("menu");  // a press anywhere on today's board goes back, as the board says
    } else if (!byId("modal").hidden && (beside || byId("modal").contains(target))) {
      act(byId("modal-primary").dataset.action);
    }
  });
  // A press anywhere but on a page button or the name field gives the keys back to the game.
  window.addEventListener("pointerup", (event) => {
    if (!event.target.closest("button, input, a")) canvas.focus();
  });
  byId("close-records").addEventListener("click", () => act("menu"));
  byId("download-records").addEventListener("click", downloadRecords);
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

  // The build this page belongs to (scripts/stamp_site.py names it); the program it loads is of
  // the same build, or the page starts again once to fetch the right one.
  const build = document.querySelector('meta[name="tavlo-build"]')?.content ?? "";
  const versioned = (path) => (build ? `${path}?v=${build}` : path);
  // What the carer's corner says of the site: the build in use and whether a newer one waits.
  const site = window.__tavloSite = { build, waiting: false };
  function newerWaits() {
    if (site.waiting) return;
    site.waiting = true;
    if (runtimeReady && window.Module && typeof window.Module._tavlo_site_changed === "function") {
      window.Module._tavlo_site_changed();
    }
    wake();
  }

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (path, directory) => directory + versioned(path),
    onRuntimeInitialized: () => {
      runtimeReady = true;
      if (window.Module.tavloBuild !== build) {
        console.error(`the program is of build ${window.Module.tavloBuild}, the page of ${build}`);
        let again = false;
        try {
          again = sessionStorage.getItem("tavlo-build-mixed") !== build;
          sessionStorage.setItem("tavlo-build-mixed", build);
        } catch (e) { /* no second try without storage */ }
        if (again) location.reload();
      }
    },
  };

  // The network came back: what waits for the centre goes now, not at its next turn, and the
  // worker looks for a newer build.
  let lookForBuild = null;
  window.addEventListener("online", () => {
    if (runtimeReady && typeof window.Module._tavlo_network_back === "function") {
      window.Module._tavlo_network_back();
    }
    if (lookForBuild) lookForBuild();
  });

  function loadProgram() {
    const script = document.createElement("script");
    script.src = versioned("tavlo.js");
    document.body.append(script);
  }

  // Asks a worker through a channel of its own; null when it does not answer in time.
  function ask(worker, question, ms = 3000) {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      const timer = setTimeout(() => resolve(null), ms);
      channel.port1.onmessage = (event) => {
        clearTimeout(timer);
        resolve(event.data);
      };
      worker.postMessage(question, [channel.port2]);
    });
  }

  // The site kept for playing offline (service-worker.js). The program loads at once; the worker
  // looks for a newer build in the background (at the start, every hour and when the network comes
  // back). A newer build kept runs from the next start: this page goes on with its own, and the
  // corner says one is ready.
  async function start() {
    loadProgram();
    const workers = navigator.serviceWorker;
    if (!workers || !build || !window.isSecureContext) return;
    // The worker asks which build this page runs before it lets an older build's copy go.
    workers.addEventListener("message", (event) => {
      if (event.data === "build?" && event.ports[0]) event.ports[0].postMessage(build);
    });
    const compare = async () => {
      const controller = workers.controller;
      if (!controller) return;
      const kept = await ask(controller, "build");
      if (kept && kept !== build) newerWaits();
    };
    workers.addEventListener("controllerchange", compare);
    try {
      const registration = await workers.register("service-worker.js", { updateViaCache: "none" });
      await compare();
      workers.controller?.postMessage("started");
      lookForBuild = () => registration.update().catch(() => {});
      setInterval(lookForBuild, 60 * 60 * 1000);
    } catch (e) {
      console.warn(`the site is not kept for playing offline: ${e}`);
    }
  }
  start();
})();
