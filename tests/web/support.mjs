// What the browser front-end's tests share: where the built page and the
// oracle are, the oracle's output, the screen hash, a storage in memory, a
// GIF decoder (omggif).
//
// The paths come from the environment that ctest sets: WEB_DIR (the built
// page: index.html, ramplet.wasm, ramplet.js), WEB_REFERENCE (the
// web_reference executable), PLAY_DIR (tests/play), RAMPLET (the desktop
// executable), RAMPLET_REPLAY (the desktop's ramplet-replay).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import omggif from 'omggif';

export const WEB_DIR = process.env.WEB_DIR;
export const PLAY_DIR = process.env.PLAY_DIR;
export const DEMOS = ['map1_guard_cannon_ice', 'map4_water_fire', 'map5_electr_sniper_magic'];

export function demoPath(name) {
  return path.join(PLAY_DIR, 'demos', `${name}.rec`);
}

// The page's own script, as the page loads it.
export async function loadPageScript() {
  return import(pathToFileURL(path.join(WEB_DIR, 'ramplet.js')).href);
}

export async function loadWasm(script) {
  return script.loadModule(readFileSync(path.join(WEB_DIR, 'ramplet.wasm')));
}

// 32-bit FNV-1a of bytes, as web_reference computes it.
export function fnv1a(bytes) {
  let hash = 2166136261;
  for (const b of bytes) hash = Math.imul(hash ^ b, 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

// The in-memory front-end's replay of a demo file: per frame its hash, the
// sound started (-1 for none) and the save bytes when they changed (or
// null); and where the game stands at the end.
// With scale2x the hashes are those of the Scale2x pictures.
export function reference(demoFile, frames, scale2x = false) {
  const args = scale2x ? ['--scale2x', demoFile] : [demoFile];
  if (frames !== undefined) args.push(String(frames));
  const text = execFileSync(process.env.WEB_REFERENCE, args, {
    encoding: 'latin1',
    maxBuffer: 256 * 1024 * 1024,
  });
  const result = { frames: [], end: null };
  for (const line of text.split('\n')) {
    if (!line) continue;
    const fields = line.split(' ');
    if (fields[0] === 'end') {
      result.end = { state: +fields[1], money: +fields[2], towers: +fields[3] };
      continue;
    }
    result.frames.push({
      hash: fields[1],
      sound: fields[2] === '-' ? -1 : +fields[2],
      save: fields[3] || null,
    });
  }
  return result;
}

// The four sounds' samples from the native library.
export function referenceSamples() {
  const text = execFileSync(process.env.WEB_REFERENCE, ['--samples'], { encoding: 'latin1' });
  return text.trim().split('\n').map((line) => line.split(' ').map(Number));
}

// A localStorage of the tests' own, with a log of the writes (a removal
// logged with the value null). With full set, every write throws, as a
// full localStorage does.
export function memoryStorage(initial = {}) {
  const items = new Map(Object.entries(initial));
  const writes = [];
  const storage = {
    items,
    writes,
    full: false,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => {
      if (storage.full) throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
      items.set(key, String(value));
      writes.push([key, String(value)]);
    },
    removeItem: (key) => {
      items.delete(key);
      writes.push([key, null]);
    },
    keys: () => Array.from(items.keys()),
  };
  return storage;
}

// A GIF decoded by omggif: its size, loop count (null without a loop
// extension, 0 for ever), global palette ([r, g, b] per index), whether it
// ends with the trailer, and per frame the delay (hundredths of a second),
// whether it has a palette of its own, and its pixels as indices of the
// global palette (each pixel's colour looked up in it; -1 for a colour
// that is not in it).
export function decodeGif(bytes) {
  const data = new Uint8Array(bytes);
  const reader = new omggif.GifReader(data);
  const { width, height } = reader;
  const first = reader.frameInfo(0);
  const palette = [];
  for (let i = 0; i < first.palette_size; i++) {
    const at = first.palette_offset + 3 * i;
    palette.push([data[at], data[at + 1], data[at + 2]]);
  }
  const indexOf = new Map();
  palette.forEach(([r, g, b], i) => {
    if (!indexOf.has((r << 16) | (g << 8) | b)) indexOf.set((r << 16) | (g << 8) | b, i);
  });
  const rgba = new Uint8Array(width * height * 4);
  const frames = [];
  for (let f = 0; f < reader.numFrames(); f++) {
    const info = reader.frameInfo(f);
    reader.decodeAndBlitFrameRGBA(f, rgba);
    const indices = new Int16Array(width * height);
    for (let i = 0; i < indices.length; i++) {
      const key = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
      indices[i] = indexOf.has(key) ? indexOf.get(key) : -1;
    }
    frames.push({ delay: info.delay, localPalette: info.has_local_palette, indices });
  }
  return {
    width,
    height,
    loop: reader.loopCount(),
    palette,
    trailer: data[data.length - 1] === 0x3b,
    frames,
  };
}

// A 64 x 64 screen scaled 2 x, nearest neighbour: the GIF's 128 x 128.
export function doubled(screen) {
  const out = new Int16Array(128 * 128);
  for (let y = 0; y < 128; y++) {
    for (let x = 0; x < 128; x++) out[y * 128 + x] = screen[(y >> 1) * 64 + (x >> 1)];
  }
  return out;
}
