// The browser front-end in headless Chromium: page load to the first
// picture, and the speed of a replay in the page (every frame through the
// page's own passes) and of a rewind (-P, one pass), as the page's script
// runs them, against the in-memory front-end's (bench_replay_rate). Run by
// run_benchmarks.sh:
//
//   node bench/web_bench.mjs WEB_DIR DEMO NATIVE [LOADS] [RUNS] [LONG_DEMO]
//
// Prints "first_frame MS" (the median of LOADS loads, default 10, each in
// a fresh browser profile, from the start of the navigation), then, for
// the replay and the rewind, "page_X FRAMES MS" and "native_X FRAMES MS":
// medians of RUNS runs (default 7), the page's and the native ones taking
// turns, so that the load of the machine meets both alike. Last, of 10
// sounds (ms): "sound_latency MEDIAN MAX", from the end of the pass whose
// frame started the menu's tick to the moment its first sample leaves the
// browser's audio output (the worklet's output frame, through the
// context's output timestamp), and "sound_output_delay MEDIAN", the
// browser's own part of it: how far its rendering runs ahead of its output
// (the context's current time against the output timestamp's).
//
// With LONG_DEMO (a demo of many frames), coming back to the game it
// holds: the demo is put in the page's storage as the page keeps it, with a
// record every second of play as the page's keeping adds them, and the
// page is loaded: "resume_replay FRAMES MS", the median of 3 loads with no
// snapshot (the whole demo replayed, in slices), and "resume_snapshot
// FRAMES MS", the median of LOADS loads with the snapshot the page keeps,
// each from the start of the navigation to the first picture.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

import { DEADLINE, launchBrowser, startServer, stop } from '../tests/web/browser.mjs';

const [webDir, demoFile, native, loads = '10', runs = '7', longDemo] = process.argv.slice(2);
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { server, origin } = await startServer(webDir);
const browser = await launchBrowser();
try {
  const firstFrames = [];
  for (let i = 0; i < Number(loads); i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => window.ramplet && window.ramplet.firstFrameAt !== null, null,
                               { timeout: DEADLINE });
    firstFrames.push(await page.evaluate(() => window.ramplet.firstFrameAt));
    await context.close();
  }
  console.log(`first_frame ${median(firstFrames).toFixed(1)}`);

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.ramplet && window.ramplet.firstFrameAt !== null, null,
                             { timeout: DEADLINE });
  const demo = readFileSync(demoFile).toString('latin1');
  const last = parseInt(demo.slice(demo.lastIndexOf('\n', demo.length - 2) + 1).slice(0, 8), 16);
  const times = { page_replay: [], page_rewind: [], native_replay: [], native_rewind: [] };
  const frames = {};
  for (let i = 0; i < Number(runs); i++) {
    const result = await page.evaluate(({ text, lastFrame }) => {
      const { module, startConsole } = window.ramplet;
      const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
      const time = (args, body) => {
        const run = startConsole(module, { args, demo: bytes });
        const start = performance.now();
        body(run);
        return { frames: run.frame(), ms: performance.now() - start };
      };
      return {
        // A pass per frame, at the frame rate of a clock that the loop moves.
        replay: time(['-p'], (run) => {
          for (let f = 0; f <= lastFrame; f++) run.pass(f * 40);
        }),
        rewind: time(['-P'], (run) => run.pass(0)),
      };
    }, { text: demo, lastFrame: last });
    for (const kind of ['replay', 'rewind']) {
      times[`page_${kind}`].push(result[kind].ms);
      frames[`page_${kind}`] = result[kind].frames;
    }
    const out = execFileSync(native, [demoFile, '1'], { encoding: 'latin1' });
    for (const line of out.trim().split('\n')) {
      const [kind, count, ms] = line.split(' ');
      times[`native_${kind}`].push(Number(ms));
      frames[`native_${kind}`] = Number(count);
    }
  }
  for (const name of Object.keys(times))
    console.log(`${name} ${frames[name]} ${median(times[name]).toFixed(1)}`);
  await context.close();
  if (longDemo) await resumeTimes(browser, origin, longDemo, Number(loads));
  const sounds = await soundLatencies(browser, origin, 10);
  const latencies = sounds.map(([latency]) => latency);
  console.log(`sound_latency ${median(latencies).toFixed(1)} ${Math.max(...latencies).toFixed(1)}`);
  console.log(`sound_output_delay ${median(sounds.map(([, delay]) => delay)).toFixed(1)}`);
} finally {
  await browser.close();
  await stop(server);
}

