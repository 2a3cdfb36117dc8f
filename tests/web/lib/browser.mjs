// What the browser tests and the web benchmark share: the built page served from 127.0.0.1, the
// Debian Chromium on PATH driven by playwright-core (from the npm folder scripts/lib/web.sh fills),
// a phone-sized touch page, the page's console as a trace to wait on, touch swipes, and taps on the
// interface's buttons where the game draws them.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../../..');
export const pageFolder = process.env.DOUBLEROLL_WEB_PAGE || join(root, 'build-web/page');
const npmFolder = process.env.DOUBLEROLL_WEB_NPM || join(root, 'build-web/npm');

export function playwright() {
  const require = createRequire(join(npmFolder, 'package.json'));
  return require('playwright-core');
}

function chromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// A phone held in portrait, touch first.
export const phone = { width: 390, height: 844 };

export async function launch() {
  const { chromium } = playwright();
  const args = [
    // No GPU here: WebGL 2 through the browser's software renderer.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    // The sound starts as on a phone after the first touch, whichever way the test touches.
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumOnPath(), headless: true, args, timeout: 60000 });
}

export async function serve() {
  return startServer(pageFolder, '127.0.0.1', 0);
}

export async function stopServer(server) {
  server.closeAllConnections?.();
  await new Promise((done) => server.close(done));
}

// The page's console, kept line by line, with bounded waits for a line to appear.
export class ConsoleTrace {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    this.errors = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => {
      this.errors.push(String(error));
      this.add(`pageerror: ${error}`);
    });
  }

  add(text) {
    for (const line of text.split('\n')) {
      this.lines.push(line);
      this.waiters = this.waiters.filter((w) => !w.check());
    }
  }

  // The trace events (JSON lines) from line `from` on.
  events(from = 0) {
    return this.lines.slice(from).filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  }

  // Waits for a line matching `pattern` at index `from` or later; answers its index. Fails after
  // `seconds`, saying what was awaited and the last lines seen.
  waitFor(pattern, seconds, what, from = 0) {
    return new Promise((done, fail) => {
      const check = () => {
        for (let i = from; i < this.lines.length; ++i) {
          if (pattern.test(this.lines[i])) {
            clearTimeout(timer);
            done(i);
            return true;
          }
        }
        return false;
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w.check !== check);
        fail(new Error(`timed out after ${seconds} s waiting for ${what}; last lines:\n${this.lines.slice(-15).join('\n')}`));
      }, seconds * 1000);
      if (!check()) this.waiters.push({ check });
    });
  }

  count(pattern) {
    return this.lines.filter((l) => pattern.test(l)).length;
  }
}

// A fresh profile part with a phone's page; `ratio` is its device pixel ratio (a phone's is 2 or 3).
export async function phonePage(browser, ratio = 1) {
  const context = await browser.newContext({
    viewport: phone,
    deviceScaleFactor: ratio,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const trace = new ConsoleTrace(page);
  const touch = await context.newCDPSession(page);
  return { context, page, trace, touch };
}

// Opens the page with the trace on and waits for its first frame.
export async function openGame(page, trace, url, seconds = 60) {
  const from = trace.lines.length;
  await page.goto(`${url}?trace`);
  return trace.waitFor(/^doubleroll: first frame/, seconds, 'the first frame of the page', from);
}

async function touchAt(touch, type, x, y) {
  await touch.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
}

export async function tap(touch, x, y) {
  await touchAt(touch, 'touchStart', x, y);
  await touchAt(touch, 'touchEnd', x, y);
}

// Taps the interface's button labelled `label` at its centre, once the game draws it and takes a
// press there (window.doubleroll.buttonPlace); answers the place tapped. Fails after `seconds`.
export async function tapButton(page, touch, label, seconds = 30) {
  const handle = await page.waitForFunction((wanted) => {
    const place = window.doubleroll.buttonPlace(wanted);
    return place && place.pressable ? place : null;
  }, label, { timeout: seconds * 1000 });
  const place = await handle.jsonValue();
  await tap(touch, place.x, place.y);
  return place;
}

// A finger down at (x, y), moved by (dx, dy) in `steps` moves, and lifted once `until` (a promise,
// e.g. the trace's move line) settles, so the game has seen the move before the finger goes.
export async function swipe(touch, x, y, dx, dy, until, steps = 6) {
  await touchAt(touch, 'touchStart', x, y);
  for (let i = 1; i <= steps; ++i) await touchAt(touch, 'touchMove', x + (dx * i) / steps, y + (dy * i) / steps);
  try {
    await until;
  } finally {
    await touchAt(touch, 'touchEnd', x + dx, y + dy);
  }
}
