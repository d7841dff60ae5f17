// The demo page and the end of a program, in a real browser (tests/web/harness.mjs).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { start, open, idle, screenText, cli, repo, type, compareCanvas } from './harness.mjs';

start();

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
      const text = fs.readFileSync(txt, 'utf8');
      assert.equal(await screenText(page), text);
      // The live region says the same, without the blanks at the ends of the rows.
      const live = page.locator('#pctext-text');
      assert.equal(await live.getAttribute('aria-live'), 'polite');
      assert.equal(await live.textContent(),
                   text.split('\n').map((row) => row.trimEnd()).join('\n').replace(/\n+$/, ''));
      // The PNG draws blink steady and the cursor shown.
      await page.evaluate(() => window.pctext.hold(true, true));
      const result = await compareCanvas(page, png);
      assert.equal(result.size, result.expectedSize);
      assert.equal(result.differing, 0, `first differing pixel: ${JSON.stringify(result.first)}`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  // An idle page asks for no timer at all while nothing blinks, and one per change of the
  // cursor while it blinks: the waits are events, never polls. (What an idle page costs in CPU
  // is a figure of bench/web/, which depends on the machine's load.)
  test('loads with no console error, and waits without a timer while nothing blinks', async () => {
    const { page, problems } = await open('/site/');
    const asked = async (during) => {
      await page.evaluate(() => { window.timersAsked.timeouts = []; window.timersAsked.frames = 0; });
      const start = Date.now();
      await page.waitForTimeout(during);
      const t = await page.evaluate(() => window.timersAsked);
      return { ...t, seconds: (Date.now() - start) / 1000 };
    };
    const menu = await asked(1000); // the menu: no cursor, nothing blinks
    assert.deepEqual([menu.timeouts, menu.intervals, menu.frames], [[], 0, 0]);
    await page.keyboard.press('1'); // the form: the cursor blinks in a field
    await idle(page);
    const form = await asked(1000);
    // VGA's cursor changes every 8 frames of 70 Hz: 8.75 times a second, and none sooner.
    assert.ok(form.timeouts.length >= 1 && form.timeouts.length <= Math.ceil(form.seconds * 8.75) + 1,
              JSON.stringify(form));
    assert.ok(form.timeouts.every((ms) => ms <= 1000 * 8 / 70 + 1), JSON.stringify(form));
    assert.deepEqual([form.intervals, form.frames], [0, 0]);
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

  test('ticks at the PC\'s rate, waited for by one timer to the last tick', async () => {
    const { page, lines } = await open('/test-site/stop.html');
    await page.keyboard.press('z'); // a key that the host ignores: the audio starts here
    await idle(page);
    await page.evaluate(() => { window.timersAsked.timeouts = []; });
    const start = Date.now();
    await page.keyboard.press('k'); // TICKWAIT(18)
    await page.waitForFunction(() => window.pctext.page.waiter);
    const elapsed = Date.now() - start;
    assert.deepEqual(lines.filter((l) => l === 'waited'), ['waited']);
    // 17 to 18 ticks of 65536 / 1193182 s: 934 to 989 ms. However late the machine runs it, the
    // wait asks for one timer to the last tick, and one more only if that fired early.
    assert.ok(elapsed >= 934, `18 ticks took ${elapsed} ms`);
    const timeouts = await page.evaluate(() => window.timersAsked.timeouts);
    assert.ok(timeouts.length >= 1 && timeouts.length <= 2, JSON.stringify(timeouts));
    assert.ok(timeouts[0] >= 934 && timeouts[0] <= 990, JSON.stringify(timeouts));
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
