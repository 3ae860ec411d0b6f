// The page's WebAssembly core under Node, on an in-memory dialog, against the native
// build of the same core: blocks cross in both directions byte for byte.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import {
  MemoryBoxes,
  alteredMessage,
  checkBytesMessage,
  checkMessage,
  core,
  crlfBytes,
  ids,
  lineBreakCases,
  loadCore,
  nameLine,
  noHandleMessage,
  noRandomMessage,
  openNative,
  pageWasm,
  root,
  ruleLine,
  sealNative,
  tooShortMessage,
  webCrypto,
} from './support.mjs';
import { damagedPastes } from './damaged_pastes.mjs';

const password = 'Seven gulls, 1 pier';
const passCode = 'Q9#z';

// Texts as a box holds them (LF line breaks); the sealed bytes have CR LF.
const texts = [
  ['one line', 'Meet at the north gate.'],
  ['line breaks and a blank line', 'first line\nsecond line\n\nafter a blank line\n'],
  ['UTF-8 beyond ASCII', 'Grüße aus Köln – 東京 ✓\u00a0no-break space\n€ and 𝄞'],
  ['10000 bytes in 100 lines', `${'x'.repeat(98)}\n`.repeat(100)],
  ['10000 bytes of two-byte characters', 'é'.repeat(5000)],
];

async function pageCore() {
  const boxes = new MemoryBoxes();
  boxes.setText(ids.ID_PASSWORD, password);
  boxes.setText(ids.ID_PASSCODE, passCode);
  return { boxes, tessarine: await loadCore(boxes) };
}

function assertArmored(value) {
  const lines = value.split('\n');
  assert.equal(lines[0], ruleLine);
  assert.deepEqual(lines.slice(-3), [ruleLine, nameLine, '']);
}

describe('blocks sealed natively open in the page core', () => {
  for (const [name, text] of texts) {
    test(name, async () => {
      assert.ok(crlfBytes(text).length <= 10000);
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_ENCRYPTED_TEXT, sealNative(Buffer.from(text, 'utf8'), password, passCode));
      tessarine.decrypt();
      assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), text);
    });
  }

  test('a paste holding the block opens at 30000 characters and beyond; a block over the limit is refused', async () => {
    const text = texts[3][1];
    const block = sealNative(Buffer.from(text, 'utf8'), password, passCode);
    const { boxes, tessarine } = await pageCore();
    // Counted as the box counts it: the native block's LF lines become CR LF there.
    const blockLength = crlfBytes(block).length;
    boxes.setText(ids.ID_ENCRYPTED_TEXT, block + 'z'.repeat(30000 - blockLength));
    assert.equal(crlfBytes(boxes.getText(ids.ID_ENCRYPTED_TEXT)).length, 30000);
    tessarine.decrypt();
    assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), text);

    // A longer paste (a whole mail thread) counts as the block found in it.
    boxes.setText(ids.ID_PLAIN_TEXT, '');
    boxes.setText(ids.ID_ENCRYPTED_TEXT, `${'a mail thread\n'.repeat(3000)}${block}`);
    tessarine.decrypt();
    assert.deepEqual(boxes.takeMessages(), []);
    assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), text);

    // 29927 body characters: the armored text of that body is 30927 characters long.
    boxes.setText(ids.ID_ENCRYPTED_TEXT, `${'z'.repeat(2000)}\n${ruleLine}\n${'A'.repeat(29927)}.\n${ruleLine}\n`);
    tessarine.decrypt();
    assert.deepEqual(boxes.takeMessages(), [{ box: ids.ID_PLAIN_TEXT, text: checkMessage.encrypted(30927) }]);
    assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), text, 'the box keeps what it held');
  });

  test('bytes that are not UTF-8 are shown as Windows-1252, by the module', async () => {
    const cases = [
      [[0x43, 0x61, 0x66, 0xe9, 0x20, 0x80, 0x0d, 0x0a, 0x93, 0x71, 0x94], 'Café €\n“q”'],
      [[0xc3, 0x28], 'Ã('],
      [[0x81, 0x8d, 0x8f, 0x90, 0x9d], '\u0081\u008d\u008f\u0090\u009d'],
    ];
    for (const [bytes, shown] of cases) {
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_ENCRYPTED_TEXT, sealNative(Buffer.from(bytes), password, passCode));
      tessarine.decrypt();
      assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), shown);
    }
  });

  test('a wrong PassCode or Password shows the altered message and no text; the boxes stay', async () => {
    const block = sealNative(Buffer.from('not for you'), password, passCode);
    for (const [wrongPassword, wrongPassCode] of [
      [password, 'Q9#Z'],
      [`${password}.`, passCode],
    ]) {
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_PASSWORD, wrongPassword);
      boxes.setText(ids.ID_PASSCODE, wrongPassCode);
      boxes.setText(ids.ID_ENCRYPTED_TEXT, block);
      boxes.setText(ids.ID_PLAIN_TEXT, 'a draft');
      tessarine.decrypt();
      assert.deepEqual(boxes.takeMessages(), [{ box: ids.ID_PLAIN_TEXT, text: alteredMessage }]);
      assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), 'a draft');
      assert.equal(boxes.getText(ids.ID_ENCRYPTED_TEXT), block);
    }
  });
});

