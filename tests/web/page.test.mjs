// The game in headless Chromium on a phone-sized touch page: the menu drawn, a level won by touch,
// the win card's Next tapped where the page places it, the back key, the save kept across reloads
// and written when the page is hidden, an unreadable save kept aside (and a new save kept when the
// copy aside cannot be), one tab writing at a time, undo from the keyboard and the stars kept, the
// board of the day, a broken configuration file refused, and the page started with the network cut.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openGame, pageFolder, phone, phonePage, root, serve, stopServer, swipe, tap, tapButton } from './lib/browser.mjs';
import { decodePng, hexColour, shareNear, variety } from './lib/png.mjs';

const shots = process.env.DOUBLEROLL_WEB_SHOTS || join(root, 'build-web/test-shots');
const saveKey = 'doubleroll/data/qxpp';
const centre = { x: phone.width / 2, y: phone.height / 2 };

let browser;
let site;

before(async () => {
  browser = await launch();
  site = await serve();
});

after(async () => {
  await browser?.close();
  if (site) await stopServer(site.server);
});

// A material's colour, read from the shipped assets, so a new palette needs no test change.
function themeColour(slot) {
  const config = JSON.parse(readFileSync(join(root, 'assets/_Configuration/AssetsConfiguration.json'), 'utf8'));
  const found = [];
  const walk = (value) => {
    if (value && typeof value === 'object') {
      for (const [key, inner] of Object.entries(value)) {
        if (key === slot && typeof inner === 'string') found.push(inner);
        walk(inner);
      }
    }
  };
  walk(config);
  assert.ok(found.length > 0, `no ${slot} in the assets configuration`);
  const materials = [];
  const collect = (value) => {
    if (value && typeof value === 'object') {
      for (const [key, inner] of Object.entries(value)) {
        if (key === found[0] && inner && typeof inner.color === 'string') materials.push(inner.color);
        collect(inner);
      }
    }
  };
  collect(config);
  assert.ok(materials.length > 0, `no colour for the material ${found[0]}`);
  return hexColour(materials[0]);
}

async function fresh() {
  return phonePage(browser);
}

test('the page draws the menu of level 1: not uniform, the board\'s colours where the board is', async () => {
  const { context, page, trace } = await fresh();
  try {
    await openGame(page, trace, site.url);
    await trace.waitFor(/"ev":"level_loaded","index":0/, 30, 'level 1 on the title screen');
    // A second of frames after the board is there, so its entrance has played.
    await page.waitForFunction(() => window.doubleroll.frames >= 90, null, { timeout: 60000 });
    const png = await page.screenshot();
    mkdirSync(shots, { recursive: true });
    writeFileSync(join(shots, 'menu.png'), png);

    const image = decodePng(png);
    assert.equal(`${image.width}x${image.height}`, `${phone.width}x${phone.height}`);
    const { colours, deviation } = variety(image);
    assert.ok(colours > 200, `the page shows only ${colours} colours`);
    assert.ok(deviation > 0.05, `the page is nearly uniform (deviation ${deviation.toFixed(3)})`);
    // Level 1's board sits across the middle of the portrait screen: the band there shows the
    // theme's floor and walls, lit, so only near the materials' own colours (and the browser's
    // software renderer differs a little from Mesa's).
    const top = Math.round(image.height * 0.4);
    const bottom = Math.round(image.height * 0.6);
    const floor = shareNear(image, top, bottom, themeColour('FloorMaterial'), 0.12);
    const wall = shareNear(image, top, bottom, themeColour('OuterWallMaterial'), 0.14);
    assert.ok(floor >= 0.02, `the floor colour is missing where the board is (${floor.toFixed(3)})`);
    assert.ok(wall >= 0.08, `the wall colour is missing where the board is (${wall.toFixed(3)})`);
    assert.deepEqual(trace.errors, []);
  } finally {
    await context.close();
  }
});

