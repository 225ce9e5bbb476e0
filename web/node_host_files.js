// Under node (the headless runner, `node skivo.js --headless ...`) the game
// sees the host's own files, as the native binary does: every folder at the
// top of the host's file system is mounted at the same place, and the working
// directory is the shell's. The game's packed files stay where the loader puts
// them (/skivo), next to this file. In a browser this does nothing.
if (typeof process === 'object' && typeof process.versions === 'object' && process.versions.node) {
  var skivoHostPath = require('path');
  if (!Module['locateFile']) {
    Module['locateFile'] = function (name) { return skivoHostPath.join(__dirname, name); };
  }
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var hostFs = require('fs');
    // The game's own tree, and the devices emscripten provides (standard input
    // and output among them), are kept.
    var kept = { skivo: true, dev: true, proc: true, sys: true };
    hostFs.readdirSync('/').forEach(function (name) {
      if (kept[name]) return;
      var where = '/' + name;
      try {
        if (!hostFs.statSync(where).isDirectory()) return;
      } catch (e) {
        return;  // a dangling link or an unreadable entry
      }
      try { FS.mkdir(where); } catch (e) { /* there already (/tmp, /home) */ }
      FS.mount(NODEFS, { root: where }, where);
    });
    FS.chdir(process.cwd());
  });
}
