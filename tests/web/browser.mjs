// Starting and stopping what the page's tests and benchmark need: Python's
// http.server on 127.0.0.1 for the built page, and Debian's Chromium,
// headless, through playwright-core. Every program started here is stopped
// by its process id.
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (error) {
  throw new Error('playwright-core is missing: make test installs it (npm ci in tests/web)');
}

// Generous: the machine may be busy with other builds and tests.
export const DEADLINE = 60000;
const CHROMIUM_FLAGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--autoplay-policy=no-user-gesture-required',
];

// Chromium from the CHROMIUM setting, else the first on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch (error) {
        // not here
      }
    }
  }
  throw new Error('chromium not found on PATH (make test installs it)');
}

// Starts a program and resolves with the first match of pattern in its
// standard output (the program keeps running); at the deadline, or when it
// cannot start, the program is ended and the promise rejects.
export function startAndWait(command, args, pattern, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  let stdout = '';
  let stderr = '';
  return new Promise((resolve, reject) => {
    const fail = (why) => {
      clearTimeout(timer);
      if (child.exitCode === null && child.signalCode === null) process.kill(child.pid, 'SIGKILL');
      reject(new Error(`${command}: ${why}; it printed ${stdout}${stderr}`));
    };
    const timer = setTimeout(() => fail(`no ${pattern} within ${DEADLINE} ms`), DEADLINE);
    child.stdout.on('data', (data) => {
      stdout += data;
      const match = pattern.exec(stdout);
      if (match) {
        clearTimeout(timer);
        resolve({ child, match, output: () => stdout });
      }
    });
    child.stderr.on('data', (data) => (stderr += data));
    child.on('error', (error) => fail(error.message));
  });
}

export async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once('exit', resolve));
  process.kill(child.pid, 'SIGTERM');
  await exited;
}


// Serves dir on 127.0.0.1 at a free port: { server, origin }.
export async function startServer(dir) {
  const started = await startAndWait(
      'python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
      /port (\d+)/);
  return { server: started.child, origin: `http://127.0.0.1:${started.match[1]}` };
}

export function launchBrowser() {
  return chromium.launch({ executablePath: findChromium(), args: CHROMIUM_FLAGS });
}
