// The page in a real browser: Debian's Chromium, headless, driven by
// playwright-core, the page served on 127.0.0.1 by Python's http.server
// that the test starts and stops by its process id. What the canvas shows
// is read back pixel by pixel and compared with the in-memory front-end's
// screen of the same frame, and so are the frames of the G key's GIF; a demo recorded in the page is replayed by the
// real ramplet under an Xvfb of the test's own.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import {
  appendFileSync,
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  utimesSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { DEADLINE, launchBrowser, startAndWait, startServer, stop } from './browser.mjs';
import {
  decodeGif,
  demoPath,
  doubled,
  fnv1a,
  loadPageScript,
  loadWasm,
  memoryStorage,
  reference,
  referenceSamples,
  WEB_DIR,
} from './support.mjs';

let server;
let browser;
let origin;

before(async () => {
  ({ server, origin } = await startServer(WEB_DIR));
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await stop(server);
});

// A fresh browser profile (no saved bytes) with the page loaded and its
// first picture shown. A fake game controller stands in for the Gamepad
// API: window.testPad.buttons[i].pressed.
async function openPage(query = '', context = null) {
  context = context || (await browser.newContext({ viewport: { width: 800, height: 600 } }));
  await context.addInitScript(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', buttons,
                       axes: [0, 0, 0, 0] };
    Object.defineProperty(navigator, 'getGamepads', { value: () => [window.testPad] });
  });
  return openTab(context, query);
}

// Another tab of the page in a context, once its first picture is shown;
// its status lines are collected in page.lines.
async function openTab(context, query = '') {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.lines.push(`page error: ${error.message}`));
  await page.goto(`${origin}/index.html${query}`);
  await waitShown(page);
  return page;
}

// Waits for the page's first picture.
async function waitShown(page) {
  try {
    await page.waitForFunction(() => window.ramplet && window.ramplet.firstFrameAt !== null, null,
                               { timeout: DEADLINE });
  } catch (error) {
    throw new Error(`no picture: ${error.message}; the page said ${page.lines.join(' | ')}`);
  }
}

const frameOf = (page) => page.evaluate(() => window.ramplet.run.frame());

async function waitFrames(page, count) {
  const target = (await frameOf(page)) + count;
  await page.waitForFunction((t) => window.ramplet.run.frame() >= t, target, { timeout: DEADLINE });
}

async function waitLine(page, line) {
  const end = Date.now() + DEADLINE;
  while (!page.lines.includes(line)) {
    assert.ok(Date.now() < end, `no "${line}" in ${page.lines.join(' | ')}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The first status line that matches pattern, once the page has printed it.
async function waitMatch(page, pattern) {
  const end = Date.now() + DEADLINE;
  for (;;) {
    const line = page.lines.find((l) => pattern.test(l));
    if (line) return line.match(pattern);
    assert.ok(Date.now() < end, `no ${pattern} in ${page.lines.join(' | ')}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// A key pressed and released as a player does: held until a frame has
// seen it, or until seen(), for a key that takes effect without a frame.
async function press(page, code, seen = null) {
  await page.keyboard.down(code);
  await (seen ? seen() : waitFrames(page, 2));
  await page.keyboard.up(code);
  if (!seen) await waitFrames(page, 2);
}

// What the canvas shows, as colour indices (the top bits of each channel),
// and the frame it shows: both read in one go, between two frames.
async function canvasScreen(page) {
  const { frame, pixels, side } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { frame: window.ramplet.run.frame(), pixels: Array.from(data), side: canvas.width };
  });
  const screen = new Uint8Array(side * side);
  for (let i = 0; i < screen.length; i++) {
    const [r, g, b] = pixels.slice(4 * i, 4 * i + 3);
    screen[i] = (r & 0xe0) | ((g >> 3) & 0x1c) | (b >> 6);
  }
  // The picture shows the frame before the counter.
  return { frame: frame - 1, screen, hash: fnv1a(screen) };
}

// Colour indices of a PNG, decoded by the browser.
async function pngScreen(page, bytes) {
  const pixels = await page.evaluate(async (base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([data], { type: 'image/png' }));
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, data: Array.from(context.getImageData(0, 0, 64, 64).data) };
  }, Buffer.from(bytes).toString('base64'));
  assert.equal(pixels.width, 64);
  const screen = new Uint8Array(64 * 64);
  for (let i = 0; i < screen.length; i++) {
    const [r, g, b] = pixels.data.slice(4 * i, 4 * i + 3);
    screen[i] = (r & 0xe0) | ((g >> 3) & 0x1c) | (b >> 6);
  }
  return screen;
}

async function downloadOf(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: DEADLINE }),
                                        action()]);
  const file = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(file) };
}

function withDir(body) {
  const dir = mkdtempSync(path.join(tmpdir(), 'ramplet-page-'));
  return Promise.resolve(body(dir)).finally(() => rmSync(dir, { recursive: true, force: true }));
}

