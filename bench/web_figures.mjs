// Figures of the web app in headless chromium at a 1280x960 page: page load to the first frame;
// the CPU of every browser process (from /proc, beside chromium's own count) and the renderer's
// main thread at rest on the main screen and during a brush stroke; the time from a pointer move
// to the animation frame that shows it; beside the desktop window's CPU and latency for the same
// stroke (bench/stroke_cpu.sh) in the same run; the site's wasm and JS, raw and gzipped; and how
// much later a finger's press shows than the mouse's. Run by hand after scripts/build web (and
// scripts/build release for the desktop's figures); not in CI.
//
// The stroke's moves go as a mouse sends them: each dispatched through the browser's input
// (Input.dispatchMouseEvent) at its own time, 100 a second, without waiting for its reply, so
// no DevTools round trip per move holds the stroke up or loads the browser.
//
//   node bench/web_figures.mjs [--site DIR] [--before DIR] [--runs N] [--seconds S] [--rest S]
//                              [--loads N] [--presses N] [--desktop yes|no]
//
// Defaults: build/web/site (or QUORTEL_WEB_SITE), 3 runs, 10 s strokes, 30 s at rest, 5 loads,
// 10 presses of each kind, the desktop measured when build/release/quortel-paint is there.
// --before DIR measures another build of the site in the same run, its runs between ours.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { WebPage, fitPicture, parts } from '../tests/web/page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const options = {
  site: process.env.QUORTEL_WEB_SITE || path.join(root, 'build/web/site'),
  before: '', runs: '3', seconds: '10', rest: '30', loads: '5', presses: '10', desktop: 'auto',
};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const seconds = Number(options.seconds);
for (const site of [options.site, options.before].filter(Boolean)) {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`no site in ${site} (scripts/build web)`);
    process.exit(1);
  }
}
const viewport = '1280x960';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// The site's code, raw and gzipped at the strongest level.
function sizes() {
  const rows = [];
  for (const name of fs.readdirSync(options.site).sort()) {
    if (!/\.(wasm|js|mjs)$/.test(name)) continue;
    const bytes = fs.readFileSync(path.join(options.site, name));
    rows.push({ name, raw: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

// A fresh browser each time, so nothing is cached: navigation start to the first frame.
async function firstFrames() {
  const times = [];
  for (let i = 0; i < Number(options.loads); ++i) {
    const web = await WebPage.launch({ site: options.site, viewport });
    await web.open();
    times.push(await web.firstFrameMs());
    await web.close();
  }
  return times;
}

// The web app of SITE on the main screen: Enter typed at once waits for the title.
async function mainScreen(site) {
  const web = await WebPage.launch({ site, viewport });
  await web.open();
  await web.move(316, 196);
  await web.page.keyboard.press('Enter');
  await sleep(12000);
  return web;
}

async function click(web, x, y) {
  await web.move(x, y);
  await sleep(100);
  await web.page.mouse.down();
  await sleep(100);
  await web.page.mouse.up();
  await sleep(1000);
}

// --- CPU from /proc ------------------------------------------------------------------------------
const hz = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;
const read = (file) => { try { return fs.readFileSync(file, 'utf8'); } catch { return ''; } };
// The fields of /proc/PID/stat after the command's name (which may hold spaces).
const statFields = (pid) => read(`/proc/${pid}/stat`).replace(/^.*\) /s, '').split(' ');

// Every process below this one (the browser and its zygotes, renderers, GPU and utility
// processes), with its kind from its command line.
function browserProcesses() {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (/^\d+$/.test(name)) parents.set(Number(name), Number(statFields(name)[1]));
  }
  const below = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (!below.has(pid) && below.has(parent)) {
        below.add(pid);
        grew = true;
      }
    }
  }
  below.delete(process.pid);
  return [...below].map((pid) => {
    const type = /--type=([\w-]+)/.exec(read(`/proc/${pid}/cmdline`).replace(/\0/g, ' '));
    return { pid, kind: type ? type[1].replace('-process', '') : 'browser' };
  }).filter(({ pid }) => read(`/proc/${pid}/cmdline`) !== '');
}

