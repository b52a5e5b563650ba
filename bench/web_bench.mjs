// The browser front-end in headless Chromium: page load to the first
// picture, and the speed of a replay in the page (every frame through the
// page's own passes) and of a rewind (-P, one pass), as the page's script
// runs them, against the in-memory front-end's (bench_replay_rate). Run by
// run_benchmarks.sh:
//
//   node bench/web_bench.mjs WEB_DIR DEMO NATIVE [LOADS] [RUNS]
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
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

import { DEADLINE, launchBrowser, startServer, stop } from '../tests/web/browser.mjs';

const [webDir, demoFile, native, loads = '10', runs = '7'] = process.argv.slice(2);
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
