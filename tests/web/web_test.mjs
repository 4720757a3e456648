// The game in a browser, tested for real: the built page (build-web/) served
// on 127.0.0.1 and driven in headless Chromium, against the native replay
// tool. What the game received is read from the web backend's test hooks
// (window.qpatrolTest: its key log, polls and presents), never taken on trust
// from the sender.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  REPLAYS, addScreenReader, decodeScreenshot, launchBrowser, launchPlayerBrowser, nativeRun,
  newPage, prepareGame, readKeyScript, runReplay, screenDifference, serveSite,
} from './support.mjs';

let site;
let browser;
let scratch;

before(async () => {
  site = await serveSite();
  browser = await launchBrowser();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'qpatrol-web-'));
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (scratch) fs.rmSync(scratch, {recursive: true, force: true});
});

// Polls until the page's hooks have seen `count` presents.
function presents(page, count) {
  return page.waitForFunction((n) => window.qpatrolTest.presents >= n, count);
}

function visible(page, selector) {
  return page.locator(selector).isVisible();
}

describe('the first frame', () => {
  // A clock reading of today's size, and a small one.
  for (const seed of [1766390400, 12]) {
    test(`is the native game's first frame for the clock reading ${seed}`, async () => {
      const {page, problems} = await newPage(browser);
      await prepareGame(page, seed);
      await addScreenReader(page);
      // At poll 1 the canvas holds what frame 0 presented.
      await page.addInitScript(() => {
        const hooks = window.qpatrolTest;
        const poll = hooks.poll;
        hooks.poll = (tick) => {
          poll(tick);
          if (tick === 1) hooks.first = Array.from(window.qpatrolScreen());
        };
      });
      await page.goto(site.url);
      await page.waitForFunction(() => window.qpatrolTest.first);
      const shown = await page.evaluate(() => window.qpatrolTest.first);
      await page.close();

      const png = path.join(scratch, `first-${seed}.png`);
      assert.equal(runReplay(['--seed', String(seed), '--max-ticks', '1', '--screenshot-at',
                              `0:${png}`]), 3);
      const {page: reader} = await newPage(browser);
      const native = await decodeScreenshot(reader, png);
      await reader.close();
      assert.equal(native.width, 640);
      assert.equal(native.height, 480);
      // The console, the galaxy map and the sensor are on it: not a blank screen.
      assert.ok(native.screen.filter((c) => c !== 0).length > 5000);
      assert.equal(screenDifference(shown, native.screen), null);
      assert.deepEqual(problems, []);
    });
  }
});

