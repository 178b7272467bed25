// The game under node reads its environment (TUMBLEMATES_DATA_DIR, TM_TRACE, …) as the
// desktop program does; emscripten's own environment would otherwise stand in for it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
// bench/web/measure: the heap's peak (wasm memory grows and never shrinks).
if (process.env['TM_WASM_HEAP']) {
  process.on('exit', function () {
    process.stderr.write('wasm heap: ' + (HEAP8.length / 1048576).toFixed(1) + ' MB\n');
  });
}
// SDL asks the browser for the preferred languages; node 20 has no navigator, so it gets one
// with the language of the environment, as SDL reads it on a desktop (LANG=C: none).
if (typeof navigator === 'undefined') {
  var tmLocale = (process.env['LC_ALL'] || process.env['LC_MESSAGES'] || process.env['LANG'] || '').split(/[.@]/)[0];
  globalThis.navigator = { languages: tmLocale && tmLocale !== 'C' && tmLocale !== 'POSIX' ? [tmLocale.replace('_', '-')] : [] };
}
