// Progress in the browser. The game's data folder (SDL's preference folder in emscripten's file
// system) is kept in IndexedDB: read back before the game starts, and written back after every
// save of the settings (Module.tmFlushStorage, called by the game), not on a timer, so closing
// the tab right after a save keeps it. IndexedDB writes one transaction per flush, so a flush
// that fails (quota) leaves the last good copy there.
(function () {
  var folder = '/libsdl/Tumblemates/Tumblemates';
  var mounted = false, flushing = false, again = false, quotaShown = false;

  function notice(text) {
    console.warn('tumblemates: ' + text);
    if (typeof document === 'undefined') return;
    var box = document.getElementById('tm-storage-notice');
    if (!box) {
      box = document.createElement('div');
      box.id = 'tm-storage-notice';
      box.setAttribute('role', 'status');
      box.style.cssText = 'position:fixed;left:0;right:0;top:0;padding:8px 12px;z-index:10;' +
        'font:14px sans-serif;color:#fff;background:rgba(0,0,0,0.7);text-align:center;pointer-events:none';
      (document.body || document.documentElement).appendChild(box);
    }
    box.textContent = text;
    box.style.display = text ? 'block' : 'none';
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('tm-storage');
    FS.syncfs(true, function (err) {
      if (err) {
        // Private mode, or storage turned off: the game plays from an empty folder.
        FS.unmount(folder);
        notice('Progress will not be kept: this browser does not allow saving here.');
      } else {
        mounted = true;
      }
      removeRunDependency('tm-storage');
    });
  });

  Module['tmFlushStorage'] = function () {
    if (!mounted) return;
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) {
        quotaShown = true;
        notice('Could not save (storage full?): the progress saved before is kept.');
      } else if (quotaShown) {
        quotaShown = false;
        notice('');
      }
      if (again) { again = false; Module['tmFlushStorage'](); }
    });
  };
})();
