// The web app in Debian's chromium, as the browser tests and the figures drive it:
// the site served from its folder on a free port of 127.0.0.1, real mouse, keyboard and
// multi-touch input through the DevTools protocol, screenshots with the picture's place in
// them, the pictures folder read back from IndexedDB, and the tones the app sends to WebAudio.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.QUORTEL_CHROMIUM || '/usr/bin/chromium';

// The web app's parts the tests use, by the ids index.html gives them.
export const parts = {
  canvas: '#picture',
  rightButton: '#right-button',
  keyboardButton: '#keyboard-button',
  fullscreenButton: '#fullscreen-button',
  downloadButton: '#download-button',
  downloadAllButton: '#download-all-button',
  timelapseButton: '#timelapse-button',
  openButton: '#open-button',
  printButton: '#print-button',
  message: '#share-message',
  notice: '#notice-text',
  noticeDownload: '#notice-download',
};

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// Serves the files of SITE (no folders below it, nothing outside it) until close().
export async function serve(site) {
  const root = await fs.realpath(site);
  const server = http.createServer(async (request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1);
    if (name === '') name = 'index.html';
    if (name.includes('/') || name.startsWith('.')) {
      response.writeHead(404).end();
      return;
    }
    try {
      const file = path.join(root, name);
      const stat = await fs.lstat(file);
      if (!stat.isFile()) throw new Error('not a plain file');
      const body = await fs.readFile(file);
      response.writeHead(200, {
        'Content-Type': types[path.extname(name)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  // A reload must not wait for a kept-alive connection of the load before it.
  server.keepAliveTimeout = 500;
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// Runs in the document before its own scripts: keeps what WebAudio is given to play, and refuses
// IndexedDB where STORAGE says so.
export function initScript({ storage }) {
  const tap = { buffers: [] };
  Object.defineProperty(window, '__quortelTap', { value: tap });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when, ...rest) {
    if (this.buffer) {
      const at = when && when > this.context.currentTime ? when : this.context.currentTime;
      tap.buffers.push({ at, rate: this.buffer.sampleRate, data: this.buffer.getChannelData(0).slice() });
    }
    return start.call(this, when, ...rest);
  };
  // Storage "refused": no database opens, as in some private windows.
  if (storage === 'refused') {
    IDBFactory.prototype.open = () => {
      throw new DOMException('storage is refused', 'SecurityError');
    };
  }
}

// The largest 4:3 rectangle in a WIDTH x HEIGHT box, centred, as the window mapping has it.
export function fitPicture(width, height) {
  const w = Math.min(width, Math.floor((height * 4) / 3));
  const h = Math.min(height, Math.floor((width * 3) / 4));
  return { left: Math.floor((width - w) / 2), top: Math.floor((height - h) / 2), width: w, height: h };
}

export class WebPage {
  // Options: site (folder), viewport ("WxH" in CSS pixels), scale (device pixels to a CSS
  // pixel, 1), storage ("refused", "full" or unset), profile (a folder that keeps the
  // browser's profile, so that it can be restarted with it), query (the web app's settings,
  // "?chord-wait=80").
  static async launch(options = {}) {
    const web = new this(await serve(options.site), options);
    await web.start();
    return web;
  }

  constructor(server, options) {
    Object.assign(this, { server, options });
    this.errors = [];
  }

  async start() {
    const { viewport = '1280x800', storage, profile } = this.options;
    const [width, height] = viewport.split('x').map(Number);
    this.scale = Number(this.options.scale || 1);
    const launching = {
      executablePath: chromiumPath,
      handleSIGTERM: false,
      // Colours as the app gives them, and sound before the first tap.
      args: ['--no-sandbox', '--force-color-profile=srgb', '--autoplay-policy=no-user-gesture-required'],
    };
    const contextOptions = { viewport: { width, height }, deviceScaleFactor: this.scale, hasTouch: true, acceptDownloads: true };
    if (profile) {
      this.browser = null;
      this.context = await chromium.launchPersistentContext(profile, { ...launching, ...contextOptions });
    } else {
      this.browser = await chromium.launch(launching);
      this.context = await this.browser.newContext(contextOptions);
    }
    await this.context.addInitScript(initScript, { storage: storage || null });
    this.tabs = {};
    this.tabName = 'main';
    await this.watchPage(this.context.pages()[0] || (await this.context.newPage()));
    // A full disk, as the browser's own quota gives it: room for the empty database only.
    if (storage === 'full') {
      await this.cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(this.server.url).origin, quotaSize: 16384 });
    }
  }

  // The page the actions after this go to.
  async watchPage(page) {
    this.page = page;
    // A part that never shows fails the action instead of holding the test up.
    this.page.setDefaultTimeout(15000);
    this.page.on('pageerror', (error) => this.errors.push(String(error)));
    this.cdp = await this.context.newCDPSession(this.page);
    this.fingers = [];
  }

  // The tab NAME of the same browser (its storage the first tab's, "main"), opened with the
  // web app when it is new, brought to the front; the actions after this go to it.
  async useTab(name) {
    this.tabs[this.tabName] = { page: this.page, cdp: this.cdp, fingers: this.fingers };
    this.tabName = name;
    const tab = this.tabs[name];
    if (tab) {
      Object.assign(this, tab);
      await this.page.bringToFront();
      return;
    }
    await this.watchPage(await this.context.newPage());
    await this.open();
  }

  // The tab NAME closed, as its window's close button does; another tab must be in use.
  async closeTab(name) {
    if (name === this.tabName || !this.tabs[name]) throw new Error(`no other tab ${name}`);
    await this.tabs[name].page.close();
    delete this.tabs[name];
  }

  // The browser closed and started again on its profile; the web app opened afresh.
  async restart() {
    if (!this.options.profile) throw new Error('a restart needs a profile');
    await this.context.close();
    await this.start();
    await this.open();
  }

  async close() {
    await (this.browser || this.context).close().catch(() => {});
    await this.server.close();
  }

  // The web app until its program runs; with the query (?keyboard&chord-wait=80) the options
  // give it.
  async open() {
    await this.page.goto(this.server.url + (this.options.query || ''));
    await this.running();
  }

  async reload() {
    await this.page.reload();
    await this.running();
  }

  async running() {
    await this.page.waitForFunction(() => document.documentElement.dataset.quortel !== 'loading');
    const state = await this.page.evaluate(() => document.documentElement.dataset.quortel);
    if (state !== 'running') throw new Error(`the web app is ${state}`);
  }

  // No network from now on: the server is gone and the browser is offline.
  async offline() {
    await this.server.close();
    await this.context.setOffline(true);
  }

  // The canvas's box in device pixels (the screenshot's): where the app puts it, and the size
  // of its pixels, which the picture is fitted into.
  async canvasBox() {
    const box = await this.box(parts.canvas);
    if (!box) throw new Error('the canvas is not shown');
    const size = await this.page.evaluate((selector) => {
      const canvas = document.querySelector(selector);
      return [canvas.width, canvas.height];
    }, parts.canvas);
    return { left: Math.round(box.x * this.scale), top: Math.round(box.y * this.scale), width: size[0], height: size[1] };
  }

  // The viewport point (CSS pixels) over the centre of picture pixel (x, y).
  async pointOf(x, y) {
    const box = await this.canvasBox();
    const fit = fitPicture(box.width, box.height);
    return {
      x: (box.left + fit.left + ((2 * x + 1) * fit.width) / 640) / this.scale,
      y: (box.top + fit.top + ((2 * y + 1) * fit.height) / 400) / this.scale,
    };
  }

  async move(x, y) {
    const point = await this.pointOf(x, y);
    await this.page.mouse.move(point.x, point.y);
  }

  // From the next press (the pointerdown event's stamp) to the first animation frame in which
  // the canvas at picture pixel (x, y) differs from now, in ms: a promise that the press made
  // after this call fulfils, or null after TIMEOUT ms.
  async pressToFrame(x, y, timeout = 5000) {
    const point = await this.pointOf(x, y);
    const handle = await this.page.evaluateHandle(({ x, y, selector, timeout }) => {
      const canvas = document.querySelector(selector);
      const box = canvas.getBoundingClientRect();
      const cx = Math.floor(((x - box.left) * canvas.width) / box.width);
      const cy = Math.floor(((y - box.top) * canvas.height) / box.height);
      const context = canvas.getContext('2d');
      const colour = () => context.getImageData(cx, cy, 1, 1).data.join();
      const before = colour();
      let pressed = null;
      window.addEventListener('pointerdown', (e) => { pressed = e.timeStamp; }, { once: true, capture: true });
      return { seen: new Promise((resolve) => {
        const look = (now) => {
          if (pressed !== null && colour() !== before) resolve(now - pressed);
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
        setTimeout(() => resolve(null), timeout);
      }) };
    }, { ...point, selector: parts.canvas, timeout });
    return () => handle.evaluate((watch) => watch.seen);
  }

  // Fingers on the screen now, at picture pixels [[x, y], ...]; none lifts them all. One event
  // per change, as a touch screen sends them; fingers added are put down one after the other,
  // STAGGER milliseconds apart (the points worked out first, so the gaps are as asked).
  async touch(points, stagger = 0) {
    const touchPoints = [];
    for (const [i, [x, y]] of points.entries()) {
      const point = await this.pointOf(x, y);
      touchPoints.push({ x: point.x, y: point.y, id: i, radiusX: 4, radiusY: 4, force: 1 });
    }
    if (points.length === 0) {
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints });
    } else if (points.length < this.fingers.length) {
      throw new Error('lift all fingers at once');
    } else if (points.length === this.fingers.length) {
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints });
    } else {
      for (let n = stagger > 0 ? this.fingers.length + 1 : points.length; n <= points.length; ++n) {
        if (n > this.fingers.length + 1) await new Promise((resolve) => setTimeout(resolve, stagger));
        await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touchPoints.slice(0, n) });
      }
    }
    this.fingers = points;
  }

  // A screenshot at PATH; gives the canvas's box in it.
  async shot(file) {
    const box = await this.canvasBox();
    await this.page.screenshot({ path: file });
    return box;
  }

  // A finger on the middle of a part of the web app for MS milliseconds.
  async tap(selector, ms = 100) {
    const box = await this.box(selector);
    if (!box) throw new Error(`${selector} is not shown`);
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 9 };
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await new Promise((resolve) => setTimeout(resolve, ms));
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async click(selector) {
    await this.page.locator(selector).click();
  }

  // A part's box in CSS pixels, null when it is not shown.
  async box(selector) {
    return this.page.locator(selector).boundingBox();
  }

  // A character into the focused field as an on-screen keyboard types it: no key events.
  async insertText(character) {
    await this.page.keyboard.insertText(character);
  }

  // The file a button's download gives, saved at FILE.
  async download(file, selector = parts.downloadButton) {
    const [download] = await Promise.all([
      this.page.waitForEvent('download'),
      this.page.locator(selector).click(),
    ]);
    await download.saveAs(file);
    return download.suggestedFilename();
  }

  // What the print button prints, as chromium prints it to PDF at FILE: print() itself only
  // says it was called, since a headless browser has no print dialog.
  async printPdf(file) {
    await this.page.evaluate(() => {
      window.__quortelPrinted = false;
      window.print = () => { window.__quortelPrinted = true; };
    });
    await this.click(parts.printButton);
    await this.page.waitForFunction(() => window.__quortelPrinted);
    await this.page.pdf({ path: file, format: 'A4', preferCSSPageSize: true });
  }

  // FILE chosen in the file picker a button opens.
  async chooseFile(file, selector = parts.openButton) {
    const [chooser] = await Promise.all([
      this.page.waitForEvent('filechooser'),
      this.page.locator(selector).click(),
    ]);
    await chooser.setFiles(file);
  }

  // FILE dropped onto the canvas, as a file manager's drag gives it.
  async dropFile(file) {
    const bytes = await fs.readFile(file);
    const transfer = await this.page.evaluateHandle(
      ({ name, data }) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(data)], name));
        return transfer;
      },
      { name: path.basename(file), data: [...bytes] },
    );
    for (const type of ['dragenter', 'dragover', 'drop']) {
      await this.page.dispatchEvent(parts.canvas, type, { dataTransfer: transfer });
    }
  }

  async text(selector) {
    const element = this.page.locator(selector);
    return (await element.count()) > 0 && (await element.isVisible()) ? (await element.innerText()).trim() : '';
  }

  // Files [{ name, bytes }] put where the web app kept them before each picture was stored on
  // its own: emscripten's IDBFS databases "/pictures", and "/unsaved" for unsaved-picture.
  async putOldFiles(files) {
    await this.page.evaluate(async (files) => {
      const request = (r) => new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      for (const folder of ['/pictures', '/unsaved']) {
        const opening = indexedDB.open(folder, 21);
        opening.onupgradeneeded = () => opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        const db = await request(opening);
        const transaction = db.transaction('FILE_DATA', 'readwrite');
        const objects = transaction.objectStore('FILE_DATA');
        objects.put({ timestamp: new Date(), mode: 0o40755 }, folder);
        for (const { name, bytes } of files) {
          if ((name === 'unsaved-picture') !== (folder === '/unsaved')) continue;
          const contents = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
          objects.put({ timestamp: new Date(), mode: 0o100644, contents }, `${folder}/${name}`);
        }
        await new Promise((resolve, reject) => {
          transaction.oncomplete = resolve;
          transaction.onabort = () => reject(transaction.error);
        });
        db.close();
      }
    }, files.map(({ name, bytes }) => ({ name, bytes: bytes.toString('base64') })));
  }

  // Every file kept in the web app's IndexedDB databases: [{ name, bytes }], NAME the last part
  // of its key.
  async storedFiles() {
    const files = await this.page.evaluate(async () => {
      const request = (r) => new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      const found = [];
      for (const { name } of await indexedDB.databases()) {
        const db = await request(indexedDB.open(name));
        for (const store of db.objectStoreNames) {
          const objects = db.transaction(store).objectStore(store);
          const [keys, values] = await Promise.all([request(objects.getAllKeys()), request(objects.getAll())]);
          keys.forEach((key, i) => {
            // A file's bytes are a typed array in its record's contents.
            const contents = values[i] && values[i].contents;
            if (typeof key === 'string' && ArrayBuffer.isView(contents)) {
              const bytes = new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
              found.push({ key, bytes: btoa(String.fromCharCode(...bytes)) });
            }
          });
        }
        db.close();
      }
      return found;
    });
    return files.map(({ key, bytes }) => ({ name: key.split('/').pop(), bytes: Buffer.from(bytes, 'base64') }));
  }

  // The tones sent to WebAudio since the last call: [{ hz, ms }], in the order they play.
  async tones() {
    const buffers = await this.page.evaluate(() => {
      const taken = window.__quortelTap.buffers.splice(0);
      return taken.map(({ at, rate, data }) => ({ at, rate, data: Array.from(data) }));
    });
    return tonesIn(buffers);
  }

  // Milliseconds from the start of the tab's navigation to the app's first frame.
  async firstFrameMs() {
    await this.page.waitForFunction(() => window.quortelPage && window.quortelPage.frames > 0);
    return this.page.evaluate(() => window.quortelPage.firstFrameMs);
  }
}

