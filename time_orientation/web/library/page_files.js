// The page's files as the browser build's game reaches them, an Emscripten JavaScript library
// (linked with --js-library, called from web_host.cpp): downloads, print and other pages of the
// site through window.__mireloFiles, looked up afresh at every call. A page without it does
// nothing.
mergeInto(LibraryManager.library, {
  // The bytes as they are: a text decoder would drop the tables' byte-order mark.
  tavlo_files_download__sig: "viiii",
  tavlo_files_download: function (name, bytes, size, type) {
    try {
      window.__mireloFiles.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), UTF8ToString(type));
    } catch { /* no download */ }
  },
  tavlo_files_print__sig: "vi",
  tavlo_files_print: function (html) {
    try { window.__mireloFiles.print(UTF8ToString(html)); } catch { /* no print */ }
  },
  tavlo_page_open__sig: "vi",
  tavlo_page_open: function (address) {
    try { window.__mireloFiles.open(UTF8ToString(address)); } catch { /* no page opened */ }
  },
});