// The real ramplet replays a demo with -P -S under an Xvfb of its own; T is
// pressed once the replay has ended. Returns the screenshot's colour
// indices and its file name.
async function replayInRamplet(demo) {
  return withDir(async (dir) => {
    writeFileSync(path.join(dir, 'ramplet.rec'), demo);
    const xvfb = await startAndWait('Xvfb', ['-displayfd', '1', '-screen', '0', '640x480x24',
                                             '-nolisten', 'tcp'], /^(\d+)\n/);
    const env = { ...process.env, DISPLAY: `:${xvfb.match[1]}`, SDL_AUDIODRIVER: 'dummy' };
    let ramplet = null;
    try {
      ramplet = await startAndWait(process.env.RAMPLET, ['-P', '-S'], /replaying inputs finished/,
                                   { cwd: dir, env });
      const run = (args) => {
        const result = spawnSync('xdotool', args, { env, encoding: 'utf8', timeout: DEADLINE });
        assert.equal(result.status, 0, `xdotool ${args.join(' ')}: ${result.stderr}`);
        return result.stdout.trim();
      };
      // Paused at the end of the replay, the window's title says so.
      const window = run(['search', '--sync', '--pid', String(ramplet.child.pid), '--name',
                          '^ramplet( \\(paused\\))?$']).split('\n')[0];
      run(['windowfocus', '--sync', window]);
      run(['key', 't']);
      const end = Date.now() + DEADLINE;
      while (!/screenshot taken/.test(ramplet.output())) {
        assert.ok(Date.now() < end, `ramplet: ${ramplet.output()}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      const name = readdirSync(dir).find((f) => /^ramplet_[0-9a-f]{4}\.ppm$/.test(f));
      const ppm = readFileSync(path.join(dir, name));
      const header = 'P6 64 64 255\n'.length;
      assert.equal(ppm.length, header + 3 * 4096);
      const screen = new Uint8Array(4096);
      for (let i = 0; i < 4096; i++) {
        const [r, g, b] = ppm.subarray(header + 3 * i, header + 3 * i + 3);
        screen[i] = (r & 0xe0) | ((g >> 3) & 0x1c) | (b >> 6);
      }
      return { name, screen };
    } finally {
      if (ramplet) await stop(ramplet.child);
      await stop(xvfb.child);
    }
  });
}

test('after load: the main menu at an integer scale with crisp pixels, one line of controls',
     async () => {
       const page = await openPage();
       await waitFrames(page, 10);
       const shown = await canvasScreen(page);
       // No button pressed: the in-memory front-end with an empty demo.
       await withDir((dir) => {
         writeFileSync(path.join(dir, 'empty.rec'), '');
         const expected = reference(path.join(dir, 'empty.rec'), shown.frame + 1);
         assert.equal(shown.hash, expected.frames[shown.frame].hash, `frame ${shown.frame}`);
       });
       const layout = await page.evaluate(() => {
         const canvas = document.getElementById('screen');
         const line = document.getElementById('controls');
         const visible = Array.from(document.body.querySelectorAll('*'))
                             .filter((e) => e.getClientRects().length && e.parentElement === document.body)
                             .map((e) => e.id);
         return {
           width: canvas.getBoundingClientRect().width,
           height: canvas.getBoundingClientRect().height,
           rendering: getComputedStyle(canvas).imageRendering,
           visible,
           lineHeight: line.getBoundingClientRect().height,
           fontSize: parseFloat(getComputedStyle(line).fontSize),
         };
       });
       // 800 x 600: the largest multiple of 64 that leaves room for the line.
       assert.equal(layout.width, 512);
       assert.equal(layout.height, 512);
       assert.equal(layout.rendering, 'pixelated');
       // Over the canvas, for a few seconds, the first start's hint (the
       // overlay's own test looks at it).
       assert.deepEqual(layout.visible.filter((id) => id !== 'overlay'), ['screen', 'controls']);
       assert.ok(layout.lineHeight < 2 * layout.fontSize, `the controls take ${layout.lineHeight} px`);
       // The line fits the window, also a narrow one, and the canvas shrinks
       // to a smaller whole scale.
       for (const [width, height, side] of [[800, 600, 512], [480, 360, 320]]) {
         await page.setViewportSize({ width, height });
         await page.waitForFunction(
             (s) => document.getElementById('screen').getBoundingClientRect().width === s, side,
             { timeout: DEADLINE });
         const line = await page.evaluate(
             () => document.getElementById('controls').getBoundingClientRect().toJSON());
         assert.ok(line.left >= 0 && line.right <= width, `the line at ${width} px`);
       }
       assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
       await page.context().close();
     });

test('with -u the canvas shows the Scale2x picture, at the same size on the page', async () => {
  const page = await openPage('?-u');
  await waitFrames(page, 10);
  const shown = await canvasScreen(page);
  assert.equal(shown.screen.length, 128 * 128);
  await withDir((dir) => {
    writeFileSync(path.join(dir, 'empty.rec'), '');
    const expected = reference(path.join(dir, 'empty.rec'), shown.frame + 1, true);
    assert.equal(shown.hash, expected.frames[shown.frame].hash, `frame ${shown.frame}`);
  });
  const width = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  assert.equal(width, 512);
  await page.context().close();
});

test('keys and a controller build a tower; T downloads the PNG; the downloaded demo replays in ' +
         'ramplet -P -S to the same picture',
     async () => {
       const page = await openPage();
       await press(page, 'KeyJ');  // MAP 1
       // The cursor to row 3, column 1.
       await press(page, 'KeyS');
       await press(page, 'ArrowDown');
       await press(page, 'KeyS');
       // The controller's D-pad right, then its X button (A): the play menu.
       for (const button of [15, 2]) {
         await page.evaluate((b) => (window.testPad.buttons[b].pressed = true), button);
         await waitFrames(page, 2);
         await page.evaluate((b) => (window.testPad.buttons[b].pressed = false), button);
         await waitFrames(page, 2);
       }
       await press(page, 'KeyJ');  // Guard
       await waitFrames(page, 5);
       await press(page, 'KeyP', () => waitLine(page, 'paused'));
       const shown = await canvasScreen(page);

       // The page's recording: on the map, a Guard bought for 8 of the 10
       // coins, and every frame of it on the canvas as in memory.
       const demo = await downloadOf(page, () => page.click('#demo-save'));
       assert.equal(demo.name, 'ramplet.rec');
       await withDir((dir) => {
         writeFileSync(path.join(dir, 'ramplet.rec'), demo.bytes);
         const expected = reference(path.join(dir, 'ramplet.rec'));
         assert.deepEqual(expected.end, { state: 1, money: 2, towers: 1 });
         assert.equal(expected.frames.length, shown.frame + 1);
         assert.equal(shown.hash, expected.frames[shown.frame].hash);
       });

       // T: a PNG of the 64 x 64 screen, named after the frame counter.
       const shot = await downloadOf(
           page, () => press(page, 'KeyT', () => waitLine(page, 'screenshot taken')));
       const counter = (shown.frame + 1) & 0xffff;
       assert.equal(shot.name, `ramplet_${counter.toString(16).padStart(4, '0')}.png`);
       assert.deepEqual(await pngScreen(page, shot.bytes), shown.screen);
       await page.context().close();

       // The desktop program, given the page's demo, ends on the same frame
       // and photographs the same picture.
       const desktop = await replayInRamplet(demo.bytes);
       assert.equal(desktop.name, shot.name.replace(/\.png$/, '.ppm'));
       assert.deepEqual(desktop.screen, shown.screen);
     });

test('G pressed twice downloads a GIF of consecutive frames of the game, as the in-memory ' +
         'front-end shows them',
     async () => {
       const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
       await watchNotices(context);
       const page = await openPage('', context);
       await press(page, 'KeyJ');  // MAP 1: the round starts, the creeps move
       const recording = /^recording GIF (ramplet_([0-9a-f]{4})\.gif) \(G again to stop\)$/;
       await press(page, 'KeyG', () => waitMatch(page, recording));
       const [, name, hex] = await waitMatch(page, recording);
       // The GIF mark over the canvas for as long as it records, the
       // notices there too; the GIF's frames below are still the game's.
       await page.waitForFunction(() => !document.getElementById('overlay-gif').hidden, null,
                                  { timeout: DEADLINE });
       assert.equal((await overlayText(page)).gif, true);
       await press(page, 'KeyD');
       await press(page, 'KeyS');
       await waitFrames(page, 20);
       const gifDownload = await downloadOf(
           page, () => press(page, 'KeyG', () => waitMatch(page, /^GIF saved: /)));
       const [, savedName, count] = await waitMatch(page, /^GIF saved: (\S+), (\d+) frames$/);
       await page.waitForFunction(() => document.getElementById('overlay-gif').hidden, null,
                                  { timeout: DEADLINE });
       await waitNotice(page, `GIF saved: ${savedName}, ${count} frames`);
       assert.equal(savedName, name);
       assert.equal(gifDownload.name, name);
       // The page's recording of the same run: its frames from the start of
       // the GIF on, replayed by the in-memory front-end.
       const demo = await downloadOf(page, () => page.click('#demo-save'));
       await page.context().close();

       const gif = decodeGif(gifDownload.bytes);
       assert.deepEqual([gif.width, gif.height, gif.loop, gif.trailer], [128, 128, 0, true]);
       assert.equal(gif.frames.length, +count);
       assert.ok(gif.frames.length >= 24, `${gif.frames.length} frames`);
       assert.ok(gif.frames.every((f) => f.delay === 4 && !f.localPalette));
       const start = parseInt(hex, 16);
       await withDir((dir) => {
         writeFileSync(path.join(dir, 'ramplet.rec'), demo.bytes);
         const expected = reference(path.join(dir, 'ramplet.rec'));
         assert.ok(expected.frames.length >= start + gif.frames.length);
         const hashes = gif.frames.map((f) => {
           const screen = new Uint8Array(64 * 64);
           for (let i = 0; i < screen.length; i++) {
             screen[i] = f.indices[(i >> 6) * 256 + (i & 63) * 2];
           }
           assert.deepEqual(f.indices, doubled(screen));
           return fnv1a(screen);
         });
         const want = expected.frames.slice(start, start + gif.frames.length).map((f) => f.hash);
         assert.deepEqual(hashes, want);
         // The cursor moved while recording: the frames are not all alike.
         assert.ok(new Set(hashes).size > 2);
       });
     });

test('an uploaded demo replays to the in-memory front-end\'s screen; its best round survives a ' +
         'reload',
     async () => {
       const name = 'map4_water_fire';
       const expected = reference(demoPath(name));
       const last = expected.frames.length - 1;
       const saves = expected.frames.map((f) => f.save).filter(Boolean);
       // -S: the pause comes when the replay ends.
       const page = await openPage('?-S');
       await page.setInputFiles('#demo-file', demoPath(name));
       await waitLine(page, 'replaying inputs finished');
       await page.waitForFunction(() => window.ramplet.run.paused(), null, { timeout: DEADLINE });
       const replayed = await canvasScreen(page);
       assert.equal(replayed.frame, last);
       assert.equal(replayed.hash, expected.frames[last].hash);
       const stored = () => page.evaluate(() => localStorage.getItem('ramplet.sav'));
       assert.equal(await stored(), saves[saves.length - 1]);

       // After a reload the game goes on where the replay left it, its
       // picture shown at once; the save bytes stay.
       await page.reload();
       await waitShown(page);
       await waitLine(page, `continuing the game of ramplet.rec (ramplet.state at frame ${last + 1})`);
       assert.equal(await page.evaluate(() => window.ramplet.firstFrame), last + 1);
       const resumed = await canvasScreen(page);
       assert.equal(resumed.hash, expected.frames[resumed.frame].hash);
       assert.equal(await stored(), saves[saves.length - 1]);
       // A new game's main menu shows MAP 4's best round (another tab of the
       // same browser, which reads the save bytes): the label and best rows
       // (40 to 63, which do not move) as the replay's.
       const rows = (screen) => Array.from(screen.subarray(40 * 64));
       const other = await openTab(page.context());
       const map1 = await canvasScreen(other);
       assert.notDeepEqual(rows(map1.screen), rows(replayed.screen));
       for (let i = 0; i < 3; i++) await press(other, 'KeyD');
       const map4 = await canvasScreen(other);
       assert.deepEqual(rows(map4.screen), rows(replayed.screen));
       await page.context().close();
     });

// Wraps the page's sound output for the test: every chunk of samples the
// page gives the worklet goes to testAudio.given, and every output frame the
// worklet makes (tapped by a recorder worklet of the test's own, in the
// same render quantum) to testAudio.heard. Where rate is not 8000 the
// browser does not offer 8000 samples per second and runs at rate instead.
function tapAudio(rate) {
  window.testAudio = { given: [], heard: [], tapped: false };
  if (rate !== 8000) {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(options) {
        if (options && options.sampleRate === 8000) {
          throw new DOMException('8000 Hz not offered', 'NotSupportedError');
        }
        super({ sampleRate: rate });
      }
    };
  }
  const recorder = `registerProcessor('test-recorder', class extends AudioWorkletProcessor {
    process(inputs) {
      if (inputs[0][0]) this.port.postMessage(inputs[0][0].slice());
      return true;
    }
  });`;
  const recorderUrl = URL.createObjectURL(new Blob([recorder], { type: 'text/javascript' }));
  const Node = window.AudioWorkletNode;
  window.AudioWorkletNode = class extends Node {
    constructor(context, name, options) {
      super(context, name, options);
      if (name !== 'ramplet-sound') return;
      const post = this.port.postMessage.bind(this.port);
      this.port.postMessage = (data, transfer) => {
        if (data instanceof Int16Array) window.testAudio.given.push(...data);
        post(data, transfer);
      };
      context.audioWorklet.addModule(recorderUrl).then(() => {
        const tap = new Node(context, 'test-recorder', { numberOfInputs: 1, numberOfOutputs: 1 });
        tap.port.onmessage = (event) => window.testAudio.heard.push(...event.data);
        this.connect(tap);
        // The recorder writes no output: it only keeps itself in the graph.
        tap.connect(context.destination);
        window.testAudio.tapped = true;
      });
    }
  };
}

// Whether heard, from index from on, plays given from index at on for count
// samples, each held for hold output frames, with nothing left out or
// repeated: silent samples may come between (the worklet ran dry), but no
// other sound. Returns null when it does, else what went wrong.
function heardPlays(heard, from, given, at, count, hold) {
  let k = 0;
  for (let h = from; k < count; h += hold) {
    if (h + hold > heard.length) return `heard ends after ${k} of ${count} samples`;
    const unit = heard.slice(h, h + hold);
    if (unit.some((s) => s !== unit[0])) return `frames ${h} to ${h + hold - 1} are not one held sample`;
    if (unit[0] === given[at + k]) k++;
    else if (unit[0] !== 0) return `frame ${h} plays ${unit[0]} for sample ${at + k}, ${given[at + k]}`;
  }
  return null;
}

test('the sound: an AudioWorklet at 8 kHz (else each sample held) is given and plays exactly ' +
         'the library\'s samples at the volume level',
     async () => {
       const tick = referenceSamples()[1];
       const tickStart = tick.findIndex((s) => s !== 0);
       for (const rate of [8000, 48000]) {
         const context = await browser.newContext();
         await context.addInitScript(tapAudio, rate);
         const page = await openPage('', context);
         const hold = rate / 8000;
         // The first key starts the sound output; D then moves the menu's
         // selection, which plays the tick, at volume 4; I raises it to 5.
         const played = async (level) => {
           await page.evaluate(() => {
             window.testAudio.given.length = 0;
             window.testAudio.heard.length = 0;
           });
           await press(page, 'KeyD');
           // The tick given and its last sample held, with room for gaps.
           await page.waitForFunction((frames) => {
             const { given, heard } = window.testAudio;
             const g = given.findIndex((s) => s !== 0);
             const h = heard.findIndex((s) => s !== 0);
             return g >= 0 && given.length > g + 1100 && h >= 0 && heard.length > h + frames;
           }, (1024 + 600) * hold, { timeout: DEADLINE });
           const { given, heard } = await page.evaluate(() => window.testAudio);
           const first = given.findIndex((s) => s !== 0);
           const at = first - tickStart;
           assert.ok(at >= 0, `${rate} Hz: the tick was given`);
           assert.deepEqual(given.slice(at, at + 1024), tick.map((s) => s * 32 * level), `${rate} Hz`);
           assert.ok(given.slice(at + 1024).every((s) => s === 0), `${rate} Hz: silence after it`);
           const out = heard.map((s) => Math.round(s * 32768));
           const from = out.findIndex((s) => s !== 0);
           assert.equal(heardPlays(out, from, given, first, 1024 - tickStart + 64, hold), null,
                        `${rate} Hz at volume ${level}`);
         };
         await press(page, 'KeyW');
         await page.waitForFunction(() => window.testAudio.tapped && window.ramplet.audio.node,
                                    null, { timeout: DEADLINE });
         const state = await page.evaluate(() => ({
           state: window.ramplet.audio.context.state,
           rate: window.ramplet.audio.context.sampleRate,
         }));
         assert.deepEqual(state, { state: 'running', rate });
         await played(4);
         await press(page, 'KeyI');
         await waitLine(page, 'volume +');
         await played(5);
         assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
         await context.close();
       }
     });

test('a hidden page stands still and does not rush when shown again', async () => {
  // The page's clock is the test's (clockContext).
  const context = await clockContext();
  const page = await openPage('', context);
  // Sets the clock and lets a few passes run at that time.
  const at = async (time, hidden) => {
    await page.evaluate(({ t, h }) => {
      window.testClock.now = t;
      if (h !== undefined && h !== document.hidden) {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }
    }, { t: time, h: hidden });
    const ticks = await page.evaluate(() => window.testTicks);
    await page.waitForFunction((n) => window.testTicks >= n + 3, ticks, { timeout: DEADLINE });
    return frameOf(page);
  };
  // The run's clock starts at the run: frames at 0, 40, ..., 400 ms.
  assert.equal(await at(400), 11);
  // Hidden for a second: nothing runs, before or after it is shown again.
  assert.equal(await at(400, true), 11);
  assert.equal(await at(1400), 11);
  assert.equal(await at(1400, false), 11);
  // Then one frame per 40 ms, as before.
  assert.equal(await at(1440), 12);
  assert.equal(await at(1520), 14);
  await context.close();
});

// The page's notice lines (empty while it says nothing), as shown.
const noticeOf = (page) => page.evaluate(() => {
  const notice = document.getElementById('notice');
  return notice.getClientRects().length ?
      Array.from(notice.children).map((line) => line.textContent) : [];
});

// Whether the loading box over the canvas shows, its text and how far its
// bar is filled (a share of the bar's width, 0 to 1).
const loadingOf = (page) => page.evaluate(() => {
  const box = document.getElementById('loading');
  const bar = document.getElementById('loading-bar').getBoundingClientRect();
  const done = document.getElementById('loading-done').getBoundingClientRect();
  const canvas = document.getElementById('screen').getBoundingClientRect();
  return {
    shown: box.getClientRects().length > 0,
    text: document.getElementById('loading-text').textContent,
    filled: bar.width ? done.width / bar.width : 0,
    overCanvas: box.getBoundingClientRect().bottom <= canvas.bottom + 1 &&
        box.getBoundingClientRect().top >= canvas.top,
  };
});

// Uploads a demo file of the given text, written in dir, through the load
// control; the page reads the file after this returns, so dir must stay.
async function upload(page, dir, text) {
  const file = path.join(dir, 'upload.rec');
  writeFileSync(file, text);
  await page.setInputFiles('#demo-file', file);
}

// count animation frames of the page go by: its main thread is free.
const animationFrames = (page, count) => page.evaluate((n) => new Promise((resolve) => {
  let seen = 0;
  const next = () => (++seen >= n ? resolve(seen) : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), count);

test('a demo with a huge frame gap loads in slices: the tab answers, the progress shows over ' +
         'the canvas, and Escape or stop drops it while the game before it waits and plays on',
     async () => {
       for (const how of ['Escape', 'stop']) await withDir(async (dir) => {
         const page = await openPage();
         await press(page, 'KeyJ');  // MAP 1: the game before the load
         await waitFrames(page, 10);
         await page.evaluate(() => (window.ramplet.run.testMark = true));
         // Four thousand million frames: hours of rewind.
         await upload(page, dir, 'ffffff00 00\n');
         // From here on the game before it stands still. (A tab that the
         // rewind holds answers nothing, and this wait runs out.)
         await page.waitForFunction(() => !!window.ramplet.loading, null, { timeout: DEADLINE });
         const before = await page.evaluate(() => ({
           frame: window.ramplet.run.frame(),
           demo: Array.from(window.ramplet.run.demoFile()),
         }));
         const shownBefore = await canvasScreen(page);
         await page.waitForFunction(
             () => !document.getElementById('loading').hidden, null, { timeout: DEADLINE });
         await animationFrames(page, 10);
         const loading = await loadingOf(page);
         assert.ok(loading.shown && loading.overCanvas, how);
         assert.match(loading.text, /^loading the demo: 0\.0 %$/);
         assert.ok(loading.filled < 0.01, `${loading.filled}`);
         // The rewind goes on from slice to slice.
         const done = await page.evaluate(() => window.ramplet.loading.frame());
         await page.waitForFunction((f) => window.ramplet.loading.frame() > f, done,
                                    { timeout: DEADLINE });
         // The game before it stands as it was, its picture on the canvas.
         const during = await page.evaluate(() => ({
           mark: window.ramplet.run.testMark,
           frame: window.ramplet.run.frame(),
           demo: Array.from(window.ramplet.run.demoFile()),
         }));
         assert.deepEqual(during, { mark: true, frame: before.frame, demo: before.demo });
         assert.equal((await canvasScreen(page)).hash, shownBefore.hash);

         if (how === 'Escape') await page.keyboard.press('Escape');
         else await page.click('#loading-stop');
         await waitLine(page, 'demo loading stopped: the game goes on as before');
         const stoppedAt = await page.evaluate(() => performance.now());
         assert.equal((await loadingOf(page)).shown, false);
         assert.equal(await page.evaluate(() => window.ramplet.loading), null);
         // The same run plays on, its recording whole, and its clock stood
         // still: no rush of the frames the load took.
         await waitFrames(page, 5);
         const after = await page.evaluate(() => ({
           mark: window.ramplet.run.testMark,
           frame: window.ramplet.run.frame(),
           demo: Array.from(window.ramplet.run.demoFile()),
           now: performance.now(),
         }));
         assert.equal(after.mark, true);
         assert.deepEqual(after.demo.slice(0, before.demo.length), before.demo);
         assert.ok(after.frame - before.frame <= (after.now - stoppedAt) / 40 + 3,
                   `${after.frame - before.frame} frames in ${after.now - stoppedAt} ms`);
         assert.ok(!page.lines.includes('replaying inputs finished'));
         assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
         await page.context().close();
       });
     });

test('a demo whose rewind takes a while shows its share of frames run, then the game goes on ' +
         'from its end',
     () => withDir(async (dir) => {
       const page = await openPage();
       const total = 0x400001;
       await upload(page, dir, '00400000 00\n');
       await page.waitForFunction(
           () => !document.getElementById('loading').hidden, null, { timeout: DEADLINE });
       // The text and the bar say the module's share of the frames run.
       const seen = await page.evaluate(() => ({
         progress: window.ramplet.loading.rewindProgress(),
         text: document.getElementById('loading-text').textContent,
       }));
       const [, percent] = seen.text.match(/^loading the demo: (\d+\.\d) %$/);
       assert.ok(Math.abs(+percent * 10 - seen.progress) <= 50, `${seen.text}: ${seen.progress}`);
       await page.waitForFunction(() => !window.ramplet.loading, null,
                                  { timeout: DEADLINE * 4 });
       await waitLine(page, 'replaying inputs finished');
       assert.equal((await loadingOf(page)).shown, false);
       const end = await page.evaluate(() => ({
         frame: window.ramplet.run.frame(),
         demo: new TextDecoder().decode(window.ramplet.run.demoFile().slice(0, 12)),
       }));
       assert.ok(end.frame >= total, `${end.frame}`);
       assert.equal(end.demo, '00400000 00\n');
       // The run before it ended when the new one took over.
       assert.ok(page.lines.includes('ending ramplet'));
       await waitFrames(page, 3);
       await page.context().close();
     }));

test('a malformed address: the options that decode are used, the page says which it ignored',
     async () => {
       const page = await openPage('?-u&-b%');
       await waitFrames(page, 5);
       const line = 'ignored -b% in the address: it is not valid URL encoding';
       assert.deepEqual(await noticeOf(page), [line]);
       assert.ok(page.lines.includes(line));
       // -u: the Scale2x picture.
       assert.equal(await page.evaluate(() => document.getElementById('screen').width), 128);
       assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
       await page.context().close();
     });

test('two tabs: the first saves the best rounds; the second, open since before, says it does ' +
         'not save and plays on, and the first one\'s best rounds stay',
     async () => {
       const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
       const first = await openTab(context);
       // At speed 5 a round passes in a few seconds.
       const second = await openTab(context, '?-b5');
       const line = 'another ramplet tab saves the best rounds: this tab plays on without saving';
       assert.deepEqual(await noticeOf(first), []);
       assert.deepEqual(await noticeOf(second), [line]);
       assert.ok(second.lines.includes(line));
       const stored = () => first.evaluate(() => localStorage.getItem('ramplet.sav'));
       // The first tab clears rounds on MAP 1 (a demo loaded there).
       const name = 'map1_guard_cannon_ice';
       const saves = reference(demoPath(name)).frames.map((f) => f.save).filter(Boolean);
       await first.setInputFiles('#demo-file', demoPath(name));
       await waitLine(first, 'replaying inputs finished');
       await first.waitForFunction(() => !window.ramplet.loading, null, { timeout: DEADLINE });
       assert.equal(await stored(), saves[saves.length - 1]);
       // The second clears round 1 on MAP 2 with the keys: MAP 2, the play
       // menu, left twice to "Go!", go; the round is over 600 frames later.
       const from = await frameOf(second);
       for (const code of ['KeyD', 'KeyJ', 'KeyJ', 'KeyA', 'KeyA', 'KeyJ']) await press(second, code);
       await second.waitForFunction((f) => window.ramplet.run.frame() >= f + 800, from,
                                    { timeout: DEADLINE });
       assert.equal(await stored(), saves[saves.length - 1]);
       assert.ok(!second.lines.includes("couldn't write save file ramplet.sav"));
       // Its recording does clear the round: replayed, it saves round 1 of
       // MAP 2.
       const demo = await second.evaluate(() => Array.from(window.ramplet.run.demoDownload()));
       await withDir((dir) => {
         writeFileSync(path.join(dir, 'ramplet.rec'), Buffer.from(demo));
         const written = reference(path.join(dir, 'ramplet.rec')).frames.map((f) => f.save);
         assert.ok(written.includes('0001' + '00'.repeat(30)), Buffer.from(demo).toString());
       });
       await context.close();
     });

// Keeping the game ------------------------------------------------------------

// A browser profile whose pages run on a clock of the test's own:
// performance.now() reads testClock.now, which starts at 0 in every page
// loaded, and testTicks counts the animation frames (each runs a pass). At
// the default speed a frame is due every 40 ms of it, so frames run only
// when the test moves the clock, exactly as many as it moves it by.
async function clockContext() {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  await context.addInitScript(() => {
    window.testClock = { now: 0 };
    Object.defineProperty(performance, 'now', { value: () => window.testClock.now });
    window.testTicks = 0;
    const count = () => {
      window.testTicks++;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  return context;
}

// Waits until count more passes of the page have run.
async function passes(page, count) {
  const ticks = await page.evaluate(() => window.testTicks);
  await page.waitForFunction((n) => window.testTicks >= n, ticks + count, { timeout: DEADLINE });
}

// Runs the next count frames: the clock moves on by count periods, and
// the frame counter is waited for.
async function advance(page, count) {
  const target = await page.evaluate((n) => {
    window.testClock.now += 40 * n;
    return window.ramplet.run.frame() + n;
  }, count);
  await page.waitForFunction((t) => window.ramplet.run.frame() >= t, target, { timeout: DEADLINE });
  assert.equal(await frameOf(page), target);
}

// MAP 2, the play menu, left twice to "Go!", go: round 1 is cleared and
// saved at frame 566; then the play menu again, right and back, B. Key
// changes by frame: [frame, key code, down].
const ROUND_KEYS = [];
for (const [frame, code] of [[10, 'KeyD'], [20, 'KeyJ'], [30, 'KeyJ'], [40, 'KeyA'], [50, 'KeyA'],
                             [60, 'KeyJ'], [610, 'KeyJ'], [620, 'KeyD'], [630, 'KeyA'],
                             [640, 'KeyK']]) {
  ROUND_KEYS.push([frame, code, true], [frame + 2, code, false]);
}
const ROUND_END = 660;

// Plays the page up to frame `to` (the counter), each key of ROUND_KEYS
// going down or up right before the frame it is for.
async function playTo(page, to) {
  for (;;) {
    const frame = await frameOf(page);
    const next = ROUND_KEYS.find(([at]) => at >= frame);
    if (!next || next[0] >= to) break;
    if (next[0] > frame) await advance(page, next[0] - frame);
    for (const [at, code, down] of ROUND_KEYS) {
      if (at !== next[0]) continue;
      if (down) await page.keyboard.down(code);
      else await page.keyboard.up(code);
    }
    await advance(page, 1);
  }
  const frame = await frameOf(page);
  if (to > frame) await advance(page, to - frame);
}

// A tab of the page in a clock context once its first picture is shown and
// its first pass has run.
async function openClockTab(context) {
  const page = await openTab(context);
  await passes(page, 2);
  return page;
}

const demoOf = (page) => page.evaluate(() => Array.from(window.ramplet.run.demoDownload()));

test('a game reloaded and closed and opened again at chosen frames is one game: the screens and ' +
         'save bytes of an uninterrupted run with the same keys; the download after them is the ' +
         'whole game, in the in-memory front-end and in ramplet-replay',
     () => withDir(async (dir) => {
       // The run without interruptions, and what its demo replays to.
       const single = await openClockTab(await clockContext());
       await playTo(single, ROUND_END);
       writeFileSync(path.join(dir, 'single.rec'), Buffer.from(await demoOf(single)));
       const whole = reference(path.join(dir, 'single.rec'));
       assert.equal(whole.frames.length, ROUND_END);
       const wholeSave = await single.evaluate(() => localStorage.getItem('ramplet.sav'));
       const saves = whole.frames.map((f) => f.save).filter(Boolean);
       assert.equal(saves.length, 1, 'round 1 cleared and saved');
       assert.equal(wholeSave, saves[0]);
       await single.context().close();

       // Before any key, just after a key's release, between two keys, in
       // the round, at once again, just after the save, on the play menu.
       const context = await clockContext();
       let page = await openClockTab(context);
       const stops = [[7, 'reload'], [23, 'reload'], [45, 'close'], [300, 'reload'],
                      [301, 'reload'], [570, 'close'], [615, 'reload']];
       for (const [at, how] of stops) {
         await playTo(page, at);
         const before = await canvasScreen(page);
         assert.equal(before.hash, whole.frames[before.frame].hash, `frame ${before.frame}`);
         if (how === 'reload') {
           await page.reload();
           await waitShown(page);
         } else {
           await page.close();
           page = await openTab(context);
         }
         await waitLine(page, `continuing the game of ramplet.rec (ramplet.state at frame ${at})`);
         // Its first picture is the one it left, shown at once; then the
         // game goes on.
         const first = await page.evaluate(() => window.ramplet.firstFrame);
         assert.equal(first, at, `${how} at ${at}`);
         await passes(page, 2);
         const after = await canvasScreen(page);
         assert.equal(after.hash, whole.frames[after.frame].hash, `${how} at ${at}: ${after.frame}`);
       }
       await playTo(page, ROUND_END);
       const end = await canvasScreen(page);
       assert.equal(end.hash, whole.frames[ROUND_END - 1].hash);
       assert.equal(await page.evaluate(() => localStorage.getItem('ramplet.sav')), wholeSave);

       // "download": the whole game, every frame of it the uninterrupted
       // run's, and ramplet-replay -P ends on the same picture and save.
       const demo = await downloadOf(page, () => page.click('#demo-save'));
       assert.equal(demo.name, 'ramplet.rec');
       const file = path.join(dir, 'ramplet.rec');
       writeFileSync(file, demo.bytes);
       const replayed = reference(file);
       assert.deepEqual(replayed.frames.map((f) => f.hash), whole.frames.map((f) => f.hash));
       assert.deepEqual(replayed.frames.map((f) => f.save), whole.frames.map((f) => f.save));
       execFileSync(process.env.RAMPLET_REPLAY, ['--ppm', path.join(dir, 'end.ppm'), '--save',
                                                 path.join(dir, 'end.sav'), file]);
       const ppm = readFileSync(path.join(dir, 'end.ppm'));
       const header = 'P6 64 64 255\n'.length;
       const screen = new Uint8Array(4096);
       for (let i = 0; i < 4096; i++) {
         const [r, g, b] = ppm.subarray(header + 3 * i, header + 3 * i + 3);
         screen[i] = (r & 0xe0) | ((g >> 3) & 0x1c) | (b >> 6);
       }
       assert.deepEqual(screen, end.screen);
       assert.equal(readFileSync(path.join(dir, 'end.sav')).toString('hex'), wholeSave);
       assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
       await context.close();
     }));

test('a snapshot in storage that does not fit is not used: the page replays the kept demo to ' +
         'the same game',
     () => withDir(async (dir) => {
       const flip = (text, at) => text.slice(0, at) +
           String.fromCharCode(text.charCodeAt(at) ^ 1) + text.slice(at + 1);
       const cases = [
         ['garbage', () => 'not a snapshot'],
         ['cut short', (good) => good.slice(0, -1)],
         ['a byte changed', (good) => flip(good, good.length >> 1)],
         ['of another build', (good, other, foreign) => foreign],
         ['of another game', (good, other) => other],
       ];
       // Another game's snapshot: a page that pressed D at frame 5.
       const otherContext = await clockContext();
       const otherPage = await openClockTab(otherContext);
       await advance(otherPage, 4);
       await press(otherPage, 'KeyD', () => advance(otherPage, 2));
       await advance(otherPage, 300);
       await otherPage.evaluate(() => window.ramplet.run.keep());
       const other = await otherPage.evaluate(() => localStorage.getItem('ramplet.state'));
       await otherContext.close();
       for (const [why, change] of cases) {
         const context = await clockContext();
         let page = await openClockTab(context);
         await playTo(page, 320);
         const demo = await demoOf(page);
         await page.close();
         // A page of the same address that is not the game changes it.
         page = await context.newPage();
         await page.goto(`${origin}/package.json`);
         await page.evaluate(({ changed }) => localStorage.setItem('ramplet.state', changed), {
           changed: change(await page.evaluate(() => localStorage.getItem('ramplet.state')), other,
                           await foreignSnapshot(page)),
         });
         await page.close();
         page = await openTab(context);
         await waitLine(page, 'continuing the game of ramplet.rec by replaying it (ramplet.state ' +
                                  'does not fit it or this build)');
         await passes(page, 2);
         const shown = await canvasScreen(page);
         writeFileSync(path.join(dir, 'ramplet.rec'), Buffer.from(demo));
         const expected = reference(path.join(dir, 'ramplet.rec'), shown.frame + 1);
         assert.equal(shown.frame, 320, why);
         assert.equal(shown.hash, expected.frames[shown.frame].hash, why);
         // Kept again at once: the next load is instant.
         await page.reload();
         await waitLine(page, 'continuing the game of ramplet.rec (ramplet.state at frame 321)');
         await context.close();
       }
     }));

// The snapshot that another build (the page's module and script under Node,
// given another identity) keeps of the game in the page's storage: the
// same game, the same demo.
async function foreignSnapshot(page) {
  const items = await page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
  delete items['ramplet.state'];
  const script = await loadPageScript();
  const module = await loadWasm(script);
  const storage = memoryStorage(items);
  const identity = script.buildIdentity(readFileSync(path.join(WEB_DIR, 'ramplet.wasm'))) ^ 1;
  const run = script.startConsole(module, { args: ['-H'], storage, keep: storage, identity });
  run.pass(0);
  assert.equal(run.rewinding(), false);
  return storage.items.get('ramplet.state');
}

test('the page\'s snapshot is the desktop\'s: ramplet -H -S and the page\'s script and module, ' +
         'coming back to the same game, keep the same bytes but for the build\'s identity and the ' +
         'hash', () => withDir(async (dir) => {
  // A game of the page, as its download gives it.
  const page = await openPage();
  await press(page, 'KeyJ');
  await press(page, 'KeyD');
  await waitFrames(page, 30);
  const demo = Buffer.from(await demoOf(page));
  await page.context().close();

  // The page's side: its own script and module, paused at the end of the
  // replay (-S), keep the game at once.
  const script = await loadPageScript();
  const module = await loadWasm(script);
  const storage = memoryStorage({ 'ramplet.rec': demo.toString('latin1') });
  const identity = script.buildIdentity(readFileSync(path.join(WEB_DIR, 'ramplet.wasm')));
  const run = script.startConsole(module, { args: ['-H', '-S'], storage, keep: storage, identity });
  run.pass(0);
  assert.equal(run.paused(), true);
  const pageSnapshot = Buffer.from(storage.items.get('ramplet.state'), 'latin1');

  // The desktop's: ramplet -H -S in a data directory holding that demo.
  mkdirSync(path.join(dir, 'ramplet'));
  writeFileSync(path.join(dir, 'ramplet', 'ramplet.rec'), demo);
  const xvfb = await startAndWait('Xvfb', ['-displayfd', '1', '-screen', '0', '640x480x24',
                                           '-nolisten', 'tcp'], /^(\d+)\n/);
  const env = { ...process.env, DISPLAY: `:${xvfb.match[1]}`, SDL_AUDIODRIVER: 'dummy',
                XDG_DATA_HOME: dir };
  let ramplet = null;
  const state = path.join(dir, 'ramplet', 'ramplet.state');
  try {
    ramplet = await startAndWait(process.env.RAMPLET, ['-H', '-S'], /replaying inputs finished/,
                                 { cwd: dir, env });
    const end = Date.now() + DEADLINE;
    for (;;) {
      try {
        if (readFileSync(state).length === pageSnapshot.length) break;
      } catch (error) {
        // not written yet
      }
      assert.ok(Date.now() < end, `no ramplet.state: ${ramplet.output()}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  } finally {
    if (ramplet) await stop(ramplet.child);
    await stop(xvfb.child);
  }
  const desktopSnapshot = readFileSync(state);
  // The layer's list ends with the current sound (1 byte), its position (2),
  // the demo's mark (32), the build's identity (4) and the hash of the other
  // bytes (8). The position is the sound device's: the desktop's plays the
  // sound on in real time from the end of the replay until the game is kept,
  // the script here has none; every other byte is the game's.
  const position = [-46, -44];
  const withoutPosition = (bytes) => Buffer.concat([bytes.subarray(0, position[0]),
                                                    bytes.subarray(position[1], -12)]);
  assert.equal(desktopSnapshot.length, pageSnapshot.length);
  assert.ok(withoutPosition(desktopSnapshot).equals(withoutPosition(pageSnapshot)));
  assert.ok(!desktopSnapshot.subarray(-12, -8).equals(pageSnapshot.subarray(-12, -8)));
}));

test('a kept game with no snapshot comes back by replaying its demo in slices: the tab answers, ' +
         'the box over the canvas says how far it is, with no stop, and the game goes on without ' +
         'a rush; the next load comes from the snapshot', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  let page = await context.newPage();
  // A kept demo of sixteen million frames, written from a page of the same
  // address that is not the game.
  await page.goto(`${origin}/package.json`);
  await page.evaluate(() => localStorage.setItem('ramplet.rec', '00ffffff 00\n'));
  await page.close();
  page = await context.newPage();
  page.lines = [];
  page.on('console', (message) => page.lines.push(message.text()));
  await page.goto(`${origin}/index.html`);
  await waitLine(page, 'continuing the game of ramplet.rec by replaying it (no readable ramplet.state)');
  await page.waitForFunction(() => !document.getElementById('loading').hidden, null,
                             { timeout: DEADLINE });
  // The tab answers while the replay goes on from slice to slice.
  await animationFrames(page, 5);
  const box = await page.evaluate(() => ({
    text: document.getElementById('loading-text').textContent,
    stop: document.getElementById('loading-stop').getClientRects().length > 0,
    progress: window.ramplet.run.rewindProgress(),
  }));
  const [, percent] = box.text.match(/^continuing the game: (\d+\.\d) %$/) || [];
  assert.ok(percent !== undefined, box.text);
  assert.ok(Math.abs(+percent * 10 - box.progress) <= 100, `${box.text}: ${box.progress}`);
  assert.equal(box.stop, false);
  assert.equal((await loadingOf(page)).overCanvas, true);
  await page.waitForFunction(() => !window.ramplet.run.rewinding(), null, { timeout: DEADLINE * 4 });
  const end = await page.evaluate(() => ({ frame: window.ramplet.run.frame(), now: performance.now() }));
  // Its clock stood still meanwhile: no rush of the frames the replay took.
  assert.ok(end.frame >= 0x1000000 && end.frame <= 0x1000000 + 12, `${end.frame - 0x1000000}`);
  assert.equal((await loadingOf(page)).shown, false);
  await waitShown(page);
  // Then one frame per 40 ms.
  await waitFrames(page, 5);
  const later = await page.evaluate(() => ({ frame: window.ramplet.run.frame(), now: performance.now() }));
  assert.ok(later.frame - end.frame <= (later.now - end.now) / 40 + 3,
            `${later.frame - end.frame} frames in ${later.now - end.now} ms`);
  await page.reload();
  await waitShown(page);
  await waitMatch(page, /^continuing the game of ramplet\.rec \(ramplet\.state at frame \d+\)$/);
  await context.close();
});

// Drops a file of the given bytes on the page, as a player drags one there.
async function dropFile(page, bytes) {
  const transfer = await page.evaluateHandle((data) => {
    const t = new DataTransfer();
    t.items.add(new File([new Uint8Array(data)], 'dropped.rec', { type: 'text/plain' }));
    return t;
  }, Array.from(bytes));
  await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
}

test('a dropped demo does not throw away the game before it: that game is downloaded first; the ' +
         'loaded one is then kept, and a load that is stopped keeps the one before',
     () => withDir(async (dir) => {
       const context = await clockContext();
       let page = await openClockTab(context);
       await playTo(page, 200);
       const before = await canvasScreen(page);
       const name = 'map1_guard_cannon_ice';
       const expected = reference(demoPath(name));
       const handed = await downloadOf(page, () => dropFile(page, readFileSync(demoPath(name))));
       assert.equal(handed.name, 'ramplet.rec');
       // The game before, whole: it replays to the picture it showed.
       writeFileSync(path.join(dir, 'before.rec'), handed.bytes);
       const was = reference(path.join(dir, 'before.rec'));
       assert.equal(was.frames.length, before.frame + 1);
       assert.equal(was.frames[before.frame].hash, before.hash);
       assert.deepEqual(await noticeOf(page),
                        ['the game before the loaded demo: downloaded as ramplet.rec']);
       await waitLine(page, 'replaying inputs finished');
       await page.waitForFunction(() => !window.ramplet.loading, null, { timeout: DEADLINE });
       const loadedAt = await frameOf(page);
       assert.ok(loadedAt >= expected.frames.length);

       // The loaded game is the one kept: a reload goes on with it.
       await page.reload();
       await waitShown(page);
       await waitLine(page, `continuing the game of ramplet.rec (ramplet.state at frame ${loadedAt})`);
       await passes(page, 2);

       await context.close();

       // A load that is stopped: the game goes on, and is the one kept. (On
       // the browser's own clock: a rewind yields by the clock.)
       page = await openPage();
       await press(page, 'KeyJ');
       await upload(page, dir, 'ffffff00 00\n');
       await page.waitForFunction(() => !!window.ramplet.loading, null, { timeout: DEADLINE });
       await page.keyboard.press('Escape');
       await waitLine(page, 'demo loading stopped: the game goes on as before');
       await press(page, 'KeyP', () => waitLine(page, 'paused'));
       const kept = await canvasScreen(page);
       const keptDemo = await demoOf(page);
       const profile = page.context();
       await page.close();
       page = await openTab(profile);
       await waitLine(page, `continuing the game of ramplet.rec (ramplet.state at frame ${kept.frame + 1})`);
       assert.equal(await page.evaluate(() => window.ramplet.firstFrame), kept.frame + 1);
       writeFileSync(path.join(dir, 'kept.rec'), Buffer.from(keptDemo));
       const keptGame = reference(path.join(dir, 'kept.rec'));
       assert.equal(keptGame.frames[kept.frame].hash, kept.hash);
       await profile.close();
     }));

test('storage that refuses to write, or none at all: the page says so once and plays on, its ' +
         'download whole; once there is room again the game is kept up to date',
     () => withDir(async (dir) => {
       const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
       // testStorage: 'full' makes every write throw, as a full localStorage
       // does; 'gone' makes localStorage itself throw.
       await context.addInitScript(() => {
         const setItem = Storage.prototype.setItem;
         Storage.prototype.setItem = function (key, value) {
           if (window.testStorage === 'full') {
             throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
           }
           return setItem.call(this, key, value);
         };
         if (sessionStorage.getItem('gone')) {
           Object.defineProperty(window, 'localStorage', {
             get: () => { throw new DOMException('storage denied', 'SecurityError'); },
           });
         }
       });
       const full = "the browser's storage is full: the game is not kept past this page (download keeps it)";
       // Full after the load: said once, over several keepings.
       let page = await openTab(context);
       await page.evaluate(() => (window.testStorage = 'full'));
       await press(page, 'KeyJ');
       await press(page, 'KeyD');
       await waitFrames(page, 60);
       await waitLine(page, "couldn't write ramplet.state: the next start replays ramplet.rec");
       await press(page, 'KeyP', () => waitLine(page, 'paused'));
       assert.deepEqual(await noticeOf(page), [full]);
       const shown = await canvasScreen(page);
       const demo = await downloadOf(page, () => page.click('#demo-save'));
       writeFileSync(path.join(dir, 'ramplet.rec'), demo.bytes);
       const expected = reference(path.join(dir, 'ramplet.rec'));
       assert.equal(expected.frames.length, shown.frame + 1);
       assert.equal(expected.frames[shown.frame].hash, shown.hash);
       // Room again: the reload's keeping brings the kept game up to date.
       await page.evaluate(() => (window.testStorage = null));
       await page.reload();
       await waitShown(page);
       await waitLine(page, `continuing the game of ramplet.rec (ramplet.state at frame ${shown.frame + 1})`);
       assert.deepEqual(await noticeOf(page), []);

       // No storage at all: said, and the game plays and records.
       await page.evaluate(() => sessionStorage.setItem('gone', '1'));
       await page.reload();
       await waitShown(page);
       assert.deepEqual(await noticeOf(page), [
         'no storage (storage denied): the game and its best rounds are not kept past this page ' +
             '(download keeps the game)',
       ]);
       await press(page, 'KeyJ');
       const played = await canvasScreen(page);
       const recorded = await demoOf(page);
       writeFileSync(path.join(dir, 'gone.rec'), Buffer.from(recorded));
       assert.equal(reference(path.join(dir, 'gone.rec'), played.frame + 1).frames[played.frame].hash,
                    played.hash);
       assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
       await context.close();
     }));

// The page on a phone: a touch screen (hasTouch, isMobile) of width x height.
async function openPhone(width, height, touch = true) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: touch,
                                             isMobile: touch });
  return openTab(context);
}

