import { WebPage, parts } from './page.mjs';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
async function click(web, x, y) { await web.move(x, y); await sleep(100); await web.page.mouse.down(); await sleep(100); await web.page.mouse.up(); await sleep(1000); }
const options = { presses: '5' };
async function pressLatencies(web) {
  await click(web, 110, 188); // a colour of the palette
  await click(web, 240, 153); // the fill
  const corner = await web.pointOf(2, 2);
  const watch = () => web.page.evaluate(({ x, y, selector }) => new Promise((resolve) => {
    const canvas = document.querySelector(selector);
    const box = canvas.getBoundingClientRect();
    const cx = Math.floor(((x - box.left) * canvas.width) / box.width);
    const cy = Math.floor(((y - box.top) * canvas.height) / box.height);
    const context = canvas.getContext('2d');
    const colour = () => context.getImageData(cx, cy, 1, 1).data.join();
    const before = colour();
    let pressed = null;
    window.addEventListener('pointerdown', (e) => { pressed = e.timeStamp; }, { once: true, capture: true });
    const look = (now) => {
      if (pressed !== null && colour() !== before) resolve(now - pressed);
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
    setTimeout(() => resolve(null), 5000);
  }), { ...corner, selector: parts.canvas });
  const times = { mouse: [], finger: [] };
  for (let i = 0; i < Number(options.presses); ++i) {
    for (const kind of ['mouse', 'finger']) {
      await web.move(160, 100);
      await sleep(300);
      const seen = watch();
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
      const ms = await seen;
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
const web = await WebPage.launch({ site: 'build/web/site', viewport: '1280x960' });
await web.open(); await web.move(316, 196); await web.page.keyboard.press('Enter'); await sleep(12000);
const t = await pressLatencies(web);
console.log(JSON.stringify(t), median(t.mouse), median(t.finger));
await web.close();
