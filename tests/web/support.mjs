// What the page's tests and its measurements share: a static server for the
// built page on 127.0.0.1, headless Chromium, the native replay tool, and the
// game's screen read back from the canvas.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const SITE = path.resolve(process.env.QPATROL_WEB_SITE || path.join(repo, 'build-web'));
export const REPLAY = path.resolve(
    process.env.QPATROL_REPLAY || path.join(repo, 'build/release/qpatrol-replay'));
export const REPLAYS = path.join(repo, 'tests/replays');

// The sixteen colours as the canvas shows them, in colour-index order.
export const PALETTE = [
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
];

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Serves SITE on 127.0.0.1 at a port the system picks; resolves to
// {url, close}. `from` names another folder for some of its files (a
// measuring build's qpatrol.js and qpatrol.wasm, say): {folder, files}.
// `headers` go with every response.
export async function serveSite({from = null, headers = {}} = {}) {
  const server = http.createServer((request, response) => {
    let file = path.join(SITE, path.normalize(decodeURIComponent(new URL(request.url,
                                                                         'http://x').pathname)));
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    if (from && from.files.includes(path.relative(SITE, file))) {
      file = path.join(from.folder, path.relative(SITE, file));
    } else if (!file.startsWith(SITE)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
        ...headers,
      });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's Chromium: CHROMIUM if set, else the one on the PATH, else /usr/bin/chromium.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'});
  return found.status === 0 && found.stdout.trim() ? found.stdout.trim() : '/usr/bin/chromium';
}

// Headless Chromium with nothing of its own going to the network (this
// machine has none). Playwright adds --no-sandbox itself when run as root.
export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-gpu',
    ],
  });
}

// Chromium as a player runs it, for what Playwright's own launch changes: its
// flags turn off the throttling of timers in hidden pages, and each page it
// opens keeps the focus emulated, which holds the page visible. So this
// starts Chromium itself (headless, without those flags) and drives it over
// the DevTools protocol, with Playwright's page defaults off. Resolves to
// {context, close}; the context's pages are tabs of one window.
export async function launchPlayerBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qpatrol-chromium-'));
  // A process group of its own, so that no helper process of it outlives it.
  const child = spawn(chromiumPath(), [
    '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, 'about:blank',
  ], {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const end = async () => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // The whole group has ended already.
    }
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  };
  let browser = null;
  try {
    const endpoint = await new Promise((resolve, reject) => {
      let text = '';
      child.stderr.on('data', (data) => {
        text += data;
        const found = /DevTools listening on (ws:\S+)/.exec(text);
        if (found) resolve(found[1]);
      });
      child.once('exit', () => reject(new Error(`Chromium ended before it listened: ${text}`)));
      child.once('error', reject);
    });
    browser = await chromium.connectOverCDP({endpointURL: endpoint, noDefaults: true});
  } catch (error) {
    child.kill();
    await end();
    throw error;
  }
  return {
    context: browser.contexts()[0],
    // Closes the browser itself (not only the connection) and removes its profile.
    close: async () => {
      try {
        const session = await browser.newBrowserCDPSession();
        await session.send('Browser.close');
      } catch {
        child.kill();
      }
      await end();
    },
  };
}

// A page that records every console error, uncaught exception and failed
// request into `problems`.
// `browser` may also be a browser context.
export async function newPage(browser, options = {}) {
  const page = await browser.newPage(options);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('exception: ' + error.message));
  page.on('requestfailed', (request) => problems.push('request failed: ' + request.url()));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return {page, problems};
}

// Before the page loads: the browser's clock reads `seed` seconds (and a
// fraction, which the game must drop), and the backend's test hooks are on:
// window.qpatrolTest records the key log, the present count and times, the
// ticks polled and the status the game ended with. A test adds to it with addInitScript calls of its own,
// which run after this one.
export async function prepareGame(page, seed) {
  await page.addInitScript((seed) => {
    const fixed = seed * 1000 + 999;
    Date.now = () => fixed;
    const hooks = {keylog: [], presents: 0, presentTimes: [], ticks: 0};
    hooks.keys = (tick, codes) => hooks.keylog.push([tick, ...codes]);
    hooks.present = (count) => {
      hooks.presents = count;
      hooks.presentTimes.push(performance.now());
    };
    hooks.poll = (tick) => {
      hooks.ticks = tick + 1;
    };
    hooks.ended = (status) => {
      hooks.status = status;
    };
    window.qpatrolTest = hooks;
  }, seed);
}

