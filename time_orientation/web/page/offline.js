// The site kept for playing offline (service-worker.js) and what the carer's corner says of it
// (window.__tavloSite: the build in use and whether a newer one waits). The program loads at once;
// the worker looks for a newer build in the background, at the start, every hour and when the
// network comes back. A newer build kept runs from the next start: this page goes on with its
// own, and the corner says one is ready.

import { callProgram, wake } from "./program.js";

// How often the worker looks for a newer build while the page stays open.
const LOOK_EVERY_MS = 60 * 60 * 1000;
// How long a worker may take to answer.
const ANSWER_MS = 3000;

// Asks a worker through a channel of its own, closed once the answer is in; null when it does not
// answer within ms.
export function ask(worker, question, ms = ANSWER_MS) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    const answer = (data) => {
      channel.port1.close();
      resolve(data);
    };
    const timer = setTimeout(() => answer(null), ms);
    channel.port1.onmessage = (event) => {
      clearTimeout(timer);
      answer(event.data);
    };
    worker.postMessage(question, [channel.port2]);
  });
}

// Whether the build the worker keeps (null: it did not say) is newer than the page's.
export function newerKept(kept, build) {
  return Boolean(kept) && kept !== build;
}

// The site's state for the corner, and the worker's look for a newer build, which also runs when
// the network comes back (and with it what waits for the centre, at once rather than at its
// next turn).
export function keepSite(build) {
  const site = window.__tavloSite = { build, waiting: false };
  let lookForBuild = null;
  window.addEventListener("online", () => {
    callProgram("_tavlo_network_back");
    if (lookForBuild) lookForBuild();
  });
  function newerWaits() {
    if (site.waiting) return;
    site.waiting = true;
    callProgram("_tavlo_site_changed");
    wake();
  }
  // Registers the worker, where the page may have one.
  return async function register() {
    const workers = navigator.serviceWorker;
    if (!workers || !build || !window.isSecureContext) return;
    // The worker asks which build this page runs before it lets an older build's copy go.
    workers.addEventListener("message", (event) => {
      if (event.data === "build?" && event.ports[0]) event.ports[0].postMessage(build);
    });
    const compare = async () => {
      const controller = workers.controller;
      if (!controller) return;
      if (newerKept(await ask(controller, "build"), build)) newerWaits();
    };
    workers.addEventListener("controllerchange", compare);
    try {
      const registration = await workers.register("service-worker.js", { updateViaCache: "none" });
      await compare();
      workers.controller?.postMessage("started");
      lookForBuild = () => registration.update().catch(() => {});
      setInterval(lookForBuild, LOOK_EVERY_MS);
    } catch (error) {
      console.warn(`the site is not kept for playing offline: ${error}`);
    }
  };
}
