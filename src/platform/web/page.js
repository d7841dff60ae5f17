// The page's side of the web backend (run before the program): the canvas, the keyboard, the
// audio, the screen's text for copying and for screen readers, and the lines that say the page is
// loading or the program has stopped. The program reaches it as Module.pctextPage; the page's own
// script and the tests reach it as window.pctext.
//
// Elements of the page (by id; only the canvas is needed, and the canvas, the keyboard input and
// the live region are made when the template lacks them):
//   pctext-screen   the canvas
//   pctext-input    a text area that holds the keyboard focus for the screen: it opens the
//                   on-screen keyboard on a tap, and input methods type into it
//   pctext-text     the live region with the screen's text, for screen readers
//   pctext-loading  shown until the program runs
//   pctext-status   the line that says why the program stopped
//   pctext-restart  the restart button, shown when the program has stopped
//   pctext-mute     the mute check box
//   pctext-copy     a button that copies the screen's text
(function () {
  'use strict';
  var params = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);
  // The program's script, beside which its folder of glyphs lies.
  var scriptUrl = typeof document !== 'undefined' && document.currentScript ?
    document.currentScript.src : '';
  var CGA = 1; // the display kinds of the C++ side: 0 VGA, 1 CGA, 2 monochrome, 3 grey

  var page = {
    canvas: null,
    context: null,
    input: null,      // the keyboard's focus for the screen
    live: null,       // the live region
    liveText: '',
    scale: 0,         // device pixels per PC pixel (fractional only when the width is filled)
    running: false,   // main has started
    image: null,
    kind: 0,
    waiter: null,     // wakes the program waiting for a key
    idleWaiters: [],  // test promises for "waiting for a key"
    frameTimer: 0,
    glyphsWanted: 0,  // blocks of glyphs being fetched
    glyphWaiters: [], // test promises for "every glyph fetched"
    glyphBlocks: [],  // the blocks asked for
    keyTimer: 0,      // ends a timed key wait
    stopped: false,
    stopMessage: '',
    lastError: '',
    audio: { context: null, gain: null, oscillator: null, muted: false,
             frequency: 0, playing: false, started: 0, asked: [] },
  };

  Module.pctextPage = page;

  function element(id) {
    return typeof document === 'undefined' ? null : document.getElementById(id);
  }

  // Keys of the page itself, with Ctrl+Shift: the PC gives Ctrl+Shift with a letter the same word
  // as Ctrl with it, so the program loses nothing (Ctrl+C and Ctrl+V stay its keys).
  var COPY_KEY = 'c', LEAVE_KEY = 'l';
  var MUTE_STORE = 'pctext-muted';

  function setUp() {
    page.canvas = element('pctext-screen');
    if (!page.canvas) {
      page.canvas = document.createElement('canvas');
      page.canvas.id = 'pctext-screen';
      document.body.appendChild(page.canvas);
    }
    var c = page.canvas;
    c.style.imageRendering = 'pixelated';
    if (!c.hasAttribute('role')) c.setAttribute('role', 'img');
    if (!c.hasAttribute('aria-label')) c.setAttribute('aria-label', 'The program\u2019s screen');
    page.context = c.getContext('2d', { alpha: false });
    page.input = element('pctext-input') || made('textarea', 'pctext-input', c.parentNode);
    var i = page.input;
    i.setAttribute('autocomplete', 'off');
    i.setAttribute('autocapitalize', 'off');
    i.setAttribute('autocorrect', 'off');
    i.setAttribute('spellcheck', 'false');
    if (!i.hasAttribute('aria-label')) i.setAttribute('aria-label', 'Keyboard of the program');
    page.live = element('pctext-text') || made('div', 'pctext-text', c.parentNode);
    page.live.setAttribute('aria-live', 'polite');
    // A tap or click on the screen gives the keyboard to it (on a phone: opens its keyboard).
    c.addEventListener('mousedown', function (e) { e.preventDefault(); focusScreen(); });
    c.addEventListener('click', focusScreen);
    i.addEventListener('beforeinput', beforeInput);
    i.addEventListener('compositionend', compositionEnd);
    i.addEventListener('input', function () { if (!composing) i.value = ''; });
    var mute = element('pctext-mute');
    if (mute) {
      mute.checked = stored(MUTE_STORE) === '1';
      setMuted(mute.checked);
      mute.addEventListener('change', function () {
        setMuted(mute.checked);
        store(MUTE_STORE, mute.checked ? '1' : '0');
        focusScreen(); // so that Space and the keys after it go to the program again
      });
    }
    var copy = element('pctext-copy');
    if (copy) copy.addEventListener('click', function () { copyScreen(); focusScreen(); });
    var restart = element('pctext-restart');
    if (restart) restart.addEventListener('click', function () { location.reload(); });
    document.addEventListener('keydown', keyDown, true);
    document.addEventListener('paste', paste, true);
    document.addEventListener('copy', copied, true);
    document.addEventListener('pointerdown', unlockAudio, true);
    window.addEventListener('resize', fit);
    watchDeviceScale();
    focusScreen();
  }

  // The input and the live region, when the template has none: out of sight, the input at the
  // screen's corner (where a phone scrolls to while its keyboard is open).
  function made(tag, id, parent) {
    var e = document.createElement(tag);
    e.id = id;
    parent = parent || document.body;
    if (parent !== document.body && getComputedStyle(parent).position === 'static')
      parent.style.position = 'relative';
    e.style.cssText = 'position: absolute; left: 0; top: 0; width: 1px; height: 1px; margin: 0;' +
      'padding: 0; border: 0; overflow: hidden; opacity: 0; resize: none; pointer-events: none;' +
      'clip-path: inset(50%); white-space: pre; font-size: 16px; caret-color: transparent';
    parent.appendChild(e);
    return e;
  }

  // The mute choice across reloads; a page without storage (a sandbox, some file:// pages) just
  // forgets it.
  function stored(key) {
    try { return window.localStorage.getItem(key); } catch (e) { return null; }
  }
  function store(key, value) {
    try { window.localStorage.setItem(key, value); } catch (e) { /* not kept */ }
  }

  function focusScreen() {
    if (page.input) page.input.focus({ preventScroll: true });
  }

  function screenFocused(target) {
    return !!target && (target === page.input || target === page.canvas);
  }

  // Gives the focus to what follows the screen in the page's order, as Tab would from there.
  function leaveScreen() {
    var all = document.querySelectorAll(
      'a[href], button, input, select, textarea, summary, [tabindex]:not([tabindex="-1"])');
    var frame = page.canvas.parentNode;
    for (var k = 0; k < all.length; ++k) {
      var e = all[k];
      if (e === page.input || e === page.canvas || e.disabled || e.hidden || !e.getClientRects().length)
        continue;
      if (frame.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING &&
          !frame.contains(e)) {
        e.focus();
        return;
      }
    }
    page.input.blur();
  }

  // ---- The picture ---------------------------------------------------------------------------

  // The largest whole number of device pixels per PC pixel with which the whole screen fits the
  // window's width and the height under the screen's top (and the line under the screen), so
  // that every PC pixel is a crisp square of whole device pixels at any device scale (125 %,
  // 150 %, browser zoom); CGA's 640 x 200 is drawn twice as tall. When not even one device pixel
  // per PC pixel fits (a narrow phone), the screen fills the width. ?scale=N holds N device pixels.
  var BELOW = 48; // CSS pixels kept under the screen for the line that follows it
  function fit() {
    var c = page.canvas;
    if (!c || !c.width) return;
    var ratio = window.devicePixelRatio || 1;
    var tall = page.kind === CGA ? 2 : 1;
    var width = c.width, height = c.height * tall;
    var scale = parseInt(params.get('scale') || '0', 10);
    if (!(scale >= 1)) {
      var box = c.parentElement ? c.parentElement.clientWidth : window.innerWidth;
      var top = c.getBoundingClientRect().top + window.scrollY;
      var room = Math.max(window.innerHeight - top - BELOW, 0);
      var fits = Math.min(box * ratio / width, room * ratio / height);
      scale = fits >= 1 ? Math.floor(fits) : box * ratio / width;
    }
    page.scale = scale;
    // Sizes in layout units (1/64 px), rounded up: rounded down, the last device row falls short.
    var css = function (pixels) { return Math.ceil(pixels * scale / ratio * 64) / 64 + 'px'; };
    c.style.width = css(width);
    c.style.height = css(height);
    // And at a whole device pixel: at 125 % a CSS pixel of the layout may fall on half of one.
    c.style.transform = '';
    var at = c.getBoundingClientRect();
    var dx = Math.round(at.left * ratio) / ratio - at.left;
    var dy = Math.round(at.top * ratio) / ratio - at.top;
    if (dx || dy) c.style.transform = 'translate(' + dx + 'px, ' + dy + 'px)';
  }

  // A change of device scale (zoom, a window moved to another monitor) changes the fit.
  function watchDeviceScale() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      fit();
      watchDeviceScale();
    };
    query.addEventListener('change', changed);
  }

  page.resize = function (width, height, kind) {
    page.canvas.width = width;
    page.canvas.height = height;
    page.kind = kind;
    page.image = null;
    fit();
  };

  page.blit = function (pointer, width, height, x, y, w, h) {
    var i = page.image;
    if (!i || i.buffer !== HEAPU8.buffer || i.pointer !== pointer) {
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      i = page.image = { data: new ImageData(pixels, width, height), buffer: HEAPU8.buffer,
                         pointer: pointer };
    }
    page.context.putImageData(i.data, 0, 0, x, y, w, h);
  };

  // The blink and the cursor: one timer to their next change, none while nothing blinks.
  page.nextFrame = function (ms) {
    clearTimeout(page.frameTimer);
    page.frameTimer = 0;
    if (ms > 0 && !page.stopped)
      page.frameTimer = setTimeout(function () {
        page.frameTimer = 0;
        if (!page.stopped) Module._pctext_web_frame();
      }, ms);
  };

  // ---- Glyphs of the characters kept beside the cells ----------------------------------------

  // A block of 256 of Unifont's glyphs, from pctext-unifont/ beside the script: given to the
  // program, which draws again with them (a block that cannot be fetched is given as none).
  page.wantGlyphs = function (block) {
    var name = ('000' + block.toString(16)).slice(-4) + '.hex';
    var base = scriptUrl || (typeof location === 'undefined' ? '' : location.href);
    page.glyphsWanted++;
    page.glyphBlocks.push(name);
    var arrived = function (text) {
      if (!page.stopped) {
        withString(text, function (p) { Module._pctext_web_glyphs(block, p); });
        Module._pctext_web_frame();
      }
      if (--page.glyphsWanted === 0) {
        var waiting = page.glyphWaiters;
        page.glyphWaiters = [];
        waiting.forEach(function (resolve) { resolve(); });
      }
    };
    fetch(new URL('pctext-unifont/' + name, base))
      .then(function (r) { return r.ok ? r.text() : ''; })
      .catch(function () { return ''; })
      .then(arrived);
  };

  // ---- The screen's text ---------------------------------------------------------------------

  // The visible screen as text: one line per row, without the blanks at the ends of the rows and
  // the empty rows at the bottom.
  function screenLines() {
    var text = UTF8ToString(Module._pctext_web_screen_text());
    return text.replace(/[ \u00a0]+$/gm, '').replace(/\n+$/, '');
  }

  // At each presentation: the live region gets the screen's text when it has changed, for a
  // screen reader to read out when the user is idle (polite).
  page.presented = function () {
    if (!page.live) return;
    var text = screenLines();
    if (text === page.liveText) return;
    page.liveText = text;
    page.live.textContent = text;
  };

  var copying = false;
  function copyScreen() {
    copying = true;
    try {
      // The copy event below fills the clipboard, in the user's own action.
      if (!document.execCommand('copy') && navigator.clipboard)
        navigator.clipboard.writeText(screenLines());
    } finally {
      copying = false;
    }
  }

  // The browser's own copy (its menu, Ctrl+C elsewhere) with the screen focused, or the page's:
  // the screen's text. A selection of the page's own text copies as usual.
  function copied(e) {
    if (!copying && !screenFocused(e.target)) return;
    e.clipboardData.setData('text/plain', screenLines());
    e.preventDefault();
  }

  // ---- Keys ----------------------------------------------------------------------------------

  // Wakes the program at the next key, or after ms milliseconds when ms > 0.
  page.waitForKey = function (wakeUp, ms) {
    page.waiter = wakeUp;
    if (ms > 0)
      page.keyTimer = setTimeout(function () {
        page.keyTimer = 0;
        if (page.waiter === wakeUp) page.waiter = null;
        wakeUp();
      }, ms);
    var idle = page.idleWaiters;
    page.idleWaiters = [];
    idle.forEach(function (resolve) { resolve(); });
  };

  function wake() {
    clearTimeout(page.keyTimer);
    page.keyTimer = 0;
    var w = page.waiter;
    page.waiter = null;
    if (w) w();
  }

  // The page calls the program directly, never through ccall: while the program sleeps, ccall
  // would take the call for the program's own and keep the runtime alive after main returns.
  function withString(text, call) {
    var size = text.length * 4 + 1;
    var p = Module._malloc(size);
    stringToUTF8(text, p, size);
    try { return call(p); } finally { Module._free(p); }
  }

  var SHIFT = 1, ALT = 2, CTRL = 4;
  function modifiers(e) {
    return (e.shiftKey ? SHIFT : 0) | (e.altKey ? ALT : 0) | (e.ctrlKey ? CTRL : 0);
  }

  function printable(key) {
    return typeof key === 'string' && key.length > 0 && Array.from(key).length === 1 &&
           key >= ' ' && key !== '\u007f';
  }

  // The character that the key's place gives unshifted on a US layout ("KeyQ" q, "Digit7" 7).
  function baseOf(code) {
    var m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code || '');
    return m ? (m[1] || m[2]).toLowerCase() : '';
  }

  // AltGr: Windows reports it as Ctrl+Alt. With AltGraph held, or Ctrl+Alt with a character that
  // is not the key's own letter or digit (AltGr+Q is @ on a German layout; Ctrl+Alt+A stays
  // Ctrl+Alt+A), the key is its character.
  function altGraph(e) {
    if (!printable(e.key)) return false;
    if (e.getModifierState && e.getModifierState('AltGraph')) return true;
    return e.ctrlKey && e.altKey && e.key.toLowerCase() !== baseOf(e.code);
  }

  // One of the page's Ctrl+Shift keys: by its character, or by its place on layouts whose
  // letters are not Latin.
  function pageKey(e, letter) {
    if (!e.ctrlKey || !e.shiftKey || e.altKey) return false;
    var k = (e.key || '').toLowerCase();
    return k === letter || (!/^[a-z]$/.test(k) && baseOf(e.code) === letter);
  }

  // The browser's paste: Ctrl+V and Shift+Insert are let through, and the paste event brings the
  // text. (The program still gets Ctrl+V from Ctrl+Shift+V, the same PC key word, and Insert from
  // Insert alone, which on the PC is the same word as Shift+Insert.)
  function browserPaste(e) {
    var k = (e.key || '').toLowerCase();
    return (e.ctrlKey && !e.shiftKey && !e.altKey && (k === 'v' || (k.length !== 1 && baseOf(e.code) === 'v'))) ||
           (e.shiftKey && !e.ctrlKey && !e.altKey && e.key === 'Insert');
  }

  function keyDown(e) {
    unlockAudio();
    // Only the screen's keys: with the focus elsewhere (the page's text, its controls, the
    // browser's own fields) the browser's shortcuts work as on any page.
    if (page.stopped || e.isComposing || e.metaKey || !screenFocused(e.target)) return;
    if (pageKey(e, LEAVE_KEY)) {
      e.preventDefault();
      leaveScreen();
      return;
    }
    if (pageKey(e, COPY_KEY)) {
      e.preventDefault();
      copyScreen();
      return;
    }
    if (browserPaste(e)) return;
    var key = e.key, shift = modifiers(e);
    if (altGraph(e)) shift = 0;
    var word = withString(key, function (p) { return Module._pctext_web_key(p, shift); });
    if (word < 0) return; // not a PC key: the browser's (an input method's "Process", "Dead")
    e.preventDefault();
    e.stopPropagation();
    wake();
  }

  // Text that comes without a key the page took: the phone's keyboard, dictation, the emoji
  // picker, an input method's committed text. It is typed as a paste is.
  var composing = false;
  function beforeInput(e) {
    var t = e.inputType || '';
    if (t === 'insertCompositionText') {
      composing = true; // the input method shows its text in the input until it commits it
      return;
    }
    if (page.stopped) { e.preventDefault(); return; }
    if ((t === 'insertText' || t === 'insertReplacementText') && e.data) {
      e.preventDefault();
      page.paste(e.data);
    } else if (t === 'insertLineBreak' || t === 'insertParagraph') {
      e.preventDefault();
      sendKey('Enter');
    } else if (t === 'deleteContentBackward') {
      e.preventDefault();
      sendKey('Backspace');
    } else if (t !== 'insertFromPaste') {
      e.preventDefault(); // nothing else edits the hidden input
    }
  }

  function compositionEnd(e) {
    composing = false;
    page.input.value = '';
    if (!page.stopped && e.data) page.paste(e.data);
  }

  function sendKey(name) {
    var word = withString(name, function (p) { return Module._pctext_web_key(p, 0); });
    if (word >= 0) wake();
  }

  function paste(e) {
    if (page.stopped || !screenFocused(e.target)) return;
    var text = (e.clipboardData || window.clipboardData).getData('text');
    e.preventDefault();
    page.paste(text);
  }

  page.paste = function (text) {
    withString(text, function (p) { Module._pctext_web_paste(p); });
    wake();
  };

  page.adapterName = function () {
    return (params.get('adapter') || 'vga').slice(0, 31);
  };

  // ---- Sound ---------------------------------------------------------------------------------

  // Browsers let a page sound only after the user has acted on it: the first key or click.
  function unlockAudio() {
    var a = page.audio;
    if (a.context || typeof AudioContext === 'undefined') return;
    a.context = new AudioContext();
    a.gain = a.context.createGain();
    a.gain.gain.value = a.muted ? 0 : 0.05;
    a.gain.connect(a.context.destination);
  }

  function setMuted(muted) {
    var a = page.audio;
    a.muted = muted;
    if (a.gain) a.gain.gain.value = muted ? 0 : 0.05;
  }

  function stopTone() {
    var a = page.audio;
    if (a.oscillator) {
      try { a.oscillator.stop(); } catch (e) { /* already stopped */ }
      a.oscillator.disconnect();
      a.oscillator = null;
    }
    a.playing = false;
  }

  // A square wave at the frequency, for lengthMs (0: until the next call).
  page.tone = function (frequency, lengthMs) {
    var a = page.audio;
    stopTone();
    if (!(frequency > 0) || page.stopped) return;
    a.asked.push({ frequency: frequency, lengthMs: lengthMs });
    if (a.asked.length > 64) a.asked.shift();
    if (!a.context) return; // silent until the user's first key
    var o = a.context.createOscillator();
    o.type = 'square';
    o.frequency.value = frequency;
    o.connect(a.gain);
    o.start();
    if (lengthMs > 0) o.stop(a.context.currentTime + lengthMs / 1000);
    o.onended = function () { if (a.oscillator === o) { a.oscillator = null; a.playing = false; } };
    a.oscillator = o;
    a.frequency = o.frequency.value;
    a.playing = true;
    a.started++;
  };

  // ---- The end of the program ----------------------------------------------------------------

  function finish(message) {
    if (page.stopped) return;
    page.stopped = true;
    page.stopMessage = message;
    clearTimeout(page.frameTimer);
    page.frameTimer = 0;
    stopTone();
    if (page.audio.context) page.audio.context.close();
    var loading = element('pctext-loading');
    if (loading) loading.hidden = true;
    var status = element('pctext-status');
    if (status) {
      status.textContent = message;
      status.hidden = false;
    }
    var restart = element('pctext-restart');
    if (restart) restart.hidden = !page.running;
    document.documentElement.classList.add('pctext-stopped');
  }

  // The page starts main itself, so that it also sees main return after the program has slept
  // (this Emscripten drops that return) and can tell what an uncaught exception said.
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = function () {
    page.running = true;
    var loading = element('pctext-loading');
    if (loading) loading.hidden = true;
    var result;
    try {
      result = Module._main(0, 0);
    } catch (e) {
      ended(e);
      return;
    }
    if (Asyncify.currData) Asyncify.whenDone().then(exitWith, ended);
    else exitWith(result);
  };

  function exitWith(code) {
    try {
      exit(code); // the program's atexit functions, then onExit
    } catch (e) {
      ended(e);
    }
  }

  // The program ended by a throw: exit() said so already, anything else stops it here.
  function ended(e) {
    if (e instanceof ExitStatus) return;
    var message = String(e);
    if (typeof e === 'number' && typeof ExceptionInfo !== 'undefined') {
      var what = Module._pctext_web_what(e, new ExceptionInfo(e).get_type());
      message = what ? 'an uncaught exception: ' + UTF8ToString(what) : 'an uncaught exception';
    }
    finish('The program stopped: ' + message);
  }

  Module.onExit = function (code) {
    finish(code === 0 ? 'The program has ended.'
                      : 'The program stopped (exit status ' + code + ')' +
                        (page.lastError ? ': ' + page.lastError : '.'));
  };
  Module.onAbort = function (what) {
    if (!page.running && typeof location !== 'undefined' && location.protocol === 'file:') {
      // Browsers load no .wasm for a page opened from a file.
      finish('This page needs a web server: a browser does not load its program from a file. ' +
             'Serve its folder with any static file server (for pctext\u2019s own pages: ' +
             './dev.sh web) and open the address it gives.');
      return;
    }
    finish((page.running ? 'The program stopped: ' : 'The program could not be loaded: ') +
           (page.lastError || String(what || 'abort')));
  };
  Module.printErr = function (text) {
    // The last line the program wrote to standard error is the stop's message.
    if (text && !/^(program exited|Aborted|warning: )/.test(text)) page.lastError = text;
    console.error(text);
  };

  // ---- What the page's script and the tests read ---------------------------------------------

  var api = {
    page: page,
    audio: page.audio,
    stopped: function () { return page.stopped ? page.stopMessage : ''; },
    // Resolves when the program waits for a key and every key sent has been taken.
    idle: function () {
      return new Promise(function (resolve) {
        if (page.waiter || page.stopped) resolve(); else page.idleWaiters.push(resolve);
      });
    },
    screenText: function () { return UTF8ToString(Module._pctext_web_screen_text()); },
    // What a copy of the screen gives, and what the live region says.
    copyText: function () { return screenLines(); },
    // Test switch: the blink and the cursor held shown (true), hidden (false) or running (null).
    hold: function (blink, cursor) {
      var v = function (x) { return x === null || x === undefined ? -1 : x ? 1 : 0; };
      Module._pctext_web_hold(v(blink), v(cursor));
      Module._pctext_web_frame();
    },
    paste: function (text) { page.paste(text); },
    // Resolves when no block of glyphs is being fetched.
    glyphs: function () {
      return new Promise(function (resolve) {
        if (page.glyphsWanted === 0) resolve(); else page.glyphWaiters.push(resolve);
      });
    },
    // The blocks of glyphs asked for so far, in order ("304e.hex", ...).
    glyphBlocks: function () { return page.glyphBlocks.slice(); },
  };
  if (typeof window !== 'undefined') window.pctext = api;
  if (typeof document !== 'undefined') {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUp);
    else setUp();
  }
})();