// The page's sound, timed: the end of every pass that ran a frame and every
// answer to the worklet (when, and whether it holds sound), and the output
// frame of the worklet's first sound after each press, tapped by a recorder
// worklet. Returns [latency, the browser's output delay] (ms) for count
// ticks of the menu.
async function soundLatencies(browser, origin, count) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.benchSound = { heard: [] };
    const recorder = `registerProcessor('bench-recorder', class extends AudioWorkletProcessor {
      process(inputs) {
        const channel = inputs[0][0];
        if (channel) {
          const at = channel.findIndex((s) => s !== 0);
          if (at >= 0) this.port.postMessage(currentFrame + at);
        }
        return true;
      }
    });`;
    const url = URL.createObjectURL(new Blob([recorder], { type: 'text/javascript' }));
    const Node = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Node {
      constructor(audioContext, name, options) {
        super(audioContext, name, options);
        if (name !== 'ramplet-sound') return;
        audioContext.audioWorklet.addModule(url).then(() => {
          const tap = new Node(audioContext, 'bench-recorder', { numberOfInputs: 1, numberOfOutputs: 1 });
          tap.port.onmessage = (event) => window.benchSound.heard.push(event.data);
          this.connect(tap);
          tap.connect(audioContext.destination);
          window.benchSound.tapped = true;
        });
      }
    };
  });
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.ramplet && window.ramplet.firstFrameAt !== null, null,
                             { timeout: DEADLINE });
  await page.keyboard.press('KeyW');
  await page.waitForFunction(() => window.benchSound.tapped, null, { timeout: DEADLINE });
  await page.evaluate(() => {
    const { run } = window.ramplet;
    const sound = window.benchSound;
    sound.passes = [];
    sound.fills = [];
    const pass = run.pass;
    run.pass = (time) => {
      const frame = run.frame();
      const shown = pass(time);
      if (run.frame() !== frame) sound.passes.push(performance.now());
      return shown;
    };
    const fill = run.fillSamples;
    run.fillSamples = (n) => {
      const samples = fill(n);
      sound.fills.push([performance.now(), samples.some((s) => s !== 0)]);
      return samples;
    };
  });
  const latencies = [];
  for (let i = 0; i < count; i++) {
    // Silence: the last four answers held no sound, so the worklet's queue
    // (at most 320 samples) holds none either.
    await page.waitForFunction(() => {
      const { fills } = window.benchSound;
      return fills.length >= 4 && fills.slice(-4).every(([, sound]) => !sound);
    }, null, { timeout: DEADLINE });
    await page.evaluate(() => {
      window.benchSound.heard.length = 0;
      window.benchSound.fills.length = 0;
    });
    // D and A move the menu's selection to and fro, each with the tick.
    await page.keyboard.press(i % 2 ? 'KeyA' : 'KeyD');
    await page.waitForFunction(() => window.benchSound.heard.length > 0, null,
                               { timeout: DEADLINE });
    latencies.push(await page.evaluate(() => {
      const { passes, fills, heard } = window.benchSound;
      const made = fills.find(([, sound]) => sound)[0];
      const started = passes.filter((t) => t <= made).pop();
      const audio = window.ramplet.audio.context;
      const stamp = audio.getOutputTimestamp();
      const out = stamp.performanceTime + (heard[0] / audio.sampleRate - stamp.contextTime) * 1000;
      return [out - started, (audio.currentTime - stamp.contextTime) * 1000];
    }));
  }
  await context.close();
  return latencies;
}

// The demo's text with a record of the buttons in force at the end of every
// second of play (25 frames) that has none, as the page's keeping writes
// them.
function withKeepRecords(text) {
  const records = text.split('\n').filter(Boolean);
  let out = '';
  let buttons = '00';
  let last = -1;
  const hold = (frame) => {
    out += `${frame.toString(16).padStart(8, '0')} ${buttons}\n`;
    last = frame;
  };
  for (const record of records) {
    const frame = parseInt(record.slice(0, 8), 16);
    for (let f = (Math.floor((last + 1) / 25) + 1) * 25 - 1; f < frame; f += 25) hold(f);
    out += `${record}\n`;
    last = frame;
    buttons = record.slice(9, 11);
  }
  return out;
}

// Coming back to the game of a long demo in the page's storage.
async function resumeTimes(browser, origin, file, loads) {
  const text = withKeepRecords(readFileSync(file).toString('latin1'));
  const frames = parseInt(text.slice(text.lastIndexOf('\n', text.length - 2) + 1).slice(0, 8), 16) + 1;
  const context = await browser.newContext();
  const page = await context.newPage();
  // The page's storage, written from a page of the same address that is
  // not the game: the demo in the items the page keeps it in (16384
  // characters each, NAME.rec, NAME.rec.1, ...; see ramplet.js).
  const atStorage = async (body, arg) => {
    await page.goto(`${origin}/package.json`);
    return page.evaluate(body, arg);
  };
  await atStorage((demo) => {
    localStorage.clear();
    for (let i = 0; i * 16384 <= demo.length; i++) {
      localStorage.setItem(i ? `ramplet.rec.${i}` : 'ramplet.rec', demo.slice(i * 16384, (i + 1) * 16384));
    }
  }, text);
  const load = async (pattern) => {
    const lines = [];
    const listen = (message) => lines.push(message.text());
    page.on('console', listen);
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => window.ramplet && window.ramplet.firstFrameAt !== null, null,
                               { timeout: DEADLINE * 5 });
    const ms = await page.evaluate(() => window.ramplet.firstFrameAt);
    page.off('console', listen);
    if (!lines.some((line) => pattern.test(line))) {
      throw new Error(`no ${pattern} in the page's lines: ${lines.join(' | ')}`);
    }
    return ms;
  };
  const replays = [];
  for (let i = 0; i < 3; i++) {
    await atStorage(() => localStorage.removeItem('ramplet.state'));
    replays.push(await load(/^continuing the game of ramplet\.rec by replaying it/));
  }
  // The page has kept the game once the replay stood: from here on it
  // comes back from the snapshot (kept again as each load goes).
  const snapshots = [];
  for (let i = 0; i < loads; i++) {
    snapshots.push(await load(/^continuing the game of ramplet\.rec \(ramplet\.state at frame/));
  }
  console.log(`resume_replay ${frames} ${median(replays).toFixed(1)}`);
  console.log(`resume_snapshot ${frames} ${median(snapshots).toFixed(1)}`);
  await context.close();
}
