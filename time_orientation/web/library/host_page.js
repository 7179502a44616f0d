// The host page as the browser build's game reaches it, an Emscripten JavaScript library (linked
// with --js-library, called from web_host.cpp): the page bridge window.__mireloGameUi and the
// site's build in window.__tavloSite. Both are looked up afresh at every call, and every call is
// guarded, so a missing or throwing page object only means "no answer". Texts handed back are
// allocated on the program's heap (allocateUTF8) for the caller to free; 0 is none.
mergeInto(LibraryManager.library, {
  tavlo_host_present__sig: "i",
  tavlo_host_present: function () {
    try { return (typeof window !== "undefined" && window.__mireloGameUi) ? 1 : 0; } catch { return 0; }
  },
  tavlo_host_focus_canvas__sig: "v",
  tavlo_host_focus_canvas: function () {
    try { window.__mireloGameUi.focusCanvas(); } catch { /* no page to focus */ }
  },
  tavlo_host_consume_action__sig: "i",
  tavlo_host_consume_action: function () {
    try {
      const action = window.__mireloGameUi.consumeAction();
      if (!action) return 0;
      return allocateUTF8(String(action));
    } catch { return 0; }
  },
  tavlo_host_set_state__sig: "vi",
  tavlo_host_set_state: function (text) {
    try { window.__mireloGameUi.setState(UTF8ToString(text)); } catch { /* no page to show it */ }
  },
  tavlo_site_build__sig: "i",
  tavlo_site_build: function () {
    try {
      const build = window.__tavloSite && window.__tavloSite.build;
      return build ? allocateUTF8(String(build)) : 0;
    } catch { return 0; }
  },
  tavlo_site_waiting__sig: "i",
  tavlo_site_waiting: function () {
    try { return window.__tavloSite && window.__tavloSite.waiting ? 1 : 0; } catch { return 0; }
  },
});