test('a tap starts level 1, a touch swipe rolls the ball and wins it, and a reload keeps the level', async () => {
  const { context, page, trace, touch } = await fresh();
  try {
    await openGame(page, trace, site.url);
    await trace.waitFor(/"ev":"level_loaded","index":0/, 30, 'level 1 on the title screen');
    const started = trace.waitFor(/"ev":"state".*"to":"Gameplay"/, 30, 'the tap starting level 1');
    await tap(touch, centre.x, centre.y);
    const from = await started;

    // Level 1 is one roll to the right, into the ball of the same number.
    const moved = trace.waitFor(/"ev":"move","dir":"right"/, 30, 'the swipe rolling the ball right', from);
    await swipe(touch, centre.x - 90, centre.y, 180, 0, moved);
    await trace.waitFor(/"ev":"merge"/, 30, 'the two balls merging', from);
    await trace.waitFor(/"ev":"state".*"to":"GameOverWin"/, 30, 'level 1 won', from);
    // The roll and the win were heard through Web Audio (started by the first touch) and felt.
    const { sounds, vibrations } = await page.evaluate(() => window.doubleroll);
    assert.ok(sounds > 0, 'no clip played through Web Audio');
    assert.ok(vibrations > 0, 'no haptic pulse reached navigator.vibrate');
    await page.waitForFunction((key) => {
      const text = localStorage.getItem(key);
      return text !== null && JSON.parse(atob(text)).Level >= 1;
    }, saveKey, { timeout: 30000 });

    const reloaded = trace.lines.length;
    await page.reload();
    await trace.waitFor(/^doubleroll: first frame/, 60, 'the first frame after the reload', reloaded);
    await trace.waitFor(/"name":"LevelPill\/LevelText","text":"Level 2"/, 30,
      'the menu of the reloaded page offering level 2', reloaded);
    assert.deepEqual(trace.errors, []);
  } finally {
    await context.close();
  }
});

// The benchmark's minute goes from level to level by the win card's Next, tapped where the page
// says the game draws it: on a phone's ratio of 3 the game's pixels are three to a CSS pixel and
// count up from the bottom, so a place worked out wrongly misses the button.
test('at a ratio of 3 the win card\'s Next, tapped where the page places it, brings the title of level 2', async () => {
  const { context, page, trace, touch } = await phonePage(browser, 3);
  try {
    await openGame(page, trace, site.url);
    await trace.waitFor(/"ev":"level_loaded","index":0/, 30, 'level 1 on the title screen');
    assert.equal(await page.evaluate(() => window.doubleroll.buttonPlace('Next')), null, 'Next placed on the title');
    const started = trace.waitFor(/"ev":"state".*"to":"Gameplay"/, 30, 'the tap starting level 1');
    await tap(touch, centre.x, centre.y);
    let from = await started;
    const won = trace.waitFor(/"ev":"state".*"to":"GameOverWin"/, 30, 'level 1 won', from);
    await swipe(touch, centre.x - 90, centre.y, 180, 0, won);
    from = trace.lines.length;
    const place = await tapButton(page, touch, 'Next');
    // The card's bottom, across the middle of the screen.
    assert.ok(Math.abs(place.x - centre.x) < 1, `Next placed at x ${place.x}`);
    assert.ok(place.y > centre.y && place.y < phone.height, `Next placed at y ${place.y}`);
    assert.ok(place.width > 100 && place.width < phone.width && place.height > 20, `Next ${place.width}x${place.height}`);
    await trace.waitFor(/"ev":"level_loaded","index":1/, 30, 'the tap on Next bringing level 2', from);
    await trace.waitFor(/"name":"LevelPill\/LevelText","text":"Level 2"/, 30, 'the title of level 2', from);
    assert.deepEqual(trace.errors, []);
  } finally {
    await context.close();
  }
});