// The centre of the touch control of keyChar, in CSS pixels.
const controlAt = (page, keyChar) => page.evaluate((k) => {
  const box = document.querySelector(`#touch [data-key="${k}"]`).getBoundingClientRect();
  return [box.left + box.width / 2, box.top + box.height / 2];
}, keyChar);

// Fingers on the page's touch screen, through the browser's own input
// (CDP): each call gives the fingers down after it ({ id: [x, y] }); those
// that are new touch down and those left out lift.
async function fingersOn(page) {
  const cdp = await page.context().newCDPSession(page);
  let before = {};
  const points = (fingers) => Object.entries(fingers).map(([id, [x, y]]) => ({ x, y, id: +id }));
  return async (fingers) => {
    const lifted = Object.fromEntries(Object.entries(before).filter(([id]) => !(id in fingers)));
    if (Object.keys(lifted).length) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: points(lifted) });
    }
    if (Object.keys(fingers).some((id) => !(id in before))) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(fingers) });
    }
    before = fingers;
  };
}

// A demo's records that change the buttons, in order: [frame, the button
// byte in hexadecimal]; a download ends with the record that would end the
// recording then, which is kept. (The page's keeping adds, every second of
// play, a record of the buttons in force: it changes nothing.)
const demoRecords = (bytes) => {
  const all = Buffer.from(bytes).toString('latin1').split('\n').filter(Boolean)
                  .map((record) => [parseInt(record.slice(0, 8), 16), record.slice(9, 11)]);
  return all.filter(([, buttons], i) => i === all.length - 1 ||
                    buttons !== (i ? all[i - 1][1] : '00'));
};

