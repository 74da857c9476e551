// The web app in Debian's firefox-esr, driven over WebDriver BiDi by puppeteer-core with the
// same actions as chromium where BiDi has them. BiDi has no DevTools protocol: no storage quota
// of an origin, no several fingers at once and no download events, so those tests stay with
// chromium.
import puppeteer from 'puppeteer-core';
import { WebPage, initScript } from './page.mjs';

export const firefoxPath = process.env.QUORTEL_FIREFOX || '/usr/bin/firefox-esr';

export class FirefoxPage extends WebPage {
  async start() {
    const { viewport = '1280x800', storage, profile } = this.options;
    if (storage) throw new Error('an origin storage setting needs chromium');
    const [width, height] = viewport.split('x').map(Number);
    this.scale = Number(this.options.scale || 1);
    this.browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefoxPath,
      headless: true,
      handleSIGTERM: false,
      userDataDir: profile,
      defaultViewport: { width, height, deviceScaleFactor: this.scale, hasTouch: true },
      // Sound before the first tap, as chromium is started.
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 },
    });
    // The base class closes and restarts through its context.
    this.context = this.browser;
    this.page = (await this.browser.pages())[0] || (await this.browser.newPage());
    // The first tab is there before the default viewport is given to new ones.
    await this.page.setViewport({ width, height, deviceScaleFactor: this.scale, hasTouch: true });
    this.page.setDefaultTimeout(15000);
    this.page.on('pageerror', (error) => this.errors.push(String(error)));
    await this.page.evaluateOnNewDocument(initScript, { storage: null });
    this.fingers = [];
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
    const finger = await this.page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await new Promise((resolve) => setTimeout(resolve, ms));
    await finger.end();
  }

  async touch() {
    throw new Error('fingers on the picture need chromium');
  }

  async text(selector) {
    return this.page.evaluate((selector) => {
      const element = document.querySelector(selector);
      return element && element.checkVisibility() ? element.innerText.trim() : '';
    }, selector);
  }
}