describe('damaged pastes open in the page core and natively', () => {
  for (const [textName, text] of [texts[2], texts[3]]) {
    test(`${textName}: every channel`, async () => {
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_PLAIN_TEXT, text);
      tessarine.encrypt();
      const armored = boxes.getText(ids.ID_ENCRYPTED_TEXT);
      for (const [name, paste] of damagedPastes(armored)) {
        boxes.setText(ids.ID_PLAIN_TEXT, '');
        boxes.setText(ids.ID_ENCRYPTED_TEXT, paste);
        tessarine.decrypt();
        assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), text, name);
        const opened = openNative(crlfBytes(paste), password, passCode);
        assert.equal(opened.status, 0, name);
        assert.deepEqual(opened.stdout, crlfBytes(text), name);
      }
    });
  }
});

describe('blocks sealed by the page core open natively', () => {
  for (const [name, text] of texts) {
    test(name, async () => {
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_PLAIN_TEXT, text);
      tessarine.encrypt();
      const armored = boxes.getText(ids.ID_ENCRYPTED_TEXT);
      assertArmored(armored);
      assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), text);
      const opened = openNative(crlfBytes(armored), password, passCode);
      assert.equal(opened.status, 0);
      assert.deepEqual(opened.stdout, crlfBytes(text));
    });
  }

  test('a 30000-character paste of the block opens natively', async () => {
    const { boxes, tessarine } = await pageCore();
    boxes.setText(ids.ID_PLAIN_TEXT, texts[4][1]);
    tessarine.encrypt();
    const block = crlfBytes(boxes.getText(ids.ID_ENCRYPTED_TEXT));
    const paste = Buffer.concat([block, Buffer.alloc(30000 - block.length, 'z')]);
    const opened = openNative(paste, password, passCode);
    assert.equal(opened.status, 0);
    assert.deepEqual(opened.stdout, crlfBytes(texts[4][1]));
  });

  test('two seals of the same text differ and both open', async () => {
    const { boxes, tessarine } = await pageCore();
    boxes.setText(ids.ID_PLAIN_TEXT, 'same text');
    tessarine.encrypt();
    const first = boxes.getText(ids.ID_ENCRYPTED_TEXT);
    tessarine.encrypt();
    const second = boxes.getText(ids.ID_ENCRYPTED_TEXT);
    assert.notEqual(first, second);
    for (const armored of [first, second]) {
      assert.deepEqual(openNative(crlfBytes(armored), password, passCode).stdout, Buffer.from('same text'));
    }
  });
});

