// ramplet in a web page: the page's side of the browser front-end.
//
// ramplet.wasm holds the console and the game (the library, the game, the
// front-end layer and a small platform part). This script gives it its
// platform: the clock, the status lines (the browser's console), the demo
// file (kept in memory, downloaded and uploaded), the save bytes
// (localStorage), keeping the game (the demo file and the snapshot of the
// console in localStorage, and the build's identity), screenshots (PNG
// downloads), the keyboard and a game controller, the picture (a canvas),
// the sound (WebAudio at 8 kHz through an AudioWorklet, audio.js) and the
// GIF recording's encoder (gifenc, from npm, copied beside this script by
// the build).
//
// startConsole is the console without a page: one run of the program, as
// one process of the desktop program is. Under Node the tests drive it with
// a clock of their own; in a page, runPage drives it from
// requestAnimationFrame.

import { newAudioContext, SAMPLE_RATE, startSoundOutput } from './audio.js';
import { GIFEncoder } from './gifenc.esm.js';
import { placeTouchControls, startTouchControls, touchLayout, touchScreen } from './touch.js';

// The layer's file modes and results (tgl_gf_platform.h).
const FILE_READ = 0;
const FILE_WRITE = 1;
const FILE_APPEND = 2;
const FILE_FAILED = 0;
const FILE_OK = 1;
const FILE_MISSING = 5;
const SAVE_MISSING = 0;
const SAVE_READ = 1;
const SAVE_KEEP = 2;

// Sizes of the module's buffers (tgl_web.h).
const ARGUMENT_BUFFER_SIZE = 256;
const SAMPLE_BUFFER_SIZE = 4096;
const SCREEN_SIZE = 64 * 64;
const DEMO_RECORD_SIZE = 12;
// A demo file never grows past this; writing beyond fails, and the layer
// then stops the recording with a message.
const DEMO_FILE_LIMIT = 64 * 1024 * 1024;
// The GIF recording: the screen scaled 2 x (nearest neighbour), each frame
// 40 ms (gifenc writes hundredths of a second: 4).
const GIF_SCALE = 2;
const GIF_SIDE = 64 * GIF_SCALE;
const GIF_DELAY_MS = 40;

// The demo file kept in storage (startConsole's keep): its bytes, one a
// character, in items of DEMO_CHUNK characters each but the last, which is
// shorter (maybe empty): NAME.rec holds the first, NAME.rec.1 the next,
// and so on. A reader stops after the first short item, so whatever lies
// beyond it is never read; each item is written whole, the later ones
// before the earlier, so a write cut short leaves the demo as it was
// before it (or, when it is rewritten from its start, empty), never a
// demo made of two.
const DEMO_CHUNK = 16384;
const chunkKey = (name, index) => (index ? `${name}.${index}` : name);

// Bytes as text, a character each.
function textOfBytes(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  return text;
}

// The bytes of stored text; reading stops at the first character that is
// not a byte, as a short file ends.
function bytesOfText(text) {
  const bytes = new Uint8Array(text.length);
  let i = 0;
  for (; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c > 255) break;
    bytes[i] = c;
  }
  return i === text.length ? bytes : bytes.slice(0, i);
}

