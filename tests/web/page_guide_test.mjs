// The guide as the page sets it from the game's lines, and how far its keys scroll it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageModule } from "./page_modules.mjs";

const { guideView, scrollBy, withResearchLink } = await pageModule("guide");

test("the guide's first line is its title, a line before a list its heading, and an empty line ends a list", () => {
  const view = guideView([
    "게임 안내", "처음 문단입니다.", "", "단계", "- 1단계: 연도", "- 2단계: 월", "", "- 따로 선 항목",
    "끝 문단입니다.",
  ]);
  assert.equal(view.title, "게임 안내");
  assert.deepEqual(view.text, [
    { tag: "p", parts: ["처음 문단입니다."] },
    { tag: "h3", parts: ["단계"] },
    { tag: "ul", children: [{ tag: "li", parts: ["1단계: 연도"] }, { tag: "li", parts: ["2단계: 월"] }] },
    { tag: "ul", children: [{ tag: "li", parts: ["따로 선 항목"] }] },
    { tag: "p", parts: ["끝 문단입니다."] },
  ]);
  assert.deepEqual(guideView([]), { title: "", text: [] });
});

test("the research file's name becomes a link to its page, in paragraphs and list items alike", () => {
  const link = {
    tag: "a", attributes: { href: "RESEARCH_BASIS.html", target: "_blank", rel: "noopener" },
    text: "RESEARCH_BASIS.md",
  };
  assert.deepEqual(withResearchLink("근거는 RESEARCH_BASIS.md 파일에 있습니다."),
    ["근거는 ", link, " 파일에 있습니다."]);
  assert.deepEqual(withResearchLink("근거 파일 없음"), ["근거 파일 없음"]);
  assert.deepEqual(guideView(["제목", "- RESEARCH_BASIS.md"]).text[0].children[0].parts, ["", link, ""]);
});

test("the arrows scroll the guide a line, the page keys most of its height, other keys not at all", () => {
  for (const [key, by] of [["ArrowDown", 80], ["ArrowUp", -80], ["PageDown", 400], ["PageUp", -400],
    ["Escape", undefined], ["Home", undefined]]) {
    assert.equal(scrollBy(key, 500), by, key);
  }
});
