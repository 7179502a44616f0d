// Reading aloud with the browser's own Korean voice (the Web Speech API), one utterance a
// sentence (long ones stop in some browsers), and the game's two sounds through Web Audio. The
// game reaches it as window.__mireloSpeech. A voice list that arrives late is taken when it comes.
// Only a voice on the device itself reads: a voice of a speech service would send the toasts and
// the scores off the device. Nothing is read without a Korean voice.

// The speech rate of each of the game's paces (slow, usual, quick).
const RATES = [0.8, 1.0, 1.2];
// The audio thread rests again this long after a sound, so a still page stays cheap.
const AUDIO_REST_MS = 1500;

// The first Korean voice of the device itself among voices, or null.
export function koreanVoice(voices) {
  return voices.find((voice) =>
    /^ko([-_]|$)/i.test(voice.lang || "") && voice.localService !== false) || null;
}

// The sentences of the game's lines, one a line, without the empty ones.
export function sentencesOf(lines) {
  return lines.split("\n").filter((line) => line.trim());
}

export function rateOf(pace) {
  return RATES[pace] ?? 1.0;
}

// The reader over the page's synth (absent where the browser has none), waking the game when a
// reading ends or the voices arrive. Utterance and AudioContext are the browser's classes.
export function createSpeech({ synth, wake, Utterance, AudioContext, setTimeout, clearTimeout }) {
  let korean = null;
  let reading = 0;  // which reading the utterances in flight belong to
  let left = 0;     // utterances of the current reading not yet ended
  let audio = null;
  let rest = 0;
  function pick() {
    try {
      korean = koreanVoice(synth.getVoices());
    } catch {
      korean = null;
    }
  }
  if (synth) {
    pick();
    synth.addEventListener("voiceschanged", () => {
      pick();
      wake();
    });
  }
  return {
    hasKorean: () => korean !== null,
    speak(lines, pace) {
      if (!korean) return;
      synth.cancel();
      const mine = ++reading;
      const sentences = sentencesOf(lines);
      left = sentences.length;
      for (const sentence of sentences) {
        const utterance = new Utterance(sentence);
        utterance.voice = korean;
        utterance.lang = korean.lang || "ko-KR";
        utterance.rate = rateOf(pace);
        const over = () => {
          if (mine !== reading) return;
          left = Math.max(0, left - 1);
          if (left === 0) wake();
        };
        utterance.addEventListener("end", over);
        utterance.addEventListener("error", over);
        synth.speak(utterance);
      }
    },
    stop() {
      if (left === 0) return;
      ++reading;
      left = 0;
      synth.cancel();
    },
    speaking: () => left > 0,
    // The game's notes, [hertz, seconds] one after another.
    play(notes) {
      if (!AudioContext) return;
      audio = audio || new AudioContext();
      audio.resume();
      const start = audio.currentTime + 0.02;
      let at = 0;
      for (const [hertz, length] of notes) {
        const tone = audio.createOscillator();
        const level = audio.createGain();
        tone.frequency.value = hertz;
        level.gain.setValueAtTime(0, start + at);
        level.gain.linearRampToValueAtTime(0.2, start + at + 0.005);
        level.gain.exponentialRampToValueAtTime(0.001, start + at + length);
        tone.connect(level).connect(audio.destination);
        tone.start(start + at);
        tone.stop(start + at + length);
        at += length;
      }
      clearTimeout(rest);
      rest = setTimeout(() => audio.suspend(), AUDIO_REST_MS);
    },
  };
}
