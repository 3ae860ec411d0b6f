// Puts the page together as one file: the skeleton with its style, the dialog
// template, the WebAssembly module as base64 and the three scripts inlined. The
// Content-Security-Policy allows exactly these inline scripts and this style (by
// their SHA-256) and the compilation of the module, and no connection of any kind.
//   node assemble.mjs TEMPLATE_JSON MODULE_WASM OUTPUT_HTML
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [templatePath, wasmPath, outputPath] = process.argv.slice(2);
if (!outputPath) {
  console.error('usage: node assemble.mjs TEMPLATE_JSON MODULE_WASM OUTPUT_HTML');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const source = (name) => readFileSync(join(here, name), 'utf8');

// Inlined content must not be able to close its element early.
function inlineable(text, element, name) {
  if (new RegExp(`</${element}`, 'i').test(text) || text.includes('<!--')) {
    throw new Error(`${name} cannot be inlined in a ${element} element`);
  }
  return text;
}
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const style = inlineable(source('page.css'), 'style', 'page.css');
const coreScript = inlineable(source('tessarine_core.js'), 'script', 'tessarine_core.js');
const pageScript = inlineable(source('page.js'), 'script', 'page.js');
const toolsScript = inlineable(source('credential_tools.js'), 'script', 'credential_tools.js');
const dialogTemplate = inlineable(JSON.stringify(JSON.parse(readFileSync(templatePath, 'utf8'))), 'script', templatePath);
const wasm = readFileSync(wasmPath).toString('base64');

const policy = [
  "default-src 'none'",
  `script-src ${hash(coreScript)} ${hash(toolsScript)} ${hash(pageScript)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  "img-src data:",
  "connect-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const replacements = new Map([
  ['@@CONTENT_SECURITY_POLICY@@', policy],
  ['@@PAGE_STYLE@@', style],
  ['@@DIALOG_TEMPLATE@@', dialogTemplate],
  ['@@CORE_WASM@@', wasm],
  ['@@CORE_SCRIPT@@', coreScript],
  ['@@TOOLS_SCRIPT@@', toolsScript],
  ['@@PAGE_SCRIPT@@', pageScript],
]);
let page = source('page.html');
for (const [placeholder, value] of replacements) {
  if (page.split(placeholder).length !== 2) throw new Error(`page.html must hold ${placeholder} once`);
  page = page.replace(placeholder, () => value);
}
writeFileSync(outputPath, page);
