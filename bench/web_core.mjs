// Times the page's WebAssembly core under Node: one Encrypt and one Decrypt of the
// 10000-byte text of the native command driver, on an in-memory dialog, repeated;
// prints the medians in microseconds as JSON.
//   node bench/web_core.mjs PAGE_HTML [REPETITIONS]
import { webcrypto } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { performance } from 'node:perf_hooks';

const [pagePath, repetitionsArgument = '200'] = process.argv.slice(2);
if (!pagePath) {
  console.error('usage: node bench/web_core.mjs PAGE_HTML [REPETITIONS]');
  process.exit(2);
}
const repetitions = Number(repetitionsArgument);
const core = createRequire(import.meta.url)('../platform/web/tessarine_core.js');
const page = readFileSync(pagePath, 'utf8');
const template = JSON.parse(/<script type="application\/json" id="dialog-template">([^<]*)<\/script>/.exec(page)[1]);
const wasm = Buffer.from(/<script type="application\/octet-stream" id="core-wasm">([^<]*)<\/script>/.exec(page)[1].trim(), 'base64');
const { ids } = template;

// The command driver's text: '!' + (i * 7) % 90 for each of 10000 bytes.
let text = '';
for (let i = 0; i < 10000; i += 1) text += String.fromCharCode(33 + ((i * 7) % 90));

const boxes = new Map(template.controls.map((control) => [control.id, control.text]));
// A message stands for the result, so that a failed run shows as one.
const dialog = {
  getText: (id) => boxes.get(id),
  setText: (id, value) => boxes.set(id, value),
  showMessage: (id, message) => boxes.set(id, message),
};
const loaded = await core.loadTessarine(wasm, dialog, () => globalThis.crypto ?? webcrypto);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const encrypt = [];
const decrypt = [];
// A few rounds first, so that the engine has compiled the module at its top tier.
for (let round = -20; round < repetitions; round += 1) {
  boxes.set(ids.ID_PLAIN_TEXT, text);
  let start = performance.now();
  loaded.encrypt();
  const sealed = performance.now() - start;
  boxes.set(ids.ID_PLAIN_TEXT, '');
  start = performance.now();
  loaded.decrypt();
  const opened = performance.now() - start;
  if (boxes.get(ids.ID_PLAIN_TEXT) !== text) throw new Error('Decrypt did not restore the text');
  if (round >= 0) {
    encrypt.push(sealed * 1000);
    decrypt.push(opened * 1000);
  }
}
console.log(JSON.stringify({ node: process.versions.node, repetitions, encrypt: median(encrypt), decrypt: median(decrypt) }));
