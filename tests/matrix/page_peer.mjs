// The page's side of the cross-front-end matrix: the page's WebAssembly core under
// Node, on boxes that hold what the page's boxes hold (strings, LF line breaks).
//   node page_peer.mjs PAGE JOBS
// PAGE is the built tessarine.html, whose module is used exactly as the page
// carries it. Each line of JOBS is "seal|open INPUT OUTPUT PASSWORD_FILE
// PASSCODE_FILE"; the files hold UTF-8, and OUTPUT receives the result box as the
// module reads it: UTF-8 with CR LF line breaks.
import { webcrypto } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const core = createRequire(import.meta.url)(join(root, 'platform/web/tessarine_core.js'));
const [pagePath, jobsPath] = process.argv.slice(2);
if (!pagePath || !jobsPath) {
  console.error('usage: node page_peer.mjs PAGE JOBS');
  process.exit(2);
}

const page = readFileSync(pagePath, 'utf8');
const found = /<script type="application\/octet-stream" id="core-wasm">([^<]*)<\/script>/.exec(page);
if (!found) {
  console.error(`${pagePath} holds no module`);
  process.exit(2);
}
const wasm = Buffer.from(found[1].trim(), 'base64');
const template = JSON.parse(/<script type="application\/json" id="dialog-template">([^<]*)<\/script>/.exec(page)?.[1] ?? 'null');
const ids = template?.ids ?? {};

const utf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
const boxValue = (bytes) => utf8.decode(bytes).replace(/\r\n/g, '\n');
const firstLine = (path) => boxValue(readFileSync(path)).split('\n')[0];

const boxes = new Map();
const dialog = {
  getText: (controlId) => boxes.get(controlId) ?? '',
  setText: (controlId, value) => boxes.set(controlId, value),
  // The page shows a message beside the boxes; here it stands for the result.
  showMessage: (resultBoxId, message) => boxes.set(resultBoxId, message),
};
const tessarine = await core.loadTessarine(wasm, dialog, () => globalThis.crypto ?? webcrypto);

for (const line of readFileSync(jobsPath, 'utf8').split('\n')) {
  if (line === '') continue;
  const [command, input, output, passwordFile, passCodeFile] = line.split(' ');
  const seal = command === 'seal';
  boxes.set(ids.ID_PASSWORD, firstLine(passwordFile));
  boxes.set(ids.ID_PASSCODE, firstLine(passCodeFile));
  boxes.set(seal ? ids.ID_PLAIN_TEXT : ids.ID_ENCRYPTED_TEXT, boxValue(readFileSync(input)));
  if (seal) tessarine.encrypt();
  else tessarine.decrypt();
  writeFileSync(output, Buffer.from(core.boxBytes(dialog.getText(seal ? ids.ID_ENCRYPTED_TEXT : ids.ID_PLAIN_TEXT))));
}
