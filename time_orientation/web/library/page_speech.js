// The page's voice and sounds as the browser build's game reaches them, an Emscripten JavaScript
// library (linked with --js-library, called from web_host.cpp): window.__mireloSpeech, looked up
// afresh at every call. A page without it, or one that throws, stays silent.
mergeInto(LibraryManager.library, {
  tavlo_speech_has_korean__sig: "i",
  tavlo_speech_has_korean: function () {
    try { return window.__mireloSpeech.hasKorean() ? 1 : 0; } catch { return 0; }
  },
  // lines: the sentences, one per line; pace: 0, 1 or 2.
  tavlo_speech_speak__sig: "vii",
  tavlo_speech_speak: function (lines, pace) {
    try { window.__mireloSpeech.speak(UTF8ToString(lines), pace); } catch { /* silent */ }
  },
  tavlo_speech_stop__sig: "v",
  tavlo_speech_stop: function () {
    try { window.__mireloSpeech.stop(); } catch { /* silent already */ }
  },
  tavlo_speech_speaking__sig: "i",
  tavlo_speech_speaking: function () {
    try { return window.__mireloSpeech.speaking() ? 1 : 0; } catch { return 0; }
  },
  // notes: count pairs of doubles, hertz and seconds.
  tavlo_play_notes__sig: "vii",
  tavlo_play_notes: function (notes, count) {
    try {
      const list = [];
      for (let index = 0; index < count; ++index) {
        list.push([HEAPF64[(notes >> 3) + 2 * index], HEAPF64[(notes >> 3) + 2 * index + 1]]);
      }
      window.__mireloSpeech.play(list);
    } catch { /* silent */ }
  },
});
