// The browser build in a real browser: Debian's headless Chromium, driven by playwright-core.
//   node browser-test.js PAGE_FOLDER [--out FOLDER]
// Serves PAGE_FOLDER (build-web/page) on 127.0.0.1, then checks that the menu renders, a
// touch tap on PLAY reaches the lobby, a touch drag steers in the race (with a second finger
// tapping meanwhile), progress survives a reload, and the second visit loads with the network
// off through the service worker. Screenshots of every screen go to --out; the figures
// (load times, race frame rate, download size) are printed as one JSON line at the end.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const page_folder = args[0];
const out = args.includes('--out') ? args[args.indexOf('--out') + 1] : path.join(process.cwd(), 'browser-test-out');
if (!page_folder || !fs.existsSync(path.join(page_folder, 'index.html'))) {
  console.error('browser-test: usage: node browser-test.js PAGE_FOLDER [--out FOLDER] (the folder with index.html)');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const WIDTH = 540, HEIGHT = 960;
const figures = {};
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// ---- a static server, as any plain host would be -------------------------------------------
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
function serve(folder) {
  folder = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the browser -----------------------------------------------------------------------------
function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* not here */ }
  }
  return null;
}

// A screenshot decoded (8-bit RGB/RGBA PNG, as Chromium writes them) for a few pixel checks.
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('latin1', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = v;
      if (filter === 1) p = v + a;
      else if (filter === 2) p = v + b;
      else if (filter === 3) p = v + ((a + b) >> 1);
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      pixels[y * stride + x] = p & 255;
    }
  }
  return { width, height, at: (x, y) => { const i = y * stride + x * channels; return [pixels[i], pixels[i + 1], pixels[i + 2]]; } };
}

// The PLAY button's box on the 540x960 menu (its label's letters inside are dark).
const PLAY_BUTTON = { x0: 195, y0: 775, x1: 465, y1: 875 };
function greenShare(image, box) {
  let green = 0, all = 0;
  for (let y = box.y0; y < box.y1; y += 5)
    for (let x = box.x0; x < box.x1; x += 5) {
      const [r, g, b] = image.at(x, y);
      all++;
      if (g > r + 40 && g > b + 40) green++;
    }
  return green / all;
}

async function shoot(page, name) {
  const png = await page.screenshot({ path: path.join(out, name + '.png') });
  return decodePng(png);
}

async function probe(page) {
  return page.evaluate(() => window.tumblemates || null);
}

async function waitForScreen(page, screen, timeout) {
  await page.waitForFunction((s) => window.tumblemates && window.tumblemates.screen === s, screen, { timeout, polling: 100 });
}