test('Escape and the browser\'s back gesture are the back key: pause and resume in play, out of the page on the title', async () => {
  const { context, page, trace, touch } = await fresh();
  try {
    // A page before the game's, for the back on the title to go to.
    const before = `${site.url}manifest.webmanifest`;
    await page.goto(before);
    await openGame(page, trace, site.url);
    await trace.waitFor(/"ev":"level_loaded"/, 30, 'the title screen');
    const started = trace.waitFor(/"ev":"state".*"to":"Gameplay"/, 30, 'a tap starting the level', trace.lines.length);
    await tap(touch, centre.x, centre.y);
    await started;
    const pauseShown = /"ev":"panel","name":"Pause","shown":true/;
    const pauseHidden = /"ev":"panel","name":"Pause","shown":false/;
    for (const [what, back] of [
      ['Escape', () => page.keyboard.press('Escape')],
      ['the back gesture', () => page.evaluate(() => history.back())],
    ]) {
      let from = trace.lines.length;
      await back();
      await trace.waitFor(pauseShown, 30, `${what} in play opening the pause card`, from);
      from = trace.lines.length;
      await back();
      await trace.waitFor(pauseHidden, 30, `${what} on the pause card resuming`, from);
    }
    // Still the game's page: the back gesture in play did not leave it.
    assert.equal(new URL(page.url()).pathname, '/');
    // Won (level 1 is one roll to the right), back is Next: the title of level 2.
    let from = trace.lines.length;
    const won = trace.waitFor(/"ev":"state".*"to":"GameOverWin"/, 30, 'level 1 won', from);
    await swipe(touch, centre.x - 90, centre.y, 180, 0, won);
    from = trace.lines.length;
    await page.evaluate(() => history.back());
    await trace.waitFor(/"ev":"level_loaded","index":1/, 30, 'the back gesture on the win card as Next', from);
    assert.equal(new URL(page.url()).pathname, '/');
    // On the title back leaves, to the page before, as the browser's own back would.
    await page.evaluate(() => history.back());
    await page.waitForURL(before, { timeout: 30000 });
  } finally {
    await context.close();
  }
});

