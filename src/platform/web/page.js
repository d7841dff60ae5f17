// The page's side of the web backend (run before the program): the canvas, the keyboard, the
// audio, and the line that says the program has stopped. The program reaches it as
// Module.pctextPage; the page's own script and the tests reach it as window.pctext.
(function () {
  'use strict';
  var params = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);
  var CGA = 1; // the display kinds of the C++ side: 0 VGA, 1 CGA, 2 monochrome, 3 grey

  var page = {
    canvas: null,
    context: null,
    image: null,
    kind: 0,
    waiter: null,     // wakes the program waiting for a key
    idleWaiters: [],  // test promises for "waiting for a key"
    frameTimer: 0,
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

  function setUp() {
    page.canvas = element('pctext-screen');
    if (!page.canvas) {
      page.canvas = document.createElement('canvas');
      page.canvas.id = 'pctext-screen';
      document.body.appendChild(page.canvas);
    }
    page.canvas.style.imageRendering = 'pixelated';
    page.context = page.canvas.getContext('2d', { alpha: false });
    var mute = element('pctext-mute');
    if (mute) mute.addEventListener('change', function () { setMuted(mute.checked); });
    var restart = element('pctext-restart');
    if (restart) restart.addEventListener('click', function () { location.reload(); });
    document.addEventListener('keydown', keyDown, true);
    document.addEventListener('paste', paste, true);
    document.addEventListener('pointerdown', unlockAudio, true);
    window.addEventListener('resize', fit);
  }

  // ---- The picture ---------------------------------------------------------------------------

  // Whole-number scales only, so that every PC pixel stays a crisp square (CGA's 640 x 200 twice
  // as tall). ?scale=N holds a scale.
  function fit() {
    var c = page.canvas;
    if (!c || !c.width) return;
    var tall = page.kind === CGA ? 2 : 1;
    var scale = parseInt(params.get('scale') || '0', 10);
    if (!(scale >= 1)) {
      var box = c.parentElement ? c.parentElement.clientWidth : window.innerWidth;
      var room = Math.max(window.innerHeight - 160, c.height * tall);
      scale = Math.max(1, Math.floor(Math.min(box / c.width, room / (c.height * tall))));
    }
    c.style.width = c.width * scale + 'px';
    c.style.height = c.height * tall * scale + 'px';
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

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0);
  }

  function keyDown(e) {
    unlockAudio();
    if (page.stopped || e.isComposing || e.metaKey) return; // Meta: the system's shortcuts
    // The page's own controls (the mute switch, the restart button, links) keep their keys.
    if (e.target && e.target.closest && e.target.closest('input, button, a')) return;
    var word = withString(e.key, function (p) { return Module._pctext_web_key(p, modifiers(e)); });
    if (word < 0) return;
    e.preventDefault();
    e.stopPropagation();
    wake();
  }

  function paste(e) {
    if (page.stopped) return;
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
    var status = element('pctext-status');
    if (status) {
      status.textContent = message;
      status.hidden = false;
    }
    var restart = element('pctext-restart');
    if (restart) restart.hidden = false;
    document.documentElement.classList.add('pctext-stopped');
  }

  // The page starts main itself, so that it also sees main return after the program has slept
  // (this Emscripten drops that return) and can tell what an uncaught exception said.
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = function () {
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
    finish('The program stopped: ' + (page.lastError || String(what || 'abort')));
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
    // Test switch: the blink and the cursor held shown (true), hidden (false) or running (null).
    hold: function (blink, cursor) {
      var v = function (x) { return x === null || x === undefined ? -1 : x ? 1 : 0; };
      Module._pctext_web_hold(v(blink), v(cursor));
      Module._pctext_web_frame();
    },
    paste: function (text) { page.paste(text); },
  };
  if (typeof window !== 'undefined') window.pctext = api;
  if (typeof document !== 'undefined') {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUp);
    else setUp();
  }
})();