// Pauses with the on-screen pause, then checks that the canvas shows the
// in-memory front-end's screen of the page's own demo at that frame, on
// the map (state 1). Returns the demo's records.
async function pausedOnMap(page) {
  await page.touchscreen.tap(...(await controlAt(page, 'p')));
  await waitLine(page, 'paused');
  const shown = await canvasScreen(page);
  const demo = await downloadOf(page, () => page.tap('#demo-save'));
  return withDir((dir) => {
    writeFileSync(path.join(dir, 'ramplet.rec'), demo.bytes);
    const expected = reference(path.join(dir, 'ramplet.rec'));
    assert.equal(expected.end.state, 1, 'on the map');
    assert.equal(expected.frames.length, shown.frame + 1);
    assert.equal(shown.hash, expected.frames[shown.frame].hash);
    return demoRecords(demo.bytes);
  });
}

test('touch controls: each at least 44 x 44 CSS px inside the window, clear of the canvas, the ' +
         'text and each other, in portrait and landscape; none without a touch screen',
     async () => {
       // Width, height, touch screen, the canvas's side.
       const cases = [
         [390, 844, true, 384], [844, 390, true, 320], [360, 640, true, 320],
         [640, 360, true, 320], [768, 1024, true, 704], [390, 844, false, 384],
       ];
       const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
       for (const [width, height, touch, side] of cases) {
         const page = await openPhone(width, height, touch);
         const where = `${width} x ${height}${touch ? '' : ' without touch'}`;
         const seen = await page.evaluate(() => {
           const box = (e) => e.getBoundingClientRect().toJSON();
           return {
             canvas: box(document.getElementById('screen')),
             rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
             text: box(document.getElementById('controls')),
             shown: document.getElementById('touch').getClientRects().length > 0,
             controls: Array.from(document.querySelectorAll('#touch [data-key]'))
                            .filter((e) => e.getClientRects().length)
                            .map((e) => ({ key: e.dataset.key, ...box(e) })),
           };
         });
         assert.equal(seen.canvas.width, side, where);
         assert.equal(seen.canvas.height, side, where);
         assert.equal(seen.rendering, 'pixelated', where);
         const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height;
         assert.ok(inside(seen.canvas), `${where}: the canvas inside`);
         if (!touch) {
           assert.equal(seen.shown, false, where);
           assert.deepEqual(seen.controls, [], where);
           await page.context().close();
           continue;
         }
         assert.deepEqual(seen.controls.map((c) => c.key).sort(),
                          ['D', 'L', 'R', 'U', 'j', 'k', 'l', 'p'], where);
         for (const control of seen.controls) {
           const which = `${where}: control ${control.key}`;
           assert.ok(control.width >= 44 && control.height >= 44, `${which} is ${control.width}`);
           assert.ok(inside(control), `${which} inside the window`);
           assert.ok(!overlap(control, seen.canvas), `${which} clear of the canvas`);
           assert.ok(!overlap(control, seen.text), `${which} clear of the text`);
           for (const other of seen.controls) {
             assert.ok(other === control || !overlap(control, other), `${which} and ${other.key}`);
           }
         }
         assert.ok(inside(seen.text) && !overlap(seen.text, seen.canvas), `${where}: the text`);
         await page.context().close();
       }
     });

