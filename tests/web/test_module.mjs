// The browser front-end's module under Node, driven through the page's own
// script (ramplet.js) with a clock of the test's own: its screens, sounds
// and save bytes must be the in-memory front-end's, frame by frame, for the
// committed play demos, and what it records must replay natively to the
// screens it showed; the GIFs of its G key hold exactly the frames that ran
// while recording.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import {
  decodeGif,
  DEMOS,
  demoPath,
  doubled,
  fnv1a,
  loadPageScript,
  loadWasm,
  memoryStorage,
  reference,
  referenceSamples,
} from './support.mjs';

const script = await loadPageScript();
const module = await loadWasm(script);
const samples = referenceSamples();
const PERIOD = 40;
const VOLUME = 4;

function start(args, demo = null, storage = memoryStorage(), now = undefined, extra = {}) {
  const lines = [];
  const run = script.startConsole(module, {
    args,
    demo,
    storage,
    print: (line) => lines.push(line),
    now,
    ...extra,
  });
  return { run, lines, storage };
}

// A record line as the desktop writes it.
function record(frame, buttons) {
  return `${frame.toString(16).padStart(8, '0')} ${buttons.toString(16).padStart(2, '0')}\n`;
}

test('the module imports only the platform calls and stays small', () => {
  const imports = WebAssembly.Module.imports(module).map((i) => `${i.module}.${i.name}`);
  assert.deepEqual(imports.sort(), [
    'env.TGL_FE_WEB_demoFileClose',
    'env.TGL_FE_WEB_demoFileCut',
    'env.TGL_FE_WEB_demoFileOpen',
    'env.TGL_FE_WEB_demoFileReadByte',
    'env.TGL_FE_WEB_demoFileRestart',
    'env.TGL_FE_WEB_demoFileWrite',
    'env.TGL_FE_WEB_fileCreate',
    'env.TGL_FE_WEB_gifEnd',
    'env.TGL_FE_WEB_gifFrame',
    'env.TGL_FE_WEB_microseconds',
    'env.TGL_FE_WEB_printLine',
    'env.TGL_FE_WEB_saveFileRead',
    'env.TGL_FE_WEB_saveFileWrite',
    'env.TGL_FE_WEB_setTitle',
    'env.TGL_FE_WEB_showOverlay',
  ]);
  const size = readFileSync(path.join(process.env.WEB_DIR, 'ramplet.wasm')).length;
  assert.ok(size <= 64 * 1024, `ramplet.wasm is ${size} bytes`);
});

test('the game names the page: its storage key, its demo, its title and its lines', () => {
  assert.deepEqual(script.gameNames(module),
                   { name: 'ramplet', save: 'ramplet.sav', demo: 'ramplet.rec' });
  const titles = [];
  const { run, lines, storage } = start(['-r'], null, memoryStorage(), undefined,
                                        { title: (text) => titles.push(text) });
  assert.equal(run.name, 'ramplet');
  assert.deepEqual(lines.slice(0, 2), ['starting ramplet', 'run with -h for help']);
  // The title says when the game is paused.
  run.setKey('p', 0, true);
  run.pass(0);
  run.setKey('p', 0, false);
  run.pass(PERIOD);
  run.setKey('p', 0, true);
  run.pass(2 * PERIOD);
  assert.deepEqual(titles, ['ramplet', 'ramplet (paused)', 'ramplet']);
  run.end();
  assert.equal(lines[lines.length - 1], 'ending ramplet');
  assert.deepEqual([...storage.items.keys()].filter((k) => k !== 'ramplet.sav'), []);
});

