// The page around the game: the game's screen shown at the largest whole
// scale that fits, keyboard focus and its hint, the key listener, and the
// notice when the game has ended. The game's own code (qpatrol.js and
// qpatrol.wasm) draws on the screen canvas and reads the keys this listener
// queues.
(function () {
  'use strict';

  const SCREEN_WIDTH = 640;
  const SCREEN_HEIGHT = 480;

  // The game's screen, one canvas pixel per screen pixel, kept off the page;
  // the view is the canvas on the page, one canvas pixel per device pixel.
  const screen = document.createElement('canvas');
  screen.width = SCREEN_WIDTH;
  screen.height = SCREEN_HEIGHT;
  const view = document.getElementById('view');
  const viewContext = view.getContext('2d', {alpha: false});
  const hint = document.getElementById('hint');
  const ended = document.getElementById('ended');
  const endedReason = document.getElementById('ended-reason');
  const again = document.getElementById('again');

  let scale = 1;
  let left = 0;
  let top = 0;
  let gameOver = false;
  let lastError = '';

  // Copies screen rows `first` to `end` - 1 onto the view, each screen pixel
  // a square of scale x scale device pixels.
  function show(first, end) {
    viewContext.drawImage(screen, 0, first, SCREEN_WIDTH, end - first, left, top + first * scale,
                          SCREEN_WIDTH * scale, (end - first) * scale);
  }

  // The view's size in device pixels changed (a resize, a zoom, another
  // screen): the largest whole scale that fits, centred on a whole device
  // pixel, on black. Counting in device pixels rather than CSS pixels keeps
  // every screen pixel a crisp square at any device pixel ratio.
  function layout(deviceWidth, deviceHeight) {
    view.width = deviceWidth;
    view.height = deviceHeight;
    viewContext.imageSmoothingEnabled = false;
    viewContext.fillStyle = '#000';
    viewContext.fillRect(0, 0, deviceWidth, deviceHeight);
    scale = Math.max(1, Math.min(Math.floor(deviceWidth / SCREEN_WIDTH),
                                 Math.floor(deviceHeight / SCREEN_HEIGHT)));
    left = Math.max(0, Math.floor((deviceWidth - SCREEN_WIDTH * scale) / 2));
    top = Math.max(0, Math.floor((deviceHeight - SCREEN_HEIGHT * scale) / 2));
    view.dataset.scale = String(scale);
    view.dataset.left = String(left);
    view.dataset.top = String(top);
    show(0, SCREEN_HEIGHT);
  }

  // The view's size in device pixels: the browser's own count where it has
  // one that agrees with the CSS size and the device pixel ratio (an emulated
  // ratio, as in a test, leaves that count at the CSS size), else the CSS
  // size times the ratio.
  function watchSize() {
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const ratio = window.devicePixelRatio || 1;
      let width = Math.round(entry.contentRect.width * ratio);
      let height = Math.round(entry.contentRect.height * ratio);
      const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (box && Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
        width = box.inlineSize;
        height = box.blockSize;
      }
      layout(width, height);
    });
    try {
      observer.observe(view, {box: 'device-pixel-content-box'});
    } catch (error) {
      observer.observe(view);
    }
  }

  // The keys that type no character and that the game reads.
  const NAMED_KEYS = {
    Escape: -1,
    ArrowUp: -2,
    ArrowLeft: -3,
    ArrowRight: -4,
    ArrowDown: -5,
    Enter: -6,
    Backspace: -7,
  };

  // The game's key for a key press, or null when the key is not the game's:
  // keys held with Ctrl, Alt or Meta belong to the browser (AltGr, which some
  // layouts need for '/' or '?', types a character), and so does Tab, which
  // moves the focus.
  function keyFor(event) {
    if (event.isComposing) return null;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return null;
    if (Object.hasOwn(NAMED_KEYS, event.key)) return NAMED_KEYS[event.key];
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      if (code >= 32 && code < 127) return code;
    }
    return null;
  }

  function onKeyDown(event) {
    if (gameOver || document.activeElement !== view) return;
    const key = keyFor(event);
    if (key === null) return;
    // Taken: no scrolling on the arrows or the space bar, no quick-find on '/'.
    event.preventDefault();
    Module.qpatrolKeys.push(key);
  }

  function showHint() {
    hint.hidden = gameOver || (document.activeElement === view && document.hasFocus());
  }

  function showEnd(status) {
    gameOver = true;
    if (status !== 0 && lastError) {
      endedReason.textContent = lastError;
      endedReason.hidden = false;
    }
    ended.hidden = false;
    showHint();
    again.focus();
  }

  // The game's runtime picks this object up when qpatrol.js loads.
  const Module = {
    canvas: screen,
    // Keys for the game, oldest first: a typed character as its code, or one
    // of the values of NAMED_KEYS (the backend turns them into the game's codes).
    qpatrolKeys: [],
    qpatrolShow: show,
    qpatrolGameOver: showEnd,
    print: (text) => console.log(text),
    // The game's error stream.
    printErr: (text) => {
      lastError = text;
      console.error(text);
    },
  };

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('focus', showHint);
  window.addEventListener('blur', showHint);
  view.addEventListener('focus', showHint);
  view.addEventListener('blur', showHint);
  // A click anywhere but on the page's own controls gives the game the keys.
  document.addEventListener('click', (event) => {
    if (!gameOver && !event.target.closest('a, button')) view.focus();
  });
  again.addEventListener('click', () => window.location.reload());

  watchSize();
  view.focus();
  showHint();

  window.Module = Module;
})();
