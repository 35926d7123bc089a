// The browser test: the built page (tools/web) in headless Chromium at a phone's landscape size,
// driven with touches only (DevTools touch events): the start-up, the menu, free coins, the gun store, the
// training's first targets with two fingers at once (moving and looking, firing while moving), a
// reload that finds the coins and progress it had, and a second tab told the game is open. Saves a
// PNG screenshot of each step and fails on any error line in the console.
//   node web/browser_test.mjs BUILD_FOLDER SHOTS_FOLDER [--figures FILE]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const [buildFolder, shotsFolder] = process.argv.slice(2);
const figuresIndex = process.argv.indexOf('--figures');
const figuresFile = figuresIndex > 0 ? process.argv[figuresIndex + 1] : null;
if (!buildFolder || !shotsFolder) {
  console.error('usage: node web/browser_test.mjs BUILD_FOLDER SHOTS_FOLDER [--figures FILE]');
  process.exit(2);
}
// puppeteer-core is installed beside the build (tools/test), not in the source tree.
const require = createRequire(path.join(path.resolve(buildFolder), 'test', 'package.json'));
const puppeteer = require('puppeteer-core');

const width = 844, height = 390;  // a phone held sideways, in page pixels
const problems = [];
const figures = {};
fs.mkdirSync(shotsFolder, { recursive: true });

function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const { server, url } = await serve(buildFolder, 0);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'commando-chromium-'));
const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--autoplay-policy=user-gesture-required', `--window-size=${width},${height}`];
// Chromium will not start as root without it; never passed for other users.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: browserPath(), args, userDataDir: profile, headless: true });

let step = 0;
const tabs = [];
function fail(text) { problems.push(text); console.log('FAIL: ' + text); }

async function openPage(label) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (message.type() === 'error' || /^error: /.test(text)) fail(`${label} console: ${text}`);
  });
  page.on('pageerror', (error) => fail(`${label} page error: ${error.message}`));
  // Counts the frames the game draws: each begins by clearing the whole canvas, colour and depth.
  await page.evaluateOnNewDocument(() => {
    window.commandoFrames = 0;
    const clear = WebGL2RenderingContext.prototype.clear;
    WebGL2RenderingContext.prototype.clear = function (mask) {
      if (mask === (this.COLOR_BUFFER_BIT | this.DEPTH_BUFFER_BIT)) window.commandoFrames++;
      return clear.call(this, mask);
    };
  });
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true });
  const session = await page.createCDPSession();
  const tab = { page, session, lines, label };
  tabs.push(tab);
  return tab;
}

async function probe(tab, request) {
  return tab.page.evaluate((r) => {
    if (!window.Module || !Module._commando_probe || !Module.calledRun) return '';
    // Called straight, not through ccall: while the game's loop sleeps, ccall would wait for it to end.
    const size = Module.lengthBytesUTF8(r) + 1;
    const text = Module._malloc(size);
    try {
      Module.stringToUTF8(r, text, size);
      return Module.UTF8ToString(Module._commando_probe(text));
    } catch (error) {
      return '?' + error;
    } finally {
      Module._free(text);
    }
  }, request);
}

// Whether the game runs in the tab: its probe names the scene.
const running = (tab) => async () => /^[^?]/.test(await probe(tab, 'scene'));

// Polls until check() gives something truthy; fails the run after seconds.
async function until(what, seconds, check) {
  const giveUp = Date.now() + seconds * 1000;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > giveUp) throw new Error(`gave up waiting for ${what}`);
    await sleep(100);
  }
}

async function shot(tab, name) {
  step += 1;
  const file = path.join(shotsFolder, `${String(step).padStart(2, '0')}-${name}.png`);
  await tab.page.screenshot({ path: file });
  console.log(`screenshot ${file}`);
}

// Canvas (1280 x 720, kept whole in the middle of the page) to page pixels.
function toPage(x, y) {
  const scale = Math.min(width / 1280, height / 720);
  return { x: (width - 1280 * scale) / 2 + x * scale, y: (height - 720 * scale) / 2 + y * scale };
}

