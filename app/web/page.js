// The browser's side of the program: the canvas and its size, pointer, finger and key events in one
// queue, the margin's buttons and the sound's AudioContext (the pictures: storage.js). The
// program reaches all of it through library.js. Under node (the smoke run) there
// is no document: the canvas is a buffer and events are pushed by the caller.

var QuortelPage = (function () {
  'use strict';
  const hasDocument = typeof document !== 'undefined';
  const page = {
    state: 'loading',
    frames: 0,
    firstFrameMs: null,
    queue: [],        // [kind, a, b, c, d] and, for a named key, its name
    fingersDown: 0,
    canvasWidth: 640,
    canvasHeight: 480,
    pixels: null,     // under node: the canvas's last pixels, RGBA
    storageRefused: false,  // no IndexedDB to keep the pictures in (storage.js)
    audio: null,
  };

  // Event kinds, as machine/web/page.h numbers them.
  const MOVE = 1, BUTTON = 2, FINGER_DOWN = 3, FINGER_MOVE = 4, FINGER_UP = 5, CHARACTER = 6,
        NAMED_KEY = 7, UNDO = 8, RESIZE = 9, POINTER_KEY = 10;
  page.kinds = {MOVE, BUTTON, FINGER_DOWN, FINGER_MOVE, FINGER_UP, CHARACTER, NAMED_KEY, UNDO,
                RESIZE, POINTER_KEY};

  // The web app's settings, as its address gives them (?keyboard&chord-wait=80); the program reads
  // them through its own option table. Under node there is no address.
  page.query = typeof location !== 'undefined' ? location.search : '';

  let pending = null;  // ends the wait in progress
  let pendingForInput = false;

  page.push = function (event) {
    page.queue.push(event);
    if (pending && pendingForInput) pending();
  };

  // Waits up to `ms`; an event ends it early when `forInput`, and so does the next animation
  // frame while a finger is down: Chromium holds short timers back after a touch begins, and
  // a press seen late turns a line into a dot.
  page.wait = function (ms, forInput, wakeUp) {
    let done = false;
    let timer = null;
    const finish = function () {
      if (done) return;
      done = true;
      if (timer !== null) clearTimeout(timer);
      if (pending === finish) pending = null;
      wakeUp();
    };
    if (forInput && page.queue.length > 0) {
      finish();
      return;
    }
    timer = setTimeout(finish, ms);
    pending = finish;
    pendingForInput = forInput;
    if (page.fingersDown > 0) page.endWaitAtNextFrame();
  };

  page.endWaitAtNextFrame = function () {
    if (pending && typeof requestAnimationFrame === 'function') requestAnimationFrame(pending);
  };

  // --- The canvas ---------------------------------------------------------------------------
  let canvas = null;
  let context = null;
  let imageData = null;

  page.putPixels = function (pointer, width, height, x, y, w, h) {
    if (width !== page.canvasWidth || height !== page.canvasHeight) return;
    const bytes = width * height * 4;
    if (!hasDocument) {
      page.pixels = HEAPU8.slice(pointer, pointer + bytes);
    } else {
      if (!imageData || imageData.data.buffer !== HEAPU8.buffer ||
          imageData.data.byteOffset !== pointer || imageData.width !== width ||
          imageData.height !== height) {
        imageData = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, bytes), width,
                                  height);
      }
      context.putImageData(imageData, 0, 0, x, y, w, h);
    }
    if (page.frames++ === 0) {
      page.firstFrameMs = performance.now();
      if (hasDocument) document.documentElement.dataset.firstFrame = String(page.firstFrameMs);
    }
  };

  function canvasPoint(event) {
    const rect = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - rect.left) * canvas.width / Math.max(rect.width, 1));
    const y = Math.floor((event.clientY - rect.top) * canvas.height / Math.max(rect.height, 1));
    return [x, y];
  }

  function resizeCanvas(width, height) {
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (width === canvas.width && height === canvas.height) return;
    canvas.width = width;
    canvas.height = height;
    page.canvasWidth = width;
    page.canvasHeight = height;
    imageData = null;
    page.push([RESIZE, width, height, 0, 0]);
  }

  function watchCanvasSize() {
    const measure = function () {
      const rect = canvas.getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      return [rect.width * ratio, rect.height * ratio];
    };
    const first = measure();
    canvas.width = page.canvasWidth = Math.max(1, Math.round(first[0]));
    canvas.height = page.canvasHeight = Math.max(1, Math.round(first[1]));
    if (typeof ResizeObserver === 'function') {
      const observer = new ResizeObserver(function (entries) {
        const entry = entries[entries.length - 1];
        const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        const size = measure();
        // The exact device pixels where the browser knows them (it rounds the box's edges);
        // an emulated pixel ratio may leave them at CSS pixels.
        if (box && Math.abs(box.inlineSize - size[0]) <= 1 && Math.abs(box.blockSize - size[1]) <= 1) {
          resizeCanvas(box.inlineSize, box.blockSize);
        } else {
          resizeCanvas(size[0], size[1]);
        }
      });
      try {
        observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (e) {
        observer.observe(canvas);
      }
    } else {
      window.addEventListener('resize', function () {
        const size = measure();
        resizeCanvas(size[0], size[1]);
      });
    }
  }

  // --- Pointer and fingers --------------------------------------------------------------------
  // e.buttons bits (left, right, middle) as the machine numbers buttons (left 0, middle 1,
  // right 2).
  const BUTTON_BITS = [[1, 0], [2, 2], [4, 1]];
  let mouseButtons = 0;
  const fingers = new Set();  // the pointer ids of the fingers down

  // A tab that loses the focus may never hear of the buttons' release.
  function releaseMouseButtons() {
    for (const pair of BUTTON_BITS) {
      if (mouseButtons & pair[0]) page.push([BUTTON, pair[1], 0, 0, 0]);
    }
    mouseButtons = 0;
  }

  function mouseEvent(event) {
    const point = canvasPoint(event);
    page.push([MOVE, point[0], point[1], 0, 0]);
    const buttons = event.buttons | 0;
    for (const pair of BUTTON_BITS) {
      const bit = pair[0];
      if ((buttons & bit) !== (mouseButtons & bit)) {
        page.push([BUTTON, pair[1], (buttons & bit) ? 1 : 0, 0, 0]);
      }
    }
    mouseButtons = buttons;
  }

  function fingerEvent(kind, event) {
    const point = canvasPoint(event);
    page.push([kind, event.pointerId, point[0], point[1], Math.floor(event.timeStamp)]);
  }

  function watchPointer() {
    canvas.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      startSound();
      try {
        canvas.setPointerCapture(event.pointerId);
      } catch (e) {}
      if (event.pointerType === 'touch') {
        fingers.add(event.pointerId);
        page.fingersDown = fingers.size;
        fingerEvent(FINGER_DOWN, event);
        page.endWaitAtNextFrame();
      } else {
        mouseEvent(event);
      }
    });
    // Chromium hands moves to 'pointermove' once an animation frame; 'pointerrawupdate'
    // brings each as it comes, so a stroke is drawn a frame sooner.
    const moveEvent = 'onpointerrawupdate' in canvas ? 'pointerrawupdate' : 'pointermove';
    canvas.addEventListener(moveEvent, function (event) {
      if (event.pointerType === 'touch') {
        fingerEvent(FINGER_MOVE, event);
      } else {
        mouseEvent(event);
      }
    });
    const up = function (event) {
      if (event.pointerType === 'touch') {
        if (!fingers.delete(event.pointerId)) return;
        page.fingersDown = fingers.size;
        fingerEvent(FINGER_UP, event);
      } else {
        mouseEvent(event);
      }
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  }

  // --- Keys -------------------------------------------------------------------------------------
  // The browser's names of the keys that type no character, by the program's names for them.
  const NAMED_KEYS = {
    Enter: 'Enter', Backspace: 'Backspace', Escape: 'Esc', Esc: 'Esc', Tab: 'Tab',
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Up: 'Up',
    Down: 'Down', Left: 'Left', Right: 'Right', Home: 'Home', End: 'End', PageUp: 'PgUp',
    PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del', Del: 'Del',
    F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9',
    F10: 'F10', F12: 'F12',
  };
  let undoKey = null;    // the code of the Z that began Ctrl+Z, while it is down
  let undoHeld = false;  // and a Ctrl with it

  function isUndoLetter(event) {
    if (event.key === 'z' || event.key === 'Z') return true;
    // A layout without a Z (Cyrillic, Greek): the key in Z's place.
    return event.code === 'KeyZ' && !/^[a-zA-Z]$/.test(event.key);
  }

  function typed(text) {
    for (const character of text) page.push([CHARACTER, character.codePointAt(0), 0, 0, 0]);
  }

  // The keys the keyboard pointer may take, by their codes (the program decides whether it
  // does): each press and release goes to it first, with how many typed keys follow the press.
  const POINTER_CODES = new Set([
    'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Space', 'Backspace', 'NumpadEnter',
    'Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad5', 'Numpad6', 'Numpad7', 'Numpad8',
    'Numpad9',
  ]);
  const pointerKeysDown = new Set();

  function pointerKey(event, down, typedCount) {
    if (!POINTER_CODES.has(event.code)) return;
    if (down) {
      pointerKeysDown.add(event.code);
    } else if (!pointerKeysDown.delete(event.code)) {
      return;
    }
    const modified = event.ctrlKey || event.altKey ? 1 : 0;
    page.push([POINTER_KEY, down ? 1 : 0, event.repeat ? 1 : 0, modified, typedCount, event.code]);
  }

  function releasePointerKeys() {
    for (const code of pointerKeysDown) page.push([POINTER_KEY, 0, 0, 0, 0, code]);
    pointerKeysDown.clear();
  }

  function onKeyDown(event) {
    startSound();
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (undoKey !== null && event.code === undoKey) {
      event.preventDefault();
      return;
    }
    if (event.ctrlKey && !event.repeat && isUndoLetter(event)) {
      event.preventDefault();
      undoKey = event.code;
      undoHeld = true;
      page.push([UNDO, 1, 0, 0, 0]);
      return;
    }
    const name = NAMED_KEYS[event.key];
    if (name !== undefined) {
      event.preventDefault();
      pointerKey(event, true, 1);
      page.push([NAMED_KEY, 0, 0, 0, 0, name]);
      return;
    }
    // One character, not a shortcut (AltGr comes as Ctrl and Alt together).
    const single = Array.from(event.key).length === 1;
    if (single && !event.metaKey && !(event.ctrlKey && !event.altKey)) {
      event.preventDefault();
      pointerKey(event, true, 1);
      typed(event.key);
      return;
    }
    // Anything else (an on-screen keyboard's "Unidentified") arrives as input text; a keypad
    // key that types nothing may still move the pointer.
    if (POINTER_CODES.has(event.code)) event.preventDefault();
    pointerKey(event, true, 0);
  }

  function onKeyUp(event) {
    pointerKey(event, false, 0);
    if (undoKey !== null && event.code === undoKey) {
      undoKey = null;
      if (undoHeld) page.push([UNDO, 0, 0, 0, 0]);
      undoHeld = false;
    } else if (event.key === 'Control' && !event.ctrlKey && undoHeld) {
      undoHeld = false;
      page.push([UNDO, 0, 0, 0, 0]);
    }
  }

  // The on-screen keyboard types into a hidden input; what it typed is taken out at once. It
  // keeps one character so that a Backspace has something to delete.
  const KEEP = ' ';
  function watchTyping(input) {
    input.value = KEEP;
    const take = function () {
      const value = input.value;
      if (value.length < KEEP.length) {
        page.push([NAMED_KEY, 0, 0, 0, 0, 'Backspace']);
      } else {
        typed(value.startsWith(KEEP) ? value.slice(KEEP.length) : value);
      }
      input.value = KEEP;
    };
    input.addEventListener('input', function (event) {
      if (event.isComposing) return;
      if (event.inputType === 'insertLineBreak') {
        page.push([NAMED_KEY, 0, 0, 0, 0, 'Enter']);
        input.value = KEEP;
        return;
      }
      take();
    });
    input.addEventListener('compositionend', take);
  }

  // --- The margin's buttons -------------------------------------------------------------------
  function toggleFullScreen() {
    const root = document.documentElement;
    const full = document.fullscreenElement || document.webkitFullscreenElement;
    if (full) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      const enter = root.requestFullscreen || root.webkitRequestFullscreen;
      if (enter) {
        const done = enter.call(root);
        if (done && done.catch) done.catch(function () {});
      }
    }
  }

  function watchButtons(input) {
    const right = document.getElementById('right-button');
    const pressRight = function (down) {
      return function (event) {
        event.preventDefault();
        if (down) {
          startSound();
          try {
            right.setPointerCapture(event.pointerId);
          } catch (e) {}
        }
        page.push([BUTTON, 2, down ? 1 : 0, 0, 0]);
      };
    };
    right.addEventListener('pointerdown', pressRight(true));
    right.addEventListener('pointerup', pressRight(false));
    right.addEventListener('pointercancel', pressRight(false));
    right.addEventListener('contextmenu', function (event) { event.preventDefault(); });

    const keyboard = document.getElementById('keyboard-button');
    // Pressing the button must not take the focus from the input it raises.
    keyboard.addEventListener('pointerdown', function (event) { event.preventDefault(); });
    keyboard.addEventListener('click', function () {
      if (document.activeElement === input) {
        input.blur();
      } else {
        input.focus({preventScroll: true});
      }
    });
    document.getElementById('fullscreen-button').addEventListener('click', toggleFullScreen);
  }

  // --- Sound ------------------------------------------------------------------------------------
  const sound = {context: null, wanted: true, resuming: false, resumeStart: 0, lastTime: -1,
                 lastChange: 0};
  page.audio = sound;

  // Browsers start sound only from a tap or a key.
  function startSound() {
    if (sound.context && sound.wanted && sound.context.state !== 'running') {
      sound.context.resume().catch(function () {});
    }
  }

  page.audioOpen = function () {
    const Context = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
    if (!Context) return 0;
    try {
      sound.context = new Context({latencyHint: 'interactive'});
    } catch (e) {
      return 0;
    }
    sound.context.onstatechange = function () { sound.lastChange = performance.now(); };
    return sound.context.sampleRate;
  };

  // Running and moving: a clock that stood still for a while has stalled (a hidden tab, a
  // device gone), and the wall clock takes over. A context being woken counts as running for
  // that while too: sound queued meanwhile plays as it starts, as a device opening would
  // hold the first sound back rather than lose it.
  const STALL_MS = 250;
  page.audioRunning = function () {
    const c = sound.context;
    if (!c) return 0;
    const now = performance.now();
    if (c.state !== 'running') return sound.resuming && now - sound.resumeStart < STALL_MS ? 1 : 0;
    if (c.currentTime !== sound.lastTime) {
      sound.lastTime = c.currentTime;
      sound.lastChange = now;
    }
    return now - sound.lastChange < STALL_MS ? 1 : 0;
  };

  page.audioNow = function () {
    return sound.context ? sound.context.currentTime * sound.context.sampleRate : 0;
  };

  page.audioPlay = function (pointer, count, startSample) {
    const c = sound.context;
    if (!c) return;
    const buffer = c.createBuffer(1, count, c.sampleRate);
    buffer.copyToChannel(HEAPF32.subarray(pointer >> 2, (pointer >> 2) + count), 0);
    const source = c.createBufferSource();
    source.buffer = buffer;
    source.connect(c.destination);
    source.start(startSample / c.sampleRate);
  };

  page.audioSuspend = function () {
    sound.wanted = false;
    if (sound.context) sound.context.suspend().catch(function () {});
  };

  // Asked at every take of the audio lock while the clock stands: only a context that may
  // start (the app has had its tap or key) and is not already starting is asked to.
  page.audioResume = function () {
    sound.wanted = true;
    const c = sound.context;
    if (!c || c.state === 'running' || sound.resuming) return;
    const activation = typeof navigator !== 'undefined' && navigator.userActivation;
    if (activation && !activation.hasBeenActive) return;
    sound.resuming = true;
    sound.resumeStart = sound.lastChange = performance.now();
    c.resume().catch(function () {}).then(function () { sound.resuming = false; });
  };

  // --- Start and end ----------------------------------------------------------------------------
  function setState(state) {
    page.state = state;
    if (hasDocument) document.documentElement.dataset.quortel = state;
  }

  page.started = function () { setState('running'); };

  page.ended = function (status, message) {
    setState(status === 0 ? 'ended' : 'failed');
    if (!hasDocument) {
      if (message) console.error(message);
      return;
    }
    const box = document.getElementById('ended');
    document.getElementById('ended-message').textContent = message;
    box.hidden = false;
  };

  if (hasDocument) {
    canvas = document.getElementById('picture');
    // Desynchronized: a frame put reaches the screen without waiting for the page's next
    // composited frame, where the browser allows it.
    context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    const input = document.getElementById('keyboard-input');
    watchCanvasSize();
    watchPointer();
    watchTyping(input);
    watchButtons(input);
    // Some browsers let sound start only from the end of a touch or from a click.
    document.addEventListener('touchend', startSound, true);
    document.addEventListener('click', startSound, true);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', function () {
      releaseMouseButtons();
      releasePointerKeys();
      if (undoHeld) page.push([UNDO, 0, 0, 0, 0]);
      undoHeld = false;
      undoKey = null;
    });
    document.getElementById('again-button').addEventListener('click', function () {
      location.reload();
    });
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('worker.js').catch(function () {});
    }
    window.quortelPage = page;
  }

  Module['quortelPage'] = page;
  return page;
})();
