// The web app's program under node, without a browser: the intro runs, a key ends the title and
// the main screen's grey desk reaches the canvas. Usage: node --no-experimental-fetch
// page_smoke.cjs build/web/site/quortel-paint.js
'use strict';
const path = require('path');

const WIDTH = 640;
const HEIGHT = 480;
const LIMIT_MS = 30000;

function pixel(page, x, y) {
  const at = (y * WIDTH + x) * 4;
  const p = page.pixels;
  return [p[at], p[at + 1], p[at + 2]];
}

function fail(message) {
  console.error('web smoke: ' + message);
  process.exit(1);
}

// Under node the script exports its Module.
const page = require(path.resolve(process.argv[2])).quortelPage;
if (!page) fail('the script has no quortelPage');
page.canvasWidth = WIDTH;
page.canvasHeight = HEIGHT;

const started = Date.now();
let keyed = false;
const timer = setInterval(() => {
  if (page.state === 'failed') fail('the program failed');
  if (Date.now() - started > LIMIT_MS) {
    fail('no main screen after ' + LIMIT_MS + ' ms (state ' + page.state + ', ' + page.frames +
         ' frames)');
  }
  if (!page.pixels) return;
  if (!keyed) {
    // The splash is up: something other than black in the middle of the picture.
    const middle = pixel(page, WIDTH / 2, HEIGHT / 2);
    if (middle.every((c) => c === 0)) return;
    // Waits in the type-ahead buffer until the title reads it.
    page.push([page.kinds.CHARACTER, 'x'.codePointAt(0), 0, 0, 0]);
    keyed = true;
    return;
  }
  // The main screen: the desk is light grey (palette colour 7) at the top left.
  const desk = pixel(page, 4, 4);
  if (desk[0] === 0xAA && desk[1] === 0xAA && desk[2] === 0xAA) {
    console.log('web smoke: main screen after ' + (Date.now() - started) + ' ms, ' + page.frames +
                ' frames');
    clearInterval(timer);
    process.exit(0);
  }
}, 50);