test('touch: tapping the on-screen A on the title opens MAP 1 as J does; a finger holding right ' +
         'while another taps A and a third comes and goes on right',
     async () => {
       // J on the keyboard: A down, A up (and the download's end).
       const keyboard = await openPhone(390, 844);
       await press(keyboard, 'KeyJ');
       const buttons = async (page) => (await pausedOnMap(page)).map(([, b]) => b);
       assert.deepEqual(await buttons(keyboard), ['10', '00', '00']);
       await keyboard.context().close();

       // The on-screen A, tapped between two frames, records the same.
       const tapped = await openPhone(390, 844);
       await waitFrames(tapped, 5);
       await tapped.touchscreen.tap(...(await controlAt(tapped, 'j')));
       await waitFrames(tapped, 5);
       assert.deepEqual(await buttons(tapped), ['10', '00', '00']);
       await tapped.context().close();

       // Right held all along by finger 1: right, right and A, right; a
       // second finger on right changes nothing, coming or going; then none.
       // Each step's record, if any, falls in the frames of that step.
       const page = await openPhone(844, 390);
       const right = await controlAt(page, 'R');
       const a = await controlAt(page, 'j');
       const fingers = await fingersOn(page);
       const steps = [[{ 1: right }, '02'], [{ 1: right, 2: a }, '12'], [{ 1: right }, '02'],
                      [{ 1: right, 3: right }, null], [{ 1: right }, null], [{}, '00']];
       const expected = [];
       for (const [down, buttons] of steps) {
         const from = await frameOf(page);
         await fingers(down);
         await waitFrames(page, 3);
         if (buttons) expected.push([from - 1, await frameOf(page), buttons]);
       }
       const records = await pausedOnMap(page);
       // The download's end record.
       assert.equal(records.length, expected.length + 1, JSON.stringify(records));
       expected.forEach(([from, to, buttons], i) => {
         const [frame, seen] = records[i];
         assert.ok(seen === buttons && frame >= from && frame <= to,
                   `record ${i}: ${seen} at ${frame}, not ${buttons} in ${from} to ${to}`);
       });
       assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
       await page.context().close();
     });

