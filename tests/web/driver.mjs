// Plays actions in the web app for the end-to-end scripts: one action a line on
// standard input, each answered by one line, "ok" and what it gives, or "error" and why, when
// it is done. Picture pixels throughout; the web app is served from SITE on a free port.
//
//   node driver.mjs --site SITE [--viewport WxH] [--scale N] [--storage refused|full]
//                   [--profile DIR] [--query ?SETTINGS] [--browser chromium|firefox]
//
// Actions:
//   open | reload | offline          the web app, with --query's settings (offline: no server and
//                                    no network after it)
//   open ?SETTINGS                   the web app with these settings instead, from now on
//   restart                          the browser closed and started again on its --profile
//   move X Y                         the mouse to picture pixel X, Y
//   down|up left|right|middle        a mouse button
//   touch [+MS] [X Y]...             the fingers on the screen now (none: all lifted); +MS:
//                                    fingers added come down one after another, MS apart
//   finger-frame X Y                 a finger put down on X Y and held: gives the ms from its
//                                    touch event to the first animation frame in which the
//                                    canvas there changed ("none" after 2 s); lift it by touch
//   key NAME | keydown NAME | keyup NAME   a key by its DOM name (Enter, Control, z)
//   type TEXT                        typed, a tenth of a second a key
//   insert TEXT                      as an on-screen keyboard types it: no key events
//   wait MS
//   shot FILE                        a screenshot; gives the canvas's LEFT TOP WIDTH HEIGHT
//   press PART | tap PART [MS]       a click, or a finger held MS ms (100), on one of the
//                                    web app's parts (right-button, keyboard-button ...)
//   download FILE                    the "Download PNG" file saved as FILE; gives its name
//   notice-download FILE             the same from the notice's Download button
//   download-all FILE                the "Download all pictures" ZIP saved as FILE; gives its name
//   tab NAME | close-tab NAME        actions go to tab NAME of the same browser from now on
//                                    (the first is "main"; a new one opens the web app); a
//                                    tab not in use closed
//   timelapse FILE                   the "Time-lapse" GIF saved as FILE; gives its name
//   print FILE                       what the print button prints, as a PDF at FILE
//   choose FILE | drop FILE          FILE opened through the file picker, or dropped
//   text PART                        the text shown in a part ("" when it is hidden)
//   files DIR                        the files in the web app's IndexedDB written into DIR
//   old-files DIR                    the files in DIR put where the previous version kept them
//   tones                            the tones played since the last call: HZ:MS ...
//   errors                           the web app's uncaught errors so far
//   worker                           whether a service worker serves the web app: yes or no
import fs from 'node:fs/promises';
import path from 'node:path';
import readline from 'node:readline';
import { WebPage, parts } from './page.mjs';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!options.site) {
  console.error('usage: node driver.mjs --site SITE [--viewport WxH] [--scale N] [--storage refused|full] [--profile DIR] [--query ?SETTINGS] [--browser chromium|firefox]');
  process.exit(2);
}

// Firefox's driver is loaded only when asked for, so chromium's tests need none of it.
const browser = options.browser || process.env.QUORTEL_WEB_BROWSER || 'chromium';
if (browser !== 'chromium' && browser !== 'firefox') throw new Error(`no browser ${browser}`);
const Engine = browser === 'firefox' ? (await import('./firefox.mjs')).FirefoxPage : WebPage;
const web = await Engine.launch(options);
// The scripts end the driver with SIGTERM when they stop early: chromium goes with it.
process.on('SIGTERM', () => web.close().finally(() => process.exit(143)));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const number = (text) => {
  if (!/^-?\d+$/.test(text ?? '')) throw new Error(`not a whole number: ${text}`);
  return Number(text);
};
const part = (name) => {
  const key = name.replace(/-(.)/g, (_, c) => c.toUpperCase());
  if (!parts[key]) throw new Error(`no part ${name}`);
  return parts[key];
};
const button = (name) => {
  if (!['left', 'right', 'middle'].includes(name)) throw new Error(`no button ${name}`);
  return name;
};