test('hiding the page pauses the game, which writes the save; showing it again resumes', async () => {
  const { context, page, trace } = await fresh();
  try {
    await openGame(page, trace, site.url);
    await trace.waitFor(/"ev":"level_loaded"/, 30, 'the title screen');
    await page.waitForFunction((key) => localStorage.getItem(key) !== null, saveKey, { timeout: 30000 });
    // Each write of the save makes a new file in the page's memory (a new inode) renamed over the old.
    const before = await page.evaluate(() => FS.stat('/data/qxpp').ino);
    await page.evaluate((key) => localStorage.removeItem(key), saveKey);

    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { value, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: value ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await trace.waitFor(/application pause/, 10, 'the hidden page pausing the game');
    const after = await page.evaluate(() => FS.stat('/data/qxpp').ino);
    assert.notEqual(after, before, 'the pause did not write the save');
    assert.ok(await page.evaluate((key) => localStorage.getItem(key) !== null, saveKey),
      'the save written on pause is not in the browser\'s storage');

    await setHidden(false);
    await trace.waitFor(/application resume/, 10, 'the shown page resuming the game');
  } finally {
    await context.close();
  }
});

test('an unreadable save is kept aside and the game starts from level 1', async () => {
  const { context, page, trace } = await fresh();
  try {
    // Any page of the site but the game's, which would write its own save when left.
    await page.goto(`${site.url}manifest.webmanifest`);
    const garbage = 'not a save\u0000\u00ff';
    await page.evaluate(([key, value]) => localStorage.setItem(key, value), [saveKey, garbage]);
    const from = trace.lines.length;
    await page.goto(`${site.url}?trace`);
    await trace.waitFor(/"name":"LevelPill\/LevelText","text":"Level 1"/, 60, 'the menu of level 1', from);
    await page.waitForFunction(() => Object.keys(localStorage).some((k) => k.startsWith('doubleroll/data/qxpp.unreadable-')),
      null, { timeout: 30000 });
    const kept = await page.evaluate(() => {
      const key = Object.keys(localStorage).find((k) => k.startsWith('doubleroll/data/qxpp.unreadable-'));
      return localStorage.getItem(key);
    });
    assert.equal(kept, garbage, 'the unreadable save was not kept byte for byte');
  } finally {
    await context.close();
  }
});

test('a save too big for the storage twice over is replaced by the new save, its copy kept when it fits or told of once', async () => {
  // Larger than any record, so the game sets it aside, and than half the browser's storage, so the
  // stored file and its copy cannot both be kept: the new save must go first, over the old one.
  const fill = async (page) => page.evaluate((key) => {
    let most = 0;
    for (let size = 1 << 20; size <= 64 << 20; size += 1 << 20) {
      try {
        localStorage.setItem(key, 'x'.repeat(size));
        most = size;
      } catch (e) {
        break;
      }
    }
    localStorage.setItem(key, 'x'.repeat(Math.floor(most * 0.6)));
    return Math.floor(most * 0.6);
  }, saveKey);
  const freshSave = async (page) => {
    await page.waitForFunction((key) => (localStorage.getItem(key) || '').length < 4096, saveKey, { timeout: 30000 });
    return page.evaluate((key) => atob(localStorage.getItem(key)), saveKey);
  };
  const aside = (page) => page.evaluate(() => {
    const key = Object.keys(localStorage).find((k) => k.startsWith('doubleroll/data/qxpp.unreadable-'));
    return key ? localStorage.getItem(key).length : 0;
  });
  {
    const { context, page, trace } = await fresh();
    try {
      await page.goto(`${site.url}manifest.webmanifest`);
      const size = await fill(page);
      const from = trace.lines.length;
      await page.goto(`${site.url}?trace`);
      await trace.waitFor(/kept it as \/data\/qxpp\.unreadable-/, 60, 'the large save set aside', from);
      assert.match(await freshSave(page), /"Level":0/, 'the fresh record was not kept');
      await page.waitForFunction(() => Object.keys(localStorage).some((k) => k.includes('qxpp.unreadable-')), null,
        { timeout: 30000 });
      assert.equal(await aside(page), size, 'the copy set aside was not kept whole');
    } finally {
      await context.close();
    }
  }
  {
    // A browser with no room at all for the copy: told once, and the new save kept all the same.
    const { context, page, trace } = await fresh();
    try {
      await page.addInitScript(() => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (String(key).includes('.unreadable-')) throw new DOMException('no room', 'QuotaExceededError');
          return setItem.call(this, key, value);
        };
      });
      await page.goto(`${site.url}manifest.webmanifest`);
      await page.evaluate((key) => localStorage.setItem(key, 'x'.repeat(2 << 20)), saveKey);
      const from = trace.lines.length;
      await page.goto(`${site.url}?trace`);
      await trace.waitFor(/no room to keep qxpp\.unreadable-/, 60, 'the refused copy told of', from);
      assert.match(await freshSave(page), /"Level":0/, 'the fresh record was not kept');
      await page.waitForFunction(() => window.doubleroll.frames >= 60, null, { timeout: 60000 });
      assert.equal(trace.lines.slice(from).filter((l) => /no room to keep/.test(l)).length, 1, 'told more than once');
      assert.equal(await aside(page), 0);
    } finally {
      await context.close();
    }
  }
});

