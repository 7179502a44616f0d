// ESLint's configuration for every JavaScript file of the project, run by scripts/test.sh. It sits
// at the root, so that it covers the page's scripts and the browser tests alike and an editor finds
// it from either; ESLint and its rule sets are installed with the browser tests' packages
// (tests/web/package.json), from where they are loaded.
import { createRequire } from "node:module";

const require = createRequire(new URL("tests/web/package.json", import.meta.url));
const js = require("@eslint/js");
const globals = require("globals");

// What the program's runtime gives an Emscripten JavaScript library: the compiler's merge into
// its library, the module, its file system, its heap and string helpers, and the game's own
// exported functions.
const emscriptenLibrary = {
  mergeInto: "readonly",
  LibraryManager: "readonly",
  Module: "readonly",
  FS: "readonly",
  HEAP32: "readonly",
  HEAPU8: "readonly",
  HEAPF64: "readonly",
  UTF8ToString: "readonly",
  allocateUTF8: "readonly",
  _tavlo_records_opened: "readonly",
  _tavlo_merge_players: "readonly",
  _tavlo_page_closing: "readonly",
  _tavlo_records_taken: "readonly",
};

export default [
  { ignores: ["build*/"] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: "error" },
    rules: {
      // A caught error the handler has no use for stays unnamed where the file can say so; a name
      // kept for reading is no fault.
      "no-unused-vars": ["error", { caughtErrors: "none" }],
    },
  },
  // The page's scripts: ES modules in the browser.
  {
    files: ["time_orientation/web/**/*.js"],
    languageOptions: { sourceType: "module", globals: globals.browser },
  },
  // The service worker: a classic worker script.
  {
    files: ["time_orientation/web/service-worker.js"],
    languageOptions: { sourceType: "script", globals: globals.serviceworker },
  },
  // The Emscripten libraries (the page's side of the browser build's calls, and of its fetch):
  // scripts that the compiler reads and copies into the program's JavaScript, run in the
  // browser's window.
  {
    files: ["time_orientation/web/library/*.js", "time_orientation/platform/*.js"],
    languageOptions: { sourceType: "script", globals: { ...globals.browser, ...emscriptenLibrary } },
    rules: {
      // The minifier of Debian's Emscripten breaks a loop that takes its values apart.
      "no-restricted-syntax": ["error", {
        selector: "ForOfStatement > VariableDeclaration > VariableDeclarator > :matches(ArrayPattern, ObjectPattern)",
        message: "This toolchain's minifier breaks a for-of loop that takes its values apart.",
      }],
    },
  },
  // The browser tests and this file: ES modules under Node; the tests also hand functions to the
  // page they drive, which run there.
  {
    files: ["tests/web/**/*.mjs", "eslint.config.mjs"],
    languageOptions: { sourceType: "module", globals: { ...globals.node, ...globals.browser } },
  },
  // The Korean calendar's comparison with its second source: an ES module under Node.
  {
    files: ["tests/calendar/**/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
];
