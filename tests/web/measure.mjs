// The web page's figures for bench/web.sh: the time from navigation to the first frame in headless
// Chromium; the longest frame of play (script time: the game's frame and its drawing calls) on
// the largest board, the median over three sessions of each session's worst frame (one with
// --quick); and the frames a phone shows: a minute of play (five seconds with --quick) on a page of
// 390x844 points at a device pixel ratio of 3, past the first level's hint, level after level in
// one page (each next level reached by the win card's Next), its median gap between frames and its
// longest. Prints one JSON object. Usage: node measure.mjs
// [--quick]; with DOUBLEROLL_WEB_FRAMES=1 each session's longest frames of play (index, script ms,
// drawing ms) and each phone level's longest gaps (index from the level's start, ms) go to stderr.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openGame, phone, phonePage, root, serve, stopServer, swipe, tap, tapButton } from './lib/browser.mjs';

const quick = process.argv.includes('--quick');
const runs = quick ? 1 : 5;
const largestBoard = 'levels/025.level';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const sessions = quick ? 1 : 3;
const playSeconds = quick ? 5 : 60;

// The swipes that win each level, from the desktop benchmark's minute of play: "# level N" and
// then its "swipe DIRECTION" lines.
function levelSolutions() {
  const solutions = {};
  let level = null;
  for (const line of readFileSync(join(root, 'bench/play/minute.script'), 'utf8').split('\n')) {
    const heading = /^# level (\d+)$/.exec(line);
    if (heading) solutions[(level = Number(heading[1]))] = [];
    else if (level !== null && line.startsWith('swipe ')) solutions[level].push(line.slice(6));
  }
  return solutions;
}

const swipes = { up: [0, -180, 'forward'], down: [0, 180, 'back'], left: [-180, 0, 'left'], right: [180, 0, 'right'] };