describe('lengths count UTF-8 bytes with CR LF line breaks, a Windows-1252 letter of a credential one', () => {
  // [box, value, command, expected message, or null when the check passes]
  const cases = [
    ['plain', `${'a\n'.repeat(3333)}a`, 'encrypt', null],
    ['plain', `${'a\n'.repeat(3333)}ab`, 'encrypt', checkMessage.plain(10001)],
    ['plain', 'é'.repeat(5001), 'encrypt', checkBytesMessage.plain(10002, 5001)],
    ['password', 'é'.repeat(22), 'encrypt', null],
    ['password', 'é'.repeat(23), 'encrypt', checkMessage.password(23)],
    ['password', '日'.repeat(8), 'encrypt', checkBytesMessage.password(24, 8)],
    ['password', 'ééé€ééé€', 'encrypt', null],
    ['passCode', 'éé€…', 'encrypt', null],
    ['passCode', 'éé', 'encrypt', checkMessage.passCode(2)],
    ['passCode', '日', 'encrypt', checkBytesMessage.passCode(3, 1)],
    ['encrypted', '\n'.repeat(15000), 'decrypt', tooShortMessage],
    ['encrypted', '\n'.repeat(15001), 'decrypt', checkMessage.encrypted(30002)],
  ];
  const boxId = {
    plain: ids.ID_PLAIN_TEXT,
    encrypted: ids.ID_ENCRYPTED_TEXT,
    password: ids.ID_PASSWORD,
    passCode: ids.ID_PASSCODE,
  };
  for (const [box, value, command, expected] of cases) {
    test(`${box} of ${crlfBytes(value).length} bytes (${command})`, async () => {
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_PLAIN_TEXT, 'a text');
      boxes.setText(boxId[box], value);
      const resultId = command === 'encrypt' ? ids.ID_ENCRYPTED_TEXT : ids.ID_PLAIN_TEXT;
      const before = boxes.getText(resultId);
      tessarine[command]();
      if (expected === null) {
        assertArmored(boxes.getText(resultId));
        assert.deepEqual(boxes.takeMessages(), []);
      } else {
        assert.deepEqual(boxes.takeMessages(), [{ box: resultId, text: expected }]);
        assert.equal(boxes.getText(resultId), before);
      }
    });
  }
});

describe('the random source on getRandomValues', () => {
  const failures = [
    ['no crypto object', () => undefined, noHandleMessage],
    ['crypto without getRandomValues', () => ({}), noHandleMessage],
    [
      'a generator that throws',
      () => ({
        getRandomValues() {
          throw new Error('quota');
        },
      }),
      noRandomMessage,
    ],
  ];
  for (const [name, randomSource, message] of failures) {
    test(name, async () => {
      const boxes = new MemoryBoxes();
      boxes.setText(ids.ID_PLAIN_TEXT, 'a text');
      const tessarine = await loadCore(boxes, randomSource);
      tessarine.encrypt();
      assert.deepEqual(boxes.takeMessages(), [{ box: ids.ID_ENCRYPTED_TEXT, text: message }]);
      assert.equal(boxes.getText(ids.ID_ENCRYPTED_TEXT), '');
    });
  }

  // The acquisition asks for no bytes; the draws of a seal come in one request.
  test('a generator that answers the acquisition and fails at the draws', async () => {
    const requests = [];
    const failing = {
      getRandomValues(bytes) {
        requests.push(bytes.length);
        if (bytes.length > 0) throw new Error('gone');
        return bytes;
      },
    };
    const boxes = new MemoryBoxes();
    boxes.setText(ids.ID_PLAIN_TEXT, 'a text');
    const tessarine = await loadCore(boxes, () => failing);
    tessarine.encrypt();
    assert.deepEqual(boxes.takeMessages(), [{ box: ids.ID_ENCRYPTED_TEXT, text: noRandomMessage }]);
    assert.deepEqual(requests, [0, 32768]);
  });
});

