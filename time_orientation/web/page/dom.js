// The page's few helpers over its document: an element by its id, lines of text as rows, and an
// element made from a plain description. The views describe their elements as plain values (which
// the tests read without a document) and make them here. Texts are always set as text, never
// parsed as markup.

export const byId = (id) => document.getElementById(id);

// The lines, one row each: items of a list, divisions of anything else.
export function setLines(element, lines) {
  element.replaceChildren(...lines.map((line) => {
    const row = document.createElement(element.tagName === "UL" ? "li" : "div");
    row.textContent = line;
    return row;
  }));
}

// An element from { tag, className, text, attributes, dataset, style, properties, children }:
// style holds the style's properties by their script names, properties its custom properties
// ("--tile"), children further descriptions.
export function make(description) {
  const element = document.createElement(description.tag ?? "span");
  for (const [name, value] of Object.entries(description.attributes ?? {})) {
    element.setAttribute(name, value);
  }
  if (description.className) element.className = description.className;
  Object.assign(element.dataset, description.dataset ?? {});
  Object.assign(element.style, description.style ?? {});
  for (const [name, value] of Object.entries(description.properties ?? {})) {
    element.style.setProperty(name, value);
  }
  if (description.text !== undefined) element.textContent = description.text;
  element.append(...(description.children ?? []).map(make));
  return element;
}

// The style of a box at logical pixels x, y, w, h.
export function placed({ x, y, w, h }) {
  return { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` };
}
