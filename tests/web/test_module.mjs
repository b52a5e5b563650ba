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
    'env.TGL_FE_WEB_demoFileSync',
    'env.TGL_FE_WEB_demoFileWrite',
    'env.TGL_FE_WEB_fileCreate',
    'env.TGL_FE_WEB_fileRename',
    'env.TGL_FE_WEB_gifEnd',
    'env.TGL_FE_WEB_gifFrame',
    'env.TGL_FE_WEB_microseconds',
    'env.TGL_FE_WEB_printLine',
    'env.TGL_FE_WEB_programIdentity',
    'env.TGL_FE_WEB_saveFileRead',
    'env.TGL_FE_WEB_saveFileWrite',
    'env.TGL_FE_WEB_setTitle',
    'env.TGL_FE_WEB_showOverlay',
    'env.TGL_FE_WEB_stateFileRead',
    'env.TGL_FE_WEB_stateFileWrite',
  ]);
  // The library, the game and the layer, with the overlay's words and
  // layout and the snapshot of a kept game: 72 KB at the most.
  const size = readFileSync(path.join(process.env.WEB_DIR, 'ramplet.wasm')).length;
  assert.ok(size <= 72 * 1024, `ramplet.wasm is ${size} bytes`);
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

// Keeping the game ------------------------------------------------------------