// Fingers: id -> canvas point. Every event lists all the fingers down, as a touch screen does.
async function touch(tab, type, fingers) {
  const touchPoints = [...fingers.entries()].map(([id, p]) => ({ ...toPage(p.x, p.y), id, radiusX: 8, radiusY: 8, force: 1 }));
  await tab.session.send('Input.dispatchTouchEvent', { type, touchPoints });
}
async function tap(tab, x, y) {
  await touch(tab, 'touchStart', new Map([[1, { x, y }]]));
  await sleep(60);
  await touch(tab, 'touchEnd', new Map());
  await sleep(60);
}

async function buttons(tab) {
  return (await probe(tab, 'buttons')).split('\n').filter(Boolean).map((line) => {
    const [label, x, y] = line.split('\t');
    return { label: label.toUpperCase(), x: Number(x), y: Number(y) };
  });
}
// Taps the first button shown with one of these captions; which one, or null.
async function tapCaption(tab, captions) {
  const shown = await buttons(tab);
  for (const caption of captions) {
    const button = shown.find((b) => b.label === caption);
    if (button) {
      await tap(tab, button.x, button.y);
      return caption;
    }
  }
  return null;
}

// The player's eyes and the view's right; a clear failure where the game shows no player.
async function eyes(tab) {
  const answer = await probe(tab, 'eyes');
  if (!answer.includes('\t')) throw new Error(`no player's eyes to read (scene ${await probe(tab, 'scene')}): ${answer}`);
  const [position, right] = answer.split('\t').map((t) => t.split(' ').map(Number));
  return { position, right };
}

// A touch control's rectangle on the canvas, as the game lays it out ("Move Stick", "Look Area",
// "Fire", ...): where the fingers go, rather than fixed points.
async function control(tab, name) {
  const [x, y, w, h] = (await probe(tab, `control ${name}`)).split(' ').map(Number);
  if (!(w > 0 && h > 0)) throw new Error(`no touch control "${name}" on the screen (scene ${await probe(tab, 'scene')})`);
  return { x, y, width: w, height: h, middle: { x: x + w / 2, y: y + h / 2 } };
}

const popups = ['ACCEPT', 'CLAIM', 'CLOSE', 'NOT NOW', 'OK', 'X'];

async function playUntilMenu(tab) {
  return until('the main menu', 120, async () => {
    const shown = await buttons(tab);
    if ((await probe(tab, 'scene')) === 'Store' && shown.some((b) => b.label === 'PLAY') &&
        !shown.some((b) => popups.includes(b.label))) return true;
    await tapCaption(tab, popups);
    return false;
  });
}

