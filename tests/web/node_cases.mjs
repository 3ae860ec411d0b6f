// The cases of Node's test runner as CTest tests, one test each: the run of a test
// file is a fixture that keeps Node's TAP report; each case's test reads its verdict
// there, and its failure, if any.
//   node node_cases.mjs list NAME TAP CMAKE-FILE FILE   the cases of FILE (its tests are
//       listed, not run) as CTest's add_test lines, each named "NAME: case", in CMAKE-FILE
//   node node_cases.mjs run TAP FILE                    runs FILE, its report to TAP;
//       passes when the run came to its end, whatever the cases' verdicts
//   node node_cases.mjs result TAP CASE-PATH            the verdict of one case: 0 passed,
//       77 skipped, 1 failed or missing
// A case is a test without tests inside it; its path is the names of the suites
// around it and its own, joined by " > ".
import { spawnSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [command, ...args] = process.argv.slice(2);
const self = fileURLToPath(import.meta.url);
const separator = ' > ';

// A name as the report escapes it (a backslash before #, \\ and \n), as written.
const unescape = (name) => name.replace(/\\(.)/g, (_, c) => (c === 'n' ? '\n' : c));

// The cases of a TAP report, in order: path, verdict ('ok', 'not ok', 'skip'), and
// the report's lines about the case (its YAML block).
function casesOf(tap) {
  const lines = tap.split('\n');
  const suites = [];
  const cases = [];
  for (let i = 0; i < lines.length; i++) {
    const subtest = /^( *)# Subtest: (.*)$/.exec(lines[i]);
    if (subtest) {
      suites.length = subtest[1].length / 4;
      suites.push(unescape(subtest[2]));
      continue;
    }
    const result = /^( *)(ok|not ok) \d+ - (.*?)(?<!\\)( # (SKIP|TODO)\b.*)?$/.exec(lines[i]);
    if (!result) continue;
    const depth = result[1].length / 4;
    // A test with tests inside it ends with their plan, one level in.
    const previous = lines.slice(0, i).reverse().find((line) => line.trim() !== '');
    if (previous !== undefined && new RegExp(`^ {${4 * (depth + 1)}}1\\.\\.\\d+$`).test(previous)) continue;
    const details = [];
    for (let j = i + 1; j < lines.length && /^ +/.test(lines[j]) && !/^ *(# Subtest|ok |not ok )/.test(lines[j]); j++) {
      details.push(lines[j]);
      if (lines[j].trim() === '...') break;
    }
    const verdict = result[5] === 'SKIP' ? 'skip' : result[2];
    cases.push({ path: [...suites.slice(0, depth), unescape(result[3])].join(separator), verdict, details });
  }
  return cases;
}

// Node's test runner on FILE with its TAP report in TAP, and more reporters if asked.
function runNode(tap, file, extra) {
  rmSync(tap, { force: true });
  return spawnSync(process.execPath, ['--test', '--test-reporter=tap', `--test-reporter-destination=${tap}`, ...extra, file], {
    stdio: 'inherit',
  });
}

// A string as a CMake bracket argument.
function bracket(text) {
  let equals = '=';
  while (text.includes(`]${equals}]`)) equals += '=';
  return `[${equals}[${text}]${equals}]`;
}

function readOrEmpty(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';
  }
}

if (command === 'list') {
  const [name, tap, cmakeFile, file] = args;
  const listing = `${tap}.list`;
  // A pattern that no name matches: every test is reported, skipped, none runs.
  const ran = runNode(listing, file, ['--test-name-pattern=^\\b$']);
  const cases = casesOf(readOrEmpty(listing));
  rmSync(listing, { force: true });
  const lines = [];
  const seen = new Map();
  for (const { path } of cases) {
    // CTest takes a semicolon for a list's separator; a name is one line.
    let title = `${name}: ${path}`.replaceAll(';', ',').replace(/\s*\n\s*/g, ' ');
    const count = (seen.get(title) ?? 0) + 1;
    seen.set(title, count);
    if (count > 1) title += ` (${count})`;
    lines.push(`add_test(${bracket(title)} ${bracket(process.execPath)} ${bracket(self)} result ${bracket(tap)} ${bracket(path)})`);
    lines.push(`set_tests_properties(${bracket(title)} PROPERTIES FIXTURES_REQUIRED ${bracket(name)} LABELS web SKIP_RETURN_CODE 77)`);
  }
  if (ran.status !== 0 || cases.length === 0) {
    const title = `${name}: the cases of ${basename(file)}`;
    const why = `listing the cases of ${resolve(file)} failed (exit ${ran.status}, ${cases.length} found)`;
    lines.push(`add_test(${bracket(title)} ${bracket(process.execPath)} -e ${bracket(`console.log(${JSON.stringify(why)}); process.exit(1)`)})`);
    lines.push(`set_tests_properties(${bracket(title)} PROPERTIES LABELS web)`);
  }
  writeFileSync(cmakeFile, `${lines.join('\n')}\n`);
} else if (command === 'run') {
  const [tap, file] = args;
  const ran = runNode(tap, file, ['--test-reporter=spec', '--test-reporter-destination=stdout']);
  // The run's summary closes the report only when the run came to its end.
  const ended = /^# tests \d+$/m.test(readOrEmpty(tap));
  if (!ended) console.log(`the run of ${file} ended before its summary (exit ${ran.status}, signal ${ran.signal})`);
  process.exit(ended ? 0 : 1);
} else if (command === 'result') {
  const [tap, path] = args;
  const found = casesOf(readOrEmpty(tap)).filter((c) => c.path === path);
  if (found.length === 0) {
    console.log(`${path}: no verdict in ${tap}: the case did not run`);
    process.exit(1);
  }
  // Cases of the same name share a verdict: all of them must pass.
  for (const c of found) if (c.verdict !== 'ok') console.log(`${c.verdict} - ${path}\n${c.details.join('\n')}`);
  if (found.some((c) => c.verdict === 'not ok')) process.exit(1);
  process.exit(found.every((c) => c.verdict === 'skip') ? 77 : 0);
} else {
  console.error('usage: node_cases.mjs list NAME TAP CMAKE-FILE FILE | run TAP FILE | result TAP CASE-PATH');
  process.exit(2);
}
