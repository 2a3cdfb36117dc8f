// The page's side of the web frontend, run before the game's module starts: the data folder kept in
// the browser's storage, Web Audio, vibration, the back gesture, and the first-frame and frame-time
// figures and the buttons' places the page shows to tests and benchmarks (window.doubleroll).
/* global Module, FS */

var doublerollPage = (function () {
  'use strict';

  // The game's data folder lives in memory while the page runs; every file in it is kept in
  // localStorage under this prefix, byte for byte (one character per byte), so a save written by
  // the game reads back the same after a reload. localStorage rather than IndexedDB: it is written
  // at once, so the last save before the page goes is never lost to an unfinished transaction.
  var root = '/data';
  var prefix = 'doubleroll/data/';
  // The analytics reports grow with every game and the storage holds a few megabytes: they stay
  // for the page's session only, as does the game's lock file (the page's Web Lock stands for it).
  var sessionOnly = { 'analytics.jsonl': true, '.lock': true };

  var page = {};
  // history: set it to an array to have every frame's script time, drawing time and end (the
  // page's clock, in ms) pushed to it.
  // sounds, vibrations: how many clips were started and pulses given, as the browser took them.
  var stats = { firstFrameMs: null, frames: 0, longestFrameMs: 0, lastFrameMs: 0, history: null, sounds: 0, vibrations: 0 };
  window.doubleroll = stats;
  stats.resetLongest = function () { stats.longestFrameMs = 0; };

  function bytesToText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join('');
  }

  function textToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null; // storage refused (a private window, a policy): the game plays without keeping
    }
  }

  // [relative name, node] for every file under the folder.
  function walk(folder, relative, out) {
    var names;
    try {
      names = FS.readdir(folder);
    } catch (e) {
      return out;
    }
    names.forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      var rel = relative ? relative + '/' + name : name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) walk(path, rel, out);
      else if (FS.isFile(stat.mode)) out.push([rel, path, stat]);
    });
    return out;
  }

  function kept(name) {
    // A write in progress (".qxpp.tmp-<pid>-<n>") is not a file of the game's yet.
    return !sessionOnly[name] && !/(^|\/)\.[^/]*\.tmp-/.test(name);
  }

  // One tab writes the data at a time, as one game writes a data folder on the desktop: the first
  // tab holds a Web Lock for as long as it lives. Another tab plays but keeps nothing, and says so,
  // so it never overwrites the first one's save with its own older record. Without Web Locks (an
  // old browser) every tab writes, as before.
  var writer = true;
  stats.writer = true;

  function notice(text) {
    var note = document.getElementById('notice');
    if (!note) {
      note = document.createElement('div');
      note.id = 'notice';
      note.style.cssText = 'position:fixed;left:0;right:0;top:0;padding:0.6em 1em;text-align:center;' +
        'font:14px/1.4 "DejaVu Sans",sans-serif;color:#e8ecf4;background:rgba(20,24,34,0.85);z-index:1';
      document.body.appendChild(note);
    }
    note.textContent = text;
  }

  page.takeWriterLock = function () {
    if (!navigator.locks || !navigator.locks.request) return;
    Module.addRunDependency('doubleroll-writer');
    var settled = false;
    function settle() {
      if (settled) return;
      settled = true;
      Module.removeRunDependency('doubleroll-writer');
    }
    navigator.locks.request('doubleroll/data', { ifAvailable: true }, function (lock) {
      if (!lock) {
        writer = false;
        stats.writer = false;
        console.warn('doubleroll: the game is open in another tab, which keeps the save; this one plays without saving');
        notice('doubleroll is open in another tab: this one plays, but saves nothing. Close the other tab to keep your progress here.');
        settle();
        return undefined;
      }
      settle();
      // Held until the page goes.
      return new Promise(function () {});
    }).catch(function (e) {
      console.warn('doubleroll: no lock on the saved data (' + e + '); this tab saves as usual');
      settle();
    });
  };

  page.restore = function () {
    FS.mkdirTree(root);
    var store = storage();
    if (!store) return;
    for (var i = 0; i < store.length; ++i) {
      var key = store.key(i);
      if (!key || key.indexOf(prefix) !== 0) continue;
      var name = key.substring(prefix.length);
      if (!name || name.split('/').some(function (part) { return part === '' || part === '.' || part === '..'; }))
        continue;
      var path = root + '/' + name;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, textToBytes(store.getItem(key)));
    }
  };

  // Each atomic write of the game makes a new file (a new inode) renamed over the old one, and an
  // appended line changes the size: the list of names, inodes and sizes changes with every write.
  var lastSignature = null;
  var refusedWarned = {};

  // Copies set aside beside the save ("qxpp.unreadable-…", "qxpp.incomplete-…") are kept after the
  // files the game reads back.
  function setAside(name) {
    return /\.(unreadable|incomplete)-/.test(name) ? 1 : 0;
  }

  function keep(store, key, text) {
    try {
      if (store.getItem(key) !== text) store.setItem(key, text);
      return true;
    } catch (e) {
      return false;
    }
  }

  // A file the browser will not keep (a save too big for the quota, copied aside because it could
  // not be read) is told of once and left out; every other file, the new save first of all, is kept
  // all the same: one refused file never stops the rest from being saved.
  page.persist = function (now) {
    if (!writer) return;
    var store = storage();
    if (!store) return;
    var files = walk(root, '', []).filter(function (f) { return kept(f[0]); });
    var signature = files.map(function (f) { return f[0] + ':' + f[2].ino + ':' + f[2].size; }).join('|');
    if (!now && signature === lastSignature) return;
    files.sort(function (a, b) { return setAside(a[0]) - setAside(b[0]); });
    var present = {};
    var refused = [];
    files.forEach(function (f) {
      var key = prefix + f[0];
      present[key] = true;
      var text = bytesToText(FS.readFile(f[1]));
      if (!keep(store, key, text)) refused.push([f[0], key, text]);
    });
    try {
      var gone = [];
      for (var i = 0; i < store.length; ++i) {
        var key = store.key(i);
        if (key && key.indexOf(prefix) === 0 && !present[key]) gone.push(key);
      }
      gone.forEach(function (key) { store.removeItem(key); });
    } catch (e) {
      console.warn('doubleroll: the browser\'s storage cannot be tidied: ' + e);
    }
    // Once what the game deleted is gone, there may be room for what was refused.
    refused.forEach(function (r) {
      if (keep(store, r[1], r[2]) || refusedWarned[r[0]]) return;
      refusedWarned[r[0]] = true;
      console.warn('doubleroll: the browser has no room to keep ' + r[0] + '; the rest of the game\'s data is kept without it');
    });
    lastSignature = signature;
  };

  // Sound: browsers start an audio context only on a touch, a click or a key.
  var audio = null;
  var limiter = null;
  var clips = [];

  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      // Overlapping clips are kept within range as the desktop's mixer keeps them.
      limiter = audio.createDynamicsCompressor();
      limiter.threshold.value = -6;
      limiter.knee.value = 6;
      limiter.ratio.value = 12;
      limiter.attack.value = 0.002;
      limiter.release.value = 0.1;
      limiter.connect(audio.destination);
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startAudio, { capture: true, passive: true });
  });

  page.addClip = function (id, samples, count, rate) {
    clips[id] = { samples: new Float32Array(HEAPF32.subarray(samples >> 2, (samples >> 2) + count)), rate: rate, buffer: null };
  };

  page.playClip = function (id, volume) {
    var clip = clips[id];
    if (!clip || !audio || audio.state !== 'running') return;
    if (!clip.buffer) {
      clip.buffer = audio.createBuffer(1, clip.samples.length, clip.rate);
      clip.buffer.copyToChannel(clip.samples, 0);
    }
    var source = audio.createBufferSource();
    source.buffer = clip.buffer;
    var gain = audio.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(limiter);
    source.start();
    stats.sounds += 1;
  };

  // The desktop's rumble lengths, in milliseconds: light, medium, success, failure.
  var patterns = [35, 60, [80, 60, 140], [320]];
  page.vibrate = function (pulse) {
    if (navigator.vibrate && patterns[pulse] !== undefined) {
      try {
        if (navigator.vibrate(patterns[pulse])) stats.vibrations += 1;
      } catch (e) {
        // A browser may refuse before the first touch; the pulse is only lost.
      }
    }
  };

  function canvas() {
    return document.getElementById('canvas');
  }
  page.canvasLeft = function () { return canvas().getBoundingClientRect().left; };
  page.canvasTop = function () { return canvas().getBoundingClientRect().top; };

  // The browser's back gesture is the game's back key: one history entry of the page's own is kept
  // ahead, and going back from it is given to the game and the entry put back.
  var trapped = false;
  var leaving = false;
  function trapBack() {
    if (!history.pushState) return;
    history.pushState({ doubleroll: true }, '');
    trapped = true;
    window.addEventListener('popstate', function () {
      if (leaving) return;
      if (Module._doubleroll_back_key) Module._doubleroll_back_key();
      history.pushState({ doubleroll: true }, '');
    });
  }

  // The game has nowhere further back (its title screen): the page goes where the browser's back
  // would have taken it, past the entry of its own kept ahead. With nothing before the page,
  // nothing happens, as with the browser's own back.
  page.leave = function () {
    if (leaving) return;
    leaving = true;
    history.go(trapped ? -2 : -1);
    // Still here a moment later (no page before this one): the next back is the game's again.
    setTimeout(function () { leaving = false; }, 500);
  };

  // scriptMs: the whole frame's script time; drawMs: the part spent issuing the drawing.
  page.frameDone = function (scriptMs, drawMs) {
    stats.frames += 1;
    stats.lastFrameMs = scriptMs;
    if (stats.history) stats.history.push([scriptMs, drawMs, performance.now()]);
    if (scriptMs > stats.longestFrameMs) stats.longestFrameMs = scriptMs;
    if (stats.firstFrameMs === null) {
      stats.firstFrameMs = performance.now();
      var loading = document.getElementById('loading');
      if (loading) loading.hidden = true;
      trapBack();
      console.log('doubleroll: first frame ' + stats.firstFrameMs.toFixed(1) + ' ms after navigation');
    }
  };

  // Where the interface's button labelled `label` is on the page now, for tests and benchmarks to
  // tap it as a finger would, wherever the layout puts it: { x, y } its centre and { width,
  // height } its size in CSS pixels, `pressable` whether a tap there presses it yet (a card that
  // is still fading in takes none); null when no such button is on screen.
  stats.buttonPlace = function (label) {
    if (!Module._doubleroll_button_place) return null;
    var bytes = new TextEncoder().encode(label);
    var text = Module._malloc(bytes.length + 1);
    var place = Module._malloc(4 * 4);
    try {
      HEAPU8.set(bytes, text);
      HEAPU8[text + bytes.length] = 0;
      var found = Module._doubleroll_button_place(text, place);
      if (!found) return null;
      var at = place >> 2;
      return { x: HEAPF32[at], y: HEAPF32[at + 1], width: HEAPF32[at + 2], height: HEAPF32[at + 3], pressable: found === 2 };
    } finally {
      Module._free(place);
      Module._free(text);
    }
  };

  page.fail = function (line) {
    var loading = document.getElementById('loading');
    if (loading) {
      loading.hidden = false;
      loading.textContent = 'doubleroll cannot start: ' + line;
    }
  };

  // Leaving the page is quitting the game: it writes its save. A page brought back from the
  // browser's back-forward cache after that starts afresh, as a game opened again does.
  window.addEventListener('pagehide', function () {
    if (Module._doubleroll_page_hide) Module._doubleroll_page_hide();
  });
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) location.reload();
  });

  return page;
})();

Module.canvas = document.getElementById('canvas');
Module.preRun = (Module.preRun || []).concat([doublerollPage.takeWriterLock, doublerollPage.restore]);