try {
  // 1. Start-up to the menu.
  const first = await openPage('first tab');
  const started = Date.now();
  await first.page.goto(url, { waitUntil: 'load' });
  await until('the game to run', 120, running(first));
  await sleep(300);
  await shot(first, 'start-up');
  await until('the start-up gate', 60, async () => {
    if ((await probe(first, 'scene')) === 'Store') return true;
    await tapCaption(first, ['ACCEPT', 'OK']);
    return false;
  });
  await playUntilMenu(first);
  figures.startupSeconds = (Date.now() - started) / 1000;
  await sleep(300);
  await shot(first, 'main-menu');

  // Coins to keep: the free-coins video (the ad stand-in pays when it has run to its end).
  await tapCaption(first, ['FREE COINS']);
  let watched = false;
  await until('the free coins', 90, async () => {
    if (Number(await probe(first, 'coins')) > 0) return true;
    if (!watched && (await tapCaption(first, ['WATCH VIDEO']))) watched = true;
    else await tapCaption(first, ['CLAIM']);
    return false;
  });
  await sleep(500);
  await shot(first, 'free-coins');
  await until('the menu again', 30, async () => {
    const shown = await buttons(first);
    if (shown.some((b) => b.label === 'PLAY') && !shown.some((b) => popups.includes(b.label))) return true;
    await tapCaption(first, [...popups, 'BACK']);
    return false;
  });

  // 2. The gun store.
  await tapCaption(first, ['PLAY']);
  await until('the gun store', 30, async () => (await probe(first, 'shows GUN STORE')) === '1');
  await sleep(500);
  await shot(first, 'gun-store');

  // 3. The training: Select with the training not yet done. In the training itself nothing is
  // tapped while its controls come up: its SKIP would leave it for the menu.
  await until('the training', 90, async () => {
    const scene = await probe(first, 'scene');
    if (scene === 'hut testing') return (await probe(first, 'controls')) === '1';
    await tapCaption(first, ['SELECT', 'OK', 'GOT IT', 'CONTINUE', 'START', 'SKIP', 'NEXT']);
    return false;
  });
  await sleep(1000);
  await shot(first, 'training');

  // Frames a second in the mission, on this machine's software WebGL.
  const framesBefore = await first.page.evaluate(() => window.commandoFrames);
  await sleep(5000);
  figures.missionFps = ((await first.page.evaluate(() => window.commandoFrames)) - framesBefore) / 5;

  // 4. Two fingers at once: the left thumb pushes the stick forward, the right one drags the view.
  // Where the stick, the look area and Fire are the game says; the look finger starts where no
  // button lies over the look area (a third across, a little above its middle).
  const stick = (await control(first, 'Move Stick')).middle;
  const lookArea = await control(first, 'Look Area');
  const look = { x: lookArea.x + lookArea.width * 0.3, y: lookArea.y + lookArea.height * 0.45 };
  const fire = (await control(first, 'Fire')).middle;
  const before = await eyes(first);
  const fingers = new Map([[1, stick], [2, look]]);
  await touch(first, 'touchStart', new Map([[1, fingers.get(1)]]));
  await touch(first, 'touchStart', fingers);
  for (let i = 1; i <= 20; ++i) {
    fingers.set(1, { x: stick.x, y: stick.y - 80 });
    fingers.set(2, { x: look.x + i * 6, y: look.y });
    await touch(first, 'touchMove', fingers);
    await sleep(50);
  }
  await shot(first, 'two-fingers');
  // Fire held with a third finger while the stick is still pushed.
  fingers.set(3, fire);
  await touch(first, 'touchStart', fingers);
  await sleep(400);
  const held = await probe(first, 'read TouchControls.heldButtons');
  fingers.delete(3);
  await touch(first, 'touchEnd', fingers);
  const after = await eyes(first);
  const moved = Math.hypot(...after.position.map((v, i) => v - before.position[i]));
  const turned = Math.acos(Math.max(-1, Math.min(1, after.right.reduce((s, v, i) => s + v * before.right[i], 0)))) * 180 / Math.PI;
  console.log(`two fingers: moved ${moved.toFixed(2)} m, turned ${turned.toFixed(1)} degrees, held ${held}`);
  if (!(moved > 0.3)) fail(`the stick did not move the player while the other finger looked (${moved} m)`);
  if (!(turned > 3)) fail(`the look finger did not turn the view while the stick was held (${turned} degrees)`);
  if (!/Fire/.test(held)) fail(`Fire was not held while moving: ${held}`);
  fingers.clear();
  await touch(first, 'touchEnd', fingers);

  // 5. The first targets: the look finger drags the cross-hair onto the nearest, a tap on Fire.
  const [standing] = (await probe(first, 'targets')).split('\t').map(Number);
  console.log(`targets standing: ${standing}`);
  let broken = 0;
  const giveUp = Date.now() + 90 * 1000;
  while (standing > 0 && broken < 2 && Date.now() < giveUp) {
    const [left, onTarget, right, down, perPixel] = (await probe(first, 'targets')).split('\t').map(Number);
    broken = standing - left;
    if (onTarget === 1) {
      await touch(first, 'touchStart', new Map([[5, fire]]));
      await sleep(150);
      await touch(first, 'touchEnd', new Map());
      await sleep(400);
      continue;
    }
    if (!(perPixel > 0)) { await sleep(100); continue; }
    // A drag of the look area, at most 200 canvas pixels a go, towards the target.
    const clamp = (v) => Math.max(-200, Math.min(200, v));
    const dx = clamp(right / perPixel), dy = clamp(down / perPixel);
    const start = look;
    const drag = new Map([[4, start]]);
    await touch(first, 'touchStart', drag);
    for (let i = 1; i <= 5; ++i) {
      drag.set(4, { x: start.x + dx * i / 5, y: start.y + dy * i / 5 });
      await touch(first, 'touchMove', drag);
      await sleep(20);
    }
    await touch(first, 'touchEnd', new Map());
    await sleep(100);
  }
  console.log(`targets broken: ${broken}`);
  if (standing > 0 && broken < 1) fail('no training target was broken by touch');
  await shot(first, 'targets');

  // 6. Reload: the coins and progress are what they were.
  const kept = {};
  for (const what of ['coins', 'completed', 'tutorial']) kept[what] = await probe(first, what);
  await sleep(1500);  // the last commit's copy to IndexedDB
  await first.page.reload({ waitUntil: 'load' });
  await until('the game after the reload', 120, running(first));
  for (const what of Object.keys(kept)) {
    const now = await probe(first, what);
    console.log(`after the reload ${what}: ${now} (was ${kept[what]})`);
    if (now !== kept[what]) fail(`after the reload ${what} reads ${now}, was ${kept[what]}`);
  }
  if (Number(kept.coins) <= 0) fail(`no coins to keep (${kept.coins})`);
  await playUntilMenu(first);
  await sleep(300);
  await shot(first, 'after-reload');

  // 7. A second tab is told the game is open elsewhere.
  const second = await openPage('second tab');
  await second.page.goto(url, { waitUntil: 'load' });
  await until('the second tab to say the game is open elsewhere', 60,
    async () => second.lines.some((line) => /open in another tab/.test(line)));
  await until('the second tab to run', 120, running(second));
  const secondCoins = await probe(second, 'coins');
  if (secondCoins !== kept.coins) fail(`the second tab shows ${secondCoins} coins, the saves hold ${kept.coins}`);
  await sleep(500);
  await shot(second, 'second-tab');

  // 8. An address opens in a new tab of the browser (here none loads: the machine has no network).
  const opened = new Promise((resolve) => {
    browser.on('targetcreated', (target) => { if (target.url().startsWith('http') && !target.url().startsWith(url)) resolve(target); });
  });
  await playUntilMenu(second);
  await tapCaption(second, ['MORE GAMES']);
  const tab = await Promise.race([opened, sleep(10000).then(() => null)]);
  if (!tab) fail('MORE GAMES opened no new tab');
  else {
    console.log(`new tab: ${tab.url()}`);
    const page = await tab.page();
    if (page) await page.close();
  }

  // 9. A phone of three pixels per point: held upright the page asks to be turned; sideways the
  // canvas keeps one backing pixel per page pixel.
  await second.page.setViewport({ width: height, height: width, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false });
  await sleep(500);
  const prompt = await second.page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  if (prompt === 'none') fail('held upright, the page does not ask to be turned');
  await shot(second, 'portrait');
  await second.page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await sleep(1000);
  const backing = await second.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  console.log(`canvas backing at 3 pixels per point: ${backing.join(' x ')}`);
  if (backing[0] > width || backing[1] > height) fail(`the canvas backs ${backing.join(' x ')} pixels, more than the page's ${width} x ${height}`);
  await second.page.close();
} catch (error) {
  fail(error.message);
  const pages = await browser.pages();
  if (pages.length) await pages[pages.length - 1].screenshot({ path: path.join(shotsFolder, 'failed.png') }).catch(() => {});
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
for (const tab of tabs) fs.writeFileSync(path.join(shotsFolder, `console-${tab.label.replace(/ /g, '-')}.txt`), tab.lines.join('\n') + '\n');
if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(problems.length ? `browser test: ${problems.length} problem(s)` : 'browser test: passed');
process.exit(problems.length ? 1 : 0);
