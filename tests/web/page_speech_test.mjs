// Reading aloud with the device's own Korean voice, over a stand-in for the browser's speech
// synthesis: one utterance a sentence, the game woken once a reading is over, a stopped or
// replaced reading never counted, and the game's notes one after another.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageModule } from "./page_modules.mjs";

const { createSpeech, koreanVoice, rateOf, sentencesOf } = await pageModule("speech");

const KOREAN = { lang: "ko-KR", name: "Korean", localService: true };

test("only a Korean voice of the device itself reads", () => {
  const remote = { lang: "ko-KR", name: "Remote", localService: false };
  for (const [voices, expected] of [
    [[{ lang: "en-US" }, remote, KOREAN], KOREAN],
    [[{ lang: "ko_KR", name: "Underscore" }], { lang: "ko_KR", name: "Underscore" }],
    [[{ lang: "KO", name: "Bare" }], { lang: "KO", name: "Bare" }],
    [[remote, { lang: "kok-IN" }, { lang: "en-US" }, {}], null],
    [[], null],
  ]) {
    assert.deepEqual(koreanVoice(voices), expected, JSON.stringify(voices));
  }
});

test("the lines are read a sentence at a time at the game's pace", () => {
  assert.deepEqual(sentencesOf("오늘은 몇 월인가요?\n\n  \n1번 유월"), ["오늘은 몇 월인가요?", "1번 유월"]);
  assert.deepEqual([0, 1, 2, 7].map(rateOf), [0.8, 1.0, 1.2, 1.0]);
});

class Utterance extends EventTarget {
  constructor(text) {
    super();
    this.text = text;
  }
}

function standIn(voices) {
  const synth = new EventTarget();
  Object.assign(synth, {
    spoken: [], cancels: 0,
    getVoices: () => voices,
    speak(utterance) { this.spoken.push(utterance); },
    cancel() { this.cancels += 1; },
  });
  let wakes = 0;
  const speech = createSpeech({
    synth, wake: () => { wakes += 1; }, Utterance, AudioContext: undefined, setTimeout, clearTimeout,
  });
  return { synth, speech, wakes: () => wakes };
}

const end = (utterance) => utterance.dispatchEvent(new Event("end"));

test("a reading is one utterance a sentence in the Korean voice, and wakes the game once its last one ends", () => {
  const { synth, speech, wakes } = standIn([KOREAN]);
  assert.equal(speech.hasKorean(), true);
  speech.speak("첫째 문장\n둘째 문장", 2);
  assert.deepEqual(synth.spoken.map((u) => [u.text, u.voice, u.lang, u.rate]),
    [["첫째 문장", KOREAN, "ko-KR", 1.2], ["둘째 문장", KOREAN, "ko-KR", 1.2]]);
  assert.equal(speech.speaking(), true);
  end(synth.spoken[0]);
  assert.equal(speech.speaking(), true);
  assert.equal(wakes(), 0);
  synth.spoken[1].dispatchEvent(new Event("error"));
  assert.equal(speech.speaking(), false);
  assert.equal(wakes(), 1);
});

test("a new reading replaces the last, whose late ends count for nothing; a stop ends it at once", () => {
  const { synth, speech, wakes } = standIn([KOREAN]);
  speech.speak("하나\n둘", 1);
  const first = synth.spoken.slice();
  speech.speak("셋", 1);
  assert.equal(synth.cancels, 2);
  first.forEach(end);
  assert.equal(speech.speaking(), true);
  assert.equal(wakes(), 0);
  speech.stop();
  assert.equal(synth.cancels, 3);
  assert.equal(speech.speaking(), false);
  end(synth.spoken.at(-1));
  assert.equal(wakes(), 0);
  // Nothing to stop: the synth is left alone.
  speech.stop();
  assert.equal(synth.cancels, 3);
});

test("without a Korean voice nothing is read, until one arrives late, which wakes the game", () => {
  const voices = [{ lang: "en-US", localService: true }];
  const { synth, speech, wakes } = standIn(voices);
  assert.equal(speech.hasKorean(), false);
  speech.speak("읽지 않습니다", 1);
  assert.deepEqual(synth.spoken, []);
  assert.equal(speech.speaking(), false);
  voices.push(KOREAN);
  synth.dispatchEvent(new Event("voiceschanged"));
  assert.equal(speech.hasKorean(), true);
  assert.equal(wakes(), 1);
});

test("the game's notes play one after another, and the audio rests once they are over", async () => {
  const scheduled = [];
  let suspended = 0;
  class AudioContext {
    currentTime = 5;
    destination = {};
    resume() {}
    suspend() { suspended += 1; }
    createOscillator() {
      const tone = { frequency: {}, connect: (level) => level, start: (at) => scheduled.push(["start", tone.frequency.value, at]),
        stop: (at) => scheduled.push(["stop", tone.frequency.value, at]) };
      return tone;
    }
    createGain() {
      const ramp = () => {};
      return { gain: { setValueAtTime: ramp, linearRampToValueAtTime: ramp, exponentialRampToValueAtTime: ramp },
        connect: (node) => node };
    }
  }
  const timers = [];
  const speech = createSpeech({
    synth: undefined, wake: () => {}, Utterance, AudioContext,
    setTimeout: (run, ms) => timers.push({ run, ms }) - 1, clearTimeout: () => {},
  });
  speech.play([[523, 0.25], [659, 0.5]]);
  assert.deepEqual(scheduled.map(([what, hertz, at]) => [what, hertz, Math.round(at * 1000)]), [
    ["start", 523, 5020], ["stop", 523, 5270], ["start", 659, 5270], ["stop", 659, 5770],
  ]);
  assert.equal(timers.length, 1);
  assert.ok(timers[0].ms > 770, "the audio rests after the last note");
  timers[0].run();
  assert.equal(suspended, 1);
});
