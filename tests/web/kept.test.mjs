// Characters kept beside the cells on the page (tests/web/harness.mjs): the same Unifont glyphs as
// the PNG pictures, fetched a block at a time as a screen first shows them, and nothing fetched
// for a screen that keeps none.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { start, open, idle, screenText, repo, compareCanvas } from './harness.mjs';

start();

const greetings = process.env.PCTEXT_GREETINGS || path.join(repo, 'build/examples/greetings');

describe('characters kept beside the cells', () => {
  test('the greetings host shows its Cyrillic and Japanese letters as its PNG does', async () => {
    // Headless: a key closes the window over the greeting, and the picture is the screen at the
    // next key wait (the field), where the key script runs out.
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'pctext-web-'));
    const png = path.join(out, 'greetings.png'), txt = path.join(out, 'greetings.txt');
    for (const file of [png, txt]) {
      const run = spawnSync(greetings, [], {
        env: { ...process.env, PCTEXT_DISPLAY: 'emulated', PCTEXT_KEYS: 'x', PCTEXT_SCREENSHOT: file },
      });
      assert.ok(fs.existsSync(file), String(run.stderr));
    }
    const { page, problems } = await open('/test-site/greetings.html?scale=1');
    // The window over the greeting: only its title's Cyrillic letters show.
    await page.evaluate(() => window.pctext.glyphs());
    assert.deepEqual(await page.evaluate(() => window.pctext.glyphBlocks()), ['0004.hex']);
    await page.keyboard.press('x');
    await idle(page);
    await page.evaluate(() => window.pctext.hold(true, true));
    await page.evaluate(() => window.pctext.glyphs());
    const text = await screenText(page);
    assert.equal(text, fs.readFileSync(txt, 'utf8'));
    assert.match(text, /Grüße, Привет, 日本語/);
    // 日 U+65E5, 本 U+672C, 語 U+8A9E: one block each, each fetched once.
    assert.deepEqual(await page.evaluate(() => window.pctext.glyphBlocks()),
                     ['0004.hex', '0065.hex', '0067.hex', '008a.hex']);
    const result = await compareCanvas(page, png);
    assert.equal(result.size, result.expectedSize);
    assert.equal(result.differing, 0, `first differing pixel: ${JSON.stringify(result.first)}`);
    assert.deepEqual(problems, []);
    await page.close();
    fs.rmSync(out, { recursive: true });
  });

  test('a screen that keeps no character fetches no glyphs', async () => {
    for (const url of ['/site/', '/test-site/russian.html', '/test-site/keys.html']) {
      const { page, problems } = await open(url);
      await page.evaluate(() => window.pctext.hold(true, true));
      assert.deepEqual(await page.evaluate(() => window.pctext.glyphBlocks()), [], url);
      assert.deepEqual(problems, [], url);
      await page.close();
    }
  });
});
