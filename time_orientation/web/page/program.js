// The page's side of the WebAssembly program: the Emscripten module object the program starts
// from, the page's calls into it (once its runtime has started: before that, calling in would
// throw), the build the page belongs to, and the queue of actions the page's buttons hand to it.

let runtimeReady = false;

// Calls the program's exported function name, if its runtime has started and it exports one.
export function callProgram(name) {
  const program = window.Module;
  if (runtimeReady && program && typeof program[name] === "function") program[name]();
}

// The game sleeps while nothing moves; anything it could answer wakes it for the next frame.
export function wake() {
  callProgram("_tavlo_wake");
}

// The actions of the page's buttons, oldest first, until the game takes them.
export function pendingActions(wakeGame) {
  const actions = [];
  return {
    act(action) {
      actions.push(action);
      wakeGame();
    },
    take: () => (actions.length > 0 ? actions.shift() : null),
  };
}

// The build this page belongs to (scripts/stamp_site.py names it in a meta tag), and a file's
// address under that build, so every file comes from the same build.
export function pageBuild(document) {
  return document.querySelector('meta[name="tavlo-build"]')?.content ?? "";
}
export function versionedBy(build) {
  return (path) => (build ? `${path}?v=${build}` : path);
}

// Whether a page whose program is of another build starts again to fetch the right one: once per
// build, remembered in the storage storage() gives (the session's; reaching it may throw), and
// never without storage.
export function startAgainForBuild(programBuild, build, storage) {
  if (programBuild === build) return false;
  try {
    const again = storage().getItem("tavlo-build-mixed") !== build;
    storage().setItem("tavlo-build-mixed", build);
    return again;
  } catch {
    return false;
  }
}

// The module object Emscripten's script (tavlo.js) starts the program from.
export function prepareProgram(canvas, build, versioned) {
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (path, directory) => directory + versioned(path),
    onRuntimeInitialized: () => {
      runtimeReady = true;
      if (window.Module.tavloBuild !== build) {
        console.error(`the program is of build ${window.Module.tavloBuild}, the page of ${build}`);
        if (startAgainForBuild(window.Module.tavloBuild, build, () => sessionStorage)) location.reload();
      }
    },
  };
}

// Loads the program of this page's build.
export function loadProgram(versioned) {
  const script = document.createElement("script");
  script.src = versioned("tavlo.js");
  document.body.append(script);
}