for (const name of DEMOS) {
  test(`${name}: every frame, sound and save write equals the in-memory front-end's`, () => {
    const demo = readFileSync(demoPath(name));
    const expected = reference(demoPath(name));
    // The page's options (it always records) with a replay at the frame rate.
    const { run, lines, storage } = start(['-r', '-p'], demo);
    let saves = 0;
    let soundsSeen = 0;
    expected.frames.forEach((want, frame) => {
      assert.equal(run.pass(frame * PERIOD), true, `frame ${frame} due`);
      assert.equal(run.frame(), frame + 1);
      assert.equal(fnv1a(run.screen()), want.hash, `screen of frame ${frame}`);
      // The whole sound started in this frame, then silence.
      const out = Array.from(run.fillSamples(1024));
      if (want.sound >= 0) {
        soundsSeen++;
        const gain = 32 * VOLUME;
        assert.deepEqual(out, samples[want.sound].map((s) => s * gain), `sound of frame ${frame}`);
      } else {
        assert.ok(out.every((s) => s === 0), `no sound in frame ${frame}`);
      }
      if (want.save) {
        assert.equal(storage.writes.length, saves + 1, `one save write in frame ${frame}`);
        assert.deepEqual(storage.writes[saves], ['ramplet.sav', want.save]);
        saves++;
      } else {
        assert.equal(storage.writes.length, saves, `no save write in frame ${frame}`);
      }
    });
    assert.ok(soundsSeen > 10 && saves > 0, `${soundsSeen} sounds and ${saves} saves`);
    assert.ok(lines.includes('replaying inputs finished'));
  });
}

