// The pictures of the page in the README and docs/web.md: the built page
// (WEB_DIR) in headless Chromium, round.rec loaded and rewound to its end with -S, the page as a
// player sees it: in a desktop window, or with phone on a phone's screen held sideways
// (844 x 390 CSS pixels, a touch screen) with its touch controls.
// `cmake --build build --target docs_web_picture` runs it and rewrites docs/web.png,
// `--target docs_web_phone_picture` docs/web-phone.png.
//
//   node docs/web_picture.mjs WEB_DIR DEMO OUT.png [phone]
import { DEADLINE, launchBrowser, startServer, stop } from '../tests/web/browser.mjs';

const [webDir, demo, out, kind] = process.argv.slice(2);
const { server, origin } = await startServer(webDir);
const browser = await launchBrowser();
try {
  const page = kind === 'phone' ?
      await browser.newPage({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true }) :
      await browser.newPage({ viewport: { width: 560, height: 340 } });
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
