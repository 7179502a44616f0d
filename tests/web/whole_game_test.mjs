// The page's longest check, a whole game of twenty levels at the toast's real pace, in a file of its
// own so that the test runner plays it beside the others.
import { afterEach, test } from "node:test";
import assert from "node:assert/strict";
import { SHOTS, answerCurrentQuestion, checkAccessibility, closeWhatIsLeft, openGame } from "./game_page.mjs";

afterEach(closeWhatIsLeft);

test("a whole game is played through the page on a canvas shown at 1200 x 750", async () => {
  const { browser, page, problems, firstStateMs } = await openGame({ width: 1200, height: 750 });
  try {
    console.log(`first state after ${firstStateMs} ms`);
    await page.screenshot({ path: `${SHOTS}/menu.png` });
    await checkAccessibility(page, "the menu");
    await page.locator('#menu [data-action="start"]').click();
    await page.locator("#hud").waitFor({ state: "visible" });
    assert.match(await page.locator("#hud-left").innerText(), /단계 1/);
    await page.screenshot({ path: `${SHOTS}/question.png` });
    await checkAccessibility(page, "a question");
    let answered = 0;
    for (;;) {
      const modalShown = await page.locator("#modal").isVisible();
      if (modalShown) {
        // The game's summary leads only to the menu; a level's goes on to the next.
        if (await page.locator("#modal-primary").getAttribute("data-action") === "menu") break;
        if (answered === 3) {
          await page.screenshot({ path: `${SHOTS}/level-complete.png` });
          await checkAccessibility(page, "a level summary");
        }
        await page.locator("#modal-primary").click();
        await page.locator("#modal").waitFor({ state: "hidden" });
        continue;
      }
      await answerCurrentQuestion(page);
      answered += 1;
    }
    assert.equal(answered, 98);
    assert.equal(await page.locator("#modal-lines").innerText(), "전체 점수 98 / 98");
    await page.screenshot({ path: `${SHOTS}/game-complete.png` });
    await checkAccessibility(page, "the game summary");
    await page.locator("#modal-primary").click();
    // Today's board comes between the game and the menu.
    await page.locator("#today").waitFor({ state: "visible" });
    await page.locator("#close-today").click();
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});