// The demo kept under name, or null when there is none.
function readKeptDemo(storage, name) {
  const parts = [];
  let length = 0;
  for (let i = 0; ; i++) {
    const text = storage.getItem(chunkKey(name, i));
    if (typeof text !== 'string') break;
    const bytes = bytesOfText(text);
    parts.push(bytes);
    length += bytes.length;
    if (bytes.length !== DEMO_CHUNK || text.length !== DEMO_CHUNK) break;
  }
  if (!parts.length) return null;
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// Writes the first length bytes as the demo kept under name, where storage
// holds its first from bytes already.
function writeKeptDemo(storage, name, bytes, length, from) {
  const first = Math.floor(from / DEMO_CHUNK);
  const last = Math.floor(length / DEMO_CHUNK);
  // Rewritten from its start: empty first, so that its earlier items never
  // join another demo's.
  if (first === 0 && last > 0) storage.setItem(chunkKey(name, 0), '');
  for (let i = last; i >= first; i--) {
    const end = Math.min(length, (i + 1) * DEMO_CHUNK);
    storage.setItem(chunkKey(name, i), textOfBytes(bytes.subarray(i * DEMO_CHUNK, end)));
  }
}

// Removes the items of the demo kept under name from the item index on
// (0: the whole demo, its first item first).
function removeKeptDemo(storage, name, index) {
  if (index === 0) storage.removeItem(name);
  if (!storage.keys) return;
  const prefix = `${name}.`;
  for (const key of storage.keys()) {
    if (!key.startsWith(prefix)) continue;
    const number = key.slice(prefix.length);
    if (/^[1-9][0-9]*$/.test(number) && Number(number) >= Math.max(index, 1)) {
      storage.removeItem(key);
    }
  }
}

// The build's identity: the 32-bit FNV-1a hash of the module's bytes. A
// snapshot that another build kept is never used.
export function buildIdentity(bytes) {
  let hash = 2166136261;
  for (const b of bytes) hash = Math.imul(hash ^ b, 16777619) >>> 0;
  return hash;
}

// The game's names, from the module: its name (TGL_FE_WEB_name), its save
// file's name, the page's storage key, and its demo file's name, the
// download's.
export function gameNames(module) {
  // Nothing runs: the name is read before the run starts.
  const instance = new WebAssembly.Instance(module, {
    env: new Proxy({}, { get: () => () => 0 }),
  });
  const heap = new Uint8Array(instance.exports.memory.buffer);
  let end = instance.exports.TGL_FE_WEB_name();
  const start = end;
  while (heap[end]) end++;
  const name = new TextDecoder('latin1').decode(heap.subarray(start, end));
  return { name, save: `${name}.sav`, demo: `${name}.rec` };
}
export { SAMPLE_RATE };

// Compiles the module from a URL (fetched) or from its bytes.
export async function loadModule(source) {
  if (typeof source !== 'string') return WebAssembly.compile(source);
  const response = await fetch(source);
  if (!response.ok) throw new Error(`${source}: HTTP ${response.status}`);
  if (WebAssembly.compileStreaming &&
      (response.headers.get('Content-Type') || '').startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

function hexOfBytes(bytes) {
  let text = '';
  for (const b of bytes) text += b.toString(16).padStart(2, '0');
  return text;
}

// The bytes of hex text, up to size of them; reading stops at the first pair
// that is not hex, as a short file ends.
function bytesOfHex(text, size) {
  const bytes = [];
  for (let i = 0; i + 1 < text.length && bytes.length < size; i += 2) {
    const pair = text.slice(i, i + 2);
    if (!/^[0-9a-fA-F]{2}$/.test(pair)) break;
    bytes.push(parseInt(pair, 16));
  }
  return bytes;
}

// One run of the console. Options:
//   args     the program's arguments after its name, as on the command line
//   demo     the bytes of the demo file (NAME.rec) at start (a Uint8Array),
//            or null
//   storage  where the save file lives, under its name NAME.sav:
//            { getItem, setItem } (localStorage), or null for none
//   keep     where the run keeps its game, as a desktop run with -H keeps
//            it in its files: the demo file (NAME.rec and its further
//            items, see DEMO_CHUNK) and the snapshot of the console
//            (NAME.state, the layer's state format, a byte a character):
//            { getItem, setItem, removeItem, keys } (localStorage), or
//            null: the demo is in memory only. Without a demo given, the
//            kept one is the run's demo file.
//   identity the build's identity (buildIdentity of the module's bytes),
//            in the snapshot and checked against it
//   unkept   called once when the keep storage refuses a write (full or
//            gone); the demo goes on in memory and is written with the
//            next write that succeeds
//   print    receives every status line
//   keepSave true when the run must not write the save bytes (another tab
//            owns them): it reads them and keeps its changes in memory
//   created  receives every new file (name, bytes); returns false when it
//            could not be made
//   now      a clock in milliseconds, for the debug frame times and the
//            slices of a rewind (a clock that stands still never yields)
//   title    receives the window's title (the game's name, " (paused)"
//            while paused)
//   overlay  receives what the layer tells the player over the picture,
//            { notice, paused, controls, recording } (texts of lines with
//            "\n" between, "" when not shown), at start-up and on every
//            change
//   touch    true for a page with touch controls: the help, the controls
//            screen and the hint name them
// Returns the run, already started (run.started is false after -h).
export function startConsole(module, options) {
  const print = options.print || (() => {});
  const storage = options.storage || null;
  const keepSave = !!options.keepSave;
  const created = options.created || (() => true);
  const now = options.now || (() => 0);
  const title = options.title || (() => {});
  const keep = options.keep || null;
  const unkept = options.unkept || (() => {});
  const overlay = options.overlay || (() => {});
  let memory = null;
  const bytesAt = (pointer, length) => new Uint8Array(memory.buffer, pointer, length);
  const stringAt = (pointer) => {
    const heap = new Uint8Array(memory.buffer);
    let end = pointer;
    while (heap[end]) end++;
    return new TextDecoder('latin1').decode(heap.subarray(pointer, end));
  };

  // The demo file: its bytes, whether it exists, the read position, how it
  // is open (-1: closed) and its length when it was opened.
  const demo = {
    bytes: new Uint8Array(options.demo ? Math.max(options.demo.length, 4096) : 4096),
    length: 0,
    exists: !!options.demo,
    readAt: 0,
    mode: -1,
    openedAt: 0,
    // The name it is kept under, once the layer has named it, and how many
    // of its first bytes the keep storage holds as they stand here.
    name: null,
    kept: 0,
  };
  if (options.demo) {
    demo.bytes.set(options.demo);
    demo.length = options.demo.length;
  }
  // A write the keep storage refused is said once; every write after it
  // tries again.
  let unkeptSaid = false;
  const keepFailed = (error) => {
    if (!unkeptSaid) unkept(error);
    unkeptSaid = true;
  };
  // The first time the layer names the demo file, the kept demo (if this
  // run was given none) becomes it, and items of it that no reader reaches
  // are removed.
  const takeKeptDemo = (name) => {
    if (!keep || demo.name !== null) return;
    demo.name = name;
    if (options.demo) return;
    let bytes = null;
    try {
      bytes = readKeptDemo(keep, name);
      if (bytes) removeKeptDemo(keep, name, Math.floor(bytes.length / DEMO_CHUNK) + 1);
    } catch (error) {
      keepFailed(error);
    }
    if (!bytes) return;
    demo.bytes = new Uint8Array(Math.max(bytes.length, 4096));
    demo.bytes.set(bytes);
    demo.length = bytes.length;
    demo.exists = true;
    demo.kept = bytes.length;
  };
  // Brings the kept demo up to the one here (with force also when it holds
  // as many bytes: an emptied file): true when it is.
  const keepDemo = (force = false) => {
    if (!keep || demo.name === null) return true;
    if (demo.kept === demo.length && !force) return true;
    demo.kept = Math.min(demo.kept, demo.length);
    try {
      writeKeptDemo(keep, demo.name, demo.bytes, demo.length, demo.kept);
      // Written from its start: what another demo left beyond its end goes.
      if (demo.kept === 0) {
        removeKeptDemo(keep, demo.name, Math.floor(demo.length / DEMO_CHUNK) + 1);
      }
      demo.kept = demo.length;
      return true;
    } catch (error) {
      keepFailed(error);
      return false;
    }
  };

  // The GIF being recorded (a gifenc encoder), or null; the frame's colour
  // indices at the GIF's size.
  let gif = null;
  const gifPixels = new Uint8Array(GIF_SIDE * GIF_SIDE);
  // The 256 colour indices as the module expands them: the GIF's global
  // palette, so the indices go in as they are, with no quantisation.
  const gifPalette = () => {
    const rgba = bytesAt(instance.exports.TGL_FE_WEB_colors(), 256 * 4);
    return Array.from({ length: 256 }, (_, i) => [rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]]);
  };

  const env = {
    TGL_FE_WEB_microseconds: () => Math.floor(now() * 1000) >>> 0,
    TGL_FE_WEB_gifFrame: (pointer, index) => {
      try {
        if (index === 0) gif = GIFEncoder();
        if (!gif) return 0;
        const screen = bytesAt(pointer, SCREEN_SIZE);
        for (let y = 0; y < GIF_SIDE; y++) {
          const from = ((y / GIF_SCALE) | 0) * 64;
          for (let x = 0; x < GIF_SIDE; x++) {
            gifPixels[y * GIF_SIDE + x] = screen[from + ((x / GIF_SCALE) | 0)];
          }
        }
        // The first frame writes the global palette and the loop (repeat 0:
        // for ever); the others use that palette.
        const first = { palette: gifPalette(), repeat: 0, delay: GIF_DELAY_MS };
        gif.writeFrame(gifPixels, GIF_SIDE, GIF_SIDE, index === 0 ? first : { delay: GIF_DELAY_MS });
        return 1;
      } catch (error) {
        print(`GIF encoder: ${error.message}`);
        gif = null;
        return 0;
      }
    },
    TGL_FE_WEB_gifEnd: (namePointer) => {
      const encoder = gif;
      gif = null;
      if (!namePointer || !encoder) return 0;
      encoder.finish();
      return created(stringAt(namePointer), encoder.bytes()) === false ? 0 : 1;
    },
    TGL_FE_WEB_printLine: (pointer) => {
      for (const line of stringAt(pointer).split('\n')) print(line);
    },
    TGL_FE_WEB_setTitle: (pointer) => title(stringAt(pointer)),
    TGL_FE_WEB_showOverlay: (notice, paused, controls, recording) => overlay({
      notice: stringAt(notice),
      paused: stringAt(paused),
      controls: stringAt(controls),
      recording: recording !== 0,
    }),
    TGL_FE_WEB_demoFileOpen: (namePointer, mode) => {
      takeKeptDemo(stringAt(namePointer));
      if (mode === FILE_READ) {
        if (!demo.exists) return FILE_MISSING;
        demo.readAt = 0;
      } else if (mode === FILE_WRITE) {
        demo.length = 0;
      } else if (mode !== FILE_APPEND) {
        return FILE_FAILED;
      }
      demo.exists = true;
      demo.mode = mode;
      demo.openedAt = demo.length;
      if (mode !== FILE_READ) keepDemo(mode === FILE_WRITE);
      return FILE_OK;
    },
    TGL_FE_WEB_demoFileReadByte: () => {
      if (demo.mode !== FILE_READ || demo.readAt >= demo.length) return -1;
      return demo.bytes[demo.readAt++];
    },
    TGL_FE_WEB_demoFileRestart: () => {
      if (demo.mode !== FILE_READ) return FILE_FAILED;
      demo.readAt = 0;
      return FILE_OK;
    },
    TGL_FE_WEB_demoFileWrite: (pointer, length) => {
      if (demo.mode !== FILE_WRITE && demo.mode !== FILE_APPEND) return FILE_FAILED;
      const needed = demo.length + length;
      if (needed > DEMO_FILE_LIMIT) return FILE_FAILED;
      if (needed > demo.bytes.length) {
        const larger = new Uint8Array(Math.max(needed, demo.bytes.length * 2));
        larger.set(demo.bytes.subarray(0, demo.length));
        demo.bytes = larger;
      }
      demo.bytes.set(bytesAt(pointer, length), demo.length);
      demo.length = needed;
      keepDemo();
      return FILE_OK;
    },
    TGL_FE_WEB_demoFileCut: (written) => {
      if (demo.mode !== FILE_WRITE && demo.mode !== FILE_APPEND) return FILE_FAILED;
      const length = demo.openedAt + (written >>> 0);
      if (length > demo.length) return FILE_FAILED;
      demo.length = length;
      keepDemo();
      return FILE_OK;
    },
    TGL_FE_WEB_demoFileClose: () => {
      demo.mode = -1;
    },
    // Every write goes to the keep storage at once; a write it refused is
    // tried again here, before the layer writes a snapshot naming it.
    TGL_FE_WEB_demoFileSync: () => (keepDemo() ? FILE_OK : FILE_FAILED),
    // The layer renames only demo files (the ones -r keeps): kept ones.
    TGL_FE_WEB_fileRename: (fromPointer, toPointer) => {
      if (!keep) return FILE_FAILED;
      const from = stringAt(fromPointer);
      const to = stringAt(toPointer);
      try {
        const bytes = readKeptDemo(keep, from);
        if (!bytes) return FILE_MISSING;
        writeKeptDemo(keep, to, bytes, bytes.length, 0);
        removeKeptDemo(keep, to, Math.floor(bytes.length / DEMO_CHUNK) + 1);
        removeKeptDemo(keep, from, 0);
      } catch (error) {
        keepFailed(error);
        return FILE_FAILED;
      }
      if (from === demo.name) {
        demo.exists = false;
        demo.length = 0;
        demo.kept = 0;
      }
      return FILE_OK;
    },
    TGL_FE_WEB_stateFileRead: (namePointer, pointer, size) => {
      if (!keep) return -1;
      let text;
      try {
        text = keep.getItem(stringAt(namePointer));
      } catch (error) {
        return -1;
      }
      if (typeof text !== 'string') return -1;
      const bytes = bytesOfText(text);
      // A character that is not a byte: not a snapshot of this page.
      if (bytes.length !== text.length) return -1;
      const count = Math.min(bytes.length, size >>> 0);
      bytesAt(pointer, count).set(bytes.subarray(0, count));
      return count;
    },
    TGL_FE_WEB_stateFileWrite: (namePointer, pointer, size) => {
      if (!keep) return FILE_FAILED;
      try {
        keep.setItem(stringAt(namePointer), textOfBytes(bytesAt(pointer, size >>> 0)));
        return FILE_OK;
      } catch (error) {
        keepFailed(error);
        return FILE_FAILED;
      }
    },
    TGL_FE_WEB_programIdentity: () => (options.identity || 0) >>> 0,
    TGL_FE_WEB_saveFileRead: (namePointer, pointer, size) => {
      if (!storage) return keepSave ? SAVE_KEEP : SAVE_MISSING;
      let text;
      try {
        text = storage.getItem(stringAt(namePointer));
      } catch (error) {
        print(`couldn't read the save bytes: ${error.message}`);
        return SAVE_KEEP;
      }
      if (text !== null) bytesAt(pointer, size).set(bytesOfHex(text, size));
      if (keepSave) return SAVE_KEEP;
      return text === null ? SAVE_MISSING : SAVE_READ;
    },
    TGL_FE_WEB_saveFileWrite: (namePointer, pointer, size) => {
      if (!storage) return FILE_FAILED;
      try {
        storage.setItem(stringAt(namePointer), hexOfBytes(bytesAt(pointer, size)));
        return FILE_OK;
      } catch (error) {
        return FILE_FAILED;
      }
    },
    TGL_FE_WEB_fileCreate: (namePointer, pointer, size) => {
      const bytes = bytesAt(pointer, size).slice();
      return created(stringAt(namePointer), bytes) === false ? FILE_FAILED : FILE_OK;
    },
  };

  const instance = new WebAssembly.Instance(module, { env });
  const e = instance.exports;
  memory = e.memory;

  const name = stringAt(e.TGL_FE_WEB_name());
  const argumentBytes = new TextEncoder().encode([name, ...(options.args || [])].join('\0') + '\0');
  const length = Math.min(argumentBytes.length, ARGUMENT_BUFFER_SIZE - 1);
  bytesAt(e.TGL_FE_WEB_argumentBuffer(), length).set(argumentBytes.subarray(0, length));
  const started = e.TGL_FE_WEB_start(length, options.touch ? 1 : 0) !== 0;

  return {
    instance,
    started,
    // The game's name.
    name,
    // One main-loop pass at time (ms); true when the picture is new.
    pass: (time) => e.TGL_FE_WEB_pass(time >>> 0) !== 0,
    running: () => e.TGL_FE_WEB_running() !== 0,
    end: () => e.TGL_FE_WEB_end(),
    // Keeps the game now (a run with keep storage that records): true when
    // its snapshot was written.
    keep: () => e.TGL_FE_WEB_keep() !== 0,
    // The keep storage lost what it was given of the demo: the next write
    // or keeping writes it again from its start.
    keptLost: () => {
      demo.kept = 0;
    },
    // A key character down or up, on the keyboard (source 0), a
    // controller (source 1) or the page's touch controls (source 2).
    setKey: (keyChar, source, down) =>
      e.TGL_FE_WEB_setKey(keyChar.charCodeAt(0), source, down ? 1 : 0),
    // The picture as RGBA pixels: { side, rgba }, a view of the module's
    // memory valid until the next call into it.
    picture: () => {
      const side = e.TGL_FE_WEB_present();
      return {
        side,
        rgba: new Uint8ClampedArray(memory.buffer, e.TGL_FE_WEB_pixels(), side * side * 4),
      };
    },
    // The console screen, 4096 RGB332 bytes (a copy).
    screen: () => bytesAt(e.TGL_FE_WEB_screen(), SCREEN_SIZE).slice(),
    frame: () => e.TGL_FE_WEB_frame() >>> 0,
    paused: () => e.TGL_FE_WEB_paused() !== 0,
    // True while a rewind has frames left: the next pass goes on with it.
    rewinding: () => e.TGL_FE_WEB_rewinding() !== 0,
    // How far the rewind is, 0 to 1000.
    rewindProgress: () => e.TGL_FE_WEB_rewindProgress(),
    // Frames of the GIF recording so far, or -1 while none goes on.
    gifFrames: () => e.TGL_FE_WEB_gifFrames(),
    // count samples of the sound output (a view, valid until the next call).
    fillSamples: (count) => {
      const n = Math.min(count, SAMPLE_BUFFER_SIZE);
      return new Int16Array(memory.buffer, e.TGL_FE_WEB_fillSamples(n), n);
    },
    // The demo file as it stands (a copy).
    demoFile: () => demo.bytes.slice(0, demo.length),
    // The recording so far as a demo that replays to where the run stands:
    // the file and the record that would end it now.
    demoDownload: () => {
      const end = e.TGL_FE_WEB_demoEndRecord();
      const size = end ? DEMO_RECORD_SIZE : 0;
      const bytes = new Uint8Array(demo.length + size);
      bytes.set(demo.bytes.subarray(0, demo.length));
      if (end) bytes.set(bytesAt(end, size), demo.length);
      return bytes;
    },
  };
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

// The key character of a key (KeyboardEvent.code, so by position, as the
// desktop reads scancodes), or null for a key the console does not use.
function keyCharOfCode(code) {
  if (/^Key[A-Z]$/.test(code)) return code[3].toLowerCase();
  return { ArrowUp: 'U', ArrowDown: 'D', ArrowLeft: 'L', ArrowRight: 'R', F1: 'F' }[code] || null;
}

// Lays what the layer tells the player over the canvas (the elements of
// #overlay), never into the picture: the notice and the paused mark in a
// band over its bottom, the GIF mark above it, the controls screen over all
// of it. Each text's lines become elements of their own.
function showOverlay(o) {
  const byId = (id) => document.getElementById(id);
  const box = byId('overlay');
  const any = !!o && !!(o.notice || o.paused || o.controls || o.recording);
  box.hidden = !any;
  if (!any) return;
  const fill = (element, text) => {
    element.replaceChildren(...text.split('\n').map((line) => {
      const entry = document.createElement('div');
      entry.textContent = line;
      return entry;
    }));
    element.hidden = !text;
  };
  fill(byId('overlay-controls'), o.controls);
  fill(byId('overlay-notice'), o.notice.split('\n').map(shotName).join('\n'));
  fill(byId('overlay-paused'), o.paused);
  // The controls screen stands alone over the picture, as in the window.
  byId('overlay-bottom').hidden = !!o.controls;
  byId('overlay-band').hidden = !o.notice && !o.paused;
  byId('overlay-gif').hidden = !o.recording;
}

// The module's key source of the page's touch controls (0 is the keyboard,
// 1 a controller).
const TOUCH_SOURCE = 2;

// The key characters of a controller with the standard layout: the D-pad for
// the directions; the left face button (X) is A, the top (Y) or the right
// one (B) is B, the bottom one (A) or START is C, as on the desktop.
const PAD_KEYS = [
  ['U', [12]],
  ['D', [13]],
  ['L', [14]],
  ['R', [15]],
  ['X', [2]],
  ['Y', [3, 1]],
  ['Z', [0, 9]],
];

function download(name, blob) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The page hands a screenshot to the player as a PNG: the layer's name of
// it, "ramplet_0000.ppm", becomes "ramplet_0000.png", in the download and
// where a notice names it.
const shotName = (name) => name.replace(/\.ppm$/, '.png');

// A screenshot's binary PPM (the layer's colour expansion) as a PNG download.
function downloadScreenshot(name, ppm) {
  const header = 'P6 64 64 255\n'.length;
  const canvas = document.createElement('canvas');
  canvas.width = 64;
  canvas.height = 64;
  const context = canvas.getContext('2d');
  const image = context.createImageData(64, 64);
  for (let i = 0; i < SCREEN_SIZE; i++) {
    image.data[4 * i] = ppm[header + 3 * i];
    image.data[4 * i + 1] = ppm[header + 3 * i + 1];
    image.data[4 * i + 2] = ppm[header + 3 * i + 2];
    image.data[4 * i + 3] = 255;
  }
  context.putImageData(image, 0, 0);
  canvas.toBlob((blob) => download(shotName(name), blob), 'image/png');
}

// The page's arguments: recording always (so that the demo can be
// downloaded), then those of the address: index.html?-u&-b4. A part that
// does not decode (a % without two hex digits after it, or bytes that are
// not UTF-8) is left out and named in ignored; the others are read as usual.
export function addressArguments(search) {
  const args = ['-r'];
  const ignored = [];
  for (const part of search.replace(/^\?/, '').split('&').filter(Boolean)) {
    try {
      args.push(decodeURIComponent(part));
    } catch (error) {
      ignored.push(part);
    }
  }
  return { args, ignored };
}

// The save lock: of the tabs of one browser profile, the first to ask holds
// it for its life and saves; the others are told no (false) and play
// without saving, so that no tab writes its whole copy of the save bytes
// over the best rounds another has written. Without the Web Locks API there
// is nothing to ask, and the tab saves.
function takeSaveLock(saveName) {
  if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks
        .request(saveName, { ifAvailable: true }, (lock) => {
          resolve(lock !== null);
          // Held until the tab goes.
          return lock ? new Promise(() => {}) : undefined;
        })
        .catch(() => resolve(true));
  });
}

// Offline play: the service worker beside this script (service-worker.js,
// written by the build) keeps the page's files, and the next visit starts
// from them. Browsers offer service workers only to secure contexts (https,
// or this machine's own addresses).
function registerServiceWorker() {
  if (!navigator.serviceWorker || !window.isSecureContext) return;
  navigator.serviceWorker.register('service-worker.js').catch((error) => {
    console.log(`the page will not start offline: ${error.message}`);
  });
}

export const notSavingLine = (name) =>
  `another ${name} tab saves the best rounds: this tab plays on without saving`;
export const noStorageLine = (why) =>
  `no storage (${why}): the game and its best rounds are not kept past this page (download keeps the game)`;
export const storageFullLine =
  "the browser's storage is full: the game is not kept past this page (download keeps it)";

// A demo's rewind longer than this (ms) shows its progress over the canvas,
// as the desktop's loading bar does.
const LOADING_SHOWN_AFTER_MS = 500;

async function runPage() {
  const canvas = document.getElementById('screen');
  const line = document.getElementById('controls');
  const notice = document.getElementById('notice');
  const loadingBox = document.getElementById('loading');
  const loadingDone = document.getElementById('loading-done');
  const loadingText = document.getElementById('loading-text');
  const loadingStop = document.getElementById('loading-stop-part');
  const fileInput = document.getElementById('demo-file');
  const context = canvas.getContext('2d');

  // On a touch screen, the touch controls (touch.js) beside or under the
  // canvas.
  const touch = touchScreen() ? document.getElementById('touch') : null;
  if (touch) document.body.classList.add('touch');
  const fitTouch = () => {
    // The text wraps within the canvas's width, so its height is measured
    // again once the canvas has its side.
    let width = window.innerWidth;
    let layout;
    for (let i = 0; i < 3; i++) {
      line.style.width = notice.style.width = `${width}px`;
      layout = touchLayout(window.innerWidth, window.innerHeight,
                           line.offsetHeight + notice.offsetHeight);
      if (layout.side === width) break;
      width = layout.side;
    }
    canvas.style.left = `${layout.canvas.left}px`;
    canvas.style.top = `${layout.canvas.top}px`;
    canvas.style.width = canvas.style.height = `${layout.side}px`;
    line.style.left = notice.style.left = `${layout.text.left}px`;
    line.style.top = `${layout.text.top}px`;
    notice.style.top = `${layout.text.top + line.offsetHeight}px`;
    placeTouchControls(touch, layout);
  };
  const fit = () => {
    if (touch) {
      fitTouch();
    } else {
      const room = Math.min(window.innerWidth,
                            window.innerHeight - line.offsetHeight - notice.offsetHeight - 16);
      const scale = Math.max(1, Math.floor(room / 64));
      canvas.style.width = canvas.style.height = `${64 * scale}px`;
    }
    // The loading box lies over the bottom of the canvas, what the layer
    // says over all of it, its letters in proportion to the picture.
    const box = canvas.getBoundingClientRect();
    const overlayBox = document.getElementById('overlay');
    overlayBox.style.left = `${box.left}px`;
    overlayBox.style.top = `${box.top}px`;
    overlayBox.style.width = overlayBox.style.height = `${box.width}px`;
    overlayBox.style.fontSize = `${Math.max(11, Math.round(box.width / 20))}px`;
    loadingBox.style.left = `${box.left}px`;
    loadingBox.style.width = `${box.width}px`;
    loadingBox.style.bottom = `${window.innerHeight - box.bottom}px`;
  };
  // A notice for the player: a line on the page under the controls, and the
  // same line in the console.
  const say = (text) => {
    console.log(text);
    const entry = document.createElement('div');
    entry.textContent = text;
    notice.appendChild(entry);
    notice.hidden = false;
    fit();
  };

  const address = addressArguments(location.search);
  for (const part of address.ignored) {
    // A hostile address may be long: the line names its start.
    const shown = part.length > 40 ? `${part.slice(0, 40)}...` : part;
    say(`ignored ${shown} in the address: it is not valid URL encoding`);
  }
  const pageArgs = address.args;

  let module;
  let identity;
  try {
    // The module's bytes are its build's identity.
    const response = await fetch('ramplet.wasm');
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    identity = buildIdentity(bytes);
    module = await loadModule(bytes);
  } catch (error) {
    line.textContent = `could not load ramplet.wasm (${error.message}): serve this folder over HTTP`;
    return;
  }
  // The save lock is named after the game's save file, as its storage key.
  const names = gameNames(module);
  const saveLock = takeSaveLock(names.save);
  let storage = null;
  let noStorage = 'none in this browser';
  try {
    storage = window.localStorage || null;
  } catch (error) {
    noStorage = error.message;
  }
  const ownsSave = await saveLock;
  if (storage && !ownsSave) say(notSavingLine(names.name));
  if (!storage) say(noStorageLine(noStorage));
  // The tab that saves keeps the game too, as the desktop's -H does: its
  // demo and its snapshot in storage, so that a reload, or the page opened
  // again, continues it. Another tab records in its memory only.
  const keeping = !!storage && ownsSave;
  // A refused write is said once a page, whichever run it was.
  let storageFullSaid = false;
  const storageFull = () => {
    if (!storageFullSaid) say(storageFullLine);
    storageFullSaid = true;
  };

  // The page's state, also for the browser's developer tools, the tests and
  // the benchmark: the run, a demo's run while it loads, and the module and
  // startConsole for runs of their own.
  const page = {
    run: null,
    loading: null,
    module,
    startConsole,
    // When the first picture was shown, in ms from the start of the page,
    // and the frame counter then (the picture is of the frame before it).
    firstFrameAt: null,
    firstFrame: null,
    audio: null,
  };
  window.ramplet = page;

  // The run's clock: milliseconds since its start, standing still while
  // the page is hidden or a demo loads, so that the game waits and does not
  // rush after.
  let runStart = 0;
  let stood = 0;
  let stillSince = null;
  const holds = new Set();
  const hold = (why) => {
    if (!holds.size) stillSince = performance.now();
    holds.add(why);
  };
  const release = (why) => {
    if (!holds.delete(why) || holds.size) return;
    stood += performance.now() - stillSince;
    stillSince = null;
  };
  const clock = () => {
    const time = performance.now();
    return time - runStart - stood - (stillSince === null ? 0 : time - stillSince);
  };
  const restartClock = () => {
    runStart = performance.now();
    stood = 0;
    stillSince = holds.size ? runStart : null;
  };

  // localStorage as a run's storage: its items, and their names.
  const pageStorage = storage && {
    getItem: (key) => storage.getItem(key),
    setItem: (key, value) => storage.setItem(key, value),
    removeItem: (key) => storage.removeItem(key),
    keys: () => Object.keys(storage),
  };
  // The storage a run is given. A demo's run writes nothing until its
  // rewind is complete: its writes wait in pending, in their order, and a
  // stopped load drops them with the run.
  const runStorage = () => {
    if (!storage) return { storage: null, commit: () => true };
    const gate = { open: false, pending: [] };
    const write = (key, value) => {
      if (!gate.open) gate.pending.push([key, value]);
      else if (value === null) storage.removeItem(key);
      else storage.setItem(key, value);
    };
    return {
      storage: {
        getItem: (key) => storage.getItem(key),
        setItem: (key, value) => write(key, String(value)),
        removeItem: (key) => write(key, null),
        keys: () => Object.keys(storage),
      },
      commit: () => {
        gate.open = true;
        try {
          for (const [key, value] of gate.pending) {
            if (value === null) storage.removeItem(key);
            else storage.setItem(key, value);
          }
        } catch (error) {
          if (keeping) storageFull();
          else console.log(`couldn't write save file ${names.save}`);
          return false;
        } finally {
          gate.pending = [];
        }
        return true;
      },
    };
  };

  // The arguments of a run: the address's after -r (record), or for the tab
  // that keeps the game -H in its place (continue the kept game); an
  // uploaded demo is rewound to its end, and the recording goes on in it
  // (and is kept: -H with -r).
  const runArgs = (demo) => {
    if (demo) return keeping ? ['-H', ...pageArgs, '-P'] : [...pageArgs, '-P'];
    return keeping ? ['-H', ...pageArgs.slice(1)] : pageArgs;
  };
  // Each run's overlay is kept; the page's run shows its own.
  const newRun = (demo, gated) => {
    const shown = { run: null, overlay: null };
    const run = startConsole(module, {
    args: runArgs(demo),
    demo,
    storage: gated.storage,
    keep: keeping ? gated.storage : null,
    identity,
    unkept: storageFull,
    keepSave: !ownsSave,
    print: (text) => console.log(text),
    created: (name, bytes) => {
      if (/\.ppm$/.test(name)) downloadScreenshot(name, bytes);
      else if (/\.gif$/.test(name)) download(name, new Blob([bytes], { type: 'image/gif' }));
      else download(name, new Blob([bytes]));
      return true;
    },
    // The rewind's slices and the -d frame times are real time.
    now: () => performance.now(),
    title: (text) => {
      document.title = text;
    },
    touch: !!touch,
    overlay: (o) => {
      shown.overlay = o;
      if (shown.run && page.run === shown.run) showOverlay(o);
    },
    });
    shown.run = run;
    run.overlay = () => shown.overlay;
    return run;
  };

  const show = () => {
    const { side, rgba } = page.run.picture();
    if (canvas.width !== side) canvas.width = canvas.height = side;
    context.putImageData(new ImageData(rgba, side, side), 0, 0);
    if (page.firstFrameAt === null) {
      page.firstFrameAt = performance.now();
      page.firstFrame = page.run.frame();
    }
  };

  // Sound (audio.js): an AudioWorklet fed with the module's samples from
  // this thread, started by the first gesture the browser counts as one.
  const startAudio = () => {
    if (page.audio) {
      if (page.audio.context.state === 'suspended') page.audio.context.resume();
      return;
    }
    const audioContext = newAudioContext();
    if (!audioContext) return;
    page.audio = { context: audioContext, node: null };
    const samples = (count) => (page.run ? page.run.fillSamples(count) : new Int16Array(count));
    // Where the browser offers no AudioWorklet (a page served over plain
    // http to another machine is no secure context) the game plays
    // silently: the page says so under the controls, and the console too.
    startSoundOutput(audioContext, samples, say).then((output) => {
      if (output) page.audio.node = output.node;
    });
    if (audioContext.state === 'suspended') audioContext.resume();
  };

  const keysDown = new Set();
  // Keys the game does not use that went in as another (code: key character).
  const standIns = new Map();
  // The keys the touch controls hold (source 2).
  const touchDown = new Set();
  const releaseKeys = () => {
    for (const keyChar of keysDown) page.run.setKey(keyChar, 0, false);
    keysDown.clear();
    standIns.clear();
    for (const keyChar of touchDown) page.run.setKey(keyChar, TOUCH_SOURCE, false);
    touchDown.clear();
  };

  // Loading a demo. Its run rewinds in slices, a pass per animation frame,
  // with its progress over the canvas; the run before it is left as it was
  // (no pass, no keys, its clock standing still) until the rewind is
  // complete, and then ends. A stopped load drops the new run, and the old
  // one plays on.
  let loading = null;
  const hideLoading = () => {
    loadingBox.hidden = true;
    page.loading = null;
  };
  const stopLoading = () => {
    if (!loading) return;
    loading = null;
    hideLoading();
    release('loading');
    console.log('demo loading stopped: the game goes on as before');
  };
  const startLoading = (bytes) => {
    if (loading) stopLoading();
    // The game that the demo will replace is handed out first: the loaded
    // one takes its place, in storage too.
    const previous = page.run.demoDownload();
    if (previous.length) {
      download(names.demo, new Blob([previous], { type: 'text/plain' }));
      say(`the game before the loaded demo: downloaded as ${names.demo}`);
    }
    releaseKeys();
    hold('loading');
    const gated = runStorage();
    loading = { run: newRun(bytes, gated), commit: gated.commit, since: performance.now() };
    page.loading = loading.run;
  };
  const loadStep = () => {
    const { run } = loading;
    run.pass(0);
    if (run.rewinding()) {
      if (performance.now() - loading.since > LOADING_SHOWN_AFTER_MS) {
        const share = run.rewindProgress() / 10;
        loadingDone.style.width = `${share}%`;
        loadingText.textContent = `loading the demo: ${share.toFixed(1)} %`;
        if (loadingBox.hidden) {
          loadingBox.hidden = false;
          fit();
        }
      }
      return;
    }
    // The run before ends first: what it keeps at its end is then replaced
    // by what the new one keeps.
    const { commit } = loading;
    loading = null;
    hideLoading();
    if (page.run && page.run.running()) page.run.end();
    // Writes the storage refused are the run's to make again.
    if (!commit()) run.keptLost();
    page.run = run;
    run.keep();
    showOverlay(run.overlay());
    release('loading');
    // The new run's clock starts now, at the time of its last pass.
    restartClock();
    show();
  };
  document.getElementById('loading-stop').addEventListener('click', (event) => {
    event.preventDefault();
    stopLoading();
  });

  window.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (loading && event.code === 'Escape') {
      event.preventDefault();
      stopLoading();
      return;
    }
    let keyChar = keyCharOfCode(event.code);
    // Any key closes the controls screen: one the game does not use
    // (Escape, Space, Enter, ...) goes in as the controls key until released.
    const overlay = !loading && page.run ? page.run.overlay() : null;
    if (!keyChar && overlay && overlay.controls && !event.repeat) {
      keyChar = 'F';
      standIns.set(event.code, keyChar);
    }
    if (!keyChar) return;
    event.preventDefault();
    // While a demo loads, the game keys go to neither run.
    if (loading) return;
    startAudio();
    keysDown.add(keyChar);
    page.run.setKey(keyChar, 0, true);
  });
  window.addEventListener('keyup', (event) => {
    const keyChar = keyCharOfCode(event.code) || standIns.get(event.code);
    standIns.delete(event.code);
    if (!keyChar) return;
    event.preventDefault();
    if (!keysDown.delete(keyChar)) return;
    page.run.setKey(keyChar, 0, false);
  });
  // Keys released while the page has no focus would otherwise stay held.
  window.addEventListener('blur', releaseKeys);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      hold('hidden');
      releaseKeys();
      // A hidden tab may be closed: the game is kept as it stands.
      if (page.run) page.run.keep();
    } else {
      release('hidden');
    }
  });
  canvas.addEventListener('pointerdown', startAudio);
  // A touch's gesture is its end.
  canvas.addEventListener('pointerup', startAudio);
  // The touch controls take the keyboard's path with a source of their own.
  // A touch starts the sound when it ends: the browser counts the end as
  // the gesture.
  if (touch) {
    startTouchControls(touch, (keyChar) => {
      if (loading) return;
      startAudio();
      touchDown.add(keyChar);
      page.run.setKey(keyChar, TOUCH_SOURCE, true);
    }, (keyChar) => {
      startAudio();
      if (touchDown.delete(keyChar)) page.run.setKey(keyChar, TOUCH_SOURCE, false);
    });
  }

  const pollController = () => {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const pad = Array.from(pads || []).find((p) => p && p.connected);
    let any = false;
    for (const [keyChar, indices] of PAD_KEYS) {
      const down = !!pad && indices.some((i) => pad.buttons[i] && pad.buttons[i].pressed);
      any = any || down;
      page.run.setKey(keyChar, 1, down);
    }
    if (any) startAudio();
  };

  const loadDemo = async (file) => {
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      say(`couldn't read the demo file (${error.message}): the game goes on`);
      return;
    }
    startLoading(bytes);
  };
  document.getElementById('demo-save').addEventListener('click', (event) => {
    event.preventDefault();
    download(names.demo, new Blob([page.run.demoDownload()], { type: 'text/plain' }));
  });
  // The controls link: the controls screen's key (F1), for a page without
  // a keyboard; as any key, it also closes the screen.
  document.getElementById('controls-show').addEventListener('click', (event) => {
    event.preventDefault();
    if (loading) return;
    page.run.setKey('F', TOUCH_SOURCE, true);
    page.run.setKey('F', TOUCH_SOURCE, false);
  });
  document.getElementById('demo-load').addEventListener('click', (event) => {
    event.preventDefault();
    fileInput.click();
  });
  fileInput.addEventListener('change', () => {
    if (fileInput.files.length) loadDemo(fileInput.files[0]);
    fileInput.value = '';
  });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer.files.length) loadDemo(event.dataTransfer.files[0]);
  });

  // A reload, a closed tab, another address: the next load goes on from
  // this very frame.
  window.addEventListener('pagehide', () => {
    if (page.run) page.run.keep();
  });

  window.addEventListener('resize', fit);
  fit();
  restartClock();
  page.run = newRun(null, { storage: pageStorage });
  showOverlay(page.run.overlay());
  if (!page.run.started) {
    line.textContent = `${names.name}: -h prints the help to the console`;
    return;
  }
  // A game that continues from its snapshot is on the screen at once.
  if (page.run.frame() > 0 && !page.run.rewinding()) show();
  // A game that continues by replaying its demo rewinds in slices, as a
  // loaded demo does, its progress over the canvas; its clock stands still
  // meanwhile, so that it does not rush after.
  const resumeStep = () => {
    hold('resume');
    pollController();
    page.run.pass(clock());
    if (page.run.rewinding()) {
      if (performance.now() > LOADING_SHOWN_AFTER_MS) {
        const share = page.run.rewindProgress() / 10;
        loadingDone.style.width = `${share}%`;
        loadingText.textContent = `continuing the game: ${share.toFixed(1)} %`;
        if (loadingBox.hidden) {
          loadingStop.hidden = true;
          loadingBox.hidden = false;
          fit();
        }
      }
      return;
    }
    loadingBox.hidden = true;
    loadingStop.hidden = false;
    release('resume');
    show();
  };
  const tick = () => {
    if (loading) {
      loadStep();
    } else if (page.run.running() && page.run.rewinding()) {
      resumeStep();
    } else {
      pollController();
      if (page.run.running() && page.run.pass(clock())) show();
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  registerServiceWorker();
}

if (typeof document !== 'undefined') runPage();
