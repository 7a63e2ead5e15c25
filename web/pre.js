// Runs before the game starts: saves come from IndexedDB first, the address picks options.
Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];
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

Module['pitfolkSaves'] = { inFlight: false, again: false, done: 0, failed: 0, lastError: '' };

// Copies the save folder to IndexedDB; a request while one runs is served after it.
Module['pitfolkSyncSaves'] = function () {
  var saves = Module['pitfolkSaves'];
  if (saves.inFlight) {
    saves.again = true;
    return;
  }
  saves.inFlight = true;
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
      saves.again = false;
      Module['pitfolkSyncSaves']();
    }
  });
};

// The game's state, as a headless run reports it, with where the game's column lies on the
// page (view: x, y from the top-left, width, height in canvas pixels, and canvas pixels per
// CSS pixel). Buttons are in the column's pixels.
Module['pitfolkState'] = function () {
  var state = JSON.parse(UTF8ToString(Module['_pitfolk_state']()));
  state.view = Module['pitfolkView'];
  return state;
};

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