// In the page: the canvas's pixels as colour indices, row by row (a Uint8Array
// of 640 x 480), or throws on a colour outside the palette. Defined in the
// page by addScreenReader.
export async function addScreenReader(page) {
  await page.addInitScript((palette) => {
    const index = new Map(palette.map((rgb, i) => [rgb, i]));
    window.qpatrolScreen = () => {
      const canvas = window.Module.canvas;
      const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const screen = new Uint8Array(canvas.width * canvas.height);
      for (let i = 0; i < screen.length; ++i) {
        const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
        const colour = index.get(rgb);
        if (colour === undefined || rgba[4 * i + 3] !== 255) {
          throw new Error(`pixel ${i % canvas.width},${Math.floor(i / canvas.width)} ` +
                          `is #${rgb.toString(16).padStart(6, '0')}, not a screen colour`);
        }
        screen[i] = colour;
      }
      return screen;
    };
    // 64-bit FNV-1a over the colour indices, as 16 hex digits: the replay
    // trace's screen_digest. Two 32-bit halves; the prime is 2^40 + 0x1b3.
    window.qpatrolDigest = (bytes) => {
      let hi = 0xcbf29ce4;
      let lo = 0x84222325;
      for (let i = 0; i < bytes.length; ++i) {
        lo = (lo ^ bytes[i]) >>> 0;
        const low = lo * 0x1b3;
        const carry = Math.floor(low / 4294967296);
        hi = (hi * 0x1b3 + ((lo << 8) >>> 0) + carry) >>> 0;
        lo = low >>> 0;
      }
      return hi.toString(16).padStart(8, '0') + lo.toString(16).padStart(8, '0');
    };
  }, PALETTE);
}

// Runs qpatrol-replay with `args`; returns its exit status.
export function runReplay(args) {
  const run = spawnSync(REPLAY, args, {encoding: 'utf8'});
  if (run.error) throw run.error;
  return run.status;
}

// A PNG written by qpatrol-replay, decoded in the page into colour indices
// (a plain array of 640 x 480).
export async function decodeScreenshot(page, file) {
  const data = fs.readFileSync(file).toString('base64');
  return page.evaluate(async ({data, palette}) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none',
                                            premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const index = new Map(palette.map((rgb, i) => [rgb, i]));
    const screen = new Array(bitmap.width * bitmap.height);
    for (let i = 0; i < screen.length; ++i) {
      const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
      screen[i] = index.has(rgb) ? index.get(rgb) : -1;
    }
    return {width: bitmap.width, height: bitmap.height, screen};
  }, {data, palette: PALETTE});
}

// Where two screens of colour indices differ: null, or the count and the first.
export function screenDifference(a, b, width = 640) {
  if (a.length !== b.length) return `sizes differ: ${a.length} and ${b.length} pixels`;
  let count = 0;
  let first = -1;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) {
      if (first < 0) first = i;
      ++count;
    }
  }
  if (count === 0) return null;
  return `${count} pixels differ, the first at ${first % width},${Math.floor(first / width)} ` +
         `(${a[first]} against ${b[first]})`;
}

// Reads a key script (NAME.keys): its command line, seed and expected exit
// status, and the keys per tick as the page's keydown events name them.
export function readKeyScript(file) {
  const text = fs.readFileSync(file, 'utf8');
  const args = /^# args: (.*)$/m.exec(text)[1].trim().split(/\s+/);
  const option = (name) => {
    const at = args.indexOf(name);
    return at < 0 ? null : Number(args[at + 1]);
  };
  const named = {esc: 'Escape', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft',
                 right: 'ArrowRight', space: ' '};
  const keys = {};
  for (const line of text.split(/\r?\n/)) {
    const words = line.trim().split(/\s+/);
    if (!words[0] || words[0].startsWith('#')) continue;
    const tick = Number(words[0]);
    for (const word of words.slice(1)) {
      let key = named[word];
      if (key === undefined && word.length === 1) key = word;
      if (key === undefined) throw new Error(`${file}: no browser key types "${word}"`);
      (keys[tick] ||= []).push(key);
    }
  }
  const status = Number(/^# status: (.*)$/m.exec(text)[1]);
  return {args, seed: option('--seed'), maxTicks: option('--max-ticks'), status, keys};
}

// The native run of a key script: its exit status and trace (one object per
// frame), with a screenshot of its end written to `screenshot` if given.
export function nativeRun(script, file, screenshot = null) {
  const args = [...script.args, '--keys', file, '--trace', '-'];
  if (screenshot) args.push('--screenshot', screenshot);
  const run = spawnSync(REPLAY, args, {encoding: 'utf8', maxBuffer: 1 << 28});
  if (run.error) throw run.error;
  const trace = run.stdout.trim().split('\n').filter((l) => l).map((l) => JSON.parse(l));
  return {status: run.status, trace};
}