// Swipes a board's solution, each swipe waiting for the ball before it to come to rest.
async function playSolution(trace, touch, directions) {
  for (const direction of directions) {
    const [dx, dy, roll] = swipes[direction];
    const mark = trace.lines.length;
    const moved = trace.waitFor(new RegExp(`"ev":"move","dir":"${roll}"`), 10, `the swipe ${direction}`, mark);
    await swipe(touch, phone.width / 2 - dx / 2, phone.height / 2 - dy / 2, dx, dy, moved);
    // A switch on the way turns the ball and it rolls on: the slide ends at anything else.
    await trace.waitFor(/"ev":"slide_end","outcome":"(?!switch)/, 10, `the slide ${direction} ending`, mark);
  }
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// Level after level on a phone's screen at ratio 3, in one page, as a person plays: a tap on the
// title starts a level, its solution wins it, and the win card's Next, tapped where the game draws
// it, brings the title of the next. The frames are those from the tap to the win of every level
// from the second on (past the first level's hint). The page is never opened again: a player does
// not reload between levels, and a new page would pay the browser's compiles of the drawing anew.
async function minuteOnAPhone() {
  const solutions = levelSolutions();
  const { context, page, trace, touch } = await phonePage(browser, 3);
  const gaps = [];
  const scripts = [];
  try {
    await openGame(page, trace, site.url);
    let end = null;
    let titled = 0;
    for (let level = 1; solutions[level] && (end === null || Date.now() < end); ++level) {
      const from = trace.lines.length;
      await trace.waitFor(/"ev":"level_loaded"/, 30, `level ${level} on the title screen`, titled);
      const started = trace.waitFor(/"ev":"state".*"to":"Gameplay"/, 30, `the tap starting level ${level}`, from);
      await tap(touch, phone.width / 2, phone.height / 2);
      await started;
      if (level === 2) end = Date.now() + playSeconds * 1000;
      await page.evaluate(() => { window.doubleroll.history = []; });
      const won = trace.waitFor(/"ev":"state".*"to":"GameOverWin"/, 30, `level ${level} won`, from);
      await playSolution(trace, touch, solutions[level]);
      await won;
      const history = await page.evaluate(() => window.doubleroll.history);
      await page.evaluate(() => { window.doubleroll.history = null; });
      if (level > 1) {
        const levelGaps = history.slice(1).map((frame, i) => frame[2] - history[i][2]);
        gaps.push(...levelGaps);
        history.forEach((frame) => scripts.push(frame[0]));
        if (process.env.DOUBLEROLL_WEB_FRAMES)
          console.error(`phone level ${level}: ${levelGaps.length} gaps, longest (index, ms): ` + JSON.stringify(levelGaps.map((ms, i) => [i + 1, Number(ms.toFixed(1))]).sort((a, b) => b[1] - a[1]).slice(0, 4)));
      }
      titled = trace.lines.length;
      await tapButton(page, touch, 'Next', 30);
      await trace.waitFor(/"ev":"state".*"to":"Menu"/, 30, `the win card's Next after level ${level}`, titled);
    }
    return { phone_frames: gaps.length, phone_median_gap_ms: Number(quantile(gaps, 0.5).toFixed(2)),
      phone_longest_gap_ms: Number(Math.max(...gaps).toFixed(2)), phone_p99_gap_ms: Number(quantile(gaps, 0.99).toFixed(2)),
      phone_median_script_ms: Number(quantile(scripts, 0.5).toFixed(2)) };
  } finally {
    await context.close();
  }
}

// Plays the solver's shortest win of the largest board in a fresh profile part, as a person would,
// and answers the longest frame of play (script time) from the tap that starts the level to the win.
async function worstFrameOfAWin(session) {
  const { context, page, trace, touch } = await phonePage(browser);
  const from = trace.lines.length;
  await page.goto(`${site.url}?trace&seed=1&level=${encodeURIComponent(largestBoard)}`);
  await trace.waitFor(/"ev":"level_loaded"/, 60, 'the largest board on the title screen', from);
  const started = trace.waitFor(/"ev":"state".*"to":"Gameplay"/, 30, 'the tap starting the level', from);
  await tap(touch, phone.width / 2, phone.height / 2);
  await started;
  await page.evaluate(() => { window.doubleroll.resetLongest(); window.doubleroll.history = []; });
  // The solver's shortest win of that board (doubleroll-levels solve); screen-up rolls the ball
  // forward on the board, and each swipe waits for the ball before it to come to rest.
  await playSolution(trace, touch, ['up', 'left', 'down', 'down', 'right', 'down', 'left', 'up', 'right']);
  await trace.waitFor(/"ev":"state".*"to":"GameOverWin"/, 30, 'the largest board won', from);
  const longest = await page.evaluate(() => window.doubleroll.longestFrameMs);
  if (process.env.DOUBLEROLL_WEB_FRAMES) {
    const history = await page.evaluate(() => window.doubleroll.history);
    console.error(`session ${session + 1}: ` + JSON.stringify(history.map(([ms, draw], i) => [i, Number(ms.toFixed(1)), Number(draw.toFixed(1))]).sort((a, b) => b[1] - a[1]).slice(0, 12)));
  }
  await context.close();
  return longest;
}

const browser = await launch();
const site = await serve();
try {
  // Each run in a fresh profile part: nothing kept from the run before but the browser itself.
  const firsts = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page, trace } = await phonePage(browser);
    await openGame(page, trace, site.url);
    firsts.push(await page.evaluate(() => window.doubleroll.firstFrameMs));
    await context.close();
  }

  // One session's worst frame moves a lot from session to session (the browser compiles code the
  // first time it runs, and the win comes once a session), so the figure is the median of the
  // worst frames of several sessions, each in a fresh profile part.
  const worsts = [];
  for (let i = 0; i < sessions; ++i)
    worsts.push(await worstFrameOfAWin(i));
  if (process.env.DOUBLEROLL_WEB_FRAMES)
    console.error(`worst frame of each session: ${worsts.map((ms) => ms.toFixed(1)).join(', ')} ms`);
  const phoneFigures = await minuteOnAPhone();
  console.log(JSON.stringify({
    first_frame_ms: Number(median(firsts).toFixed(1)),
    longest_play_frame_ms: Number(median(worsts).toFixed(2)),
    ...phoneFigures,
  }));
} finally {
  await browser.close();
  await stopServer(site.server);
}
