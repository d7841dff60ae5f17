// The web pages in a real browser: Debian's headless Chromium, driven by playwright-core, against
// the pages of build-web/ served on 127.0.0.1 by this test. Run by ./dev.sh test (after the web
// build), or alone: node --test tests/web/
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const web = process.env.PCTEXT_WEB_BUILD || path.join(repo, 'build-web');
const cli = process.env.PCTEXT_CLI || path.join(repo, 'build/tools/pctext/pctext');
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

let server, browser, origin;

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

// A page with its console errors and uncaught errors collected, and its printed lines.
async function open(pathAndQuery) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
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

const idle = (page) => page.evaluate(() => window.pctext.idle());
const screenText = (page) => page.evaluate(() => window.pctext.screenText());

// The key scripts of `pctext --keys` as the keys a person presses.
const scriptKeys = { Tab: 'Tab', 'Shift-Tab': 'Shift+Tab', Enter: 'Enter', Esc: 'Escape',
                     Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
                     Backspace: 'Backspace', F3: 'F3', F10: 'F10', Space: 'Space' };
function pressesOf(script) {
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
async function type(page, script) {
  for (const key of pressesOf(script)) {
    await page.keyboard.press(key);
    await idle(page);
  }
}

// The canvas at scale 1 against a PNG: the number of pixels that differ, and the first of them.
function compareCanvas(page, pngFile) {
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

describe('the demo page', () => {
  // Each: the adapter, and a key script that ends at a key wait.
  const cases = [
    { adapter: 'vga', keys: '1Ada Lovelace{Tab}5551815{Tab}1234{Tab}The first programmer{F10}' },
    { adapter: 'vga', keys: '3' }, // the message prompt: its prefix blinks
    { adapter: 'vga', keys: '2' },
    { adapter: 'vga', keys: '{Down}{Down}{Enter}' },
    { adapter: 'mda', keys: '1Grace{Tab}12{Up}' },
    { adapter: 'cga', keys: '2' },
  ];
  for (const c of cases) {
    test(`${c.adapter} ${c.keys}: the same screen and picture as pctext demo --headless`, async () => {
      const out = fs.mkdtempSync(path.join(os.tmpdir(), 'pctext-web-'));
      const png = path.join(out, 'last.png'), txt = path.join(out, 'last.txt');
      for (const file of [png, txt]) {
        try {
          execFileSync(cli, ['demo', '--headless', '--adapter', c.adapter, '--keys', c.keys,
                             '--screenshot', file], { stdio: 'pipe' });
        } catch (e) {
          // The key script runs out at the demo's next key wait: the screen is written all the same.
          assert.ok(fs.existsSync(file), `pctext demo wrote no ${file}: ${e.stderr}`);
        }
      }
      const { page, problems } = await open(`/site/index.html?adapter=${c.adapter}&scale=1`);
      await type(page, c.keys);
      assert.equal(await screenText(page), fs.readFileSync(txt, 'utf8'));
      // The PNG draws blink steady and the cursor shown.
      await page.evaluate(() => window.pctext.hold(true, true));
      const result = await compareCanvas(page, png);
      assert.equal(result.size, result.expectedSize);
      assert.equal(result.differing, 0, `first differing pixel: ${JSON.stringify(result.first)}`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test('loads with no console error, and idles at under 1 % of a core', async () => {
    const { page, problems } = await open('/site/');
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      return metrics.find((m) => m.name === 'TaskDuration').value;
    };
    const startBusy = await busy(), start = Date.now();
    await new Promise((r) => setTimeout(r, 3000));
    const share = (await busy() - startBusy) / ((Date.now() - start) / 1000);
    assert.ok(share < 0.01, `the page kept ${(share * 100).toFixed(2)} % of a core busy`);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a tone starts an oscillator at the speaker\'s frequency; the mute switch silences it',
       async () => {
    const { page } = await open('/site/');
    await page.keyboard.press('3'); // the message prompt: SPKTONE(800, 10)
    await idle(page);
    const audio = await page.evaluate(() => ({ started: window.pctext.audio.started,
                                                frequency: window.pctext.audio.frequency,
                                                gain: window.pctext.audio.gain.gain.value }));
    assert.equal(audio.started, 1);
    // The timer's 1193182 Hz over the divisor 1487 that SPKTONE(800) writes.
    assert.ok(Math.abs(audio.frequency - 802.41) < 0.01, `oscillator at ${audio.frequency} Hz`);
    assert.ok(audio.gain > 0);
    await page.locator('#pctext-mute').check();
    assert.equal(await page.evaluate(() => window.pctext.audio.gain.gain.value), 0);
    await page.close();
  });

  test('the blink timer runs only while the cursor or blinking text shows', async () => {
    const { page } = await open('/site/');
    const timer = () => page.evaluate(() => window.pctext.page.frameTimer);
    assert.equal(await timer(), 0); // the menu: no cursor, nothing blinks
    await page.keyboard.press('1'); // the form: the cursor in a field
    await idle(page);
    assert.notEqual(await timer(), 0);
    await page.close();
  });
});

describe('keys', () => {
  // The key pressed in the browser, and the code GETKEY gives the host (PC BIOS key words).
  const keys = [
    ['a', 97], ['Shift+A', 65], ['1', 49], ['!', 33], [{ key: 'é' }, 130], ['Space', 32], ['~', 126],
    ['Enter', 13], ['Escape', 27], ['Tab', 9], ['Shift+Tab', -15], ['Backspace', 8],
    ['ArrowUp', -72], ['ArrowDown', -80], ['ArrowLeft', -75], ['ArrowRight', -77],
    ['Home', -71], ['End', -79], ['PageUp', -73], ['PageDown', -81],
    ['Insert', -82], ['Delete', -83],
    ['F1', -59], ['F10', -68], ['F11', -133], ['F12', -134],
    ['Shift+F1', -84], ['Control+F1', -94], ['Alt+F1', -104],
    ['Shift+F12', -136], ['Control+F12', -138], ['Alt+F12', -140],
    ['Control+ArrowUp', -141], ['Control+Home', -119], ['Control+PageDown', -118],
    ['Control+a', 1], ['Control+z', 26], ['Alt+x', -45], ['Alt+1', -120],
  ];
  for (const [key, code] of keys) {
    test(`${key.key || key} gives ${code}`, async () => {
      const { page, lines } = await open('/test-site/keys.html');
      // Keys that the test driver cannot press (a key of another layout) come as their event.
      if (key.key)
        await page.evaluate((k) => document.dispatchEvent(new KeyboardEvent('keydown', { key: k })), key.key);
      else
        await page.keyboard.press(key);
      await idle(page);
      assert.deepEqual(lines.filter((l) => l.startsWith('key ')), [`key ${code}`]);
      await page.close();
    });
  }

  test('a paste is typed: line breaks and tabs as blanks, other text its code page 437 codes',
       async () => {
    const { page } = await open('/site/');
    await page.keyboard.press('1'); // the form: the cursor in the name field
    await idle(page);
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'Ada\r\nLove\rlace\nB\tC\u0007\u00e9\u2500\u20ac');
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    });
    await idle(page);
    // The field takes every character of code page 437: é and ─ (130 and 196) are typed, the
    // bell character is dropped, and the euro sign, not in code page 437, comes as '?'.
    const field = (await screenText(page)).split('\n').filter((row) => row.includes('Ada'));
    assert.equal(field.length, 1);
    assert.match(field[0], /Ada Love lace B Cé─\? /);
    await page.close();
  });
});

describe('a code page', () => {
  test('a host that chose 866 shows its Cyrillic bytes as the terminal and the PNG do', async () => {
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'pctext-web-'));
    const png = path.join(out, 'russian.png'), txt = path.join(out, 'russian.txt');
    const russian = process.env.PCTEXT_RUSSIAN || path.join(repo, 'build/examples/russian');
    for (const file of [png, txt]) execFileSync(russian, ['--screenshot', file], { stdio: 'pipe' });
    const { page, problems } = await open('/test-site/russian.html?scale=1');
    const text = await screenText(page);
    assert.equal(text, fs.readFileSync(txt, 'utf8'));
    assert.match(text, /Привет, мир!/);
    await page.evaluate(() => window.pctext.hold(true, true));
    const result = await compareCanvas(page, png);
    assert.equal(result.size, result.expectedSize);
    assert.equal(result.differing, 0, `first differing pixel: ${JSON.stringify(result.first)}`);
    assert.deepEqual(problems, []);
    await page.close();
    fs.rmSync(out, { recursive: true });
  });
});

describe('the end of the program', () => {
  // The key that ends the host, and what the line under the screen says then.
  const ends = [
    ['q', /^The program has ended\.$/],
    ['e', /^The program stopped \(exit status 3\): Illegal function call$/],
    ['x', /^The program stopped: an uncaught exception: nobody catches this$/],
  ];
  for (const [key, line] of ends) {
    test(`${key}: the last screen stays, a line says why, and a restart is offered`, async () => {
      const { page } = await open('/test-site/stop.html');
      const before = await screenText(page);
      await page.keyboard.press(key);
      await page.waitForFunction(() => window.pctext.stopped() !== '');
      assert.match(await page.evaluate(() => window.pctext.stopped()), line);
      assert.match(await page.locator('#pctext-status').innerText(), line);
      assert.equal(await page.locator('#pctext-restart').isVisible(), true);
      assert.equal(await screenText(page), before);
      // Nothing is left running: no timer, and keys go nowhere.
      assert.equal(await page.evaluate(() => window.pctext.page.frameTimer), 0);
      await page.locator('#pctext-restart').click();
      await page.waitForLoadState('load');
      await idle(page);
      assert.equal(await page.evaluate(() => window.pctext.stopped()), '');
      assert.equal(await screenText(page), before);
      await page.close();
    });
  }

  test('a timed key wait ends at a key, or when its time is up', async () => {
    const { page, lines } = await open('/test-site/stop.html');
    const result = () => lines.filter((l) => l.startsWith('timed wait: '));
    const start = Date.now();
    await page.keyboard.press('w'); // waits at most 300 ms
    await page.waitForFunction(() => window.pctext.page.waiter && !window.pctext.page.keyTimer);
    assert.deepEqual(result(), ['timed wait: no key']);
    assert.ok(Date.now() - start >= 300, `over after ${Date.now() - start} ms`);
    await page.keyboard.press('w');
    await page.keyboard.press('k');
    await idle(page);
    assert.deepEqual(result(), ['timed wait: no key', 'timed wait: a key']);
    await page.close();
  });

  test('ticks at the PC\'s rate, waited for without keeping the page busy', async () => {
    const { page, lines } = await open('/test-site/stop.html');
    await page.keyboard.press('z'); // a key that the host ignores: the audio starts here
    await idle(page);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const startBusy = await busy(), start = Date.now();
    await page.keyboard.press('k'); // TICKWAIT(18)
    // Watched from here, so that the watching keeps the page no busier.
    while (!lines.includes('waited') && Date.now() - start < 5000)
      await new Promise((r) => setTimeout(r, 5));
    const elapsed = Date.now() - start;
    assert.deepEqual(lines.filter((l) => l === 'waited'), ['waited']);
    // 17 to 18 ticks of 65536 / 1193182 s: 934 to 989 ms, and what the page and the test add.
    assert.ok(elapsed >= 934 && elapsed < 1500, `18 ticks took ${elapsed} ms`);
    const share = (await busy() - startBusy) / (elapsed / 1000);
    assert.ok(share < 0.01, `the wait kept ${(share * 100).toFixed(2)} % of a core busy`);
    await page.close();
  });

  test('a console tone sounds at its frequency for its length', async () => {
    const { page } = await open('/test-site/stop.html');
    await page.keyboard.press('t'); // console::sound(440, 9)
    await idle(page);
    const audio = await page.evaluate(() => ({ frequency: window.pctext.audio.frequency,
                                                asked: window.pctext.audio.asked }));
    assert.equal(audio.frequency, 440);
    // 9 ticks of 65536 / 1193182 s each.
    assert.ok(Math.abs(audio.asked.at(-1).lengthMs - 494.33) < 0.01, JSON.stringify(audio.asked));
    await page.close();
  });
});