describe('credentials are what the user typed', () => {
  // "Kölner-Dom-Grüße-abc" and "äöüß", typed composed or decomposed (a letter and
  // U+0308), and their Windows-1252 bytes, written by hand.
  const kolner = ['K\u00f6lner-Dom-Gr\u00fc\u00dfe-abc', 'Ko\u0308lner-Dom-Gru\u0308\u00dfe-abc'];
  const umlauts = ['\u00e4\u00f6\u00fc\u00df', 'a\u0308o\u0308u\u0308\u00df'];
  const kolnerWindows1252 = Buffer.from('4bf66c6e65722d446f6d2d4772fcdf652d616263', 'hex');
  const umlautsWindows1252 = Buffer.from('e4f6fcdf', 'hex');
  const cjkPassword = '\u65e5\u672c\u8a9e\u306e\u9375';
  const earlier = (name) => readFileSync(join(root, 'tests/vectors/format/earlier-sealers', name), 'latin1');

  async function open(armored, typedPassword, typedPassCode) {
    const { boxes, tessarine } = await pageCore();
    boxes.setText(ids.ID_PASSWORD, typedPassword);
    boxes.setText(ids.ID_PASSCODE, typedPassCode);
    boxes.setText(ids.ID_ENCRYPTED_TEXT, armored);
    tessarine.decrypt();
    // What the user sees: the message, or the opened text.
    const [message] = boxes.takeMessages();
    return message ? message.text : boxes.getText(ids.ID_PLAIN_TEXT);
  }

  test('blocks of an 8-bit Windows and of the earlier builds open as the letters are typed', async () => {
    const text = 'Gr\u00fc\u00dfe aus K\u00f6ln';
    for (const form of [0, 1]) {
      assert.equal(await open(earlier('windows-1252-credentials.txt'), kolner[form], umlauts[form]), text);
      const native = sealNative(Buffer.from(text), kolnerWindows1252, umlautsWindows1252);
      assert.equal(await open(native, kolner[form], umlauts[1 - form]), text);
    }
    assert.equal(await open(earlier('utf8-credentials.txt'), 'P\u00e4ssw\u00f6rd \u20ac\u2026', '\u00e912'), text);
    assert.equal(await open(earlier('utf8-credentials.txt'), 'Pa\u0308sswo\u0308rd \u20ac\u2026', 'e\u030112'), text);
    assert.equal(await open(earlier('utf8-credentials.txt'), 'P\u00e4ssw\u00f6rd \u20ac\u2026', '\u00e913'), alteredMessage);
  });

  test('the page seals Latin letters as their Windows-1252 bytes and a CJK Password as UTF-8', async () => {
    for (const [typedPassword, typedPassCode, password, passCode] of [
      [kolner[1], umlauts[1], kolnerWindows1252, umlautsWindows1252],
      [cjkPassword, umlauts[0], Buffer.from(cjkPassword), umlautsWindows1252],
    ]) {
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_PASSWORD, typedPassword);
      boxes.setText(ids.ID_PASSCODE, typedPassCode);
      boxes.setText(ids.ID_PLAIN_TEXT, 'sealed in the page');
      tessarine.encrypt();
      const opened = openNative(crlfBytes(boxes.getText(ids.ID_ENCRYPTED_TEXT)), password, passCode);
      assert.equal(opened.status, 0);
      assert.deepEqual(opened.stdout, Buffer.from('sealed in the page'));
    }
  });

  test('the length messages count bytes beyond ASCII and letters of Windows-1252', async () => {
    const { boxes, tessarine } = await pageCore();
    boxes.setText(ids.ID_PLAIN_TEXT, 'x');
    boxes.setText(ids.ID_PASSWORD, '\u65e5\u672c');
    tessarine.encrypt();
    assert.deepEqual(boxes.takeMessages(), [{ box: ids.ID_ENCRYPTED_TEXT, text: checkBytesMessage.password(6, 2) }]);
    boxes.setText(ids.ID_PASSWORD, password);
    boxes.setText(ids.ID_PASSCODE, '\u00e912');
    tessarine.encrypt();
    assert.deepEqual(boxes.takeMessages(), [{ box: ids.ID_ENCRYPTED_TEXT, text: checkMessage.passCode(3) }]);
  });
});

// The boxes start with the template's texts, the sample credentials of every copy.
test('the sample check: true for exactly the sample Password and PassCode', async () => {
  const cases = [
    ['as the template starts', {}, true],
    ['the Password one character short', { [ids.ID_PASSWORD]: '%^& (tEa7, k1Ng) &^' }, false],
    ['the Password with a space after it', { [ids.ID_PASSWORD]: '%^& (tEa7, k1Ng) &^% ' }, false],
    ['another PassCode', { [ids.ID_PASSCODE]: 'HJKm' }, false],
    ['the PassCode empty', { [ids.ID_PASSCODE]: '' }, false],
    ['a Password longer than any read', { [ids.ID_PASSWORD]: `%^& (tEa7, k1Ng) &^%${'x'.repeat(100)}` }, false],
    ['both typed anew', { [ids.ID_PASSWORD]: '%^& (tEa7, k1Ng) &^%', [ids.ID_PASSCODE]: 'HJKM' }, true],
  ];
  for (const [name, changed, expected] of cases) {
    const boxes = new MemoryBoxes();
    for (const [controlId, value] of Object.entries(changed)) boxes.setText(Number(controlId), value);
    const tessarine = await loadCore(boxes);
    assert.equal(tessarine.usesSampleCredentials(), expected, name);
  }
});

