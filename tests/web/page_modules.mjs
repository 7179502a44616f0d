// The host page's modules for the tests under Node's own runner: the page's modules as they stand
// in time_orientation/web/page/, beside the values they share with the game as the build writes
// them (the page_constants tool of the native build, TAVLO_PAGE_CONSTANTS to name another), in a
// folder of their own that Node reads as ES modules.
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const ROOT = fileURLToPath(new URL("../../", import.meta.url));
const TOOL = process.env.TAVLO_PAGE_CONSTANTS ?? join(ROOT, "build/release-gcc/page_constants");

let folder = null;
function pageFolder() {
  if (folder) return folder;
  folder = mkdtempSync(join(tmpdir(), "tavlo-page-"));
  cpSync(join(ROOT, "time_orientation/web/page"), join(folder, "page"), { recursive: true });
  writeFileSync(join(folder, "page/page_constants.js"), pageConstants("js"));
  writeFileSync(join(folder, "package.json"), JSON.stringify({ type: "module" }));
  process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// The page's values as the build writes them: "js" the module, "css" the style sheet.
export function pageConstants(form) {
  return execFileSync(TOOL, [form], { encoding: "utf8" });
}

// The text of one of the page's own files in time_orientation/web/.
export function pageSource(name) {
  return readFileSync(join(ROOT, "time_orientation/web", name), "utf8");
}

// The page's module name (page/name.js).
export function pageModule(name) {
  return import(pathToFileURL(join(pageFolder(), "page", `${name}.js`)).href);
}
