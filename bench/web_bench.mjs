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
// turns, so that the load of the machine meets both alike.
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
} finally {
  await browser.close();
  await stop(server);
}