test('after both commands the module memory holds neither the text nor the credentials', async () => {
  const text = 'Residue probe: the quick brown fox 4711';
  const { boxes, tessarine } = await pageCore();
  boxes.setText(ids.ID_PLAIN_TEXT, text);
  tessarine.encrypt();
  boxes.setText(ids.ID_PLAIN_TEXT, '');
  tessarine.decrypt();
  assert.equal(boxes.getText(ids.ID_PLAIN_TEXT), text);
  assert.equal(tessarine.usesSampleCredentials(), false);
  const memory = Buffer.from(tessarine.memory.buffer);
  for (const secret of [text, password]) {
    assert.equal(memory.indexOf(Buffer.from(secret)), -1, `${secret.length} bytes of a secret stay in memory`);
  }
});

// The live counts of the page: what the checks count, for any box value.
test('the credential counts are the checks’ lengths; the text count is its bytes with CR LF', async () => {
  // [box, value, counted length, characters]: ASCII, Latin letters as one byte each
  // (typed composed or decomposed), CJK as UTF-8, and a box longer than any reading.
  const cases = [
    [ids.ID_PASSWORD, 'Seven gulls, 1 pier', 19, 19],
    [ids.ID_PASSWORD, '', 0, 0],
    [ids.ID_PASSWORD, 'K\u00f6lner-Gr\u00fc\u00dfe', 12, 12],
    [ids.ID_PASSWORD, 'Ko\u0308lner-Gru\u0308\u00dfe', 12, 12],
    [ids.ID_PASSWORD, '\u65e5\u672c\u8a9e', 9, 3],
    [ids.ID_PASSCODE, '\u00e9\u00e9\u20ac\u2026', 4, 4],
    [ids.ID_PASSCODE, 'x'.repeat(300), 300, 300],
  ];
  const { boxes, tessarine } = await pageCore();
  for (const [controlId, value, length, characters] of cases) {
    boxes.setText(controlId, value);
    assert.deepEqual(tessarine.credentialLength(controlId), { length, characters }, `${controlId} ${value.slice(0, 20)}`);
  }
  assert.deepEqual(tessarine.credentialLength(ids.ID_PLAIN_TEXT), { length: 0, characters: 0 });
  for (const [value, bytes] of [
    ['', 0],
    ['a\nb\r\nc\rd', 10],
    ['\u00e9\u20ac\ud834\udd1e', 9],
    ['lone \ud800 half', 13],
    ['\n'.repeat(5000), 10000],
  ]) {
    assert.equal(core.boxByteLength(value), bytes, JSON.stringify(value.slice(0, 12)));
  }
});

// The page keeps the line-break rule in its script, for the count it shows as the
// user types; it is held to the table that the core and every front end share.
test('box conversions: CR LF across the interface, LF in the box, by the shared table', () => {
  const cases = lineBreakCases();
  assert.ok(cases.length >= 10);
  for (const { name, text, normalized } of cases) {
    const value = text.toString('utf8');
    assert.deepEqual(crlfBytes(value), normalized, name);
    assert.equal(core.boxByteLength(value), normalized.length, name);
    const shown = core.boxValue(text);
    assert.ok(!shown.includes('\r'), name);
    assert.deepEqual(crlfBytes(shown), normalized, name);
  }
  assert.equal(core.boxValue(Buffer.from([0xef, 0xbb, 0xbf, 0x41])), '\ufeffA');
});

