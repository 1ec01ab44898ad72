// The game's web page in headless Chromium (WebGL 2 on SwiftShader), as a player meets it:
//   node page_test.js URL OUT_DIR [NATIVE_SHOT.png]
// URL is the page on a local server (tools/promo_server.py --web); screenshots and figures go to
// OUT_DIR (figures.json). With NATIVE_SHOT, the page's picture of the same moment is compared with the
// desktop program's. Each step says what failed; the exit status is 1 when any did.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [url, outDir, nativeShot] = process.argv.slice(2);
fs.mkdirSync(outDir, {recursive: true});
const figures = {};
let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}

// RGB(A) pixels of an 8-bit PNG (what Chromium and the game write), for the picture comparison.
function decodePng(file) {
  const data = fs.readFileSync(file);
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at), type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = {2: 3, 6: 4}[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error(file + ': not an 8-bit RGB(A) PNG');
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return {width, height, channels, pixels};
}

// Mean absolute difference of the colour channels, 0 to 255.
function meanDifference(fileA, fileB) {
  const a = decodePng(fileA), b = decodePng(fileB);
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height}, ${b.width}x${b.height}`);
  let sum = 0;
  for (let i = 0; i < a.width * a.height; i++)
    for (let c = 0; c < 3; c++) sum += Math.abs(a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c]);
  return sum / (a.width * a.height * 3);
}

async function open(browser, query, viewport, base = url) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  // Every window.open the page makes, with the event it was made in: a popup blocker lets a tab
  // open only inside the player's own gesture (a trusted event with the page's user activation).
  await page.evaluateOnNewDocument(() => {
    const open = window.open;
    window.openedTabs = [];
    window.open = function (link) {
      const event = window.event;
      const entry = {link: String(link), event: event ? event.type : null, trusted: !!(event && event.isTrusted),
                     active: navigator.userActivation.isActive};
      const tab = open.apply(this, arguments);
      entry.opened = !!tab;
      window.openedTabs.push(entry);
      return tab;
    };
  });
  page.on('pageerror', e => { console.log('page error: ' + e.message); failures++; });
  page.on('console', m => { if (m.type() === 'error' || /error|FAIL/.test(m.text())) console.log('console: ' + m.text()); });
  const started = Date.now();
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.skywayFrames() > 0, {timeout: 60000});
  return {page, firstFrameMs: Date.now() - started};
}
const report = page => page.evaluate(() => Module.skywayReport());
const frames = page => page.evaluate(() => Module.skywayFrames());
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
async function waitFor(page, predicate, arg, timeout, what) {
  try {
    await page.waitForFunction(predicate, {timeout, polling: 250}, arg);
    return true;
  } catch (e) {
    check(false, what + ' (' + JSON.stringify(await report(page)) + ')');
    return false;
  }
}

// The centre of the element named `name`, found as a player finds it: by looking over the screen
// (the page answers what a tap at each point would hit).
async function find(page, name) {
  return page.evaluate(wanted => {
    const w = window.innerWidth, h = window.innerHeight, xs = [], ys = [];
    for (let y = 4; y < h; y += 8)
      for (let x = 4; x < w; x += 8)
        if (Module.skywayHit(x, y) === wanted) { xs.push(x); ys.push(y); }
    if (!xs.length) return null;
    return {x: (Math.min(...xs) + Math.max(...xs)) / 2, y: (Math.min(...ys) + Math.max(...ys)) / 2};
  }, name);
}
async function tap(page, name) {
  const at = await find(page, name);
  check(at !== null, `"${name}" is on screen`);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  return true;
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: path.join(outDir, 'profile'),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
    // The popup blocker stays on, as in a player's browser.
    ignoreDefaultArgs: ['--disable-popup-blocking'],
  });
  try {
    // 1. A phone in landscape: the menu by touch, PLAY, SELECT and level 1.
    const phone = {width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true};
    {
      const {page, firstFrameMs} = await open(browser, '?offline', phone);
      figures.firstFrameMs = firstFrameMs;
      const drawable = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      check(drawable[0] === Math.floor(915 * 2.625) && drawable[1] === Math.floor(412 * 2.625),
            `the canvas draws at the device's pixel ratio (${drawable.join('x')})`);
      await waitFor(page, () => Module.skywayReport().scene === 'Menu', null, 30000, 'the menu opens');
      await pause(1500);
      // The privacy popup's links open in a new tab, inside the tap or the click that pressed them,
      // with the browser's popup blocker on.
      const tabs = await browser.pages();
      const links = [{button: 'Privacy Policy', link: /^https:\/\/.*privacy/, event: 'touchend', press: tap},
                     {button: 'Terms Of Use', link: /^https:\/\/.*terms/, event: 'mouseup',
                      press: async (p, name) => {
                        const at = await find(p, name);
                        check(at !== null, `"${name}" is on screen`);
                        if (at) await p.mouse.click(at.x, at.y);
                        return at !== null;
                      }}];
      for (const [i, c] of links.entries()) {
        if (!(await c.press(page, c.button)) ||
            !(await waitFor(page, n => window.openedTabs.length > n, i, 10000, `"${c.button}" opens its link`)))
          continue;
        const opened = (await page.evaluate(() => window.openedTabs))[i];
        check(c.link.test(opened.link) && opened.event === c.event && opened.trusted && opened.active && opened.opened,
              `"${c.button}" opens in a new tab inside the ${c.event} event: ` + JSON.stringify(opened));
        for (const tab of await browser.pages())
          if (!tabs.includes(tab)) await tab.close();
        await page.bringToFront();
        await pause(500);
      }
      if (await find(page, 'Accept')) await tap(page, 'Accept');
      await pause(1000);
      await page.screenshot({path: path.join(outDir, 'phone-menu.png')});
      await tap(page, 'Play Button');
      await pause(1500);
      await tap(page, 'Select Button');
      await pause(1500);
      await page.screenshot({path: path.join(outDir, 'phone-levels.png')});
      await tap(page, 'Level 1');
      if (await waitFor(page, () => /^InGame/.test(Module.skywayReport().scene), null, 30000, 'a tap on level 1 starts it'))
        check(true, 'PLAY, SELECT and level 1 tapped by touch start level 1');
      await pause(4000);
      await page.screenshot({path: path.join(outDir, 'phone-level1.png')});
      await page.close();
    }

    // 2. Level 1 by the autopilot at 1280x720, to "complete"; the coins are saved.
    const desktop = {width: 1280, height: 720, deviceScaleFactor: 1};
    let coins = -1;
    {
      const {page} = await open(browser, '?level=1&autopilot', desktop);
      await waitFor(page, () => /^InGame/.test(Module.skywayReport().scene), null, 30000, 'level 1 starts');
      const f0 = await frames(page), t0 = Date.now();
      if (await waitFor(page, () => Module.skywayReport().outcome === 'complete', null, 300000, 'the autopilot completes level 1')) {
        const seconds = (Date.now() - t0) / 1000;
        figures.level1FrameMs = +(seconds * 1000 / ((await frames(page)) - f0)).toFixed(2);
        figures.level1WallSeconds = +seconds.toFixed(1);
        const r = await report(page);
        check(r.outcome === 'complete' && r.level === 1, 'level 1 completed: ' + JSON.stringify(r));
        // The complete page counts the level's coins into the balance, which is then saved.
        await waitFor(page, () => Module.skywaySavedInt('totalCoins', -1) > 0, null, 30000, 'the coins are saved');
        coins = await page.evaluate(() => Module.skywaySavedInt('totalCoins', -1));
      }
      await waitFor(page, () => Module.skywayStored(), null, 10000, 'saved progress reaches the browser\'s storage');
      await page.screenshot({path: path.join(outDir, 'level1-complete.png')});

      // 3. A hidden page stops its frames and goes to the background; shown again, it goes on.
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', {value: true, configurable: true});
        Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const hiddenAt = await frames(page);
      await pause(1500);
      check((await frames(page)) === hiddenAt, 'a hidden page runs no frames');
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', {value: false, configurable: true});
        Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await pause(1000);
      check((await frames(page)) > hiddenAt, 'a page shown again runs frames');

      // 4. A reload keeps the coins.
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.skywayFrames() > 0, {timeout: 60000});
      const kept = await page.evaluate(() => Module.skywaySavedInt('totalCoins', -1));
      check(coins > 0 && kept === coins, `the coins are still there after a reload (${kept} of ${coins})`);
      await page.close();
    }

    // 5. The same moment as the desktop program's picture: 3 s into a first start, offline. The page
    // is opened under the server's other name, an origin with storage of its own (nothing saved yet).
    if (nativeShot) {
      const {page} = await open(browser, '?offline&quit-after=3', desktop, url.replace('127.0.0.1', 'localhost'));
      await waitFor(page, () => Module.skywayStatus !== undefined, null, 30000, 'the page ends at --quit-after');
      const shot = path.join(outDir, 'page-at-3s.png');
      await page.screenshot({path: shot});
      const difference = meanDifference(shot, nativeShot);
      figures.meanDifferenceFromDesktop = +difference.toFixed(2);
      check(difference < 8, `the page's picture is the desktop's (mean difference ${difference.toFixed(2)} of 255)`);
      await page.close();
    }
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(JSON.stringify(figures));
  process.exit(failures ? 1 : 0);
})().catch(e => {
  console.error(e);
  process.exit(1);
});
