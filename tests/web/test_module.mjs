// The browser front-end's module under Node, driven through the page's own
// script (ramplet.js) with a clock of the test's own: its screens, sounds
// and save bytes must be the in-memory front-end's, frame by frame, for the
// committed play demos, and what it records must replay natively to the
// screens it showed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import {
  DEMOS,
  demoPath,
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

function start(args, demo = null, storage = memoryStorage(), now = undefined) {
  const lines = [];
  const run = script.startConsole(module, {
    args,
    demo,
    storage,
    print: (line) => lines.push(line),
    now,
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
    'env.TGL_FE_GF_demoFileClose',
    'env.TGL_FE_GF_demoFileOpen',
    'env.TGL_FE_GF_demoFileReadByte',
    'env.TGL_FE_GF_demoFileWrite',
    'env.TGL_FE_GF_fileCreate',
    'env.TGL_FE_GF_printLine',
    'env.TGL_FE_GF_saveFileRead',
    'env.TGL_FE_GF_saveFileWrite',
    'env.TGL_FE_WEB_microseconds',
  ]);
  const size = readFileSync(path.join(process.env.WEB_DIR, 'ramplet.wasm')).length;
  assert.ok(size <= 64 * 1024, `ramplet.wasm is ${size} bytes`);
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

test('start-up: the lines of the desktop program, its help, a missing demo', () => {
  const help = execFileSync(process.env.RAMPLET, ['-h'], { encoding: 'latin1' }).split('\n');
  if (help[help.length - 1] === '') help.pop();
  const cases = [
    { args: [], started: true, first: ['starting ramplet', 'run with -h for help'] },
    { args: ['-h'], started: false, all: help },
    { args: ['-p'], started: true, has: "couldn't open demo file for reading" },
  ];
  for (const c of cases) {
    const { run, lines } = start(c.args);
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
       ];
       for (const c of cases) {
         const storage = memoryStorage({ 'ramplet.sav': c.stored });
         const { run } = start(['-P'], demo, storage);
         run.pass(0);
         assert.deepEqual(storage.writes.map((w) => w[1]), c.writes, c.stored);
         assert.equal(storage.items.get('ramplet.sav'), c.final);
       }
     });
