// What the paced page costs against the same game run straight through
// (`make bench-web`): one fixed key script played in headless Chromium by the
// page as it ships (Asyncify, a timer sleep to every frame's deadline) and by
// the measuring build qpatrol-web-unpaced (the same game and backend, no
// sleep, no Asyncify), both with the same page around them. What is compared
// is the main thread's busy time over the same frames, from the poll of tick
// FIRST to the poll of tick FIRST + FRAMES:
//   - unpaced: the whole run is one call, so the time between the two polls;
//   - paced: the time spent inside timer callbacks between the two polls
//     (each callback resumes the game from its sleep, plays to the next sleep
//     and unwinds: Asyncify's whole cost), counted by a wrapper around
//     setTimeout installed before the game loads.
// The page is served cross-origin isolated, so that performance.now() counts
// in microseconds rather than in coarse steps.
//
//   node bench/web_asyncify.mjs [--builds DIR] [--runs N] [--frames N]
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, newPage, prepareGame, serveSite } from '../tests/web/support.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at < 0 ? fallback : args[at + 1];
};
const runs = Number(option('--runs', 3));
const frames = Number(option('--frames', 300));
const FIRST = 30;
const LAST = FIRST + frames;
// The keys: a turn, thrust and the shield ring by turns every ten frames, so
// that the sensor picture and the galaxy move; the self-destruct armed after
// the measured frames ends the game 256 frames later, which is what lets the
// unpaced run return to the page.
const SEED = 1766390400;
const KEYS = ['ArrowLeft', 'ArrowUp', 's', 'ArrowRight', 'ArrowUp', 's'];
const ARM = LAST + 5;

const isolated = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

