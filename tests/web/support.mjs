// Shared by the web tests: the built page and its parts, the page's core on an
// in-memory dialog under Node, the native peer, and the texts of the messages.
import { execFileSync } from 'node:child_process';
import { webcrypto } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const webBuild = process.env.TESSARINE_WEB_BUILD ?? join(root, 'build/web');
export const pagePath = join(webBuild, 'tessarine.html');
// The command-line companion, or the in-memory peer where the companion is not built.
export const nativePeer = process.env.TESSARINE_NATIVE_PEER ?? join(root, 'build/h-web-native/tests/web/tessarine-web-peer');

export const core = createRequire(import.meta.url)(join(root, 'platform/web/tessarine_core.js'));
export const template = JSON.parse(readFileSync(join(webBuild, 'dialog_template.json'), 'utf8'));
export const ids = template.ids;
// The template's text boxes: single-line, masked and multi-line.
export const isTextBox = (control) => ['SingleLine', 'Masked', 'MultiLine'].includes(control.kind);

// The module exactly as the page carries it.
export function pageWasm() {
  const page = readFileSync(pagePath, 'utf8');
  const found = /<script type="application\/octet-stream" id="core-wasm">([^<]*)<\/script>/.exec(page);
  if (!found) throw new Error('the page holds no module');
  return Buffer.from(found[1].trim(), 'base64');
}

// Boxes as the page holds them: strings with LF line breaks, starting with the
// template's texts; the messages the commands show beside them, in order.
export class MemoryBoxes {
  constructor() {
    this.values = new Map(template.controls.map((control) => [control.id, control.text]));
    this.messages = [];
  }
  getText(controlId) {
    return this.values.get(controlId);
  }
  setText(controlId, value) {
    this.values.set(controlId, value);
  }
  showMessage(resultBoxId, message) {
    this.messages.push({ box: resultBoxId, text: message });
  }
  // The messages shown since the last call.
  takeMessages() {
    return this.messages.splice(0);
  }
}

// A message as the page's message area shows it: each paragraph (the parts between
// blank lines) on one line, without the tabs and line breaks of a box.
export const messageParagraphs = (text) =>
  text
    .split(/\n\s*\n/)
    .map((part) => part.replace(/\s+/g, ' ').trim())
    .filter((part) => part !== '');

// The Web Crypto object of the Node at hand, where the page has window.crypto: a
// global from Node 19 on, only the crypto module's webcrypto in Node 18.
export const webCrypto = globalThis.crypto ?? webcrypto;

// The page's core on the boxes; it draws from Node's Web Crypto unless the test
// gives it another random source.
export async function loadCore(boxes, randomSource = () => webCrypto) {
  return core.loadTessarine(pageWasm(), boxes, randomSource);
}

// What the page shows for a message of the core: its CR LF as LF.
export const shown = (text) => text.replaceAll('\r\n', '\n');

// The same messages where the bytes counted are more than the characters.
export const checkBytesMessage = {
  plain: (bytes, characters) =>
    shown(`\r\n\tText-to-Encrypt contains ${bytes} bytes (${characters} characters).\r\n\r\n\tText-to-Encrypt must be between 1 and 10000 bytes.\r\n`),
  password: (bytes, characters) =>
    shown(`\r\n\tPassword contains ${bytes} bytes (${characters} characters).\r\n\r\n\tPassword must be between 8 and 22 bytes in length.\r\n`),
  passCode: (bytes, characters) =>
    shown(`\r\n\tPassCode contains ${bytes} bytes (${characters} characters).\r\n\r\n\tPassCode must be 4 bytes in length.\r\n`),
};
export const checkMessage = {
  plain: (n) =>
    shown(`\r\n\tText-to-Encrypt contains ${n} Characters.\r\n\r\n\tText-to-Encrypt must be between 1 and 10000 characters.\r\n`),
  encrypted: (n) =>
    shown(`\r\n\tEncrypted-Text contains ${n} Characters.\r\n\r\n\tEncrypted-Text must be between 1 and 30000 characters.\r\n`),
  password: (n) =>
    shown(`\r\n\tPassword contains ${n} Characters.\r\n\r\n\tPassword must be between 8 and 22 characters in length.\r\n`),
  passCode: (n) => shown(`\r\n\tPassCode contains ${n} Characters.\r\n\r\n\tPassCode must be 4 characters in length.\r\n`),
};
export const alteredMessage = shown(
  '\r\n\r\n\tThe Encrypted-Text has been altered or\r\n\tPassword or PassCode is incorrect and\r\n\tshould not be trusted.',
);
export const tooShortMessage = shown('\r\n\r\n\tThe Encrypted-Text is too short.');
export const noHandleMessage = shown('\r\n\r\n\tNo Handle from CryptAcsquireContext.');
export const noRandomMessage = shown('\r\n\r\n\tUnable to generate Random Digits.');

export const ruleLine = '- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -';
export const nameLine = 'Tessarine 00 - 2000';

// The bytes that cross the dialog interface for a box value: UTF-8, CR LF.
export const crlfBytes = (value) => Buffer.from(core.boxBytes(value));

// The line-break cases of the table that every front end shares, as bytes:
// [{ name, text, normalized }], normalized with every line break as CR LF.
export function lineBreakCases() {
  const table = readFileSync(join(root, 'tests/vectors/text/line-breaks-and-utf8.txt'), 'utf8');
  const cases = [];
  let section = '';
  let record = {};
  for (const raw of `${table}\n`.split('\n')) {
    const line = raw.trim();
    if (line.startsWith('[')) section = line;
    const field = /^(\w+)\s*=\s*(.*)$/.exec(line);
    if (section === '[LINE BREAKS]' && field) {
      record[field[1]] = field[1] === 'Name' ? field[2] : Buffer.from(field[2], 'hex');
    }
    if (line === '' && record.Normalized) {
      cases.push({ name: record.Name, text: record.Text, normalized: record.Normalized });
      record = {};
    }
  }
  return cases;
}

function withFiles(files, run) {
  const folder = mkdtempSync(join(tmpdir(), 'tessarine-web-'));
  try {
    const paths = {};
    for (const [name, bytes] of Object.entries(files)) {
      paths[name] = join(folder, name);
      writeFileSync(paths[name], bytes, { mode: 0o600 });
    }
    return run(paths);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A credential file's bytes: a string as UTF-8, a Buffer as it is, then LF.
const credentialFile = (credential) => Buffer.concat([Buffer.from(credential), Buffer.from('\n')]);

// Runs the native peer on input bytes; returns { status, stdout } with stdout as bytes.
// The credentials are strings, or Buffers of the bytes to seal or open under.
export function runNative(command, input, password, passCode, extra = []) {
  return withFiles({ input, password: credentialFile(password), passcode: credentialFile(passCode) }, (paths) => {
    try {
      const stdout = execFileSync(
        nativePeer,
        [command, paths.input, '--password-file', paths.password, '--passcode-file', paths.passcode, ...extra],
        { stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 20 },
      );
      return { status: 0, stdout };
    } catch (failure) {
      if (typeof failure.status !== 'number') throw failure;
      return { status: failure.status, stdout: failure.stdout };
    }
  });
}

// The armored text that the native side seals from the bytes.
export function sealNative(input, password, passCode) {
  const { status, stdout } = runNative('encrypt', input, password, passCode);
  if (status !== 0) throw new Error(`native encrypt ended with ${status}`);
  return stdout.toString('latin1');
}

// The bytes that the native side opens, with CR LF line breaks.
export function openNative(armored, password, passCode) {
  return runNative('decrypt', armored, password, passCode, ['--crlf']);
}