// The buffers laid out on one timeline, cut into tones by the length of their periods: a
// tone is a run of at least five whole periods within 3% of each other lasting at least
// 20 ms; silence, and the filters' slow swing after a tone, separate tones.
export function tonesIn(buffers) {
  if (buffers.length === 0) return [];
  const rate = buffers[0].rate;
  buffers.sort((a, b) => a.at - b.at);
  const origin = buffers[0].at;
  const end = Math.max(...buffers.map((b) => Math.round((b.at - origin) * rate) + b.data.length));
  const samples = new Float32Array(end);
  for (const b of buffers) samples.set(b.data, Math.round((b.at - origin) * rate));
  // Upward crossings of a small band around zero, so filter ripple in a rest counts for none;
  // placed between samples, since a high tone's period is only a few dozen samples long.
  const crossings = [];
  let below = true;
  for (let i = 1; i < samples.length; ++i) {
    if (below && samples[i] > 0.01) {
      crossings.push(i - 1 + (0.01 - samples[i - 1]) / (samples[i] - samples[i - 1]));
      below = false;
    } else if (!below && samples[i] < -0.01) {
      below = true;
    }
  }
  const tones = [];
  let first = 0;
  const close = (last) => {
    const ms = ((crossings[last] - crossings[first]) / rate) * 1000;
    if (last - first >= 5 && ms >= 20) {
      tones.push({ hz: Math.round(((last - first) * rate) / (crossings[last] - crossings[first])), ms: Math.round(ms) });
    }
  };
  for (let i = 1; i < crossings.length; ++i) {
    const period = crossings[i] - crossings[i - 1];
    const previous = i >= 2 ? crossings[i - 1] - crossings[i - 2] : period;
    if (period > 1.03 * previous || period < previous / 1.03) {
      close(i - 1);
      first = i - 1;
    }
  }
  close(crossings.length - 1);
  return tones;
}