// What the page says over the canvas, as it shows: the texts of the
// overlay's visible parts ("" for one that is hidden).
// Every notice the page shows over the canvas, in order, into
// window.testNotices: read as it comes, since a notice goes after a while.
async function watchNotices(context) {
  await context.addInitScript(() => {
    window.testNotices = [];
    let last = '';
    new MutationObserver(() => {
      const e = document.getElementById('overlay-notice');
      const text = e && e.getClientRects().length
          ? Array.from(e.children).map((line) => line.textContent).join('\n') : '';
      if (text && text !== last) window.testNotices.push(text);
      last = text;
    }).observe(document, { subtree: true, childList: true, attributes: true });
  });
}

// Waits until the page has shown notice over the canvas.
async function waitNotice(page, notice) {
  await page.waitForFunction((n) => window.testNotices.includes(n), notice,
                             { timeout: DEADLINE });
}

function overlayText(page) {
  return page.evaluate(() => {
    const text = (id) => {
      const e = document.getElementById(id);
      return e.getClientRects().length
          ? Array.from(e.children).map((line) => line.textContent).join('\n') : '';
    };
    return { notice: text('overlay-notice'), paused: text('overlay-paused'),
             controls: text('overlay-controls'),
             gif: document.getElementById('overlay-gif').getClientRects().length > 0 };
  });
}

