// Figures of the demo page in headless Chromium beside its peer, xterm.js showing the same menu
// (bench/web/xterm/): the bytes a visitor loads, the time to the first screen drawn, the time from
// a key's event to the screen drawn and to the next animation frame, and the main thread's busy
// time per second while idle, with nothing blinking and with the cursor blinking. Build the page
// (./dev.sh web --no-serve) and install the peer (npm ci --prefix bench/web/xterm), then:
//   node bench/web/figures.mjs [rounds]
// Each round loads each page once per measure, the two in turns whose order alternates.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const { chromium } = require('playwright-core');
const rounds = Number(process.argv[2] || 7);

const site = path.join(repo, 'build-web/site');
const xterm = path.join(repo, 'bench/web/xterm/node_modules/@xterm/xterm');
const gz = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const bytes = (files) => files.reduce((sum, f) => [sum[0] + fs.statSync(f).size, sum[1] + gz(f)], [0, 0]);
const sizes = {
  pctext: bytes(['index.wasm', 'index.js', 'index.html'].map((n) => path.join(site, n))),
  'xterm.js': bytes([path.join(xterm, 'lib/xterm.js'), path.join(xterm, 'css/xterm.css'),
                     path.join(repo, 'bench/web/xterm/index.html')]),
};

// The pages from the repository's folder, as a static server gives them.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css' };
const server = http.createServer((request, response) => {
  const file = path.join(repo, decodeURIComponent(new URL(request.url, 'http://x').pathname));
  if (!file.startsWith(repo) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// Each page: its address, how it says it is ready, and how it reports a screen drawn.
const pages = {
  pctext: {
    url: (blink) => origin + '/build-web/site/index.html',
    ready: () => window.pctext.idle(),
    // the form: its cursor blinks
    blink: async (page) => { await page.keyboard.press('1'); await page.evaluate(() => window.pctext.idle()); },
    watch: () => {
      const p = window.pctext.page, blit = p.blit;
      p.blit = function (...a) { blit.apply(this, a); window.drawnNow?.(); };
    },
    settle: () => window.pctext.idle(),
  },
  'xterm.js': {
    url: (blink) => origin + '/bench/web/xterm/index.html' + (blink ? '?blink=1' : ''),
    ready: () => window.peer.ready,
    blink: async () => {},
    watch: () => { window.peer.term.onRender(() => window.drawnNow?.()); },
    settle: () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))),
  },
};

const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });

async function loadAndKeys(name) {
  const p = pages[name];
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
  await page.goto(p.url(false));
  await page.evaluate(p.ready);
  const load = await page.evaluate(() => performance.now());
  await page.evaluate(p.watch);
  // The time from the key's event to the first drawing after it, and to the frame after that.
  await page.evaluate(() => {
    window.drawn = [];
    window.framed = [];
    let down = null;
    window.addEventListener('keydown', (e) => { down = e.timeStamp; }, true);
    window.drawnNow = () => {
      if (down === null) return;
      const t = down;
      down = null;
      window.drawn.push(performance.now() - t);
      requestAnimationFrame(() => window.framed.push(performance.now() - t));
    };
  });
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
    await page.evaluate(p.settle);
    await page.waitForTimeout(50);
  }
  const result = { load, drawn: await page.evaluate(() => window.drawn),
                   framed: await page.evaluate(() => window.framed) };
  await page.close();
  return result;
}

// The main thread's busy time (the tasks' duration) per second of an idle page, over 3 s.
async function idleBusy(name, blink) {
  const p = pages[name];
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
  await page.goto(p.url(blink));
  await page.evaluate(p.ready);
  if (blink) await p.blink(page);
  await page.waitForTimeout(500);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const startBusy = await busy(), start = Date.now();
  await page.waitForTimeout(3000);
  const share = (await busy() - startBusy) / ((Date.now() - start) / 1000);
  await page.close();
  return share * 1000; // ms per second
}

const results = {};
for (const name of Object.keys(pages))
  results[name] = { load: [], drawn: [], framed: [], steady: [], blinking: [] };
for (let round = 0; round < rounds; ++round) {
  const order = round % 2 ? ['xterm.js', 'pctext'] : ['pctext', 'xterm.js'];
  for (const name of order) {
    const r = await loadAndKeys(name);
    results[name].load.push(r.load);
    // The first key of a page also makes its audio context (pctext): kept apart.
    results[name].drawn.push(...r.drawn.slice(1));
    results[name].framed.push(...r.framed.slice(1));
  }
  for (const name of order) results[name].steady.push(await idleBusy(name, false));
  for (const name of order) results[name].blinking.push(await idleBusy(name, true));
}
await browser.close();
server.close();

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const f = (a) => `${median(a).toFixed(1)} [${Math.min(...a).toFixed(1)}-${Math.max(...a).toFixed(1)}]`;
console.log(`${rounds} rounds; medians [range]; ms`);
console.log('| page | bytes (gzipped) | load to first screen | key to drawn | key to next frame | idle main thread, nothing blinks (ms/s) | idle, cursor blinking (ms/s) |');
console.log('|---|---|---|---|---|---|---|');
for (const [name, r] of Object.entries(results))
  console.log(`| ${name} | ${sizes[name][0]} (${sizes[name][1]}) | ${f(r.load)} | ${f(r.drawn)} | ` +
              `${f(r.framed)} | ${f(r.steady)} | ${f(r.blinking)} |`);