test('a second tab plays without saving and says so, leaving the first tab\'s save alone', async () => {
  const { context, page, trace } = await fresh();
  try {
    await openGame(page, trace, site.url);
    await trace.waitFor(/"ev":"level_loaded","index":0/, 30, 'level 1 in the first tab');
    await page.waitForFunction((key) => localStorage.getItem(key) !== null, saveKey, { timeout: 30000 });
    const first = await page.evaluate((key) => localStorage.getItem(key), saveKey);
    const second = await context.newPage();
    const lines = [];
    second.on('console', (message) => lines.push(message.text()));
    await second.goto(`${site.url}?trace`);
    await second.waitForFunction(() => window.doubleroll && window.doubleroll.writer === false, null, { timeout: 60000 });
    await second.waitForFunction(() => (document.getElementById('notice') || {}).textContent, null, { timeout: 30000 });
    const note = await second.evaluate(() => document.getElementById('notice').textContent);
    assert.match(note, /open in another tab: this one plays, but saves nothing/);
    await second.waitForFunction(() => window.doubleroll.frames >= 30, null, { timeout: 60000 });
    // Hiding the second tab pauses its game, which writes its save in its own memory at once (a new
    // file, so a new inode), and would keep it in the browser's storage over the first tab's.
    const before = await second.evaluate(() => FS.stat('/data/qxpp').ino);
    await second.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await second.waitForFunction((ino) => FS.stat('/data/qxpp').ino !== ino, before, { timeout: 30000 });
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), saveKey), first);
    assert.ok(lines.some((l) => /open in another tab/.test(l)), 'the second tab did not say why it keeps nothing');
    assert.equal(await page.evaluate(() => window.doubleroll.writer), true);
  } finally {
    await context.close();
  }
});

// Level 2 is "up, then right". Played as "up", U (undo), "up", "right": the undo comes from the
// keyboard, the win rates three swipes, and the best is kept in its own stored value across a reload.
test('U undoes a swipe, and a win keeps its stars in a stored value of their own across a reload', async () => {
  const { context, page, trace, touch } = await fresh();
  try {
    await page.goto(`${site.url}manifest.webmanifest`);
    const record = '{"Level":1,"globalLevelDoneCount":0,"tutorialDone":false,"startingUnits":1,"coins":0,' +
      '"musicOn":true,"sfxOn":true,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0,"antiResurection":false}';
    await page.evaluate(([key, value]) => localStorage.setItem(key, btoa(value)), [saveKey, record]);
    await openGame(page, trace, site.url);
    await trace.waitFor(/"ev":"level_loaded","index":1/, 30, 'level 2 on the title screen');
    const started = trace.waitFor(/"ev":"state".*"to":"Gameplay"/, 30, 'the tap starting level 2');
    await tap(touch, centre.x, centre.y);
    const from = await started;
    const keyed = async (key, pattern, what, since) => {
      const seen = trace.waitFor(pattern, 30, what, since);
      await page.keyboard.press(key);
      return seen;
    };
    let at = await keyed('ArrowUp', /"ev":"slide_end"/, 'the ball rolling up', from);
    await trace.waitFor(/"ev":"text".*"name":"Swipes\/Text","text":"Swipes 1/, 30, 'the swipe counted', from);
    at = await keyed('KeyU', /"ev":"undo","swipes":1/, 'U undoing the swipe', at + 1);
    at = await keyed('ArrowUp', /"ev":"slide_end"/, 'the ball rolling up again', at + 1);
    await keyed('ArrowRight', /"ev":"state".*"to":"GameOverWin"/, 'level 2 won', at + 1);
    const starsKey = 'doubleroll/data/stars';
    await page.waitForFunction((key) => localStorage.getItem(key) !== null, starsKey, { timeout: 30000 });
    const kept = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), starsKey));
    assert.deepEqual(kept.levels['2'], { stars: 2, swipes: 3 });

    const reloaded = trace.lines.length;
    await page.reload();
    await trace.waitFor(/"name":"LevelPill\/LevelText","text":"Level 3"/, 60, 'the menu of level 3', reloaded);
    const again = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), starsKey));
    assert.deepEqual(again, kept);
    assert.deepEqual(trace.errors, []);
  } finally {
    await context.close();
  }
});

