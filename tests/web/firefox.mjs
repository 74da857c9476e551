// The web app in Debian's firefox-esr, driven over WebDriver BiDi by puppeteer-core with the
// same actions as chromium where BiDi has them. BiDi has no DevTools protocol: no storage quota
// of an origin, and puppeteer gives no download events over it, so those tests stay with
// chromium.
import puppeteer from 'puppeteer-core';
import { WebPage, initScript, parts } from './page.mjs';

export const firefoxPath = process.env.QUORTEL_FIREFOX || '/usr/bin/firefox-esr';

export class FirefoxPage extends WebPage {
  async start() {
    const { viewport = '1280x800', storage, profile } = this.options;
    // Refused storage is the init script's; a full one needs the DevTools protocol.
    if (storage === 'full') throw new Error('a full storage needs chromium');
    const [width, height] = viewport.split('x').map(Number);
    this.scale = Number(this.options.scale || 1);
    this.browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefoxPath,
      headless: true,
      handleSIGTERM: false,
      userDataDir: profile,
      // Sound before the first tap, as chromium is started.
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.block-webaudio': false },
    });
    // The base class closes and restarts through its context.
    this.context = this.browser;
    this.page = (await this.browser.pages())[0] || (await this.browser.newPage());
    // The tab the browser opens with, so the size is set on it.
    await this.page.setViewport({ width, height, deviceScaleFactor: this.scale, hasTouch: true });
    this.page.setDefaultTimeout(15000);
    this.page.on('pageerror', (error) => this.errors.push(String(error)));
    await this.page.evaluateOnNewDocument(initScript, { storage: storage || null });
    this.fingers = [];
  }

  // BiDi's mouse gives no event for a move to where it already is, as after fingers moved the
  // pointer away; a mouse really moved there comes from somewhere.
  async move(x, y) {
    const point = await this.pointOf(x, y);
    const at = (p) => [Math.round(p.x), Math.round(p.y)].join();
    if (this.mouseAt === at(point)) await this.page.mouse.move(point.x + 1, point.y);
    await this.page.mouse.move(point.x, point.y);
    this.mouseAt = at(point);
  }

  async offline() {
    await this.server.close();
    await this.page.setOfflineMode(true);
  }

  async box(selector) {
    const element = await this.page.$(selector);
    return element && element.boundingBox();
  }

  async click(selector) {
    await this.page.click(selector);
  }

  async insertText(character) {
    await this.page.keyboard.sendCharacter(character);
  }

  async tap(selector, ms = 100) {
    const box = await this.box(selector);
    if (!box) throw new Error(`${selector} is not shown`);
    const { x, y, width, height } = box;
    const finger = await this.page.touchscreen.touchStart(x + width / 2, y + height / 2);
    await new Promise((resolve) => setTimeout(resolve, ms));
    await finger.end();
  }

  // As chromium's, but each finger is its own BiDi pointer: fingers put down together come a
  // moment apart, and a move moves them one after the other.
  async touch(points, stagger = 0) {
    const at = [];
    for (const [x, y] of points) at.push(await this.pointOf(x, y));
    if (points.length === 0) {
      for (const finger of this.fingers) await finger.end();
      this.fingers = [];
      return;
    }
    if (points.length < this.fingers.length) throw new Error('lift all fingers at once');
    for (const [i, finger] of this.fingers.entries()) await finger.move(at[i].x, at[i].y);
    for (let i = this.fingers.length; i < at.length; ++i) {
      if (i > 0 && stagger > 0) await new Promise((resolve) => setTimeout(resolve, stagger));
      this.fingers.push(await this.page.touchscreen.touchStart(at[i].x, at[i].y));
    }
  }

  async chooseFile(file, selector = parts.openButton) {
    const [chooser] = await Promise.all([
      this.page.waitForFileChooser(),
      this.page.click(selector),
    ]);
    await chooser.accept([file]);
  }

  async text(selector) {
    return this.page.evaluate((selector) => {
      const element = document.querySelector(selector);
      return element && element.checkVisibility() ? element.innerText.trim() : '';
    }, selector);
  }
}