// A file the web app names is written only as a plain name inside DIR, through a temporary.
const safeName = /^[A-Za-z0-9?@_-][A-Za-z0-9?@._-]{0,63}$/;
async function writeFiles(dir, files) {
  const names = [];
  for (const { name, bytes } of files) {
    if (!safeName.test(name) || name.includes('..')) throw new Error(`refused a stored name: ${JSON.stringify(name)}`);
    const temporary = path.join(dir, `.${name}.${process.pid}.tmp`);
    await fs.writeFile(temporary, bytes, { flag: 'wx' });
    await fs.rename(temporary, path.join(dir, name));
    names.push(name);
  }
  return names.sort().join(' ');
}

const actions = {
  open: (query) => {
    if (query) web.options.query = query;
    return web.open();
  },
  reload: () => web.reload(),
  restart: () => web.restart(),
  offline: () => web.offline(),
  move: (x, y) => web.move(number(x), number(y)),
  down: (b) => web.page.mouse.down({ button: button(b) }),
  up: (b) => web.page.mouse.up({ button: button(b) }),
  touch: (...words) => {
    const stagger = words[0]?.startsWith('+') ? number(words.shift().slice(1)) : 0;
    if (words.length % 2) throw new Error('touch takes X Y pairs');
    const points = [];
    for (let i = 0; i < words.length; i += 2) points.push([number(words[i]), number(words[i + 1])]);
    return web.touch(points, stagger);
  },
  'finger-frame': async (x, y) => {
    const seen = await web.pressToFrame(number(x), number(y), 2000);
    await web.touch([[number(x), number(y)]]);
    const ms = await seen();
    return ms === null ? 'none' : ms.toFixed(1);
  },
  key: (name) => web.page.keyboard.press(name),
  keydown: (name) => web.page.keyboard.down(name),
  keyup: (name) => web.page.keyboard.up(name),
  type: (text) => web.page.keyboard.type(text, { delay: 100 }),
  // What an on-screen keyboard gives: text into the focused field, without key events.
  insert: async (text) => {
    for (const character of text) {
      await web.insertText(character);
      await sleep(100);
    }
  },
  wait: (ms) => sleep(number(ms)),
  shot: async (file) => {
    const box = await web.shot(file);
    return `${box.left} ${box.top} ${box.width} ${box.height}`;
  },
  press: (name) => web.click(part(name)),
  tap: (name, ms) => web.tap(part(name), ms === undefined ? 100 : number(ms)),
  download: (file) => web.download(file),
  'notice-download': (file) => web.download(file, parts.noticeDownload),
  'download-all': (file) => web.download(file, parts.downloadAllButton),
  tab: (name) => web.useTab(name),
  'close-tab': (name) => web.closeTab(name),
  timelapse: (file) => web.download(file, parts.timelapseButton),
  print: (file) => web.printPdf(file),
  choose: (file) => web.chooseFile(file),
  drop: (file) => web.dropFile(file),
  text: async (name) => JSON.stringify(await web.text(part(name))),
  files: async (dir) => writeFiles(dir, await web.storedFiles()),
  'old-files': async (dir) => {
    const names = (await fs.readdir(dir)).filter((name) => safeName.test(name));
    await web.putOldFiles(await Promise.all(names.map(async (name) => ({ name, bytes: await fs.readFile(path.join(dir, name)) }))));
  },
  tones: async () => (await web.tones()).map((t) => `${t.hz}:${t.ms}`).join(' '),
  errors: () => JSON.stringify(web.errors),
  worker: () => web.page.evaluate(() => (navigator.serviceWorker.controller ? 'yes' : 'no')),
};

const takesRest = new Set([
  'type', 'insert', 'shot', 'download', 'notice-download', 'download-all', 'timelapse', 'print',
  'choose', 'drop', 'files', 'old-files',
]);
const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const [, name, rest] = line.match(/^\s*(\S*)\s?(.*)$/);
  if (!name) continue;
  const words = rest.split(/\s+/).filter(Boolean);
  try {
    if (!Object.hasOwn(actions, name)) throw new Error(`no action ${name}`);
    // A file's path or a text is the rest of the line, spaces and all.
    const given = await (takesRest.has(name) ? actions[name](rest) : actions[name](...words));
    process.stdout.write(`ok${given ? ` ${given}` : ''}\n`);
  } catch (error) {
    process.stdout.write(`error ${name}: ${String(error.message || error).split('\n')[0]}\n`);
  }
}
await web.close();