test('an uploaded demo rewinds to its end in the first pass, then recording goes on in it', () => {
  const name = 'map5_electr_sniper_magic';
  const demo = readFileSync(demoPath(name));
  const last = reference(demoPath(name)).frames.length - 1;
  const cases = [
    // Rewound, then the frame due at time 0 runs live with no button held:
    // the recording appends that change to the file.
    { args: ['-r', '-P'], frames: last + 2, appended: record(last + 1, 0) },
    // With -S the pause comes at the end of the replay.
    { args: ['-r', '-P', '-S'], frames: last + 1, appended: '' },
  ];
  const dir = mkdtempSync(path.join(tmpdir(), 'ramplet-web-'));
  try {
    for (const c of cases) {
      const { run, lines, storage } = start(c.args, demo);
      assert.equal(run.pass(0), true);
      assert.equal(run.frame(), c.frames, c.args.join(' '));
      assert.equal(run.paused(), c.args.includes('-S'));
      assert.ok(lines.includes('replaying inputs finished'));
      const file = Buffer.from(run.demoFile());
      assert.equal(file.toString('latin1'), demo.toString('latin1') + c.appended);
      // The file as it now stands replays natively to this screen.
      writeFileSync(path.join(dir, 'ramplet.rec'), file);
      const expected = reference(path.join(dir, 'ramplet.rec'));
      assert.equal(expected.frames.length, c.frames);
      assert.equal(fnv1a(run.screen()), expected.frames[c.frames - 1].hash);
      const saves = expected.frames.map((f) => f.save).filter(Boolean);
      assert.equal(storage.items.get('ramplet.sav'), saves[saves.length - 1]);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a long rewind runs in slices of the script\'s clock: a pass yields once its slice is spent ' +
         'and shows nothing, the next goes on, and the end is the one-pass rewind\'s',
     () => {
       // A play demo, then a record far ahead: 196,609 frames of rewind.
       const demo = Buffer.concat([readFileSync(demoPath('map5_electr_sniper_magic')),
                                   Buffer.from(record(0x30000, 0))]);
       const total = 0x30001;
       // A clock that stands still never yields: the whole rewind in one pass.
       const whole = start(['-r', '-P'], demo);
       assert.equal(whole.run.pass(0), true);
       assert.equal(whole.run.rewinding(), false);
       // Each read of this clock moves it 3 ms: the third poll of a pass
       // (every 4096 frames) finds the 8 ms slice spent.
       let clock = 0;
       const sliced = start(['-r', '-P'], demo, memoryStorage(), () => (clock += 3));
       let yields = 0;
       for (;;) {
         const shown = sliced.run.pass(0);
         if (!sliced.run.rewinding()) {
           // The last slice ends the rewind inside a pass that shows it.
           assert.equal(shown, true);
           break;
         }
         yields++;
         assert.equal(shown, false, `pass ${yields} shows nothing`);
         assert.equal(sliced.run.frame(), 12287 * yields);
         assert.equal(sliced.run.rewindProgress(), Math.floor((12287 * yields * 1000) / total));
       }
       assert.equal(yields, Math.floor(total / 12287));
       assert.equal(sliced.run.rewindProgress(), 1000);
       assert.equal(sliced.run.frame(), whole.run.frame());
       assert.equal(fnv1a(sliced.run.screen()), fnv1a(whole.run.screen()));
       assert.deepEqual(sliced.run.demoFile(), whole.run.demoFile());
       assert.deepEqual(sliced.storage.writes, whole.storage.writes);
       assert.deepEqual(sliced.lines, whole.lines);
     });

test('keys and a controller drive the game; the download replays natively to the same screens',
     () => {
       // Start map 1 (A), move the cursor to row 2, column 2, open the play
       // menu and build a Guard. Each step: the frame it goes down, the key
       // character, the source (0 keyboard, 1 controller) and the frames it is
       // held; 0 frames is a tap between two passes.
       const plan = [
         [20, 'j', 0, 3], [60, 's', 0, 2], [70, 'D', 1, 0], [80, 's', 0, 0], [90, 'd', 0, 5],
         [120, 'X', 1, 4], [160, 'j', 0, 1],
       ];
       const { run } = start(['-r']);
       const hashes = [];
       for (let frame = 0; frame < 240; frame++) {
         for (const [at, key, source, held] of plan) {
           if (frame === at) run.setKey(key, source, true);
           if (frame === at + held) run.setKey(key, source, false);
         }
         run.pass(frame * PERIOD);
         hashes.push(fnv1a(run.screen()));
       }
       // The download replays to the frame the run stands at; ending the run
       // writes the same end record into the file.
       const download = run.demoDownload();
       run.end();
       assert.deepEqual(run.demoFile(), download);
       const dir = mkdtempSync(path.join(tmpdir(), 'ramplet-web-'));
       try {
         const file = path.join(dir, 'ramplet.rec');
         writeFileSync(file, download);
         const replayed = reference(file);
         assert.deepEqual(replayed.frames.map((f) => f.hash), hashes);
         // On the map, a Guard built for 8 of the 10 coins.
         assert.deepEqual(replayed.end, { state: 1, money: 2, towers: 1 });
       } finally {
         rmSync(dir, { recursive: true, force: true });
       }
     });

test('each source holds its own keys: a release on one leaves the key another holds down',
     () => {
       // A key held from frame 10 to 40 on one source, and pressed on another
       // from frame 15 to 20: the recording must be that of the key held from
       // 10 to 40 alone, unless both are the same source (whose release at 20
       // is the key's). A source past the touch controls (2) does nothing.
       const recording = (steps) => {
         const { run } = start(['-r']);
         for (let frame = 0; frame < 60; frame++) {
           for (const [at, source, down] of steps) if (frame === at) run.setKey('R', source, down);
           run.pass(frame * PERIOD);
         }
         return Buffer.from(run.demoDownload()).toString('latin1');
       };
       const alone = recording([[10, 0, true], [40, 0, false]]);
       assert.notEqual(alone, recording([]));
       const cases = [
         [2, 0, true], [0, 2, true], [2, 1, true], [1, 2, true], [0, 1, true], [0, 0, false],
         [2, 2, false],
       ];
       for (const [holder, other, same] of cases) {
         const steps = [[10, holder, true], [15, other, true], [20, other, false], [40, holder, false]];
         assert.equal(recording(steps) === alone, same, `held on ${holder}, pressed on ${other}`);
       }
       assert.equal(recording([[10, 3, true], [40, 3, false]]), recording([]));
     });

test('start-up: the lines of the desktop program, its help, a missing demo', () => {
  const desktop = execFileSync(process.env.RAMPLET, ['-h'], { encoding: 'latin1' }).split('\n');
  if (desktop[desktop.length - 1] === '') desktop.pop();
  // The page's help is the desktop's without what does not work in a page
  // (Escape, the window's size, the demo file's options, the data
  // directory), naming the page; with touch controls, a line for them.
  const leftOut = ['  escape', '  -s', '  -r', '  -p', '  -P', '  -l', '  -H'];
  const help = desktop.filter((line) => !leftOut.some((start) => line.startsWith(start)))
      .map((line) => (line === '  SDL2 (generic frontend)' ? '  web page (generic frontend)' : line));
  assert.equal(help.length, desktop.length - 7);
  assert.ok(help.includes('  F1               show the controls'));
  const touchLine = '  touch            the pad, A, B, C and pause beside the picture';
  const cases = [
    { args: [], started: true, first: ['starting ramplet', 'run with -h for help'] },
    { args: ['-h'], started: false, all: help },
    { args: ['-h'], touch: true, started: false, all: [...help, touchLine] },
    { args: ['-p'], started: true, has: "couldn't open demo file for reading" },
  ];
  for (const c of cases) {
    const { run, lines } = start(c.args, null, memoryStorage(), undefined, { touch: !!c.touch });
    assert.equal(run.started, c.started, c.args.join(' '));
    if (c.first) assert.deepEqual(lines.slice(0, c.first.length), c.first);
    if (c.all) assert.deepEqual(lines, c.all);
    if (c.has) assert.ok(lines.includes(c.has), lines.join('|'));
  }
});

test('-d: the frame-time line every 64 frames, measured on the script\'s clock', () => {
  // Each read of the clock moves it by 0.25 ms: a frame reads it twice.
  let clock = 0;
  const { run, lines } = start(['-d'], null, memoryStorage(), () => (clock += 0.25));
  for (let frame = 0; frame < 128; frame++) run.pass(frame * PERIOD);
  const frameLines = lines.filter((line) => line.startsWith('frame'));
  assert.deepEqual(frameLines, ['frame 64      us/frame 250', 'frame 128     us/frame 250']);
});

test('the save bytes come from storage: a better best round is kept, unreadable text reads as 0',
     () => {
       const name = 'map4_water_fire';
       const demo = readFileSync(demoPath(name));
       const saves = reference(demoPath(name)).frames.map((f) => f.save).filter(Boolean);
       const zero = '00'.repeat(32);
       const better = '000000' + '20' + '00'.repeat(28);
       const cases = [
         // Map 4's best round 32 stands: the game's rounds up to 15 write nothing.
         { stored: better, writes: [], final: better },
         { stored: 'not hex', writes: saves, final: saves[saves.length - 1] },
         { stored: zero, writes: saves, final: saves[saves.length - 1] },
         // A run that must keep the save (another tab owns it) reads it and
         // writes nothing, also where there was none.
         { stored: zero, keepSave: true, writes: [], final: zero },
         { stored: null, keepSave: true, writes: [], final: undefined },
       ];
       for (const c of cases) {
         const storage = memoryStorage(c.stored === null ? {} : { 'ramplet.sav': c.stored });
         const { run } = start(['-P'], demo, storage, undefined, { keepSave: !!c.keepSave });
         run.pass(0);
         assert.deepEqual(storage.writes.map((w) => w[1]), c.writes, c.stored);
         assert.equal(storage.items.get('ramplet.sav'), c.final);
       }
     });

test('the address: each part is an argument; one that does not decode is left out and named',
     () => {
       const cases = [
         ['', ['-r'], []],
         ['?-u&-b4&-S', ['-r', '-u', '-b4', '-S'], []],
         ['?-b%', ['-r'], ['-b%']],
         ['?-u&-b%&-S', ['-r', '-u', '-S'], ['-b%']],
         ['?-b%34', ['-r', '-b4'], []],
         ['?-s%zz&%E0%A4%A&-P', ['-r', '-P'], ['-s%zz', '%E0%A4%A']],
         ['?&&-d&', ['-r', '-d'], []],
       ];
       for (const [search, args, ignored] of cases) {
         assert.deepEqual(script.addressArguments(search), { args, ignored }, search);
       }
     });

// The 64 x 64 screen of a decoded GIF frame, checked to be its 2 x picture.
function gifScreen(indices) {
  const screen = new Uint8Array(64 * 64);
  for (let i = 0; i < screen.length; i++) screen[i] = indices[(i >> 6) * 256 + (i & 63) * 2];
  assert.deepEqual(indices, doubled(screen), 'each pixel doubled');
  return screen;
}

test('G records the frames that run: the GIF decodes to them, 128 x 128 at 4/100 s, looping, the ' +
         'desktop tool\'s GIF of the same frames',
     () => {
       const name = 'map1_guard_cannon_ice';
       const demo = readFileSync(demoPath(name));
       // Each case replays the demo with passes every step ms; taps maps a
       // pass to the front-end keys tapped just before it; frames is the
       // count the GIF must hold (null: none saved).
       const cases = [
         { what: 'G, then G again', args: [], taps: { 100: 'g', 160: 'g' }, frames: 60 },
         { what: 'paused frames are left out', args: [],
           taps: { 100: 'g', 110: 'p', 130: 'p', 150: 'g' }, frames: 30 },
         { what: 'started and stopped while paused', args: [],
           taps: { 100: 'p', 105: 'g', 110: 'g', 115: 'p' }, frames: null },
         // At speed 5 a pass every 40 ms runs 4 frames, 3 of them never shown.
         { what: 'the frames a catch-up runs', args: ['-b5'], taps: { 30: 'g', 50: 'g' },
           frames: 80 },
         { what: 'the end of the run ends it', args: [], taps: { 200: 'g' }, end: 240,
           frames: 40 },
         { what: '4500 frames end it', args: [], taps: { 10: 'g' }, end: 4600, frames: 4500 },
         // The first pass rewinds the whole demo: its G does nothing.
         { what: 'G during a rewind does nothing', args: ['-P'], taps: { 0: 'g' }, end: 20,
           frames: null, none: true },
       ];
       const dir = mkdtempSync(path.join(tmpdir(), 'ramplet-web-'));
       try {
         for (const c of cases) {
           const created = [];
           const lines = [];
           const run = script.startConsole(module, {
             args: ['-r', ...(c.args.includes('-P') ? [] : ['-p']), ...c.args],
             demo,
             storage: memoryStorage(),
             print: (line) => lines.push(line),
             created: (file, bytes) => created.push({ file, bytes }),
           });
           const passes = c.end || Math.max(...Object.keys(c.taps).map(Number)) + 10;
           const frameAt = [];
           const screens = new Map();
           for (let pass = 0; pass < passes; pass++) {
             for (const key of c.taps[pass] || '') {
               run.setKey(key, 0, true);
               run.setKey(key, 0, false);
             }
             frameAt.push(run.frame());
             run.pass(pass * PERIOD);
             if (run.frame() === frameAt[pass] + 1) screens.set(frameAt[pass], run.screen());
           }
           if (c.end) run.end();
           const gPasses = Object.keys(c.taps).filter((p) => c.taps[p] === 'g').map(Number);
           const start = frameAt[gPasses[0]];
           const file = `ramplet_${(start & 0xffff).toString(16).padStart(4, '0')}.gif`;
           const gifs = created.filter((f) => f.file.endsWith('.gif'));
           if (c.none) {
             assert.equal(gifs.length, 0, c.what);
             assert.ok(!lines.some((l) => l.startsWith('recording GIF')), c.what);
             continue;
           }
           assert.ok(lines.includes(`recording GIF ${file} (G again to stop)`), c.what);
           if (c.frames === null) {
             assert.equal(gifs.length, 0, c.what);
             assert.ok(lines.includes(`no frame ran while recording: ${file} not saved`), c.what);
             continue;
           }
           assert.ok(lines.includes(`GIF saved: ${file}, ${c.frames} frames`), lines.join('|'));
           assert.deepEqual(gifs.map((g) => g.file), [file], c.what);
           const gif = decodeGif(gifs[0].bytes);
           assert.deepEqual([gif.width, gif.height, gif.loop, gif.trailer], [128, 128, 0, true],
                            c.what);
           assert.equal(gif.frames.length, c.frames, c.what);
           assert.ok(gif.frames.every((f) => f.delay === 4 && !f.localPalette), c.what);
           // The global palette is the 256 colours, each once, so every pixel
           // reads back as its colour index.
           assert.equal(new Set(gif.palette.map((rgb) => rgb.join())).size, 256);
           // Each frame is the module's screen of that frame (where a pass
           // showed it) and hashes as the in-memory front-end's frame.
           const expected = reference(demoPath(name), start + c.frames);
           gif.frames.forEach((f, i) => {
             const screen = gifScreen(f.indices);
             if (screens.has(start + i)) assert.deepEqual(screen, screens.get(start + i));
             assert.equal(fnv1a(screen), expected.frames[start + i].hash, `${c.what}: frame ${i}`);
           });
           // The desktop's GIF of the same frames (giflib) decodes the same,
           // palette and all.
           if (c.frames > 100) continue;
           const desktopFile = path.join(dir, 'desktop.gif');
           execFileSync(process.env.RAMPLET_REPLAY, ['--gif', desktopFile, '--from', String(start),
                                                     '--to', String(start + c.frames - 1),
                                                     demoPath(name)]);
           const desktop = decodeGif(readFileSync(desktopFile));
           assert.deepEqual(desktop.palette, gif.palette);
           assert.deepEqual(desktop.frames.map((f) => f.indices), gif.frames.map((f) => f.indices),
                            c.what);
         }
       } finally {
         rmSync(dir, { recursive: true, force: true });
       }
     });