describe('the canvas on the page', () => {
  // Reads a still screen (the help screen waits for a key) off a screenshot
  // of the whole page in device pixels and checks that every screen pixel is
  // a square of `scale` x `scale` device pixels of its own colour, the whole
  // picture centred, and the rest of the page black (but for the keys link).
  async function checkShown(page, viewport, ratio, scale) {
    const shot = (await page.screenshot()).toString('base64');
    const keysBox = await page.locator('#keys').boundingBox();
    const result = await page.evaluate(async ({shot, ratio, keysBox}) => {
      const bytes = Uint8Array.from(atob(shot), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {colorSpaceConversion: 'none'});
      const work = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = work.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const page = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const screen = window.Module.canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
      const view = document.getElementById('view');
      const scale = Number(view.dataset.scale);
      const left = Number(view.dataset.left);
      const top = Number(view.dataset.top);
      const link = {
        left: Math.floor(keysBox.x * ratio) - 1, top: Math.floor(keysBox.y * ratio) - 1,
        right: Math.ceil((keysBox.x + keysBox.width) * ratio) + 1,
        bottom: Math.ceil((keysBox.y + keysBox.height) * ratio) + 1,
      };
      let wrong = 0;
      let first = null;
      for (let y = 0; y < bitmap.height; ++y) {
        for (let x = 0; x < bitmap.width; ++x) {
          if (x >= link.left && x < link.right && y >= link.top && y < link.bottom) continue;
          const at = 4 * (y * bitmap.width + x);
          const sx = Math.floor((x - left) / scale);
          const sy = Math.floor((y - top) / scale);
          let want = [0, 0, 0];
          if (x >= left && y >= top && sx < 640 && sy < 480) {
            const from = 4 * (sy * 640 + sx);
            want = [screen[from], screen[from + 1], screen[from + 2]];
          }
          if (page[at] !== want[0] || page[at + 1] !== want[1] || page[at + 2] !== want[2]) {
            ++wrong;
            first ||= {x, y, got: [page[at], page[at + 1], page[at + 2]], want};
          }
        }
      }
      return {scale, left, top, width: bitmap.width, height: bitmap.height, wrong, first};
    }, {shot, ratio, keysBox});
    const device = [Math.floor(viewport.width * ratio), Math.floor(viewport.height * ratio)];
    assert.equal(result.scale, scale);
    assert.deepEqual([result.width, result.height], device);
    assert.equal(result.left, Math.floor((device[0] - 640 * scale) / 2));
    assert.equal(result.top, Math.floor((device[1] - 480 * scale) / 2));
    assert.equal(result.wrong, 0, `${result.wrong} device pixels wrong, the first ${
      JSON.stringify(result.first)}`);
  }

  // Window sizes in CSS pixels, the device pixel ratio, and the scale that
  // fits: the page is resized in place from one size to the next.
  const cases = [
    {ratio: 1, sizes: [[700, 500, 1], [1400, 1000, 2], [1300, 1000, 2], [2000, 1500, 3],
                       [1279, 1300, 1]]},
    {ratio: 2, sizes: [[1000, 800, 3], [700, 500, 2]]},
    {ratio: 1.5, sizes: [[900, 700, 2]]},
  ];
  for (const {ratio, sizes} of cases) {
    test(`is whole-scaled, crisp and centred at a device pixel ratio of ${ratio}`, async () => {
      const [width, height] = sizes[0];
      const {page, problems} = await newPage(browser, {viewport: {width, height},
                                                      deviceScaleFactor: ratio});
      await prepareGame(page, 7);
      await page.goto(site.url);
      await presents(page, 2);
      await page.keyboard.press('?');
      await page.waitForFunction(() => window.qpatrolTest.keylog.length === 1);
      for (const [w, h, scale] of sizes) {
        await page.setViewportSize({width: w, height: h});
        await page.waitForFunction((s) => document.getElementById('view').dataset.scale ===
                                          String(s), scale);
        // Wait for the help screen's next presents before the screenshot.
        const now = await page.evaluate(() => window.qpatrolTest.presents);
        await presents(page, now + 2);
        await checkShown(page, {width: w, height: h}, ratio, scale);
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

describe('keys', () => {
  test('arrive as the window sends them, take no browser action, and Escape ends the game',
       async () => {
         const {page, problems} = await newPage(browser, {viewport: {width: 800, height: 600}});
         await prepareGame(page, 5);
         await page.goto(site.url);
         await presents(page, 2);
         await page.evaluate(() => {
           window.seen = [];
           const modifiers = ['Control', 'Alt', 'Shift', 'Meta'];
           window.addEventListener('keydown', (e) => {
             if (!modifiers.includes(e.key)) window.seen.push([e.key, e.defaultPrevented]);
           });
         });
         const keylog = () => page.evaluate(() => window.qpatrolTest.keylog);
         const press = async (key) => {
           const before = (await keylog()).length;
           await page.keyboard.press(key);
           await page.waitForFunction((n) => window.qpatrolTest.keylog.length > n, before);
         };
         // Thrust by 'H', the help screen by '?' and by '/', left each time by
         // 'b', and thrust by the arrow: each press read by a poll of its own.
         for (const key of ['H', '?', 'b', '/', 'b', 'ArrowUp']) await press(key);
         assert.deepEqual((await keylog()).map((line) => line.slice(1)),
                          [[72], [63], [98], [47], [98], [0, 72]]);
         assert.equal(await page.evaluate(() => window.scrollY + window.scrollX), 0);
         assert.deepEqual(await page.evaluate(() => window.seen),
                          [['H', true], ['?', true], ['b', true], ['/', true], ['b', true],
                           ['ArrowUp', true]]);

         // Keys with Ctrl or Alt, and Tab, are the browser's; Tab takes the
         // focus away, the hint shows, and keys no longer reach the game.
         await page.evaluate(() => {
           window.seen = [];
         });
         await page.keyboard.press('Control+t');
         await page.keyboard.press('Alt+p');
         await page.keyboard.press('Tab');
         assert.equal(await visible(page, '#hint'), true);
         await page.keyboard.press('t');
         const polls = await page.evaluate(() => window.qpatrolTest.ticks);
         await page.waitForFunction((n) => window.qpatrolTest.ticks > n + 3, polls);
         assert.equal((await keylog()).length, 6);
         assert.deepEqual(await page.evaluate(() => window.seen),
                          [['t', false], ['p', false], ['Tab', false], ['t', false]]);

         // A click gives the game the keys back.
         await page.mouse.click(400, 300);
         assert.equal(await visible(page, '#hint'), false);
         await press('Escape');
         assert.deepEqual((await keylog()).at(-1).slice(1), [27]);
         await page.waitForSelector('#ended', {state: 'visible'});
         assert.match(await page.locator('#ended').innerText(), /The game has ended/);
         assert.equal(await visible(page, '#hint'), false);

         // The notice offers a new game, which starts from the beginning.
         await page.locator('#again').click();
         await page.waitForFunction(() => window.qpatrolTest.presents >= 2);
         assert.equal(await visible(page, '#ended'), false);
         assert.deepEqual(await keylog(), []);
         assert.deepEqual(problems, []);
         await page.close();
       });

  test('a full key buffer drops what does not fit, as in the window', async () => {
    const {page, problems} = await newPage(browser);
    await prepareGame(page, 5);
    // Twenty right arrows, forty codes, all pressed before poll 10: the
    // buffer keeps 32 and each poll reads nine of them.
    await page.addInitScript(() => {
      const hooks = window.qpatrolTest;
      const poll = hooks.poll;
      hooks.poll = (tick) => {
        poll(tick);
        if (tick !== 10) return;
        const view = document.getElementById('view');
        for (let i = 0; i < 20; ++i) {
          view.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true,
                                                             cancelable: true}));
        }
      };
    });
    await page.goto(site.url);
    await page.waitForFunction(() => window.qpatrolTest.ticks > 16);
    const keylog = await page.evaluate(() => window.qpatrolTest.keylog);
    assert.deepEqual(keylog.map((line) => [line[0], line.length - 1]),
                     [[10, 9], [11, 9], [12, 9], [13, 5]]);
    assert.deepEqual(keylog.flatMap((line) => line.slice(1)),
                     Array.from({length: 32}, (_, i) => (i % 2 ? 77 : 0)));
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('a screen that cannot open', () => {
  test('ends the game with the graphics error, told on the page', async () => {
    const {page, problems} = await newPage(browser);
    await prepareGame(page, 5);
    // A browser that gives the game's screen canvas no 2D context.
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (...args) {
        return this.id === 'view' ? getContext.apply(this, args) : null;
      };
    });
    await page.goto(site.url);
    await page.waitForSelector('#ended', {state: 'visible'});
    const reason = 'Graphics error: the page has no 640 x 480 canvas with a 2D context';
    assert.equal(await page.locator('#ended-reason').innerText(), reason);
    const hooks = await page.evaluate(() => window.qpatrolTest);
    assert.equal(hooks.status, 1);
    assert.equal(hooks.presents, 0);
    assert.equal(hooks.ticks, 0);
    // The one console error is the game's own message, on its error stream.
    assert.deepEqual(problems, ['console: ' + reason]);
    await page.close();
  });
});

describe('a scripted game', () => {
  // Replay tests whose keys a browser can type: the self-destruct ends the
  // game through the frame loop and the destruction, Escape in the help
  // screen ends it from inside the help screen, and the help pages run to the
  // script's tick limit.
  for (const name of ['self_destruct', 'help_escape', 'help']) {
    test(`plays ${name}.keys frame for frame as the native replay`, async () => {
      const file = path.join(REPLAYS, `${name}.keys`);
      const script = readKeyScript(file);
      const png = path.join(scratch, `${name}-end.png`);
      const native = nativeRun(script, file, png);
      assert.equal(native.status, script.status);
      assert.ok(native.trace.length > 0);

      const {page, problems} = await newPage(browser);
      await prepareGame(page, script.seed);
      await addScreenReader(page);
      // The screen digest of each frame, taken at the first present after a
      // poll: the present that ends the frame (a trace record's tick is the
      // polls made when its frame finished). At each poll, the script's keys
      // for that tick, sent as key presses.
      await page.addInitScript(({keys, recordTicks}) => {
        const hooks = window.qpatrolTest;
        const poll = hooks.poll;
        const present = hooks.present;
        const wanted = new Set(recordTicks);
        let polled = true;
        hooks.digests = {};
        hooks.poll = (tick) => {
          poll(tick);
          polled = true;
          const view = document.getElementById('view');
          for (const key of keys[tick] || []) {
            view.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true,
                                                             cancelable: true}));
          }
        };
        hooks.present = (count) => {
          present(count);
          if (polled && wanted.has(hooks.ticks)) {
            hooks.digests[hooks.ticks] = window.qpatrolDigest(window.qpatrolScreen());
          }
          polled = false;
        };
        hooks.ended = (status) => {
          hooks.status = status;
          hooks.lastScreen = Array.from(window.qpatrolScreen());
        };
      }, {keys: script.keys, recordTicks: native.trace.map((r) => r.tick)});
      await page.goto(site.url);

      const seconds = 10 + native.trace.at(-1).tick / 25;
      if (native.status === 0) {
        await page.waitForSelector('#ended', {state: 'visible', timeout: seconds * 1000});
      } else {
        await page.waitForFunction((n) => window.qpatrolTest.ticks > n, script.maxTicks,
                                   {timeout: seconds * 1000});
      }
      const hooks = await page.evaluate(() => window.qpatrolTest);
      await page.close();

      // Every frame shows what the native frame showed.
      for (const record of native.trace) {
        assert.equal(hooks.digests[record.tick], record.screen_digest,
                     `frame ${record.frame} (tick ${record.tick})`);
      }
      // The keys arrived at their ticks.
      assert.deepEqual(hooks.keylog.map((line) => line[0]),
                       Object.keys(script.keys).map(Number).filter((t) => t < script.maxTicks));
      if (native.status === 0) {
        assert.equal(hooks.status, 0);
        const {page: reader} = await newPage(browser);
        const end = await decodeScreenshot(reader, png);
        await reader.close();
        assert.equal(screenDifference(hooks.lastScreen, end.screen), null);
      }
      assert.deepEqual(problems, []);
    });
  }
});

describe('a hidden page', () => {
  // The game's tab behind another tab of the same window: the page is hidden
  // and gets no animation frames, and Chromium runs its timers at most about
  // once a second. The game goes on at that pace (it does not stop, which a
  // game paced by animation frames would) and is back at its own pace, with
  // no rush of missed frames, once its tab is in front again.
  test('keeps the game going behind another tab, and its pace when back in front',
       async (t) => {
         const player = await launchPlayerBrowser();
         try {
           const {page, problems} = await newPage(player.context);
           await prepareGame(page, 5);
           await page.goto(site.url);
           await presents(page, 2);
           const state = () => page.evaluate(() => ({visibility: document.visibilityState,
                                                      ticks: window.qpatrolTest.ticks}));
           // Polls over `ms` of the test's own clock.
           const pollsOver = async (ms) => {
             const start = (await state()).ticks;
             await new Promise((resolve) => setTimeout(resolve, ms));
             return (await state()).ticks - start;
           };
           // Until the page reports `visibility` (read from outside, since a
           // hidden page's own polling is what is throttled).
           const until = async (visibility) => {
             for (let i = 0; i < 100 && (await state()).visibility !== visibility; ++i) {
               await new Promise((resolve) => setTimeout(resolve, 100));
             }
             assert.equal((await state()).visibility, visibility);
           };
           await until('visible');
           // 60 polls are due in 2 s; a third of them is a bound a loaded machine keeps.
           const shown = await pollsOver(2000);
           assert.ok(shown >= 20, `${shown} polls in 2 s in front`);

           const other = await player.context.newPage();
           await other.goto('about:blank');
           await other.bringToFront();
           await until('hidden');
           const hidden = await pollsOver(3000);
           assert.ok(hidden >= 1, `${hidden} polls in 3 s behind another tab`);

           await page.bringToFront();
           await until('visible');
           const back = await pollsOver(2000);
           // Neither stopped nor making up for the frames it missed.
           assert.ok(back >= 20 && back <= 75, `${back} polls in 2 s back in front`);
           t.diagnostic(`polls: ${shown} in 2 s in front, ${hidden} in 3 s hidden, ${back} in 2 s ` +
                        'back in front');
           assert.deepEqual(problems, []);
         } finally {
           await player.close();
         }
       });
});