async function play(browser, url) {
  const {page, problems} = await newPage(browser);
  await prepareGame(page, SEED);
  await page.addInitScript(({keys, arm, first, last}) => {
    // Busy time inside timer callbacks, read at any moment (also from inside one).
    let busy = 0;
    let since = null;
    const busyNow = () => busy + (since === null ? 0 : performance.now() - since);
    const setTimer = window.setTimeout;
    window.setTimeout = (callback, ms, ...rest) => setTimer(() => {
      const outer = since === null;
      if (outer) since = performance.now();
      try {
        callback(...rest);
      } finally {
        if (outer) {
          busy += performance.now() - since;
          since = null;
        }
      }
    }, ms);
    // Time spent drawing on the canvases (the same calls in both runs, but
    // the browser's cost for them differs between a page that paints between
    // frames and one that does not), kept apart from the game's own time.
    let drawing = 0;
    for (const name of ['putImageData', 'drawImage']) {
      const call = CanvasRenderingContext2D.prototype[name];
      CanvasRenderingContext2D.prototype[name] = function (...rest) {
        const start = performance.now();
        try {
          return call.apply(this, rest);
        } finally {
          drawing += performance.now() - start;
        }
      };
    }
    const hooks = window.qpatrolTest;
    const poll = hooks.poll;
    hooks.mark = {};
    // The part of the busy time spent inside the game (from the return of
    // one sleep to the call of the next), the rest being the timer's call,
    // Asyncify's unwinding to the page and its rewinding into the game.
    let inside = 0;
    let resumed = null;
    const insideNow = () => inside + (resumed === null ? 0 : performance.now() - resumed);
    hooks.poll = (tick) => {
      const asyncify = window.Asyncify;
      if (asyncify && !asyncify.measured) {
        asyncify.measured = true;
        resumed = performance.now();
        const handleSleep = asyncify.handleSleep;
        asyncify.handleSleep = (...rest) => {
          // Called once when a sleep starts and once when it has been rewound.
          const starting = asyncify.state === asyncify.State.Normal;
          if (starting && resumed !== null) {
            inside += performance.now() - resumed;
            resumed = null;
          }
          const value = handleSleep(...rest);
          if (!starting) resumed = performance.now();
          return value;
        };
      }
      poll(tick);
      if (tick === first || tick === last) hooks.mark[tick] = {wall: performance.now(),
                                                               busy: busyNow(), drawing,
                                                               inside: insideNow()};
      const key = tick === arm ? 'x' : (tick % 10 === 0 ? keys[(tick / 10) % keys.length] : null);
      if (key) {
        document.getElementById('view').dispatchEvent(
            new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
      }
    };
  }, {keys: KEYS, arm: ARM, first: FIRST, last: LAST});
  await page.goto(url);
  await page.waitForFunction((last) => window.qpatrolTest.mark[last], LAST,
                             {timeout: 60000 + frames * 100});
  const result = await page.evaluate(() => ({isolated: window.crossOriginIsolated,
                                              mark: window.qpatrolTest.mark,
                                              keylog: window.qpatrolTest.keylog}));
  await page.close();
  if (problems.length) throw new Error(`the page reported: ${problems.join('; ')}`);
  if (!result.isolated) throw new Error('the page is not cross-origin isolated');
  const a = result.mark[FIRST];
  const b = result.mark[LAST];
  const keys = JSON.stringify(result.keylog.filter((line) => line[0] < LAST));
  return {wall: b.wall - a.wall, busy: b.busy - a.busy, drawing: b.drawing - a.drawing,
          inside: b.inside - a.inside, keys};
}

const median = (values) => [...values].sort((x, y) => x - y)[Math.floor(values.length / 2)];

const builds = path.resolve(option('--builds', path.join(repo, 'build/web')));
const served = (folder) => serveSite({headers: isolated,
                                      from: {folder, files: ['qpatrol.js', 'qpatrol.wasm']}});
const paced = await serveSite({headers: isolated});
const noWait = await served(path.join(builds, 'no-wait'));
const unpaced = await served(path.join(builds, 'unpaced'));
const browser = await launchBrowser();
try {
  const ms = (t) => `${t.toFixed(2)} ms (${(1000 * t / frames).toFixed(1)} µs a frame)`;
  // For each build: the main thread's busy time, the part of it in the
  // canvas calls, and (with Asyncify) the part outside the game.
  const figures = {paced: [], noWait: [], unpaced: []};
  for (let run = 1; run <= runs; ++run) {
    const p = await play(browser, paced.url);
    const n = await play(browser, noWait.url);
    const u = await play(browser, unpaced.url);
    // The same game: the same keys read at the same ticks.
    for (const other of [n, u]) {
      if (other.keys !== p.keys) {
        throw new Error(`the runs read different keys: ${p.keys} and ${other.keys}`);
      }
    }
    u.busy = u.wall;
    u.inside = u.wall;
    for (const [name, f] of [['paced', p], ['no-wait', n], ['unpaced', u]]) {
      figures[name === 'no-wait' ? 'noWait' : name].push(f);
      console.log(`run ${run}, ${name}, ${frames} frames in ${(f.wall / 1000).toFixed(2)} s: busy ` +
                  `${ms(f.busy)}; in the canvas calls ${ms(f.drawing)}; the game without them ` +
                  `${ms(f.inside - f.drawing)}; outside the game (timer, unwinding, rewinding) ` +
                  `${ms(f.busy - f.inside)}`);
    }
  }
  const mid = (name, part) => median(figures[name].map(part));
  const busy = (f) => f.busy - f.drawing;
  const game = (f) => f.inside - f.drawing;
  const ratio = (name, part) => (mid(name, part) / mid('unpaced', part)).toFixed(3);
  console.log(`against the unpaced build, medians of ${runs} runs, the canvas calls left out: ` +
              `busy time paced ${ratio('paced', busy)}, no-wait ${ratio('noWait', busy)}; ` +
              `inside the game paced ${ratio('paced', game)}, no-wait ${ratio('noWait', game)}; ` +
              `with the canvas calls: paced ${ratio('paced', (f) => f.busy)}, no-wait ` +
              `${ratio('noWait', (f) => f.busy)}`);
} finally {
  await browser.close();
  await paced.close();
  await noWait.close();
  await unpaced.close();
}
