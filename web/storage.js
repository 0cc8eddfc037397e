// The game's data folder in the browser: SDL's per-user folder (/libsdl/...) lives in the page's
// memory and is kept in IndexedDB. It is read back from IndexedDB before the game starts (the
// store opens after that), and copied to it after every commit of the store
// (Module.tarvonaFlushStorage, called by store_flush_web.cpp) and when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = '/libsdl';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  Module.addRunDependency('tarvona-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('storage: could not read the saved game back (' + err + '); starting afresh');
    Module.removeRunDependency('tarvona-storage');
  });

  // One copy at a time; commits made while one runs get one more copy after it. The copy starts
  // once the running code has returned to the page, so the commit that asked for it is complete.
  var running = false, again = false;
  Module.tarvonaStorageFlushes = 0;
  function flush() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('storage: could not save to IndexedDB (' + err + ')');
      else Module.tarvonaStorageFlushes++;
      if (again) { again = false; flush(); }
    });
  }
  Module.tarvonaFlushStorage = function () { setTimeout(flush, 0); };
  Module.tarvonaStorageIdle = function () { return !running && !again; };
  document.addEventListener('visibilitychange', function () { if (document.hidden) flush(); });
  window.addEventListener('pagehide', flush);
});