test('Daily on the title screen plays the board of the day the address names, its par on the HUD', async () => {
  const { context, page, trace, touch } = await fresh();
  try {
    const from = trace.lines.length;
    await page.goto(`${site.url}?trace&date=2027-01-03`);
    await trace.waitFor(/^doubleroll: first frame/, 60, 'the first frame of the page', from);
    await trace.waitFor(/"ev":"level_loaded","index":0/, 30, 'level 1 on the title screen', from);
    // The Daily button stands on Levels in the bottom-left corner: 24 reference pixels in, its 200x90
    // box 126 up, on a canvas scaled by the screen's smaller side.
    const k = phone.width / 1080;
    // The button answers once the title screen has faded in: tap until the day's board is told.
    const daily = /"ev":"daily","date":"2027-01-03","seed":20270103,"par":\d+/;
    let at = -1;
    for (let i = 0; i < 40 && at < 0; ++i) {
      await tap(touch, (24 + 100) * k, phone.height - (126 + 45) * k);
      at = await trace.waitFor(daily, 0.5, 'the board of 2027-01-03', from).catch(() => -1);
    }
    assert.ok(at >= 0, 'Daily never played the board of 2027-01-03');
    const par = JSON.parse(trace.lines[at].slice(trace.lines[at].indexOf('{'))).par;
    await trace.waitFor(/"ev":"state".*"to":"Gameplay"/, 30, 'the day\'s board started', at);
    await trace.waitFor(/"name":"LevelPanel\/LevelText","text":"Daily"/, 30, 'the HUD naming it', at);
    await trace.waitFor(new RegExp(`"name":"Swipes/Text","text":"Swipes 0 · ★★★ ${par}"`), 30, 'its par', at);
    const save = await page.evaluate((key) => localStorage.getItem(key), saveKey);
    assert.equal(JSON.parse(atob(save)).Level, 0, 'the daily moves nobody\'s level');
    assert.deepEqual(trace.errors, []);
  } finally {
    await context.close();
  }
});

test('a broken configuration file stops the page with the one line naming it', async () => {
  const { context, page, trace } = await fresh();
  try {
    // The packed assets as the server sends them, but with one value of the gameplay configuration
    // of the wrong kind (text where a number belongs), the same length so every offset holds.
    const script = readFileSync(join(pageFolder, 'doubleroll.js'), 'utf8');
    const entry = script.match(/"filename":"\/assets\/_Configuration\/GameplayConfiguration\.json","start":(\d+),"end":(\d+)/);
    assert.ok(entry, 'the package lists no gameplay configuration');
    const [start, end] = [Number(entry[1]), Number(entry[2])];
    await page.route('**/doubleroll.data', async (route) => {
      const response = await route.fetch();
      const body = Buffer.from(await response.body());
      const text = body.subarray(start, end).toString('latin1');
      const broken = text.replace(/"SwipeMinDistance": *80\.0/, (found) => found.replace('80.0', '"80"'));
      assert.notEqual(broken, text, 'the configuration has no "SwipeMinDistance": 80.0 to break');
      body.write(broken, start, 'latin1');
      await route.fulfill({ response, body });
    });
    await page.goto(site.url);
    const line = await trace.waitFor(/^doubleroll: .*GameplayConfiguration.*SwipeMinDistance/, 60,
      'the line naming the broken file and key');
    assert.ok(trace.lines[line].length < 300, `not one short line: ${trace.lines[line]}`);
    await page.waitForFunction(() => document.getElementById('loading').textContent.startsWith('doubleroll cannot start'),
      null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.doubleroll.frames), 0, 'the game ran frames on a broken file');
  } finally {
    await context.close();
  }
});

test('after the first visit the service worker starts the game with the network cut', async () => {
  const own = await serve();
  const { context, page, trace } = await fresh();
  try {
    await openGame(page, trace, own.url);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null,
      { timeout: 60000 });
    // The server is gone and the browser offline: only the kept copy can start the game now.
    await stopServer(own.server);
    await context.setOffline(true);
    const from = trace.lines.length;
    await page.reload();
    await trace.waitFor(/^doubleroll: first frame/, 60, 'the first frame with the network cut', from);
    await trace.waitFor(/"ev":"level_loaded"/, 30, 'the title screen with the network cut', from);
  } finally {
    await context.close();
  }
});
