// Runs before the game starts: saves come from IndexedDB first, the address picks options.
Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];
// Canvas pixels per CSS pixel, at most 2: a phone of 3 then draws 2.25 times fewer pixels,
// which the eye hardly sees on a field of small figures and the GPU (or a software one) does.
if (typeof window !== 'undefined' && window.devicePixelRatio > 2) window.devicePixelRatio = 2;
(function () {
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  Module['arguments'].push('--data-dir', '/saves');
  if (query.has('fps')) Module['arguments'].push('--show-fps');
  // The keyboard's development keys (space and w win at once): never on a player's page.
  if (query.has('dev')) Module['arguments'].push('--dev');
  if (query.get('cohort')) Module['arguments'].push('--cohort', query.get('cohort'));
  // Every animation frame instead of the game's target rate: for measuring.
  Module['pitfolkUncapped'] = query.has('uncapped');
})();

Module['pitfolkSaves'] = {
  inFlight: false, again: false, againNow: false, timer: null, lastStartMs: -1e9,
  requested: 0, done: 0, failed: 0, lastError: ''
};

// Copies the save folder to IndexedDB. The store commits often while the crowd is held; a
// copy is about the whole file, so it is made at most once a second, and at once (NOW) when
// the page is being hidden or left. A request while one runs is served after it.
Module['pitfolkSyncSaves'] = function (now) {
  var saves = Module['pitfolkSaves'];
  saves.requested++;
  if (saves.inFlight) {
    saves.again = true;
    saves.againNow = saves.againNow || !!now;
    return;
  }
  if (now) {
    if (saves.timer !== null) clearTimeout(saves.timer);
    saves.timer = null;
    startSaveCopy();
    return;
  }
  if (saves.timer !== null) return;
  var wait = Math.max(0, saves.lastStartMs + 1000 - performance.now());
  saves.timer = setTimeout(function () {
    saves.timer = null;
    startSaveCopy();
  }, wait);
};

function startSaveCopy() {
  var saves = Module['pitfolkSaves'];
  saves.inFlight = true;
  saves.lastStartMs = performance.now();
  FS.syncfs(false, function (err) {
    saves.inFlight = false;
    if (err) {
      saves.failed++;
      saves.lastError = String(err);
      console.warn('pitfolk: saving to IndexedDB failed: ' + err);
    } else {
      saves.done++;
    }
    if (saves.again) {
      var now = saves.againNow;
      saves.again = saves.againNow = false;
      saves.requested--;
      Module['pitfolkSyncSaves'](now);
    }
  });
}

// The game's state, as a headless run reports it, with where the game's column lies on the
// page (view: x, y from the top-left, width, height in canvas pixels, and canvas pixels per
// CSS pixel). Buttons are in the column's pixels.
Module['pitfolkState'] = function () {
  var state = JSON.parse(UTF8ToString(Module['_pitfolk_state']()));
  state.view = Module['pitfolkView'];
  return state;
};

// The frame figures, read when asked: the game's frames make no calls into this script.
// Defined before the game runs (the runtime copies Module's fields once at its start).
Module['preRun'].push(function () {
  ['pitfolkFrames', 'pitfolkFps', 'pitfolkGameMs', 'pitfolkDrawMs'].forEach(function (name, which) {
    Object.defineProperty(Module, name, {
      configurable: true,
      get: function () { return Module['_pitfolk_frame_figure'] ? Module['_pitfolk_frame_figure'](which) : 0; }
    });
  });
});

// The safe area's inset on one side (0 left, 1 top, 2 right, 3 bottom) in CSS pixels.
Module['pitfolkSafeInset'] = function (side) {
  var probe = document.getElementById('safe-area');
  if (!probe) return 0;
  var style = getComputedStyle(probe);
  var value = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom][side];
  return parseFloat(value) || 0;
};

Module['preRun'].push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('pitfolk-saves');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (private modes) the game still plays, without keeping its saves.
    if (err) console.warn('pitfolk: saves could not be loaded from IndexedDB: ' + err);
    removeRunDependency('pitfolk-saves');
  });
});
