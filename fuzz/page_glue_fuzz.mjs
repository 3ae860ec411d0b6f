// The page's own side of its text glue, boxBytes and boxValue of
// platform/web/tessarine_core.js, under a mutation run in Node: the browser's UTF-8
// codec and the line-break rewriting, held against an encoder of this file's own.
// libFuzzer cannot run JavaScript, so the inputs are grown here from seed texts by
// random edits aimed at what the glue handles: CR, LF, CR LF, U+2028, U+2029, NUL,
// lone and paired surrogates, multi-byte letters. Each value a box can hold becomes
// the UTF-8 of the text with every CR LF, CR and LF as CR LF (a lone surrogate as
// U+FFFD); the bytes shown come back as the text with each of those as LF.
//
//   node page_glue_fuzz.mjs SECONDS | -runs=N [ARTIFACT_FOLDER]
// Prints libFuzzer's closing statistics line; exits 1 with the input written to
// ARTIFACT_FOLDER on the first broken invariant.
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const { boxBytes, boxValue } = createRequire(import.meta.url)(join(here, '../platform/web/tessarine_core.js'));

const argument = process.argv[2] ?? '10';
const runs = argument.startsWith('-runs=') ? Number(argument.slice(6)) : Infinity;
const seconds = argument.startsWith('-runs=') ? Infinity : Number(argument);
const artifacts = process.argv[3] ?? '.';

const seeds = ['', 'hello', 'two\r\nlines\n', 'Gr\u00fc\u00dfe\rline\u2028two\u2029', '\ud83d\ude00 \ud800 x \udc00',
  'tab\there\r\r\n\n', 'caf\u00e9 \u20ac 50', '\u0000nul'];
const pieces = ['\r', '\n', '\r\n', '\u2028', '\u2029', '\u0000', '\ud800', '\udfff', '\ud83d\ude00', '\ud83d', 'a',
  ' ', '\u00e9', '\u20ac', '\ufffd', '\u0085', '\u00a0', '\u65e5'];

let state = 0x2545f491;
const random = (n) => {
  state ^= state << 13;
  state ^= state >>> 17;
  state ^= state << 5;
  return (state >>> 0) % n;
};

function mutate(text) {
  let result = text;
  const edits = 1 + random(4);
  for (let e = 0; e < edits; e++) {
    const at = random(result.length + 1);
    switch (random(4)) {
      case 0:
        result = result.slice(0, at) + pieces[random(pieces.length)] + result.slice(at);
        break;
      case 1:
        result = result.slice(0, at) + result.slice(at + 1 + random(3));
        break;
      case 2:
        result = result.slice(0, at) + String.fromCharCode(random(0x10000)) + result.slice(at);
        break;
      default:
        result = result.slice(0, at) + result.slice(random(result.length + 1)).slice(0, 8) + result.slice(at);
    }
  }
  return result.length > 4096 ? result.slice(0, 4096) : result;
}

// UTF-8 of a string, each lone surrogate as U+FFFD, written out here.
function utf8Of(text) {
  const bytes = [];
  for (let i = 0; i < text.length; i++) {
    let point = text.charCodeAt(i);
    if (point >= 0xd800 && point <= 0xdbff && i + 1 < text.length) {
      const low = text.charCodeAt(i + 1);
      if (low >= 0xdc00 && low <= 0xdfff) {
        point = 0x10000 + ((point - 0xd800) << 10) + (low - 0xdc00);
        i++;
      }
    }
    if (point >= 0xd800 && point <= 0xdfff) point = 0xfffd;
    if (point < 0x80) bytes.push(point);
    else if (point < 0x800) bytes.push(0xc0 | (point >> 6), 0x80 | (point & 63));
    else if (point < 0x10000) bytes.push(0xe0 | (point >> 12), 0x80 | ((point >> 6) & 63), 0x80 | (point & 63));
    else bytes.push(0xf0 | (point >> 18), 0x80 | ((point >> 12) & 63), 0x80 | ((point >> 6) & 63), 0x80 | (point & 63));
  }
  return bytes;
}

function withBreaks(text, lineBreak) {
  let result = '';
  for (let i = 0; i < text.length; i++) {
    if (text[i] === '\r' || text[i] === '\n') {
      if (text[i] === '\r' && text[i + 1] === '\n') i++;
      result += lineBreak;
    } else {
      result += text[i];
    }
  }
  return result;
}

function withoutLoneSurrogates(text) {
  return String.fromCodePoint(...Array.from(text, (c) => (c.length === 1 && c >= '\ud800' && c <= '\udfff' ? 0xfffd : c.codePointAt(0))));
}

function check(value) {
  const bytes = boxBytes(value);
  const expected = utf8Of(withBreaks(value, '\r\n'));
  if (bytes.length !== expected.length || bytes.some((b, i) => b !== expected[i])) return 'boxBytes';
  const shown = boxValue(bytes);
  if (shown !== withBreaks(withoutLoneSurrogates(value), '\n')) return 'boxValue';
  if (shown.includes('\r')) return 'a CR was shown';
  return null;
}

const corpus = [...seeds];
const started = Date.now();
let executed = 0;
while (executed < runs && (Date.now() - started) / 1000 < seconds) {
  const input = mutate(corpus[random(corpus.length)]);
  executed++;
  const broken = check(input);
  if (broken) {
    const file = join(artifacts, `crash-page-glue-${executed}.json`);
    writeFileSync(file, JSON.stringify(input));
    console.log(`==page_glue== invariant failed: ${broken}; input in ${file}`);
    console.log(`stat::number_of_executed_units: ${executed}`);
    process.exit(1);
  }
  if (corpus.length < 512 && random(64) === 0) corpus.push(input);
}
console.log(`stat::number_of_executed_units: ${executed}`);
