// The guide as the game writes it: its first line the title, a line before a list of "- " lines a
// heading, and the research file's name a link to the same text set for reading in a browser.
// Scrolled by a finger, the wheel or the keys.

import { byId, make } from "./dom.js";

const RESEARCH = "RESEARCH_BASIS.md";

// The line's text with the research file's name as a link, as descriptions.
export function withResearchLink(line) {
  const at = line.indexOf(RESEARCH);
  if (at < 0) return [line];
  return [line.slice(0, at), {
    tag: "a",
    attributes: { href: "RESEARCH_BASIS.html", target: "_blank", rel: "noopener" },
    text: RESEARCH,
  }, line.slice(at + RESEARCH.length)];
}

// The guide's title and its text as descriptions: paragraphs, headings (a line just before a
// list) and lists of the "- " lines; empty lines end a list and show nothing.
export function guideView(lines) {
  const [title = "", ...rest] = lines;
  const text = [];
  let list = null;
  rest.forEach((line, index) => {
    if (line.startsWith("- ")) {
      if (!list) text.push(list = { tag: "ul", children: [] });
      list.children.push({ tag: "li", parts: withResearchLink(line.slice(2)) });
      return;
    }
    list = null;
    if (line.trim() === "") return;
    const heading = (rest[index + 1] || "").startsWith("- ");
    text.push({ tag: heading ? "h3" : "p", parts: withResearchLink(line) });
  });
  return { title, text };
}

// How far a key scrolls a text whose box is height pixels high; undefined for other keys.
export function scrollBy(key, height) {
  const page = height * 0.8;
  return { ArrowDown: 80, ArrowUp: -80, PageDown: page, PageUp: -page }[key];
}

// An element of the guide's text: its parts are texts and links.
function made(block) {
  const element = document.createElement(block.tag);
  if (block.children) element.append(...block.children.map(made));
  if (block.parts) {
    element.append(...block.parts.map((part) => (typeof part === "string" ? part : make(part))));
  }
  return element;
}

// The guide section, redrawn only when its lines change; scrolled back to the top each time it
// opens.
export function createGuide() {
  let shown = "";
  // The keys scroll the guide while it shows; the game still takes Escape and the rest.
  window.addEventListener("keydown", (event) => {
    if (byId("guide").hidden) return;
    const text = byId("guide-text");
    const by = scrollBy(event.key, text.clientHeight);
    if (by !== undefined) text.scrollBy({ top: by });
    if (event.key === "Home") text.scrollTop = 0;
    if (event.key === "End") text.scrollTop = text.scrollHeight;
  }, true);
  return function show(lines) {
    const section = byId("guide");
    const opening = section.hidden && lines.length > 0;
    section.hidden = lines.length === 0;
    const text = byId("guide-text");
    if (opening) text.scrollTop = 0;
    if (lines.join("\n") === shown) return;
    shown = lines.join("\n");
    const view = guideView(lines);
    byId("guide-title").textContent = view.title;
    text.replaceChildren(...view.text.map(made));
  };
}
