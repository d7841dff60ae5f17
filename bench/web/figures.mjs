// Figures of the demo page in headless Chromium: its size, its load time (navigation to the
// program's first key wait, screen drawn) and its input latency (a key's event to the canvas
// drawn, and to the next animation frame). Serve the page first (./dev.sh web), then:
//   node bench/web/figures.mjs [http://127.0.0.1:8000/] [runs]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const { chromium } = require('playwright-core');
const url = process.argv[2] || 'http://127.0.0.1:8000/';
const runs = Number(process.argv[3] || 7);

const site = path.join(repo, 'build-web/site');
for (const name of ['index.wasm', 'index.js', 'index.html']) {
  const bytes = fs.readFileSync(path.join(site, name));
  console.log(`${name}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzipped`);
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const summary = (a) => `median ${median(a).toFixed(1)} ms, min ${Math.min(...a).toFixed(1)}, ` +
                       `max ${Math.max(...a).toFixed(1)} (n=${a.length})`;

const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
const loads = [], drawn = [], framed = [];
for (let run = 0; run < runs; ++run) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
  await page.goto(url);
  loads.push(await page.evaluate(async () => {
    await window.pctext.idle();
    return performance.now();
  }));
  // The time from the key's event to the first frame after the canvas changed.
  await page.evaluate(() => {
    window.drawn = [];
    window.framed = [];
    const p = window.pctext.page, blit = p.blit;
    let down = null;
    // On the window, capturing: before the page's own listener on the document.
    window.addEventListener('keydown', (e) => { down = e.timeStamp; }, true);
    p.blit = function (...a) {
      blit.apply(this, a);
      if (down === null) return;
      const t = down;
      down = null;
      window.drawn.push(performance.now() - t);
      requestAnimationFrame(() => window.framed.push(performance.now() - t));
    };
  });
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
    await page.evaluate(() => window.pctext.idle());
    await page.waitForTimeout(50);
  }
  drawn.push(...await page.evaluate(() => window.drawn));
  framed.push(...await page.evaluate(() => window.framed));
  await page.close();
}
await browser.close();
console.log(`load to the first key wait: ${summary(loads)}`);
console.log(`key event to canvas drawn: ${summary(drawn)}`);
console.log(`key event to the next animation frame after it: ${summary(framed)}`);
