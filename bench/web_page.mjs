// Measures the game's web page in headless Chromium (`make bench-web`): the
// intervals between presents over SECONDS of play, with the help screen up,
// and in play behind another tab, the CPU time the page's renderer process
// used meanwhile, the time from the start of the page's load to its first
// frame, and the sizes of what the server sends. With --screenshots DIR it also writes the page at two window
// sizes (docs/web-*.png).
//
//   node bench/web_page.mjs [--seconds N] [--window WIDTHxHEIGHT] [--screenshots DIR]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {
  SITE, launchBrowser, launchPlayerBrowser, newPage, prepareGame, serveSite,
} from '../tests/web/support.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at < 0 ? fallback : args[at + 1];
};
const seconds = Number(option('--seconds', 10));
const screenshots = option('--screenshots', null);
const [windowWidth, windowHeight] = option('--window', '1400x1000').split('x').map(Number);

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(p / 100 * sorted.length) - 1)];
}

// CPU seconds (user + system) of every Chromium renderer process started by
// this program (other browsers on the machine are not counted).
function rendererCpu() {
  const ticks = 100;  // USER_HZ on Linux
  const processes = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      processes.set(Number(pid), {
        parent: Number(fields[1]),
        cpu: (Number(fields[11]) + Number(fields[12])) / ticks,
        renderer: fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer'),
      });
    } catch {
      continue;
    }
  }
  const ours = (pid) => {
    for (let p = pid; p > 1; p = processes.get(p)?.parent ?? 0) {
      if (p === process.pid) return true;
    }
    return false;
  };
  const total = {};
  for (const [pid, info] of processes) {
    if (info.renderer && ours(pid)) total[pid] = info.cpu;
  }
  return total;
}

function cpuSince(before) {
  const after = rendererCpu();
  let used = 0;
  for (const [pid, cpu] of Object.entries(after)) used += cpu - (before[pid] || 0);
  return used;
}

// Presents and renderer CPU over `seconds` from now.
async function measure(page, label) {
  const start = await page.evaluate(() => window.qpatrolTest.presentTimes.length);
  const cpu = rendererCpu();
  const metrics = await page.context().newCDPSession(page);
  await metrics.send('Performance.enable');
  const taskBefore = (await metrics.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
  await page.waitForTimeout(seconds * 1000);
  const taskAfter = (await metrics.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
  const used = cpuSince(cpu);
  const times = await page.evaluate((n) => window.qpatrolTest.presentTimes.slice(n), start);
  const intervals = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const span = (times.at(-1) - times[0]) / 1000;
  console.log(`${label}: ${times.length} presents in ${span.toFixed(2)} s ` +
              `(${((times.length - 1) / span).toFixed(2)} per second); intervals median ` +
              `${percentile(intervals, 50).toFixed(2)} ms, p99 ${percentile(intervals, 99).toFixed(2)}` +
              ` ms, max ${intervals.at(-1).toFixed(2)} ms; renderer CPU ${used.toFixed(2)} s ` +
              `(${(100 * used / seconds).toFixed(1)} % of one core), main thread busy ` +
              `${(100 * (taskAfter - taskBefore) / seconds).toFixed(1)} %`);
}

function sizes() {
  for (const name of ['qpatrol.wasm', 'qpatrol.js', 'page.js', 'index.html', 'page.css']) {
    const data = fs.readFileSync(path.join(SITE, name));
    console.log(`${name}: ${data.length} bytes, ${zlib.gzipSync(data, {level: 9}).length} ` +
                'gzipped');
  }
}

const site = await serveSite();
const browser = await launchBrowser();
try {
  sizes();
  const {page, problems} = await newPage(browser, {viewport: {width: windowWidth,
                                                             height: windowHeight}});
  await prepareGame(page, 1766390400);
  await page.goto(site.url);
  await page.waitForFunction(() => window.qpatrolTest.presents >= 1);
  const scale = await page.evaluate(() => document.getElementById('view').dataset.scale);
  console.log(`window ${windowWidth} x ${windowHeight}: scale ${scale}`);
  const load = await page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    return {first: window.qpatrolTest.presentTimes[0], loaded: navigation.loadEventEnd,
            ready: navigation.domContentLoadedEventEnd};
  });
  console.log(`load: DOM ready ${load.ready.toFixed(1)} ms, load event ${
    load.loaded.toFixed(1)} ms, first frame ${load.first.toFixed(1)} ms after the page's load began`);
  // In play: thrust now and then so that the sensor picture moves.
  const thrust = setInterval(() => page.keyboard.press('ArrowUp').catch(() => {}), 500);
  await measure(page, 'in play');
  clearInterval(thrust);
  await page.keyboard.press('?');
  await measure(page, 'help screen');
  if (problems.length) console.log('problems:', problems);
  await page.close();

  // In play behind another tab of the same window, in Chromium as a player
  // runs it (Playwright's launch keeps every page visible and unthrottled).
  const player = await launchPlayerBrowser();
  try {
    const {page: hidden, problems: hiddenProblems} = await newPage(player.context);
    await hidden.setViewportSize({width: windowWidth, height: windowHeight});
    await prepareGame(hidden, 1766390400);
    await hidden.goto(site.url);
    await hidden.waitForFunction(() => window.qpatrolTest.presents >= 1);
    const front = await player.context.newPage();
    await front.goto('about:blank');
    await front.bringToFront();
    for (let i = 0; i < 50; ++i) {
      if (await hidden.evaluate(() => document.visibilityState) === 'hidden') break;
      await front.waitForTimeout(100);
    }
    console.log(`behind another tab: the page is ${
      await hidden.evaluate(() => document.visibilityState)}`);
    await measure(hidden, 'in play, hidden');
    if (hiddenProblems.length) console.log('problems:', hiddenProblems);
  } finally {
    await player.close();
  }

  if (screenshots) {
    fs.mkdirSync(screenshots, {recursive: true});
    for (const [width, height] of [[800, 600], [1400, 1000]]) {
      const {page: shot} = await newPage(browser, {viewport: {width, height}});
      await prepareGame(shot, 1766390400);
      await shot.goto(site.url);
      await shot.waitForFunction(() => window.qpatrolTest.presents >= 30);
      const scale = await shot.evaluate(() => document.getElementById('view').dataset.scale);
      const file = path.join(screenshots, `web-${width}x${height}.png`);
      await shot.screenshot({path: file});
      console.log(`${file}: ${width} x ${height}, scale ${scale}`);
      await shot.close();
    }
  }
} finally {
  await browser.close();
  await site.close();
}
