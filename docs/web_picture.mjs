// The picture of the page in the README and docs/web.md: the built page
// (WEB_DIR) in headless Chromium, round.rec loaded and rewound to its end with -S, the page as a
// player sees it. `cmake --build build --target docs_web_picture` runs it
// and rewrites docs/web.png.
//
//   node docs/web_picture.mjs WEB_DIR DEMO OUT.png
import { DEADLINE, launchBrowser, startServer, stop } from '../tests/web/browser.mjs';

const [webDir, demo, out] = process.argv.slice(2);
const { server, origin } = await startServer(webDir);
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 560, height: 340 } });
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(`${origin}/index.html?-S`);
  await page.waitForFunction(() => window.ramplet && window.ramplet.firstFrameAt !== null, null,
                             { timeout: DEADLINE });
  await page.setInputFiles('#demo-file', demo);
  await page.waitForFunction(() => window.ramplet.run.paused() && window.ramplet.run.frame() > 1,
                             null, { timeout: DEADLINE });
  // The pass that rewound the demo showed its last frame.
  const frame = await page.evaluate(() => window.ramplet.run.frame());
  await page.screenshot({ path: out });
  console.log(`${out}: frame ${frame}; the page said ${lines.join(' | ')}`);
} finally {
  await browser.close();
  await stop(server);
}
