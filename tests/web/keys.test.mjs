// The keyboard and text of a page, in a real browser (tests/web/harness.mjs).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, idle, screenText, browser } from './harness.mjs';

start();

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
  test('each key gives its code', async () => {
    // One page for all: the host keeps every key, and prints each as it reads it.
    const { page, lines } = await open('/test-site/keys.html');
    const given = [];
    for (const [key] of keys) {
      // Keys that the test driver cannot press (a key of another layout) come as their event.
      if (key.key)
        await page.evaluate((k) => document.activeElement.dispatchEvent(
          new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true })), key.key);
      else
        await page.keyboard.press(key);
      await idle(page);
      const printed = lines.filter((l) => l.startsWith('key '));
      given.push([key.key || key, printed.length === given.length + 1 ? Number(printed.at(-1).slice(4)) : printed.slice(given.length)]);
    }
    assert.deepEqual(given, keys.map(([key, code]) => [key.key || key, code]));
    await page.close();
  });

  test('a paste is typed: line breaks and tabs as blanks, other text its code page 437 codes',
       async () => {
    const { page } = await open('/site/');
    await page.keyboard.press('1'); // the form: the cursor in the name field
    await idle(page);
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'Ada\r\nLove\rlace\nB\tC\u0007\u00e9\u2500\u20ac');
      document.activeElement.dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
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

describe('keys and text', () => {
  const keysOf = (lines) => lines.filter((l) => l.startsWith('key ')).map((l) => Number(l.slice(4)));
  const press = (page, init) => page.evaluate((i) => {
    const e = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...i });
    document.activeElement.dispatchEvent(e);
    return e.defaultPrevented;
  }, init);

  test('AltGr types its character, reported as AltGraph or as Ctrl+Alt', async () => {
    const { page, lines } = await open('/test-site/keys.html');
    const events = [
      { key: '@', code: 'KeyQ', ctrlKey: true, altKey: true }, // German AltGr+Q on Windows
      { key: '{', code: 'Digit7', ctrlKey: true, altKey: true }, // German AltGr+7
      { key: '~', code: 'Digit2', ctrlKey: true, altKey: true }, // French AltGr+2
      { key: '\\', code: 'Minus', modifierAltGraph: true }, // German AltGr+ß, as Linux reports it
      { key: '|', code: 'IntlBackslash', ctrlKey: true, altKey: true, modifierAltGraph: true },
      { key: 'a', code: 'KeyA', ctrlKey: true, altKey: true }, // Ctrl+Alt+A, no AltGr: Alt+A
    ];
    for (const e of events) {
      assert.equal(await press(page, e), true, JSON.stringify(e));
      await idle(page);
    }
    // @ { ~ \ | in code page 437, and Alt+A's scan code 30.
    assert.deepEqual(keysOf(lines), [64, 123, 126, 92, 124, -30]);
    await page.close();
  });

  test('an input method\'s text is typed as a paste, and the input stays empty', async () => {
    const { page, lines } = await open('/test-site/keys.html');
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: 'u', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'ü', selectionStart: 1, selectionEnd: 1 });
    assert.deepEqual(keysOf(lines), []); // nothing while it composes
    await cdp.send('Input.insertText', { text: 'üß' }); // commits the composition
    await idle(page);
    await page.keyboard.insertText('€'); // dictation, the emoji picker: text without a key
    await idle(page);
    // ü and ß in code page 437 (129, 225); the euro sign, not in it, as '?'.
    assert.deepEqual(keysOf(lines), [129, 225, 63]);
    assert.equal(await page.locator('#pctext-input').inputValue(), '');
    await page.close();
  });

  test('Ctrl+V and Shift+Insert paste; Ctrl+Shift+V is the key Ctrl+V', async () => {
    const { page, lines } = await open('/test-site/keys.html',
                                       { permissions: ['clipboard-read', 'clipboard-write'] });
    await page.evaluate(() => navigator.clipboard.writeText('Oé'));
    await page.keyboard.press('Control+V');
    await idle(page);
    await page.keyboard.press('Shift+Insert');
    await idle(page);
    await page.keyboard.press('Control+Shift+V');
    await idle(page);
    // O and é (code page 437's 130) twice, then Ctrl+V (22).
    assert.deepEqual(keysOf(lines), [79, 130, 79, 130, 22]);
    await page.close();
  });

  test('Ctrl+Shift+C and the copy button copy the screen\'s text; Ctrl+C is the program\'s',
       async () => {
    const { page, lines } = await open('/test-site/keys.html',
                                       { permissions: ['clipboard-read', 'clipboard-write'] });
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    await page.keyboard.press('Control+C');
    await idle(page);
    assert.deepEqual(keysOf(lines), [3]);
    await page.keyboard.press('Control+Shift+C');
    // The host's first row, and the key it showed on the second (tests/web/keys.cpp).
    assert.equal(await clipboard(), 'Keys: each one is printed.\nkey 3');
    await page.keyboard.press('x');
    await idle(page);
    await page.locator('#pctext-copy').click();
    assert.equal(await clipboard(), 'Keys: each one is printed.\nkey 3\n\nkey 120'); // rows 2, 4, ...
    assert.equal(await page.evaluate(() => document.activeElement.id), 'pctext-input');
    assert.deepEqual(keysOf(lines), [3, 120]);
    await page.close();
  });

  test('keys reach the program only while the screen has the focus', async () => {
    const { page, lines } = await open('/test-site/keys.html');
    const browsers = [{ key: 'l', code: 'KeyL', ctrlKey: true }, { key: 'f', code: 'KeyF', ctrlKey: true },
                      { key: 'F5', code: 'F5' }, { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true },
                      { key: '-', code: 'Minus', ctrlKey: true }];
    await page.evaluate(() => document.activeElement.blur()); // the page's text, say
    for (const e of browsers) assert.equal(await press(page, e), false, JSON.stringify(e));
    await page.locator('#pctext-mute').focus();
    assert.equal(await press(page, { key: ' ', code: 'Space' }), false);
    assert.deepEqual(keysOf(lines), []);
    await page.locator('#pctext-screen').click();
    assert.equal(await press(page, browsers[0]), true);
    await idle(page);
    assert.deepEqual(keysOf(lines), [12]); // Ctrl+L
    await page.close();
  });
});