function withDir(body) {
  const dir = mkdtempSync(path.join(tmpdir(), 'ramplet-web-'));
  try {
    return body(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const identity = script.buildIdentity(readFileSync(path.join(process.env.WEB_DIR, 'ramplet.wasm')));

// A run as the page's tab that saves starts it: -H, its game kept in
// storage, this build's identity.
function keeper(storage, args = ['-H'], demo = null, extra = {}) {
  return start(args, demo, storage, undefined, { keep: storage, identity, ...extra });
}

// MAP 2, the play menu, left twice to "Go!", go: round 1 is cleared (a save
// write) some 600 frames later; then the play menu again, right to the
// next item and back. Key changes by frame: [frame, key, down].
const ROUND_SCRIPT = [];
for (const [frame, key] of [[10, 'd'], [20, 'j'], [30, 'j'], [40, 'a'], [50, 'a'], [60, 'j'],
                            [760, 'j'], [770, 'd'], [780, 'a'], [790, 'k']]) {
  ROUND_SCRIPT.push([frame, key, true], [frame + 2, key, false]);
}
const ROUND_FRAMES = 820;

// Plays a session of runs over the same storage up to frame `to`: one pass
// per frame on the session's own clock, the script's keys set before the
// frame they are for; each frame's screen hash goes to hashes[frame]. A
// restart ends the run as a page that goes ends it (keep: kept first, as on
// pagehide) or as a killed one (nothing more written), and starts the next
// one on the same storage.
function session(storage, hashes) {
  const s = { storage, run: keeper(storage).run, time: 0 };
  s.playTo = (to) => {
    while (s.run.frame() < to) {
      const frame = s.run.frame();
      for (const [at, key, down] of ROUND_SCRIPT) if (at === frame) s.run.setKey(key, 0, down);
      s.run.pass(s.time);
      s.time += PERIOD;
      assert.equal(s.run.frame(), frame + 1);
      hashes[frame] = fnv1a(s.run.screen());
    }
  };
  s.restart = (kept) => {
    if (kept) s.run.keep();
    const next = keeper(storage);
    s.run = next.run;
    s.lines = next.lines;
    s.time = 0;
  };
  return s;
}

// The distinct save bytes a storage was given, in order.
const saveHistory = (storage) =>
  storage.writes.filter(([key]) => key === 'ramplet.sav').map(([, value]) => value)
                .filter((v, i, all) => i === 0 || v !== all[i - 1]);

test('a kept game restarted at chosen frames is one game: the screens and save bytes of an ' +
         'uninterrupted run with the same keys, the download its whole demo',
     () => withDir((dir) => {
       const whole = [];
       const uninterrupted = session(memoryStorage(), whole);
       uninterrupted.playTo(ROUND_FRAMES);
       const wholeSaves = saveHistory(uninterrupted.storage);
       assert.equal(wholeSaves.length, 1, 'the round is cleared and saved');

       // Before any key, at a keeping (every 25 frames here), just after a
       // key's release, in a round, just after the save write, at the end.
       const hashes = [];
       const s = session(memoryStorage(), hashes);
       for (const at of [7, 25, 26, 63, 400, 401, 700, 793, ROUND_FRAMES]) {
         s.playTo(at);
         const screen = s.run.screen();
         s.restart(true);
         // The same frame and picture at once, from the snapshot.
         assert.equal(s.run.frame(), at, `restart at ${at}`);
         assert.equal(s.run.rewinding(), false);
         assert.deepEqual(s.run.screen(), screen);
         assert.ok(s.lines.includes(`continuing the game of ramplet.rec (ramplet.state at frame ${at})`),
                   s.lines.join(' | '));
       }
       assert.deepEqual(hashes, whole);
       assert.deepEqual(saveHistory(s.storage), wholeSaves);
       assert.equal(s.storage.items.get('ramplet.sav'), uninterrupted.storage.items.get('ramplet.sav'));

       // The download after the restarts is the whole game: it replays in the
       // in-memory front-end to every screen of the uninterrupted run.
       writeFileSync(path.join(dir, 'ramplet.rec'), s.run.demoDownload());
       const replayed = reference(path.join(dir, 'ramplet.rec'));
       assert.deepEqual(replayed.frames.map((f) => f.hash), whole);
       assert.deepEqual(replayed.frames.map((f) => f.save).filter(Boolean), wholeSaves);
     }));

test('a killed page loses at most the last second of play, never more, and never a broken game',
     () => {
       const whole = [];
       session(memoryStorage(), whole).playTo(ROUND_FRAMES);
       for (const at of [30, 49, 50, 51, 410, 799]) {
         const hashes = [];
         const s = session(memoryStorage(), hashes);
         s.playTo(at);
         s.restart(false);
         const back = s.run.frame();
         assert.ok(back <= at && at - back <= 25, `killed at ${at}, back at ${back}`);
         assert.equal(fnv1a(s.run.screen()), whole[back - 1], `killed at ${at}`);
       }
     });

test('a snapshot that does not fit is not used: the kept demo is replayed to the same game',
     () => {
       const whole = [];
       session(memoryStorage(), whole).playTo(401);
       const first = session(memoryStorage(), []);
       first.playTo(400);
       first.run.keep();
       const good = first.storage.items.get('ramplet.state');
       // Another game's snapshot: the same keys a frame later.
       const other = session(memoryStorage(), []);
       other.playTo(1);
       other.run.setKey('d', 0, true);
       other.playTo(400);
       other.run.keep();
       // The same game kept by another build (another identity).
       const foreign = memoryStorage(Object.fromEntries(first.storage.items));
       foreign.items.delete('ramplet.state');
       keeper(foreign, ['-H'], null, { identity: identity ^ 1 }).run.pass(0);
       const flip = (text, at) => text.slice(0, at) +
           String.fromCharCode(text.charCodeAt(at) ^ 1) + text.slice(at + 1);
       const cases = [
         ['garbage', 'not a snapshot'],
         ['empty', ''],
         ['cut short', good.slice(0, good.length - 1)],
         ['a byte more', good + '\0'],
         ['a character that is no byte', good.slice(0, 100) + '\u0100' + good.slice(101)],
         ['its header changed', flip(good, 0)],
         ['a byte of the game changed', flip(good, good.length >> 1)],
         ['another build', foreign.items.get('ramplet.state')],
         ['another game', other.storage.items.get('ramplet.state')],
       ];
       for (const [why, text] of cases) {
         const storage = memoryStorage(Object.fromEntries(first.storage.items));
         storage.items.set('ramplet.state', text);
         const { run, lines } = keeper(storage);
         assert.ok(lines.some((l) => /^continuing the game of ramplet\.rec by replaying it/.test(l)),
                   `${why}: ${lines.join(' | ')}`);
         assert.equal(run.rewinding(), true, why);
         run.pass(0);
         assert.equal(run.frame(), 401, why);
         assert.equal(fnv1a(run.screen()), whole[400], why);
         // Kept at once once it stands: the next start is instant.
         assert.ok(storage.items.get('ramplet.state') !== text, why);
         const again = keeper(storage);
         assert.equal(again.run.frame(), 401, why);
       }
     });

// A demo of count records, a button (right by default) pressed and
// released in turns.
function longDemo(count, button = 8) {
  let text = '';
  for (let i = 0; i < count; i++) text += record(10 + 3 * i, i % 2 ? 0 : button);
  return Buffer.from(text, 'latin1');
}

test('the kept demo lies in items of 16384 characters; a write cut short leaves a whole earlier ' +
         'demo, and a full storage is said once while the game plays on in memory',
     () => {
       // 3000 records: three items. An uploaded demo replaces the one kept,
       // items beyond its end are removed, and a restart reads it back.
       const demo = longDemo(3000);
       const storage = memoryStorage({ 'ramplet.rec': 'x'.repeat(16384), 'ramplet.rec.1': 'y'.repeat(16384),
                                       'ramplet.rec.2': 'y'.repeat(16384), 'ramplet.rec.3': 'z',
                                       'ramplet.rec.x': 'not an item of it' });
       const { run } = keeper(storage, ['-H', '-r', '-P'], demo);
       run.pass(0);
       const file = Buffer.from(run.demoFile());
       assert.equal(file.subarray(0, demo.length).toString('latin1'), demo.toString('latin1'));
       const items = (s) => [0, 1, 2, 3].map((i) => s.items.get(i ? `ramplet.rec.${i}` : 'ramplet.rec'));
       assert.deepEqual(items(storage).map((t) => t && t.length),
                        [16384, 16384, file.length - 32768, undefined]);
       assert.equal(items(storage).slice(0, 3).join(''), file.toString('latin1'));
       assert.equal(storage.items.get('ramplet.rec.x'), 'not an item of it');
       run.keep();
       const back = keeper(storage);
       assert.equal(back.run.frame(), run.frame());
       assert.equal(Buffer.from(back.run.demoFile()).toString('latin1'),
                    Buffer.from(run.demoFile()).toString('latin1'));

       // Rewritten from its start and cut short after each of its writes:
       // what a reader finds is the demo before, the empty one, or the new
       // one, never a mix.
       const before = Buffer.from(run.demoFile()).toString('latin1');
       // Another demo all along, so that a mix of the two shows.
       const upload = longDemo(2500, 4).toString('latin1');
       for (let allowed = 0; ; allowed++) {
         const torn = memoryStorage(Object.fromEntries(storage.items));
         const setItem = torn.setItem;
         let left = allowed;
         torn.setItem = (key, value) => {
           if (left-- <= 0) throw new DOMException('cut', 'QuotaExceededError');
           setItem(key, value);
         };
         let said = 0;
         const loaded = keeper(torn, ['-H', '-r', '-P'], Buffer.from(upload, 'latin1'),
                               { unkept: () => said++ });
         loaded.run.pass(0);
         torn.setItem = setItem;
         const found = keeper(torn).run.demoFile();
         const text = Buffer.from(found).toString('latin1');
         assert.ok(text === before || text === '' || text.startsWith(upload),
                   `after ${allowed} writes: ${text.length} bytes`);
         assert.ok(said <= 1);
         if (text.startsWith(upload)) break;
         assert.equal(said, 1);
       }

       // A storage that is full: said once, the game plays on and its
       // download is whole; once there is room the kept demo catches up.
       const full = memoryStorage();
       let said = 0;
       const s = keeper(full, ['-H'], null, { unkept: () => said++ });
       for (let f = 0; f < 30; f++) s.run.pass(f * PERIOD);
       full.full = true;
       s.run.setKey('d', 0, true);
       for (let f = 30; f < 120; f++) {
         if (f === 40) s.run.setKey('d', 0, false);
         s.run.pass(f * PERIOD);
       }
       assert.equal(said, 1);
       assert.equal(s.run.frame(), 120);
       assert.ok(s.lines.includes("couldn't write ramplet.state: the next start replays ramplet.rec"),
                 s.lines.join(' | '));
       const records = Buffer.from(s.run.demoFile()).toString('latin1');
       assert.ok(records.includes(record(30, 2)) && records.includes(record(40, 0)), records);
       assert.ok(!full.items.get('ramplet.rec').includes(record(30, 2)));
       full.full = false;
       s.run.keep();
       assert.equal(full.items.get('ramplet.rec'), Buffer.from(s.run.demoFile()).toString('latin1'));
       assert.equal(keeper(full).run.frame(), 120);
     });

test('-r in a page that keeps its game keeps the demo before as ramplet.1.rec, the earlier ones ' +
         'a number up', () => {
  const storage = memoryStorage();
  const texts = [];
  for (let i = 0; i < 4; i++) {
    const { run } = keeper(storage, ['-H', '-r']);
    for (let f = 0; f < 30 + i; f++) run.pass(f * PERIOD);
    run.keep();
    texts.unshift(Buffer.from(run.demoFile()).toString('latin1'));
  }
  const { lines } = keeper(storage, ['-H', '-r']);
  assert.ok(lines.includes('kept the previous ramplet.rec as ramplet.1.rec'), lines.join(' | '));
  assert.deepEqual(['ramplet.1.rec', 'ramplet.2.rec', 'ramplet.3.rec'].map((k) => storage.items.get(k)),
                   texts.slice(0, 3));
  assert.equal(storage.items.get('ramplet.rec'), '');
});
