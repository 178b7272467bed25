// Progress in the browser. The game's data folder (SDL's preference folder in emscripten's file
// system) is kept in IndexedDB: read back before the game starts, and written back after every
// save of the settings (Module.tmFlushStorage, called by the game), not on a timer.
//
// A flush writes what changed since the last one in a single transaction, made and committed
// in the call itself: emscripten's own sync first reads the whole store back, a few hundred
// milliseconds of callbacks between frames, and a tab closed meanwhile lost the save. The
// transaction is all or nothing, so one that fails (quota) leaves the last good copy there.
(function () {
  var folder = '/libsdl/Tumblemates/Tumblemates';
  var db = null;
  // What the store holds: path -> { node, timestamp } of the file as last written there.
  // Every save makes a new file and renames it over the old one, so a new node is a new
  // content even within the clock's millisecond.
  var stored = {};
  var quotaShown = false;
  var writing = 0;  // flushes made whose transaction has not yet finished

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

  // The folder as it is now: path -> { node, timestamp, entry maker }.
  function localFiles() {
    var files = {};
    var walk = [folder];
    while (walk.length) {
      var dir = walk.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = PATH.join2(dir, name);
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk.push(path);
        files[path] = { node: FS.lookupPath(path).node, timestamp: stat.mtime.getTime() };
      });
    }
    return files;
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('tm-storage');
    FS.syncfs(true, function (err) {
      if (err || !IDBFS.dbs[folder]) {
        // Private mode, or storage turned off: the game plays from an empty folder.
        try { FS.unmount(folder); } catch (e) { /* never mounted */ }
        FS.mkdirTree(folder);
        notice('Progress will not be kept: this browser does not allow saving here.');
      } else {
        db = IDBFS.dbs[folder];
        stored = localFiles();
      }
      removeRunDependency('tm-storage');
    });
  });

  Module['tmFlushStorage'] = function () {
    if (!db) return;
    var now = localFiles();
    var changed = Object.keys(now).filter(function (path) {
      var was = stored[path];
      return !was || was.node !== now[path].node || was.timestamp !== now[path].timestamp;
    }).sort();  // a folder before the files in it
    var gone = Object.keys(stored).filter(function (path) { return !now[path]; });
    if (!changed.length && !gone.length) return;
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      changed.forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          store.put(entry, path);
        });
      });
      gone.forEach(function (path) { store.delete(path); });
      if (transaction.commit) transaction.commit();
    } catch (e) {
      if (transaction) try { transaction.abort(); } catch (e2) { /* already over */ }
      failed();
      return;
    }
    // Transactions on one store finish in the order they were made, so the last to complete
    // holds the newest files.
    writing++;
    transaction.oncomplete = function () {
      writing--;
      stored = now;
      if (quotaShown) {
        quotaShown = false;
        notice('');
      }
    };
    transaction.onabort = function () {
      writing--;
      failed();
    };
  };

  // Every flush made so far has landed in the store, or been refused.
  Module['tmStorageSettled'] = function () { return writing === 0; };

  function failed() {
    quotaShown = true;
    notice('Could not save (storage full?): the progress saved before is kept.');
  }
})();
