// Figures of the web app in headless chromium: page load to the first frame; the
// main thread's busy share (DevTools TaskDuration) and the whole browser's CPU at rest and
// during a brush stroke of 100 moves a second, beside the desktop window's CPU for the same
// stroke (bench/stroke_cpu.sh); the site's wasm and JS, raw and gzipped; and how much later a
// finger's press shows than the mouse's. Run by hand
// after scripts/build web (and scripts/build release for the desktop's figure); not in CI.
//
//   node bench/web_figures.mjs [--site DIR] [--seconds S] [--loads N] [--presses N]
//                              [--desktop yes|no]
//
// Defaults: build/web/site, 10 s, 5 loads, 10 presses of each kind, the desktop measured when
// build/release/quortel-paint is there.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { WebPage } from '../tests/web/page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const options = { site: path.join(root, 'build/web/site'), seconds: '10', loads: '5', presses: '10', desktop: 'auto' };
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const seconds = Number(options.seconds);
if (!fs.existsSync(path.join(options.site, 'index.html'))) {
  console.error(`no site in ${options.site} (scripts/build web)`);
  process.exit(1);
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

// The web app on the main screen: Enter typed at once waits for the title.
async function mainScreen() {
  const web = await WebPage.launch({ site: options.site, viewport });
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

// The main thread's busy share and the browser's CPU (all its processes, % of one core) while
// ACT runs.
async function load(web, act) {
  const cdp = web.cdp;
  const browser = await web.browser.newBrowserCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  // CPU seconds by kind of process (browser, renderer, gpu, utility).
  const cpu = async () => {
    const byType = {};
    for (const p of (await browser.send('SystemInfo.getProcessInfo')).processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
    return byType;
  };
  const [m0, c0] = [await metrics(), await cpu()];
  await act();
  const [m1, c1] = [await metrics(), await cpu()];
  const elapsed = m1.Timestamp - m0.Timestamp;
  const share = (type) => (100 * ((c1[type] || 0) - (c0[type] || 0))) / elapsed;
  const types = Object.keys(c1).sort();
  return {
    busy: (100 * (m1.TaskDuration - m0.TaskDuration)) / elapsed,
    cpu: types.reduce((sum, type) => sum + share(type), 0),
    // Utility processes by their service's first word (audio, network, storage); idle ones left out.
    parts: types.filter((type) => share(type) >= 0.05).map((type) => `${type.split('.')[0]} ${share(type).toFixed(1)}`).join(', '),
  };
}

// Across the canvas and back, row after row, as the desktop's stroke goes.
async function stroke(web) {
  await web.move(10, 10);
  await sleep(200);
  await web.page.mouse.down();
  await sleep(200);
  const n = seconds * 100;
  const start = performance.now();
  for (let i = 0; i < n; ++i) {
    const row = Math.floor(i / 100) % 20;
    let x = 10 + (i % 100) * 3;
    if (row % 2) x = 319 - x;
    await web.move(x, 10 + row * 9);
    const due = start + (i + 1) * 10;
    if (due > performance.now()) await sleep(due - performance.now());
  }
  await web.page.mouse.up();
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

// The desktop window's CPU over the same stroke, from bench/stroke_cpu.sh's table.
function desktop() {
  const paint = path.join(root, 'build/release/quortel-paint');
  if (options.desktop === 'no' || (options.desktop === 'auto' && !fs.existsSync(paint))) return null;
  const run = spawnSync('bash', [path.join(root, 'bench/stroke_cpu.sh'), '--peer', 'none', '--seconds', String(seconds),
    '1280x960@1280x1024'], { encoding: 'utf8' });
  const row = run.stdout.split('\n').find((line) => line.startsWith('1280x960@'));
  return row ? row.split('|')[1].trim().split(/\s+/) : null;
}

const code = sizes();
console.log(`${'site code'.padEnd(20)} ${'raw'.padStart(10)} ${'gzipped'.padStart(10)}`);
for (const { name, raw, gzipped } of code) console.log(`${name.padEnd(20)} ${kb(raw).padStart(10)} ${kb(gzipped).padStart(10)}`);
const total = code.reduce((t, f) => ({ raw: t.raw + f.raw, gzipped: t.gzipped + f.gzipped }), { raw: 0, gzipped: 0 });
console.log(`${'all'.padEnd(20)} ${kb(total.raw).padStart(10)} ${kb(total.gzipped).padStart(10)}`);

const frames = await firstFrames();
console.log(`page load to first frame: median ${median(frames).toFixed(0)} ms of ${frames.map((t) => t.toFixed(0)).join(', ')}`);

const web = await mainScreen();
const rest = await load(web, () => sleep(seconds * 1000));
await click(web, 200, 188);
await click(web, 240, 27); // the brush
const drawing = await load(web, () => stroke(web));
await web.page.mouse.down({ button: 'right' });
await sleep(100);
await web.page.mouse.up({ button: 'right' });
await sleep(1000);
const presses = await pressLatencies(web);
await web.close();

console.log(`${viewport} web app    main thread busy   browser CPU (all processes, % of a core)`);
for (const [what, m] of [['at rest', rest], ['brush stroke', drawing]]) {
  console.log(`${what.padEnd(20)}${m.busy.toFixed(1).padStart(6)} %         ${m.cpu.toFixed(1).padStart(6)} % (${m.parts})`);
}
const desk = desktop();
if (desk) console.log(`desktop window 1280x960, same stroke: program ${desk[0]} %, Xvfb ${desk[1]} %, ${desk[2]} moves/s`);
else console.log('desktop window: not measured (scripts/build release; Xvfb and xdotool)');
const m = median(presses.mouse), f = median(presses.finger);
console.log(`press to frame: mouse median ${m?.toFixed(1)} ms (${presses.mouse.length}), finger ${f?.toFixed(1)} ms (${presses.finger.length}):` +
  ` the finger adds ${(f - m).toFixed(1)} ms`);