// What the canvas holds: its pixels' hash.
const canvasHash = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let hash = 2166136261;
  for (const b of data) hash = Math.imul(hash ^ b, 16777619) >>> 0;
  return hash;
});

// A page clock the test can stop: while window.testStop holds a time, the
// page's clock (performance.now) stands at it, and no frame runs; after it,
// the page catches up as after any stall.
async function stoppableClock(context) {
  await context.addInitScript(() => {
    window.testStop = null;
    const real = performance.now.bind(performance);
    Object.defineProperty(performance, 'now',
                          { value: () => (window.testStop === null ? real() : window.testStop) });
  });
}

// Where the page's own pixels over the canvas differ from the game's
// picture, each canvas pixel shown as a square of the canvas's scale: the
// browser's screenshot of the canvas's box against the canvas's content,
// both of one picture. The page's clock stops meanwhile (stoppableClock),
// so that the game's picture stands still across the screenshot (read
// again until the canvas held the same picture before and after it).
// Returns the count of pixels that differ, the topmost row that does (side
// when none does) and the canvas's side.
async function overOf(page) {
  const box = await page.evaluate(
      () => document.getElementById('screen').getBoundingClientRect().toJSON());
  await page.evaluate(() => (window.testStop = performance.now()));
  try {
    return await stillOver(page, box);
  } finally {
    await page.evaluate(() => (window.testStop = null));
  }
}

async function stillOver(page, box) {
  const end = Date.now() + DEADLINE;
  for (;;) {
    assert.ok(Date.now() < end, 'the canvas never held one picture across a screenshot');
    const before = await canvasHash(page);
    const shot = await page.screenshot({ clip: { x: box.left, y: box.top, width: box.width,
                                                 height: box.height }, scale: 'css' });
    const seen = await page.evaluate(async (base64) => {
      const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([data], { type: 'image/png' }));
      const side = bitmap.width;
      const shown = document.createElement('canvas');
      shown.width = shown.height = side;
      shown.getContext('2d').drawImage(bitmap, 0, 0);
      const got = shown.getContext('2d').getImageData(0, 0, side, side).data;
      const canvas = document.getElementById('screen');
      const n = canvas.width;
      const game = canvas.getContext('2d').getImageData(0, 0, n, n).data;
      let differ = 0;
      let top = side;
      for (let y = 0; y < side; y++) {
        for (let x = 0; x < side; x++) {
          const at = 4 * (y * side + x);
          const from = 4 * (Math.floor((y * n) / side) * n + Math.floor((x * n) / side));
          if (got[at] !== game[from] || got[at + 1] !== game[from + 1] ||
              got[at + 2] !== game[from + 2]) {
            differ++;
            top = Math.min(top, y);
          }
        }
      }
      return { differ, top, side };
    }, shot.toString('base64'));
    if ((await canvasHash(page)) === before) return seen;
  }
}

// The overlay's pixels: nothing over the picture, a band over its bottom
// (the notice and the paused mark), or the controls screen over all of it.
function assertOver(seen, what, where) {
  const { differ, top, side } = seen;
  if (what === 'nothing') {
    assert.equal(differ, 0, `${where}: ${differ} pixels over the picture`);
  } else if (what === 'band') {
    assert.ok(differ > side, `${where}: only ${differ} pixels of a band`);
    assert.ok(top >= side / 2, `${where}: the band reaches up to row ${top} of ${side}`);
  } else {
    assert.ok(differ > 0.8 * side * side, `${where}: the controls screen covers ${differ} pixels`);
  }
}

// The game's frames run: the counter passes count frames.
async function framesRun(page, count) {
  await waitFrames(page, count);
}

// The counter stands still while the browser draws frames of its own.
async function framesStand(page) {
  const at = await frameOf(page);
  await page.evaluate(() => new Promise((resolve) => {
    let left = 30;
    const step = () => (--left ? requestAnimationFrame(step) : resolve());
    requestAnimationFrame(step);
  }));
  assert.equal(await frameOf(page), at, 'a frame ran');
}

test('the overlay over the canvas, with and without a touch screen: the first start\'s hint ' +
         'and the paused mark there, then gone; the controls screen stops the frames and any key ' +
         'closes it, doing nothing else; the canvas, the screenshot and the demo stay the game\'s',
     async () => {
       // Width, height, touch screen.
       for (const [width, height, touch] of [[800, 600, false], [390, 844, true],
                                             [844, 390, true]]) {
         const where = `${width} x ${height}${touch ? ' touch' : ''}`;
         const context = await browser.newContext({ viewport: { width, height }, hasTouch: touch,
                                                    isMobile: touch });
         // -S: paused from the very start, and no save yet: the hint.
         await watchNotices(context);
         await stoppableClock(context);
         const page = await openTab(context, '?-S');
         const tap = async (selector) => (touch ? page.tap(selector) : page.click(selector));
         const pauseKey = async (line) => {
           if (touch) {
             await page.touchscreen.tap(...(await controlAt(page, 'p')));
             await waitLine(page, line);
           } else {
             await press(page, 'KeyP', () => waitLine(page, line));
           }
         };
         const paused = touch ? 'paused\nP or || to play' : 'paused\nP to play';
         const hint = touch ? 'tap controls below for help' : 'F1 shows the controls';
         assert.deepEqual(await overlayText(page),
                          { notice: hint, paused, controls: '', gif: false }, where);
         const withHint = await overOf(page);
         assertOver(withHint, 'band', `${where}, the hint`);
         // The hint goes after a few seconds; the paused mark stays, lower.
         await page.waitForFunction(
             () => !document.getElementById('overlay-notice').getClientRects().length, null,
             { timeout: DEADLINE });
         assert.deepEqual(await overlayText(page),
                          { notice: '', paused, controls: '', gif: false }, where);
         const mark = await overOf(page);
         assertOver(mark, 'band', `${where}, the paused mark`);
         assert.ok(mark.top > withHint.top && mark.differ < withHint.differ, where);
         assert.equal(await frameOf(page), 0, where);
         const controlsShown = () => page.waitForFunction(
             () => !document.getElementById('overlay-controls').hidden, null,
             { timeout: DEADLINE });
         const openControls = async () => {
           if (touch) {
             await tap('#controls-show');
             await controlsShown();
           } else {
             await press(page, 'F1', controlsShown);
           }
         };
         // The controls screen stands alone over the picture, the mark
         // under it hidden; Escape (a key the game does not use; it ends
         // nothing), or the on-screen B, closes it, the mark comes back.
         await openControls();
         const alone = await overlayText(page);
         assert.deepEqual([alone.notice, alone.paused, alone.gif], ['', '', false], where);
         assertOver(await overOf(page), 'controls', `${where}, the controls screen paused`);
         if (touch) await page.touchscreen.tap(...(await controlAt(page, 'k')));
         else await press(page, 'Escape', () => page.waitForFunction(
             () => document.getElementById('overlay-controls').hidden, null, { timeout: DEADLINE }));
         await page.waitForFunction(() => document.getElementById('overlay-controls').hidden, null,
                                    { timeout: DEADLINE });
         assert.deepEqual(await overlayText(page),
                          { notice: '', paused, controls: '', gif: false }, where);

         // T while paused: the notice names the file; the PNG is the canvas,
         // which is the game's screen.
         const shot = touch ? null : await downloadOf(
             page, () => press(page, 'KeyT', () => waitLine(page, 'screenshot taken')));
         if (shot) {
           await waitNotice(page, `screenshot taken\n${shot.name}`);
           assertOver(await overOf(page), 'band', `${where}, paused`);
           assert.deepEqual(await pngScreen(page, shot.bytes), (await canvasScreen(page)).screen);
         }

         // Playing: nothing over the picture.
         await pauseKey('resumed');
         await page.waitForFunction(() => document.getElementById('overlay').hidden, null,
                                    { timeout: DEADLINE });
         await framesRun(page, 5);
         assertOver(await overOf(page), 'nothing', `${where}, playing`);

         // The controls screen (F1, or the controls link): no frame runs
         // while it shows; the key that closes it does nothing else.
         await openControls();
         const controls = await overlayText(page);
         assert.equal(controls.controls.split('\n')[0], 'controls', where);
         assert.ok(controls.controls.includes(touch ? 'any key or button closes it'
                                                    : 'any key closes it'), where);
         assert.ok(controls.controls.includes('F1 this screen'), where);
         assert.ok(!controls.controls.includes('Esc'), where);
         assertOver(await overOf(page), 'controls', `${where}, the controls screen`);
         await framesStand(page);
         // A (the on-screen A, or J): it would open MAP 1.
         if (touch) {
           await page.touchscreen.tap(...(await controlAt(page, 'j')));
         } else {
           await page.keyboard.down('KeyJ');
         }
         await page.waitForFunction(() => document.getElementById('overlay').hidden, null,
                                    { timeout: DEADLINE });
         await framesRun(page, 5);
         if (!touch) await page.keyboard.up('KeyJ');
         await framesRun(page, 5);
         assertOver(await overOf(page), 'nothing', `${where}, closed`);
         await pauseKey('paused');
         assertOver(await overOf(page), 'band', `${where}, paused again`);

         // The game never saw A: the canvas shows the title as the
         // in-memory front-end does without a button, and the page's demo
         // holds no button.
         const shown = await canvasScreen(page);
         const demo = await downloadOf(page, () => tap('#demo-save'));
         assert.deepEqual(demoRecords(demo.bytes).map(([, b]) => b), ['00'], where);
         await withDir((dir) => {
           writeFileSync(path.join(dir, 'empty.rec'), '');
           const expected = reference(path.join(dir, 'empty.rec'), shown.frame + 1);
           assert.equal(shown.hash, expected.frames[shown.frame].hash, `${where}: frame ${shown.frame}`);
           assert.equal(expected.end.state, 0, where);
         });
         assert.ok(!page.lines.some((l) => l.startsWith('page error')), page.lines.join(' | '));
         await context.close();
       }
     });

