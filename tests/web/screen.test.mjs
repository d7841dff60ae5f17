// The screen's size, focus, accessibility and loading, in a real browser (tests/web/harness.mjs).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { start, open, idle, browser, origin, web, wholePixelDifference, placeOfScreen } from './harness.mjs';

start();

describe('size and sharpness', () => {
  // The window (CSS pixels), its device scale, the page, and the device pixels per PC pixel that
  // fit: the most whose whole screen fits the width and the height under its top and the line
  // under it (worked out by hand from the pages' layout: the canvas at 12, 22).
  const sizes = [
    [1920, 930, 1, '/site/index.html', 2], // a maximised browser on a 1080p monitor
    [1400, 1000, 1, '/test-site/keys.html', 1], // 1376 px wide: 1440 does not fit
    [1200, 900, 1.25, '/test-site/keys.html', 2],
    [1536, 730, 1.25, '/site/index.html?adapter=cga', 2], // 640 x 200 drawn twice as tall
    [1000, 800, 1.5, '/test-site/keys.html', 2],
    [1000, 700, 1.5, '/test-site/keys.html?adapter=mda', 2], // 720 x 350
    [800, 700, 2, '/test-site/keys.html', 2],
    [1600, 1000, 2, '/site/index.html', 4],
  ];
  for (const [width, height, ratio, url, scale] of sizes) {
    test(`${width} x ${height} at ${ratio * 100} % (${url}): ${scale} device pixels per PC pixel, whole`,
         async () => {
      const { page } = await open(url, { viewport: { width, height }, deviceScaleFactor: ratio });
      await page.evaluate(() => window.pctext.hold(true, true));
      const at = await placeOfScreen(page);
      const pcWidth = url.includes('cga') ? 640 : 720;
      assert.ok(Math.abs(at.width * ratio - pcWidth * scale) < 0.1, JSON.stringify(at));
      assert.ok(at.right <= at.innerWidth && at.bottom <= at.innerHeight, JSON.stringify(at));
      assert.equal(await wholePixelDifference(page, scale), 0);
      await page.close();
    });
  }

  test('on a phone the screen fills the width, and a tap opens the keyboard that types', async () => {
    const { page, lines } = await open('/test-site/keys.html', {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const at = await placeOfScreen(page);
    assert.ok(Math.abs(at.width - at.frameWidth) < 0.1, JSON.stringify(at));
    assert.ok(at.right <= at.innerWidth && at.scrollWidth <= at.innerWidth, JSON.stringify(at));
    await page.evaluate(() => document.activeElement.blur());
    await page.tap('#pctext-screen');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'pctext-input');
    await page.keyboard.insertText('Hi!'); // the phone's keyboard: text, without key events
    await idle(page);
    assert.deepEqual(lines.filter((l) => l.startsWith('key ')), ['key 72', 'key 105', 'key 33']);
    assert.equal(await page.locator('#pctext-input').inputValue(), '');
    await page.close();
  });
});

describe('focus and accessibility', () => {
  test('Ctrl+Shift+L leaves the screen for the next control, which shows its focus', async () => {
    const { page, lines } = await open('/test-site/keys.html');
    const focused = () => page.evaluate(() => document.activeElement.id);
    const outline = (id) => page.evaluate((i) => {
      const s = getComputedStyle(document.getElementById(i));
      return s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0;
    }, id);
    assert.equal(await focused(), 'pctext-input');
    assert.equal(await outline('pctext-screen'), true);
    await page.keyboard.press('Tab'); // the program's key
    await idle(page);
    assert.equal(await focused(), 'pctext-input');
    await page.keyboard.press('Control+Shift+L');
    assert.equal(await focused(), 'pctext-copy');
    assert.equal(await outline('pctext-screen'), false);
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'pctext-mute');
    assert.equal(await outline('pctext-mute'), true);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab'); // back to the screen
    assert.equal(await focused(), 'pctext-input');
    await page.keyboard.press('a');
    await idle(page);
    assert.deepEqual(lines.filter((l) => l.startsWith('key ')), ['key 9', 'key 97']);
    // The hint under the screen names the key.
    assert.match(await page.locator('.pctext-bar').innerText(), /Ctrl\s*\+\s*Shift\s*\+\s*L leaves the screen/);
    await page.close();
  });

  test('Mute gives the focus back to the screen, and is kept across reloads', async () => {
    const { page, lines } = await open('/test-site/keys.html');
    await page.locator('#pctext-mute').click();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'pctext-input');
    await page.keyboard.press('Space');
    await idle(page);
    assert.deepEqual(lines.filter((l) => l.startsWith('key ')), ['key 32']);
    await page.reload();
    await idle(page);
    assert.equal(await page.locator('#pctext-mute').isChecked(), true);
    await page.keyboard.press('a'); // the audio starts with the first key: silent
    assert.equal(await page.evaluate(() => window.pctext.audio.gain.gain.value), 0);
    await page.close();
  });

  test('the canvas is an image with a name for screen readers', async () => {
    const { page } = await open('/test-site/keys.html');
    assert.equal(await page.getByRole('img', { name: /screen/ }).count(), 1);
    // The live region follows the screen at each presentation.
    await page.keyboard.press('b');
    await idle(page);
    assert.equal(await page.locator('#pctext-text[aria-live="polite"]').textContent(),
                 'Keys: each one is printed.\nkey 98');
    await page.close();
  });
});

describe('loading', () => {
  test('"Loading" shows until the program runs', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route('**/*.wasm', async (route) => { await held; await route.continue(); });
    await page.goto(origin + '/test-site/keys.html', { waitUntil: 'domcontentloaded' });
    const loading = page.locator('#pctext-loading');
    assert.equal(await loading.isVisible(), true);
    assert.match(await loading.innerText(), /Loading/);
    release();
    await idle(page);
    assert.equal(await loading.isVisible(), false);
    await context.close();
  });

  test('opened from a file, the page says that it needs a server, and how', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto('file://' + path.join(web, 'site/index.html'));
    const status = page.locator('#pctext-status');
    await status.waitFor({ state: 'visible' });
    const said = await status.innerText();
    assert.match(said, /needs a web server/);
    assert.match(said, /\.\/dev\.sh web/);
    assert.equal(await page.locator('#pctext-loading').isVisible(), false);
    assert.equal(await page.locator('#pctext-restart').isVisible(), false);
    await context.close();
  });
});
