// The browser tests' harness: Debian's headless Chromium, driven by playwright-core, against the
// pages of build-web/ served on 127.0.0.1 by the test file's own server. Each test file imports
// this and runs start() once.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const web = process.env.PCTEXT_WEB_BUILD || path.join(repo, 'build-web');
export const cli = process.env.PCTEXT_CLI || path.join(repo, 'build/tools/pctext/pctext');
const browserPath = process.env.PCTEXT_CHROMIUM || '/usr/bin/chromium';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.md': 'text/plain', '.png': 'image/png' };

// A static server of build-web/ (site/ and test-site/), as any static file server would serve it.
function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(web, decodeURIComponent(url.pathname)));
    if (!file.startsWith(web)) file = '';
    if (file && fs.existsSync(file) && fs.statSync(file).isDirectory())
      file = path.join(file, 'index.html');
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export let server, browser, origin;

// The server and the browser, for the file's tests.
export function start() {
  before(async () => {
  server = await serve();
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: browserPath, args });
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}

// Counts what the page asks of the browser's timers: each setTimeout's delay, setInterval and
// requestAnimationFrame calls. Installed before the page's own scripts.
export function countTimers() {
  const t = window.timersAsked = { timeouts: [], intervals: 0, frames: 0 };
  const timeout = window.setTimeout, interval = window.setInterval, frame = window.requestAnimationFrame;
  window.setTimeout = function (f, ms, ...rest) { t.timeouts.push(ms || 0); return timeout.call(this, f, ms, ...rest); };
  window.setInterval = function (...a) { ++t.intervals; return interval.apply(this, a); };
  window.requestAnimationFrame = function (f) { ++t.frames; return frame.call(this, f); };
}

// A page with its console errors and uncaught errors collected, and its printed lines. options:
// the browser context's (viewport, deviceScaleFactor, isMobile, hasTouch, permissions).
export async function open(pathAndQuery, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 }, ...options });
  await context.addInitScript(countTimers);
  const page = await context.newPage();
  // Closing the page closes its context, awaited, so that nothing of it outlives the test.
  page.close = () => context.close();
  const problems = [];
  const lines = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    else lines.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('requestfailed', (r) => problems.push(`${r.url()}: ${r.failure()?.errorText}`));
  await page.goto(origin + pathAndQuery);
  await idle(page);
  return { page, problems, lines };
}

export const idle = (page) => page.evaluate(() => window.pctext.idle());
export const screenText = (page) => page.evaluate(() => window.pctext.screenText());

// The key scripts of `pctext --keys` as the keys a person presses.
export const scriptKeys = { Tab: 'Tab', 'Shift-Tab': 'Shift+Tab', Enter: 'Enter', Esc: 'Escape',
                     Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
                     Backspace: 'Backspace', F3: 'F3', F10: 'F10', Space: 'Space' };
export function pressesOf(script) {
  const presses = [];
  for (let i = 0; i < script.length; ++i) {
    if (script[i] === '{') {
      const end = script.indexOf('}', i);
      const name = script.slice(i + 1, end);
      assert.ok(scriptKeys[name], `no key for {${name}}`);
      presses.push(scriptKeys[name]);
      i = end;
    } else {
      presses.push(script[i] === ' ' ? 'Space' : script[i]);
    }
  }
  return presses;
}

// One key at a time, each taken at a key wait, as the emulated PC feeds a key script.
export async function type(page, script) {
  for (const key of pressesOf(script)) {
    await page.keyboard.press(key);
    await idle(page);
  }
}

// The canvas at scale 1 against a PNG: the number of pixels that differ, and the first of them.
export function compareCanvas(page, pngFile) {
  const png = fs.readFileSync(pngFile).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const expected = document.createElement('canvas');
    expected.width = image.width;
    expected.height = image.height;
    const e = expected.getContext('2d');
    e.drawImage(image, 0, 0);
    const screen = document.getElementById('pctext-screen');
    const size = `${screen.width} x ${screen.height}`;
    if (screen.width !== image.width || screen.height !== image.height)
      return { size, expectedSize: `${image.width} x ${image.height}`, differing: -1 };
    const a = e.getImageData(0, 0, image.width, image.height).data;
    const b = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let differing = 0, first = null;
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
        if (!first) {
          const p = i / 4;
          first = { x: p % image.width, y: Math.floor(p / image.width),
                    png: [a[i], a[i + 1], a[i + 2]], page: [b[i], b[i + 1], b[i + 2]] };
        }
        ++differing;
      }
    }
    return { size, expectedSize: size, differing, first };
  }, png);
}

// Whether the canvas shows on the screen as its picture enlarged to whole device pixels: the
// number of device pixels of a screenshot (at the page's device scale) that differ from the
// canvas's own pixel under them, at the canvas's place.
export function wholePixelDifference(page, scale) {
  return page.screenshot({ scale: 'device' }).then((shot) => page.evaluate(async ({ data, k }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const shown = document.createElement('canvas');
    shown.width = image.width;
    shown.height = image.height;
    const g = shown.getContext('2d');
    g.drawImage(image, 0, 0);
    const a = g.getImageData(0, 0, image.width, image.height).data;
    const screen = document.getElementById('pctext-screen');
    const b = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const r = screen.getBoundingClientRect(), ratio = devicePixelRatio;
    const tall = screen.width === 640 ? 2 : 1; // CGA's rows drawn twice as tall
    const x0 = Math.round(r.x * ratio), y0 = Math.round(r.y * ratio);
    let differing = 0;
    for (let y = 0; y < screen.height * tall * k; ++y)
      for (let x = 0; x < screen.width * k; ++x) {
        const i = ((y0 + y) * image.width + x0 + x) * 4;
        const j = (Math.floor(y / (k * tall)) * screen.width + Math.floor(x / k)) * 4;
        if (a[i] !== b[j] || a[i + 1] !== b[j + 1] || a[i + 2] !== b[j + 2]) ++differing;
      }
    return differing;
  }, { data: shot.toString('base64'), k: scale }));
}

// Where the canvas lies in the window, in CSS pixels, and the window's size.
export const placeOfScreen = (page) => page.evaluate(() => {
  const r = document.getElementById('pctext-screen').getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
           innerWidth, innerHeight, scrollWidth: document.documentElement.scrollWidth,
           frameWidth: document.getElementById('pctext-frame').clientWidth };
});