// A text with every kind of line break seals to the same bytes here and natively.
describe('line breaks of the shared table cross to the native side and back', () => {
  for (const { name, text, normalized } of lineBreakCases().filter((c) => c.text.length !== 0)) {
    test(name, async () => {
      const { boxes, tessarine } = await pageCore();
      boxes.setText(ids.ID_PLAIN_TEXT, text.toString('utf8'));
      tessarine.encrypt();
      const opened = openNative(crlfBytes(boxes.getText(ids.ID_ENCRYPTED_TEXT)), password, passCode);
      assert.equal(opened.status, 0);
      assert.deepEqual(opened.stdout, normalized);

      const back = await pageCore();
      back.boxes.setText(ids.ID_ENCRYPTED_TEXT, sealNative(text, password, passCode));
      back.tessarine.decrypt();
      assert.deepEqual(crlfBytes(back.boxes.getText(ids.ID_PLAIN_TEXT)), normalized);
    });
  }
});

test('the module exports the two commands, the two checks, the strength and the suggestion, and imports only the dialog, the generator and NFC', () => {
  const module = new WebAssembly.Module(pageWasm());
  const exported = WebAssembly.Module.exports(module)
    .map(({ name, kind }) => `${kind} ${name}`)
    .sort();
  // The memory carries the boxes' bytes across; _initialize runs the start-up.
  assert.deepEqual(exported, [
    'function _initialize',
    'function credential_length',
    'function decrypt',
    'function encrypt',
    'function password_strength',
    'function strength_line',
    'function suggest',
    'function suggested_passcode',
    'function suggested_password',
    'function uses_sample_credentials',
    'memory memory',
  ]);
  // What it may call: the four dialog operations, the generator and the
  // normalisation, nothing else.
  const imported = WebAssembly.Module.imports(module)
    .map(({ module: from, name, kind }) => `${kind} ${from}.${name}`)
    .sort();
  assert.deepEqual(imported, [
    'function tessarine.dialog_read_text',
    'function tessarine.dialog_replace_text',
    'function tessarine.dialog_show_message',
    'function tessarine.dialog_text_length',
    'function tessarine.get_random_values',
    'function tessarine.normalize_nfc',
  ]);
});

// The same estimator as the native core's (zxcvbn-c of the same Debian release): the
// shared table of Passwords gets the same classes in the page's module.
describe('Password strength', () => {
  const classNames = ['Weak', 'Fair', 'Strong'];
  const table = readFileSync(join(root, 'tests/vectors/strength/password_classes.tsv'), 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => line.split('\t'));

  test('the shared table gets its classes, and the line says the time to guess', async () => {
    assert.ok(table.length >= 50);
    const boxes = new MemoryBoxes();
    const tessarine = await loadCore(boxes);
    for (const [expected, typed] of table) {
      boxes.setText(ids.ID_PASSWORD, typed);
      const { strengthClass, line } = tessarine.passwordStrength();
      assert.equal(classNames[strengthClass], expected, typed);
      assert.match(line, new RegExp(`^${expected} Password: .+ to guess on one graphics card(, far less on many)?\\.$`));
      assert.ok(!line.includes(typed), line);
    }
    boxes.setText(ids.ID_PASSWORD, 'password123');
    assert.deepEqual(tessarine.passwordStrength(), {
      strengthClass: 0,
      line: 'Weak Password: less than a second to guess on one graphics card.',
    });
    boxes.setText(ids.ID_PASSWORD, '');
    assert.deepEqual(tessarine.passwordStrength(), { strengthClass: -1, line: '' });
  });

  test('suggest draws a new pair each time, leaves no copy in the module, and gives none from a failing generator', async () => {
    const boxes = new MemoryBoxes();
    const tessarine = await loadCore(boxes);
    const seen = new Set();
    for (let i = 0; i < 10; i += 1) {
      const pair = tessarine.suggest();
      assert.match(pair.password, /^([2-9a-km-np-z]{4}-){4}[2-9a-km-np-z]{2}$/);
      assert.match(pair.passCode, /^[2-9a-km-np-z]{4}$/);
      const memory = Buffer.from(tessarine.memory.buffer);
      assert.equal(memory.indexOf(pair.password), -1);
      boxes.setText(ids.ID_PASSWORD, pair.password);
      assert.equal(tessarine.passwordStrength().strengthClass, 2);
      seen.add(`${pair.password} ${pair.passCode}`);
    }
    assert.equal(seen.size, 10);

    const failing = await loadCore(new MemoryBoxes(), () => ({
      getRandomValues(bytes) {
        if (bytes.length > 0) throw new Error('gone');
        return bytes;
      },
    }));
    assert.equal(failing.suggest(), null);
  });
});
