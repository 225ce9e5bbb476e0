// Under node, the .wasm beside this script is read from the file: this
// emscripten hands it to fetch() whenever there is one, and node's fetch()
// takes no file paths. In a browser this does nothing.
if (typeof process === 'object' && typeof process.versions === 'object' && process.versions.node &&
    !Module['wasmBinary']) {
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