async function frameRate(page, seconds) {
  const a = await probe(page);
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await probe(page);
  return (b.frame - a.frame) / ((Date.now() - t0) / 1000);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function main() {
  const executablePath = findOnPath('chromium');
  if (!executablePath) {
    console.error('browser-test: no chromium on PATH (scripts/install-deps --web installs Debian\'s)');
    process.exit(2);
  }
  const server = await serve(page_folder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath,
    headless: true,
    // SwiftShader: WebGL 2 on the CPU, the same on every machine.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));

  try {
    // 1. First visit: the menu renders.
    let t0 = Date.now();
    await page.goto(url);
    await waitForScreen(page, 'menu', 60000);
    figures.first_load_ms = Date.now() - t0;
    await page.waitForTimeout(1500);  // the menu slides in
    const menu = await shoot(page, 'menu');
    const playGreen = greenShare(menu, PLAY_BUTTON);
    check(playGreen > 0.5, `the menu shows the green PLAY button (${(playGreen * 100).toFixed(0)}% of its box green)`);
    const first = await probe(page);
    check(typeof first.nickname === 'string' && first.nickname.length > 0, `a nickname is made and stored ("${first.nickname}")`);
    const canvasPixels = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height, devicePixelRatio]);
    check(canvasPixels[0] === Math.round(WIDTH * canvasPixels[2]) && canvasPixels[1] === Math.round(HEIGHT * canvasPixels[2]),
          `the canvas fills the page at the pixel ratio (${canvasPixels})`);

    // 2. A touch tap on PLAY reaches the lobby, and the race starts.
    await page.touchscreen.tap(330, 825);
    await waitForScreen(page, 'matchmaking', 15000);
    check(true, 'a touch tap on PLAY reaches the lobby');
    await page.waitForTimeout(1000);
    await shoot(page, 'lobby');
    await waitForScreen(page, 'race', 90000);
    await page.waitForTimeout(5000);  // the countdown
    await shoot(page, 'race');

    // 3. A touch drag steers; a second finger's tap meanwhile does not let go of the stick.
    const cdp = await context.newCDPSession(page);
    const before = await probe(page);
    await touch(cdp, 'touchStart', [[200, 700, 1]]);
    for (let i = 1; i <= 10; i++) {
      await touch(cdp, 'touchMove', [[200 + i * 12, 700, 1]]);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(400);
    const held = await probe(page);
    // DevTools takes the fingers still down in every event: the second one is lifted by
    // leaving it out of the next move.
    await touch(cdp, 'touchStart', [[320, 700, 1], [430, 400, 2]]);
    await page.waitForTimeout(50);
    await touch(cdp, 'touchMove', [[320, 700, 1]]);
    await page.waitForTimeout(600);
    const after = await probe(page);
    await shoot(page, 'race-steering');
    await touch(cdp, 'touchEnd', []);
    check(held.stick && held.stick[0] > 0.5, `the drag to the right turns the stick right (${held.stick})`);
    check(after.stick && after.stick[0] > 0.5, `a second finger's tap leaves the stick to the first (${after.stick})`);
    check(before.human && after.human && after.human[0] > before.human[0] + 0.3,
          `the human moves right (x ${before.human && before.human[0].toFixed(2)} to ${after.human && after.human[0].toFixed(2)})`);
    figures.race_fps = Number((await frameRate(page, 5)).toFixed(1));

    // 4. Reload: an autoplayed match with a shop visit pays coins; then the plain page shows
    //    the same coins and nickname.
    t0 = Date.now();
    await page.goto(url + '?autoplay&shop&stages=1&seed=3');
    await waitForScreen(page, 'menu', 30000);
    figures.reload_ms = Date.now() - t0;
    await waitForScreen(page, 'skins', 60000);
    await page.waitForTimeout(1200);
    await shoot(page, 'skins');
    await waitForScreen(page, 'podium', 600000);
    await page.waitForTimeout(1500);
    await shoot(page, 'podium');
    // The run stops once the podium has paid and IndexedDB holds the save.
    await page.waitForFunction(() => window.tumblemates && window.tumblemates.ended, null, { timeout: 300000, polling: 200 });
    const paid = await probe(page);
    check(paid.coins > 0, `the autoplayed stage pays coins before its run ends (${paid.coins})`);
    await page.goto(url);
    await waitForScreen(page, 'menu', 30000);
    const again = await probe(page);
    check(again.coins === paid.coins && again.coins > 0, `a reload keeps the coins (${paid.coins} then ${again.coins})`);
    check(again.nickname === first.nickname, `a reload keeps the nickname ("${again.nickname}")`);

    // 5. Offline: the service worker serves every file.
    const controlled = await page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
    check(controlled, 'the service worker controls the page');
    await context.setOffline(true);
    t0 = Date.now();
    await page.reload();
    await waitForScreen(page, 'menu', 30000);
    figures.offline_load_ms = Date.now() - t0;
    check(true, 'with the network off the game loads through the service worker');
    await page.waitForTimeout(1500);
    const offlineGreen = greenShare(await shoot(page, 'menu-offline'), PLAY_BUTTON);
    check(offlineGreen > 0.5, `and renders its menu (${(offlineGreen * 100).toFixed(0)}% of PLAY's box green)`);
    await context.setOffline(false);

    // 6. A browser without WebGL 2 is told so.
    const bare = await context.newPage();
    await bare.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    });
    await bare.goto(url);
    const said = await bare.textContent('#message');
    check(/WebGL 2/.test(said || ''), 'without WebGL 2 the page says so');
    await bare.close();
  } catch (e) {
    check(false, 'the run went through: ' + e.message);
  } finally {
    // The download: every file of the page, gzip-compressed as a static host would serve it.
    let size = 0, raw = 0;
    for (const f of fs.readdirSync(page_folder)) {
      const file = path.join(page_folder, f);
      if (!fs.statSync(file).isFile()) continue;
      const bytes = fs.readFileSync(file);
      raw += bytes.length;
      size += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    figures.download_bytes = raw;
    figures.download_gzip_bytes = size;
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
    await browser.close();
    server.close();
  }
  console.log(JSON.stringify(figures));
  if (failures) {
    console.error(`browser-test: ${failures} check(s) failed (console output in ${path.join(out, 'console.log')})`);
    process.exit(1);
  }
}

main();