// CPU seconds so far: every process's user and system time (all its threads, dead ones too) by
// kind, and the renderers' main threads (their own task's).
function cpuNow() {
  const byKind = {};
  let main = 0;
  for (const { pid, kind } of browserProcesses()) {
    const f = statFields(pid);
    byKind[kind] = (byKind[kind] || 0) + (Number(f[11]) + Number(f[12])) / hz;
    if (kind === 'renderer') {
      const t = statFields(`${pid}/task/${pid}`);
      main += (Number(t[11]) + Number(t[12])) / hz;
    }
  }
  return { byKind, main, at: performance.now() };
}

// While ACT runs, in % of one core: every browser process together and by kind, the renderers'
// main threads, and chromium's own counts (SystemInfo's CPU of its processes, the page's
// TaskDuration), each asked once before and once after.
async function load(web, act) {
  const browser = await web.browser.newBrowserCDPSession();
  await web.cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  const task = async () => (await web.cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const own = async () => (await browser.send('SystemInfo.getProcessInfo')).processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
  const [t0, o0, c0] = [await task(), await own(), cpuNow()];
  await act();
  const c1 = cpuNow();
  const [t1, o1] = [await task(), await own()];
  await browser.detach();
  const elapsed = (c1.at - c0.at) / 1000;
  const share = (kind) => (100 * ((c1.byKind[kind] || 0) - (c0.byKind[kind] || 0))) / elapsed;
  const kinds = Object.keys(c1.byKind).sort();
  return {
    cpu: kinds.reduce((sum, kind) => sum + share(kind), 0),
    main: (100 * (c1.main - c0.main)) / elapsed,
    parts: kinds.filter((kind) => share(kind) >= 0.05).map((kind) => `${kind} ${share(kind).toFixed(1)}`).join(', ') || '-',
    chromium: (100 * (o1 - o0)) / elapsed,
    taskBusy: (100 * (t1 - t0)) / elapsed,
  };
}

// --- The stroke ----------------------------------------------------------------------------------
// Viewport points of picture pixels, the canvas's box asked once.
async function pointMapper(web) {
  const box = await web.canvasBox();
  const fit = fitPicture(box.width, box.height);
  return (x, y) => ({
    x: (box.left + fit.left + ((2 * x + 1) * fit.width) / 640) / web.scale,
    y: (box.top + fit.top + ((2 * y + 1) * fit.height) / 400) / web.scale,
  });
}

// The moves of PATH (picture pixels) sent 100 a second with the left button held, each at its
// time and none waiting for the one before; the button pressed and let go around them.
async function sendStroke(web, path) {
  const at = await pointMapper(web);
  const send = (type, [x, y], buttons) => web.cdp.send('Input.dispatchMouseEvent', {
    type, ...at(x, y), button: 'left', buttons, clickCount: type === 'mouseMoved' ? 0 : 1,
  });
  await send('mouseMoved', path[0], 0);
  await sleep(200);
  await send('mousePressed', path[0], 1);
  await sleep(200);
  const sent = [];
  const start = performance.now();
  for (let i = 0; i < path.length; ++i) {
    const due = start + i * 10;
    if (due > performance.now()) await sleep(due - performance.now());
    sent.push(send('mouseMoved', path[i], 1));
  }
  await Promise.all(sent);
  await send('mouseReleased', path[path.length - 1], 0);
  return (path.length * 1000) / (performance.now() - start);
}

// Across the canvas and back, row after row, as the desktop's stroke goes: 3 pixels a move.
function strokePath() {
  return Array.from({ length: seconds * 100 }, (_, i) => {
    const row = Math.floor(i / 100) % 20;
    const x = 10 + (i % 100) * 3;
    return [row % 2 ? 319 - x : x, 10 + row * 9];
  });
}

// For the latency: 8 pixels a move along rows 16 apart, so the pixel under each move is one
// the brush had not painted yet.
function freshPath(n) {
  return Array.from({ length: n }, (_, i) => {
    const row = Math.floor(i / 36) % 12;
    const x = 12 + (i % 36) * 8;
    return [row % 2 ? 319 - x : x, 14 + row * 16];
  });
}

// From each move's event (its stamp, the browser's own) to the first animation frame whose
// canvas shows the pixel under it changed, in ms; watched by the page itself, which reads that
// pixel at the move and at every frame until it changes (so not while the CPU is measured).
async function moveLatencies(web, n) {
  await web.page.evaluate((selector) => {
    const canvas = document.querySelector(selector);
    const context = canvas.getContext('2d');
    const watch = { waiting: [], times: [], lost: 0, on: true };
    window.__quortelMoves = watch;
    const colour = (x, y) => context.getImageData(x, y, 1, 1).data.join();
    const kind = 'onpointerrawupdate' in canvas ? 'pointerrawupdate' : 'pointermove';
    window.addEventListener(kind, (e) => {
      if (!(e.buttons & 1)) return;
      const box = canvas.getBoundingClientRect();
      const x = Math.floor(((e.clientX - box.left) * canvas.width) / box.width);
      const y = Math.floor(((e.clientY - box.top) * canvas.height) / box.height);
      watch.waiting.push({ x, y, t: e.timeStamp, before: colour(x, y) });
    }, { capture: true });
    const look = () => {
      const now = performance.now();
      watch.waiting = watch.waiting.filter((m) => {
        if (colour(m.x, m.y) !== m.before) watch.times.push(now - m.t);
        else if (now - m.t > 1000) ++watch.lost;
        else return true;
        return false;
      });
      if (watch.on) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, parts.canvas);
  await sendStroke(web, freshPath(n));
  await sleep(1500);
  return web.page.evaluate(() => {
    const watch = window.__quortelMoves;
    watch.on = false;
    return { times: watch.times, lost: watch.lost + watch.waiting.length };
  });
}

// One run on SITE: at rest on the main screen, the stroke with the brush, the move latency.
async function measureRun(site) {
  const web = await mainScreen(site);
  const rest = await load(web, () => sleep(Number(options.rest) * 1000));
  await click(web, 200, 188);
  await click(web, 240, 27); // the brush
  const moves = await moveLatencies(web, 300);
  await sleep(1000);
  let rate = 0;
  const drawing = await load(web, async () => { rate = await sendStroke(web, strokePath()); });
  return { web, rest, drawing, rate, moves };
}

// From a press to the frame that shows its fill, by the mouse and by a finger, in turn; each
// fill is taken back with the middle button. The times are the web app's own: the press event's
// stamp and the animation frame that first sees a corner of the canvas change.
async function pressLatencies(web) {
  await click(web, 110, 188); // a colour of the palette
  await click(web, 240, 153); // the fill
  const watch = () => web.pressToFrame(2, 2);
  const times = { mouse: [], finger: [] };
  for (let i = 0; i < Number(options.presses); ++i) {
    for (const kind of ['mouse', 'finger']) {
      await web.move(160, 100);
      await sleep(300);
      const seen = await watch();
      await sleep(50);
      if (kind === 'mouse') {
        await web.page.mouse.down();
        await sleep(100);
        await web.page.mouse.up();
      } else {
        await web.touch([[160, 100]]);
        await sleep(100);
        await web.touch([]);
      }
      const ms = await seen();
      if (ms !== null) times[kind].push(ms);
      await sleep(500);
      await web.page.mouse.down({ button: 'middle' });
      await sleep(300);
      await web.page.mouse.up({ button: 'middle' });
      await sleep(1500);
    }
  }
  return times;
}

// The desktop window's CPU and latency over the same stroke, from bench/stroke_cpu.sh's table.
function desktop() {
  const paint = path.join(root, 'build/release/quortel-paint');
  if (options.desktop === 'no' || (options.desktop === 'auto' && !fs.existsSync(paint))) return null;
  const probe = path.join(root, 'build/release/bench/quortel_stroke_latency');
  const run = spawnSync('bash', [path.join(root, 'bench/stroke_cpu.sh'), '--peer', 'none', '--seconds', String(seconds),
    ...(fs.existsSync(probe) ? ['--latency', probe] : []), '1280x960@1280x1024'], { encoding: 'utf8' });
  const row = run.stdout.split('\n').find((line) => line.startsWith('1280x960@'));
  if (!row) return null;
  const latency = run.stdout.split('\n').find((line) => line.startsWith('quortel 1280x960@'));
  return { figures: row.split('|')[1].trim().split(/\s+/), latency: latency ? latency.replace(/^quortel \S+ /, '') : '' };
}

const code = sizes();
console.log(`${'site code'.padEnd(20)} ${'raw'.padStart(10)} ${'gzipped'.padStart(10)}`);
for (const { name, raw, gzipped } of code) console.log(`${name.padEnd(20)} ${kb(raw).padStart(10)} ${kb(gzipped).padStart(10)}`);
const total = code.reduce((t, f) => ({ raw: t.raw + f.raw, gzipped: t.gzipped + f.gzipped }), { raw: 0, gzipped: 0 });
console.log(`${'all'.padEnd(20)} ${kb(total.raw).padStart(10)} ${kb(total.gzipped).padStart(10)}`);

const frames = await firstFrames();
console.log(`page load to first frame: median ${median(frames).toFixed(0)} ms of ${frames.map((t) => t.toFixed(0)).join(', ')}`);

// The browser's own floor: an empty tab, measured at rest as the page is.
const empty = await WebPage.launch({ site: options.site, viewport });
await sleep(12000);
const floor = await load(empty, () => sleep(Number(options.rest) * 1000));
await empty.close();
console.log(`an empty tab at rest: ${floor.cpu.toFixed(2)} % (${floor.parts}), renderer main thread ${floor.main.toFixed(2)} %`);

// The runs, the build before's between ours so that both see the same machine.
const sites = options.before ? [['before', options.before], ['this', options.site]] : [['this', options.site]];
const runs = [];
let presses = null;
for (let r = 0; r < Number(options.runs); ++r) {
  for (const [name, site] of sites) {
    const run = await measureRun(site);
    if (name === 'this' && r === 0) {
      await run.web.page.mouse.down({ button: 'right' });
      await sleep(100);
      await run.web.page.mouse.up({ button: 'right' });
      await sleep(1000);
      presses = await pressLatencies(run.web);
    }
    await run.web.close();
    runs.push({ name, ...run });
    const lat = run.moves.times;
    console.log(`run ${r + 1} ${name}: at rest ${run.rest.cpu.toFixed(2)} % (${run.rest.parts}), stroke ${run.drawing.cpu.toFixed(1)} %` +
      ` (${run.drawing.parts}), main thread ${run.drawing.main.toFixed(1)} %, move to frame median ${median(lat)?.toFixed(1)} ms` +
      ` (${lat.length} seen, ${run.moves.lost} not)`);
  }
}

const range = (values, digits = 1) => {
  const low = Math.min(...values).toFixed(digits), high = Math.max(...values).toFixed(digits);
  return low === high ? low : `${low}-${high}`;
};
console.log(`\n${viewport} page, ${options.runs} runs (range), % of one core      ${sites.map(([name]) => name.padStart(14)).join('')}`);
const rows = [
  ['at rest, every browser process (/proc)', (r) => r.rest.cpu, 2],
  ['at rest, chromium\'s own count', (r) => r.rest.chromium, 2],
  ['at rest, renderer main thread', (r) => r.rest.main, 2],
  ['stroke, every browser process (/proc)', (r) => r.drawing.cpu, 1],
  ['stroke, chromium\'s own count', (r) => r.drawing.chromium, 1],
  ['stroke, renderer main thread (/proc)', (r) => r.drawing.main, 1],
  ['stroke, main thread TaskDuration', (r) => r.drawing.taskBusy, 1],
  ['stroke, moves a second sent', (r) => r.rate, 0],
  ['move to frame, median ms', (r) => median(r.moves.times), 1],
];
for (const [what, figure, digits] of rows) {
  console.log(`${what.padEnd(48)}${sites.map(([name]) => range(runs.filter((r) => r.name === name).map(figure), digits).padStart(14)).join('')}`);
}
const desk = desktop();
if (desk) {
  const [program, xvfb, rate, perMove] = desk.figures;
  console.log(`desktop window 1280x960, the same stroke in this run: program ${program} %, Xvfb ${xvfb} %, ${rate} moves/s,` +
    ` ${perMove} us a move; ${desk.latency || 'latency not measured'}`);
} else {
  console.log('desktop window: not measured (scripts/build release; Xvfb and xdotool)');
}
const m = median(presses.mouse), f = median(presses.finger);
console.log(`press to frame: mouse median ${m?.toFixed(1)} ms (${presses.mouse.length}), finger ${f?.toFixed(1)} ms (${presses.finger.length}):` +
  ` the finger adds ${(f - m).toFixed(1)} ms`);
console.log(`load average at the end: ${fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