// The page's zip (web/ramplet-web.zip, packed as make web-zip packs it):
// its entries in order, [name, date and time, Unix mode], read by Python's
// zipfile.
const ZIP = path.join(WEB_DIR, 'ramplet-web.zip');
const WEB_SOURCE = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../frontends/web');
function zipEntries(file) {
  const script = 'import json, sys, zipfile\n' +
      'print(json.dumps([[e.filename, list(e.date_time), e.external_attr >> 16]' +
      ' for e in zipfile.ZipFile(sys.argv[1]).infolist()]))';
  return JSON.parse(execFileSync('python3', ['-c', script, file], { encoding: 'utf8' }));
}

// The zip's content in dir/games/ramplet/, served from dir by a server of
// its own: { server, url } with the page's folder's address.
async function serveZip(dir) {
  const folder = path.join(dir, 'games', 'ramplet');
  mkdirSync(folder, { recursive: true });
  execFileSync('python3', ['-m', 'zipfile', '-e', ZIP, folder]);
  const { server, origin: at } = await startServer(dir);
  return { server, folder, url: `${at}/games/ramplet/` };
}

// Opens url in a new tab of context and waits for the first picture.
async function openAt(context, url) {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.lines.push(`page error: ${error.message}`));
  await page.goto(url);
  await waitShown(page);
  return page;
}

// Waits until the page's service worker of this version is active: the
// names of the caches then.
async function serviceWorkerActive(page) {
  await withDeadline('no active service worker', page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const worker = registration.active;
    if (worker.state === 'activated') return;
    await new Promise((resolve) => worker.addEventListener('statechange', () => {
      if (worker.state === 'activated') resolve();
    }));
  }));
  return page.evaluate(() => caches.keys());
}

// promise, or a failure saying why once the deadline has passed.
function withDeadline(why, promise) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${why} within ${DEADLINE} ms`)), DEADLINE);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

test('the zip: the page\'s files at its root, index.html first, fixed times and modes, and the ' +
         'same bytes when packed again from files of other times',
     () => withDir((dir) => {
       const entries = zipEntries(ZIP);
       const names = entries.map(([name]) => name);
       assert.equal(names[0], 'index.html');
       // Every file of the page: not the zip itself, nor the package.json that only tells
       // Node to read ramplet.js as a module.
       const built = readdirSync(WEB_DIR)
                         .filter((f) => f !== 'ramplet-web.zip' && f !== 'package.json')
                         .sort();
       assert.deepEqual(names.slice().sort(), built);
       for (const file of ['ramplet.wasm', 'ramplet.js', 'service-worker.js', 'audio-worklet.js',
                           'manifest.webmanifest', 'icon-192.png', 'icon-512.png']) {
         assert.ok(names.includes(file), file);
       }
       for (const [name, time, mode] of entries) {
         assert.ok(!name.includes('/'), name);
         assert.deepEqual(time, [1980, 1, 1, 0, 0, 0], name);
         assert.equal(mode, 0o100644, name);
       }
       // The same files with other times give the same bytes.
       for (const name of names) {
         copyFileSync(path.join(WEB_DIR, name), path.join(dir, name));
         utimesSync(path.join(dir, name), new Date(2001, 1, 2), new Date(2001, 1, 2));
       }
       execFileSync('python3', [path.join(WEB_SOURCE, 'pack.py'), dir, path.join(dir, 'again.zip'),
                                ...names]);
       assert.ok(readFileSync(path.join(dir, 'again.zip')).equals(readFileSync(ZIP)));
     }));

test('the zip served from a folder of a static server: every address relative, the manifest ' +
         'and icons found; after the first visit, with the server stopped, the page starts from ' +
         'its service worker and plays',
     () => withDir(async (dir) => {
       const { server, url } = await serveZip(dir);
       let stopped = false;
       const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
       try {
         const requests = [];
         context.on('request', (request) => requests.push(request.url()));
         const failed = [];
         context.on('response', (response) => {
           if (response.status() >= 400) failed.push(`${response.url()}: ${response.status()}`);
         });
         const page = await openAt(context, url);
         const keys = await serviceWorkerActive(page);
         assert.equal(keys.length, 1, keys.join(' | '));
         assert.ok(keys[0].startsWith(`${url} `), keys[0]);
         // The manifest and its icons, as a phone reads them to add the page
         // to its home screen.
         const cdp = await context.newCDPSession(page);
         const manifest = await cdp.send('Page.getAppManifest');
         assert.deepEqual(manifest.errors, []);
         assert.equal(manifest.url, `${url}manifest.webmanifest`);
         for (const icon of JSON.parse(manifest.data).icons) {
           const response = await page.request.get(new URL(icon.src, manifest.url).href);
           assert.equal(response.status(), 200, icon.src);
           assert.equal((await response.body()).readUInt32BE(16), +icon.sizes.split('x')[0]);
         }
         // Installable, but that the test's browser profile is a private one.
         const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
         assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((e) => e !== 'in-incognito'),
                          []);
         assert.ok(requests.length > 5 && requests.every((r) => r.startsWith(url)),
                   requests.join(' | '));
         assert.deepEqual(failed, []);

         // The network cut: nothing answers on the server's port any more.
         await stop(server);
         stopped = true;
         const answered = [];
         page.on('response', (response) => answered.push(
             [response.url(), response.fromServiceWorker(), response.status()]));
         await page.reload();
         await waitShown(page);
         // The browser reports each answer on its own time: wait for the
         // page's own files.
         const loaded = ['', 'ramplet.js', 'audio.js', 'touch.js', 'gifenc.esm.js', 'ramplet.wasm'];
         const end = Date.now() + DEADLINE;
         while (!loaded.every((name) => answered.some(([at]) => at === `${url}${name}`))) {
           assert.ok(Date.now() < end, `answered: ${JSON.stringify(answered)}`);
           await new Promise((resolve) => setTimeout(resolve, 20));
         }
         // The page's own files come from its service worker; anything else
         // the browser asks for by itself (the icon of the tab) may come from
         // its own cache instead, but nothing goes unanswered.
         assert.ok(answered.every(([at, cached, status]) =>
                                      (cached || !loaded.some((name) => at === `${url}${name}`)) &&
                                      status === 200),
                   JSON.stringify(answered));
         // The main menu, then J opens MAP 1, with the sound started from
         // the cached worklet.
         await waitFrames(page, 5);
         const menu = await canvasScreen(page);
         await press(page, 'KeyJ');
         await page.waitForFunction(() => window.ramplet.audio && window.ramplet.audio.node, null,
                                    { timeout: DEADLINE });
         await press(page, 'KeyP', () => waitLine(page, 'paused'));
         const map = await canvasScreen(page);
         const demo = await page.evaluate(() => Array.from(window.ramplet.run.demoDownload()));
         writeFileSync(path.join(dir, 'ramplet.rec'), Buffer.from(demo));
         const expected = reference(path.join(dir, 'ramplet.rec'));
         assert.equal(expected.end.state, 1);
         assert.equal(menu.hash, expected.frames[menu.frame].hash);
         assert.equal(map.hash, expected.frames[map.frame].hash);
         // Any query is the same page: -u offline too.
         const scaled = await openAt(context, `${url}index.html?-u`);
         assert.equal(await scaled.evaluate(() => document.getElementById('screen').width), 128);
         for (const tab of [page, scaled]) {
           assert.ok(!tab.lines.some((l) => l.startsWith('page error')), tab.lines.join(' | '));
         }
       } finally {
         await context.close();
         if (!stopped) await stop(server);
       }
     }));

// What the page's service worker makes of an update check: the state its
// new version reaches (installed, or redundant when its install failed).
const updateChecked = (page) => withDeadline('no update', page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const found = new Promise((resolve) => registration.addEventListener(
      'updatefound', () => resolve(registration.installing), { once: true }));
  await registration.update();
  const worker = registration.installing || registration.waiting || await found;
  return new Promise((resolve) => {
    const settled = () => ['installed', 'redundant'].includes(worker.state) && resolve(worker.state);
    worker.addEventListener('statechange', settled);
    settled();
  });
}));

test('an update of the host: files that are not the new version\'s keep the old one; the new ' +
         'version installs beside it and, once no tab of the old is open, replaces its cache',
     () => withDir(async (dir) => {
       const { server, folder, url } = await serveZip(dir);
       const context = await browser.newContext();
       try {
         // A tab of the old version's: loaded from its service worker.
         const first = await openAt(context, url);
         const [old] = await serviceWorkerActive(first);
         await first.reload();
         await waitShown(first);
         assert.ok(await first.evaluate(() => !!navigator.serviceWorker.controller));
         // The new version: ramplet.js changed, and its service worker.
         const script = path.join(folder, 'ramplet.js');
         const before = readFileSync(script);
         appendFileSync(script, '\nwindow.testUpdated = true;\n');
         const changed = readFileSync(script);
         const files = zipEntries(ZIP).map(([name]) => name).filter((n) => n !== 'service-worker.js');
         execFileSync('bash', [path.join(WEB_SOURCE, 'offline.sh'), folder, ...files]);
         // The server's times are whole seconds: one later than the first
         // fetch's, so that it does not answer "not modified".
         const later = new Date(Date.now() + 60000);
         utimesSync(path.join(folder, 'service-worker.js'), later, later);
         // The host halfway: the new service worker, the old script.
         writeFileSync(script, before);
         assert.equal(await updateChecked(first), 'redundant');
         assert.deepEqual(await first.evaluate(() => caches.keys()), [old]);
         // The host done: the new version waits while a tab of the old one
         // is open, and a new tab still opens the old one.
         writeFileSync(script, changed);
         assert.equal(await updateChecked(first), 'installed');
         const second = await openAt(context, url);
         assert.equal(await second.evaluate(() => window.testUpdated), undefined);
         await first.close();
         await second.close();
         // No tab of the old version left: the next one is the new version,
         // and only its cache is left.
         const third = await openAt(context, url);
         assert.equal(await third.evaluate(() => window.testUpdated), true);
         await third.waitForFunction((o) => caches.keys().then((k) => k.length === 1 && k[0] !== o),
                                     old, { timeout: DEADLINE });
         const [now] = await third.evaluate(() => caches.keys());
         assert.ok(now.startsWith(`${url} `) && now !== old, now);
         assert.ok(!third.lines.some((l) => l.startsWith('page error')), third.lines.join(' | '));
       } finally {
         await context.close();
         await stop(server);
       }
     }));
