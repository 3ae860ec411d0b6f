// The page in headless Chromium, opened from file:// as a user would: the dialog as
// the template draws it with the page's labels and counts, typing, both commands,
// every check message in the message area, and not one request beyond the file
// itself.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launchChromium } from './browser.mjs';
import {
  checkMessage,
  crlfBytes,
  ids,
  isTextBox,
  messageParagraphs,
  nameLine,
  openNative,
  pagePath,
  root,
  ruleLine,
  sealNative,
  template,
  tooShortMessage,
} from './support.mjs';

const pageUrl = pathToFileURL(pagePath).href;
// scripts/test-web --update-screenshot points this at docs/screenshots/web-page.png;
// the page on a phone's screen and both in the dark scheme go beside it.
const screenshotPath = process.env.TESSARINE_WEB_SCREENSHOT ?? `${root}/build/web/web-page.png`;
const screenshotOf = (variant) => screenshotPath.replace(/\.png$/, variant === '' ? '.png' : `-${variant}.png`);
const samplePassword = template.controls.find((control) => control.id === ids.ID_PASSWORD).text;
const samplePassCode = template.controls.find((control) => control.id === ids.ID_PASSCODE).text;

// A desktop screen with room for the whole dialog as the template draws it.
const roomy = { viewport: { width: 900, height: 1000 } };
const box = (page, controlId) => page.locator(`[data-control-id="${controlId}"]`);
const part = (page, name) => page.locator(`[data-part="${name}"]`);
const valueOf = (page, controlId) => box(page, controlId).inputValue();
const valuesOf = async (page) =>
  Object.fromEntries(
    await Promise.all(
      [ids.ID_PASSWORD, ids.ID_PASSCODE, ids.ID_PLAIN_TEXT, ids.ID_ENCRYPTED_TEXT].map(async (id) => [id, await valueOf(page, id)]),
    ),
  );
// The message area's alerts, each as its paragraphs.
const shownMessages = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('#messages [role="alert"]')].map((alert) => [...alert.querySelectorAll('p')].map((p) => p.textContent)),
  );

let browser;
before(async () => {
  // The large boxes always show their vertical scroll bars, in the screenshot too.
  browser = await launchChromium({ ignoreDefaultArgs: ['--hide-scrollbars'] });
});
after(async () => {
  await browser?.close();
});

// Opens the page in a fresh context, recording every request and every console
// error; the returned check() asserts that none but the page itself was made.
async function openPage({ initScript, beforeLoad, device = { viewport: { width: 740, height: 840 } } } = {}) {
  const context = await browser.newContext(device);
  const requests = [];
  const errors = [];
  context.on('request', (request) => requests.push(request.url()));
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.on('websocket', (socket) => requests.push(socket.url()));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (failure) => errors.push(failure.message));
  if (beforeLoad) await beforeLoad(page);
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  return {
    page,
    async close() {
      await context.close();
      assert.deepEqual(
        requests.filter((url) => url !== pageUrl && !url.startsWith('data:')),
        [],
        'the page made a request',
      );
      assert.deepEqual(errors, []);
    },
  };
}

async function withPage(run, options) {
  const opened = await openPage(options);
  try {
    await run(opened.page);
  } finally {
    await opened.close();
  }
}

describe('the dialog drawn from the template', () => {
  test('caption, controls at their rectangles below the page’s notes row, texts and kinds', () =>
    withPage(async (page) => {
      assert.equal(await page.title(), template.caption);
      assert.equal(await page.locator('#caption').textContent(), template.caption);
      // The dialog base units, measured here the way the dialog manager does.
      const layout = await page.evaluate(() => {
        const client = document.getElementById('client');
        const context = document.createElement('canvas').getContext('2d');
        const style = getComputedStyle(client);
        context.font = `${style.fontSize} ${style.fontFamily}`;
        const metrics = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
        const origin = client.getBoundingClientRect();
        const rects = {};
        for (const element of client.children) {
          const rect = element.getBoundingClientRect();
          rects[element.dataset.controlId ?? element.dataset.part] = {
            x: rect.left - origin.left,
            y: rect.top - origin.top,
            width: rect.width,
            height: rect.height,
          };
        }
        return {
          fontSize: style.fontSize,
          extent: metrics.width,
          height: Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent),
          client: { width: origin.width, height: origin.height },
          order: [...client.querySelectorAll('[data-control-id]')].map((element) => Number(element.dataset.controlId)),
          rects,
        };
      });
      assert.ok(Math.abs(parseFloat(layout.fontSize) - (template.fontPoints * 96) / 72) < 0.01, layout.fontSize);
      const baseX = Math.trunc((Math.trunc(Math.round(layout.extent) / 26) + 1) / 2);
      const baseY = layout.height;
      assert.ok(baseX >= 6 && baseY >= 12, `base units ${baseX} × ${baseY}`);
      const px = (value, base, units) => Math.round((value * base) / units);
      // The page's row of notes stands at y 20, under the top row: the label of the
      // Text-to-Encrypt box and the live counts. Everything from the large boxes down
      // moves by its height.
      const notesY = px(20, baseY, 8);
      const row = layout.rects[ids.ID_PLAIN_TEXT].y - notesY;
      assert.ok(row >= baseY, `notes row of ${row} px`);
      for (const name of ['plain-label', 'plain-count', 'password-count', 'passcode-count']) {
        assert.deepEqual([layout.rects[name].y, layout.rects[name].height], [notesY, row], name);
      }
      const shift = (y) => (y >= 20 ? row : 0);
      assert.deepEqual(layout.client, { width: px(template.width, baseX, 4), height: px(template.height, baseY, 8) + row });
      assert.deepEqual(
        layout.order,
        template.controls.map((control) => control.id),
      );
      for (const control of template.controls) {
        assert.deepEqual(
          layout.rects[control.id],
          {
            x: px(control.x, baseX, 4),
            y: px(control.y, baseY, 8) + shift(control.y),
            width: px(control.width, baseX, 4),
            height: px(control.height, baseY, 8),
          },
          `control ${control.id}`,
        );
      }

      for (const controlId of [ids.ID_PASSWORD, ids.ID_PASSCODE]) {
        assert.equal(await box(page, controlId).evaluate((element) => `${element.tagName} ${element.type}`), 'INPUT password');
      }
      assert.equal(await valueOf(page, ids.ID_PASSWORD), samplePassword);
      assert.equal(await valueOf(page, ids.ID_PASSCODE), samplePassCode);
      for (const controlId of [ids.ID_PLAIN_TEXT, ids.ID_ENCRYPTED_TEXT]) {
        const shape = await box(page, controlId).evaluate((element) => {
          const style = getComputedStyle(element);
          return `${element.tagName} ${element.value === ''} ${style.overflowY} ${style.overflowX} ${style.whiteSpace}`;
        });
        assert.equal(shape, 'TEXTAREA true scroll hidden pre-wrap');
      }
      for (const [controlId, text] of [
        [ids.ID_ENCRYPT_BUTTON, 'Encrypt'],
        [ids.ID_DECRYPT_BUTTON, 'Decrypt'],
      ]) {
        assert.equal(await box(page, controlId).evaluate((element) => `${element.tagName} ${element.tabIndex}`), 'BUTTON -1');
        assert.equal(await box(page, controlId).textContent(), text);
      }
      assert.equal(await box(page, ids.ID_PASSWORD_LABEL).textContent(), 'Password:');
      assert.equal(await box(page, ids.ID_PASSCODE_LABEL).textContent(), 'PassCode:');
      // The large boxes' labels: visible, each above or beside its box, and a click
      // on one puts the focus in its box.
      for (const [name, controlId, text] of [
        ['plain-label', ids.ID_PLAIN_TEXT, 'Text-to-Encrypt:'],
        ['encrypted-label', ids.ID_ENCRYPTED_TEXT, 'Encrypted-Text:'],
      ]) {
        assert.equal(await part(page, name).textContent(), text);
        assert.ok(await part(page, name).isVisible(), name);
        assert.ok(layout.rects[name].y + layout.rects[name].height <= layout.rects[controlId].y, `${name} above its box`);
        await part(page, name).click();
        assert.equal(await page.evaluate(() => Number(document.activeElement.dataset.controlId)), controlId);
      }
      assert.ok(layout.rects['encrypted-label'].x >= layout.rects[ids.ID_DECRYPT_BUTTON].x + layout.rects[ids.ID_DECRYPT_BUTTON].width);
      // The hint names the keys; the caption bar says that nothing leaves the device.
      assert.match(await page.locator('#hint').textContent(), /Ctrl\+Enter.*Alt\+E.*Alt\+D/);
      assert.equal(await page.locator('#offline-note').textContent(), 'Works offline: nothing leaves this device.');
      for (const selector of ['#hint', '#offline-note']) assert.ok(await page.locator(selector).isVisible(), selector);
    }, { device: roomy }));

  test('focus starts in the Password box; Tab goes through the four boxes and Paste (Copy once there is a block), then leaves the dialog', () =>
    withPage(async (page) => {
      const focused = () =>
        page.evaluate(() => {
          const element = document.activeElement;
          if (!element.closest('.window')) return 'outside';
          return element.dataset.controlId ? Number(element.dataset.controlId) : element.dataset.tool;
        });
      const chain = async (key, presses) => {
        const reached = [];
        for (let i = 0; i < presses; i += 1) {
          await page.keyboard.press(key);
          reached.push(await focused());
        }
        return reached;
      };
      assert.equal(await focused(), ids.ID_PASSWORD);
      assert.deepEqual(await chain('Tab', 5), [ids.ID_PASSCODE, ids.ID_PLAIN_TEXT, ids.ID_ENCRYPTED_TEXT, 'paste', 'outside']);
      await box(page, ids.ID_ENCRYPTED_TEXT).fill('a block');
      assert.deepEqual(await chain('Tab', 3), ['copy', 'paste', 'outside']);
    }));

  test('Enter and Esc change nothing in the small boxes and start a line in the large ones', () =>
    withPage(async (page) => {
      for (const controlId of [ids.ID_PASSWORD, ids.ID_PASSCODE]) {
        await box(page, controlId).focus();
        await page.keyboard.press('Enter');
        await page.keyboard.press('Escape');
      }
      assert.equal(page.url(), pageUrl);
      assert.equal(await valueOf(page, ids.ID_PASSWORD), samplePassword);
      assert.equal(await valueOf(page, ids.ID_PASSCODE), samplePassCode);
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), '');
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), '');
      await box(page, ids.ID_PLAIN_TEXT).focus();
      await page.keyboard.type('up');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Escape');
      await page.keyboard.type('down');
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'up\ndown');
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), '');
    }));
});

describe('the two commands', () => {
  test('a typed text is sealed with the sample credentials and opened again', () =>
    withPage(async (page) => {
      await box(page, ids.ID_PLAIN_TEXT).focus();
      await page.keyboard.type('Dear Ann,');
      await page.keyboard.press('Enter');
      await page.keyboard.type('the key is under the mat – Ü');
      await box(page, ids.ID_ENCRYPT_BUTTON).click();
      const armored = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
      const lines = armored.split('\n');
      assert.equal(lines[0], ruleLine);
      assert.deepEqual(lines.slice(-3), [ruleLine, nameLine, '']);
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'Dear Ann,\nthe key is under the mat – Ü');

      await box(page, ids.ID_PLAIN_TEXT).fill('');
      await box(page, ids.ID_DECRYPT_BUTTON).click();
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'Dear Ann,\nthe key is under the mat – Ü');
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), armored);
    }));

  test('a wrong PassCode or Password shows the altered message above the boxes; a stray text is too short', () =>
    withPage(async (page) => {
      await box(page, ids.ID_PLAIN_TEXT).fill('for the right PassCode only');
      await box(page, ids.ID_ENCRYPT_BUTTON).click();
      await box(page, ids.ID_PLAIN_TEXT).fill('a draft of the answer');
      const altered = [['The Encrypted-Text has been altered or Password or PassCode is incorrect and should not be trusted.']];
      for (const [password, passCode, messages, text] of [
        [samplePassword, 'HJKN', altered, 'a draft of the answer'],
        [`${samplePassword}!`, samplePassCode, altered, 'a draft of the answer'],
        [samplePassword, samplePassCode, [], 'for the right PassCode only'],
      ]) {
        await box(page, ids.ID_PASSWORD).fill(password);
        await box(page, ids.ID_PASSCODE).fill(passCode);
        await box(page, ids.ID_DECRYPT_BUTTON).click();
        assert.deepEqual(await shownMessages(page), messages);
        assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), text);
      }
      await box(page, ids.ID_ENCRYPTED_TEXT).fill('hello, this is no block');
      await box(page, ids.ID_DECRYPT_BUTTON).click();
      assert.deepEqual(await shownMessages(page), [['The Encrypted-Text is too short.']]);
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'for the right PassCode only');
      assert.deepEqual(await shownMessages(page), [messageParagraphs(tooShortMessage)]);
    }));

  test('every check message, in the message area, every box as it was', () =>
    withPage(async (page) => {
      const valid = {
        [ids.ID_PLAIN_TEXT]: 'a text',
        [ids.ID_ENCRYPTED_TEXT]: 'a pasted block',
        [ids.ID_PASSWORD]: samplePassword,
        [ids.ID_PASSCODE]: samplePassCode,
      };
      // [button, boxes that differ from the valid ones, expected message]
      const cases = [
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PLAIN_TEXT]: '' }, checkMessage.plain(0)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PLAIN_TEXT]: 'x'.repeat(10001) }, checkMessage.plain(10001)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PLAIN_TEXT]: `${'x'.repeat(9999)}\n` }, checkMessage.plain(10001)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PLAIN_TEXT]: '', [ids.ID_PASSWORD]: 'short' }, checkMessage.plain(0)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PASSWORD]: '' }, checkMessage.password(0)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PASSWORD]: 'x'.repeat(7) }, checkMessage.password(7)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PASSWORD]: 'x'.repeat(23) }, checkMessage.password(23)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PASSCODE]: 'abc' }, checkMessage.passCode(3)],
        [ids.ID_ENCRYPT_BUTTON, { [ids.ID_PASSCODE]: 'abcde' }, checkMessage.passCode(5)],
        [ids.ID_DECRYPT_BUTTON, { [ids.ID_ENCRYPTED_TEXT]: '' }, checkMessage.encrypted(0)],
        [ids.ID_DECRYPT_BUTTON, { [ids.ID_ENCRYPTED_TEXT]: 'y'.repeat(30001) }, checkMessage.encrypted(30001)],
        [ids.ID_DECRYPT_BUTTON, { [ids.ID_PASSWORD]: 'x'.repeat(7) }, checkMessage.password(7)],
        [ids.ID_DECRYPT_BUTTON, { [ids.ID_PASSCODE]: 'abcde' }, checkMessage.passCode(5)],
      ];
      for (const [button, changed, expected] of cases) {
        const boxes = { ...valid, ...changed };
        for (const [controlId, value] of Object.entries(boxes)) await box(page, controlId).fill(value);
        await box(page, button).click();
        const what = `${button} with ${JSON.stringify(changed).slice(0, 60)}`;
        assert.deepEqual(await shownMessages(page), [messageParagraphs(expected)], what);
        const resultId = button === ids.ID_ENCRYPT_BUTTON ? ids.ID_ENCRYPTED_TEXT : ids.ID_PLAIN_TEXT;
        assert.equal(await page.locator('#messages [role="alert"]').getAttribute('data-result-box'), String(resultId), what);
        assert.deepEqual(await valuesOf(page), boxes, what);
      }
      // The paragraphs as a reader sees them, for one message.
      assert.deepEqual(messageParagraphs(checkMessage.password(7)), [
        'Password contains 7 Characters.',
        'Password must be between 8 and 22 characters in length.',
      ]);
    }));

  test('the page and the native side open each other’s blocks, byte for byte', () =>
    withPage(async (page) => {
      const text = 'From the native side\nwith ümlauts and a tab\tinside';
      await box(page, ids.ID_ENCRYPTED_TEXT).fill(sealNative(Buffer.from(text), samplePassword, samplePassCode));
      await box(page, ids.ID_DECRYPT_BUTTON).click();
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), text);

      await box(page, ids.ID_PLAIN_TEXT).fill('From the page\n\nto the native side');
      await box(page, ids.ID_ENCRYPT_BUTTON).click();
      const opened = openNative(crlfBytes(await valueOf(page, ids.ID_ENCRYPTED_TEXT)), samplePassword, samplePassCode);
      assert.equal(opened.status, 0);
      assert.deepEqual(opened.stdout, Buffer.from('From the page\r\n\r\nto the native side'));
    }));

  test('without crypto.getRandomValues Encrypt reports that no generator can be had', () =>
    withPage(
      async (page) => {
        await box(page, ids.ID_PLAIN_TEXT).fill('a text');
        await box(page, ids.ID_ENCRYPT_BUTTON).click();
        assert.deepEqual(await shownMessages(page), [['No Handle from CryptAcsquireContext.']]);
        assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), '');
      },
      { initScript: () => delete Crypto.prototype.getRandomValues },
    ));

  test('a block of Windows-1252 bytes opens as the browser decodes Windows-1252', () =>
    withPage(async (page) => {
      const ansi = [0x41];
      for (let byte = 0x80; byte < 0x100; byte += 1) ansi.push(byte);
      await box(page, ids.ID_ENCRYPTED_TEXT).fill(sealNative(Buffer.from(ansi), samplePassword, samplePassCode));
      await box(page, ids.ID_DECRYPT_BUTTON).click();
      const expected = await page.evaluate(
        (bytes) => new TextDecoder('windows-1252').decode(Uint8Array.from(bytes)),
        ansi,
      );
      assert.equal(expected.length, ansi.length);
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), expected);
    }));
});

// The README's pictures of a first use, the sample warning showing, in a desktop
// browser and on a phone, in both colour schemes.
for (const [scheme, suffix] of [['light', ''], ['dark', 'dark']]) {
  test(`screenshots for the README, ${scheme}`, async () => {
    const phone = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    for (const [device, variant, whole] of [[roomy, suffix, false], [phone, ['phone', suffix].filter(Boolean).join('-'), true]]) {
      await withPage(async (page) => {
        await box(page, ids.ID_PLAIN_TEXT).fill('Meet me at the old mill at six.\nBring the map, not the compass.\n\nA.');
        await box(page, ids.ID_ENCRYPT_BUTTON).click();
        await box(page, ids.ID_PLAIN_TEXT).focus();
        await page.mouse.move(1, 1);
        mkdirSync(dirname(screenshotPath), { recursive: true });
        const target = whole ? page : page.locator('.window');
        const shot = await target.screenshot({ path: screenshotOf(variant) });
        assert.ok(shot.length > 10000);
      }, { device: { ...device, colorScheme: scheme } });
    }
  });
}
describe('the Password strength line, Suggest and Show', () => {
  test('the line, named Password strength, changes as one types, politely and without the Password', () =>
    withPage(async (page) => {
      const line = page.getByRole('status', { name: 'Password strength' });
      assert.equal(await line.getAttribute('aria-live'), 'polite');
      await box(page, ids.ID_PASSWORD).fill('');
      await box(page, ids.ID_PASSWORD).focus();
      await page.keyboard.type('password123');
      assert.equal(await line.textContent(), 'Weak Password: less than a second to guess on one graphics card.');
      assert.equal(await page.locator('#credential-tools').evaluate((row) => row.classList.contains('weak')), true);
      const said = [];
      await box(page, ids.ID_PASSWORD).fill('');
      for (const character of 'wQ9mZr4tLk8pV2nX') {
        await page.keyboard.type(character);
        said.push(await line.textContent());
      }
      assert.match(said[0], /^Weak Password: /);
      assert.equal(said.at(-1), 'Strong Password: centuries to guess on one graphics card.');
      assert.ok(said.every((text) => !text.includes('wQ9m')), said.join('|'));
      assert.equal(await page.locator('#credential-tools').evaluate((row) => row.classList.contains('weak')), false);
    }));

  test('Suggest fills both boxes with a new pair, the sample warning goes, and Show shows a box until it loses the focus', () =>
    withPage(async (page) => {
      const suggest = page.getByRole('button', { name: 'Suggest a Password and PassCode' });
      const pairs = new Set();
      for (let i = 0; i < 3; i += 1) {
        await suggest.click();
        const password = await valueOf(page, ids.ID_PASSWORD);
        const passCode = await valueOf(page, ids.ID_PASSCODE);
        assert.match(password, /^([2-9a-km-np-z]{4}-){4}[2-9a-km-np-z]{2}$/);
        assert.match(passCode, /^[2-9a-km-np-z]{4}$/);
        pairs.add(`${password} ${passCode}`);
      }
      assert.equal(pairs.size, 3);
      assert.equal(await page.locator('#sample-warning').textContent(), '');
      assert.equal(
        await page.getByRole('status', { name: 'Password strength' }).textContent(),
        'Strong Password: centuries to guess on one graphics card.',
      );
      assert.equal(await page.locator('#announcement').textContent(), '');

      const showPassword = page.getByRole('button', { name: 'Show Password' });
      assert.equal(await box(page, ids.ID_PASSWORD).getAttribute('type'), 'password');
      await showPassword.click();
      assert.equal(await box(page, ids.ID_PASSWORD).getAttribute('type'), 'text');
      assert.equal(await showPassword.getAttribute('aria-pressed'), 'true');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.controlId), String(ids.ID_PASSWORD));
      assert.equal(await box(page, ids.ID_PASSCODE).getAttribute('type'), 'password');
      await box(page, ids.ID_PLAIN_TEXT).focus();
      assert.equal(await box(page, ids.ID_PASSWORD).getAttribute('type'), 'password');
      assert.equal(await showPassword.getAttribute('aria-pressed'), 'false');
    }));
});

test('screenshot for the README', () =>
  withPage(async (page) => {
    await box(page, ids.ID_PLAIN_TEXT).fill(
      'Meet me at the old mill at six.\nBring the map, not the compass.\n\nA.',
    );
    await box(page, ids.ID_ENCRYPT_BUTTON).click();
    await box(page, ids.ID_PLAIN_TEXT).focus();
    await page.mouse.move(1, 1);
    mkdirSync(dirname(screenshotPath), { recursive: true });
    const shot = await page.locator('.window').screenshot({ path: screenshotPath });
    assert.ok(shot.length > 10000);
  }, { device: roomy }));

describe('nothing lost to a mis-press, both commands from the keyboard', () => {
  test('one Undo brings back, byte for byte, what a command replaced', () =>
    withPage(async (page) => {
      await box(page, ids.ID_PLAIN_TEXT).fill('sealed earlier');
      await box(page, ids.ID_ENCRYPT_BUTTON).click();
      const block = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
      // [what, button, lower box before, PassCode, result box, expected result (null: an armored text)]
      const cases = [
        ['Decrypt’s text over a typed letter', ids.ID_DECRYPT_BUTTON, block, samplePassCode, ids.ID_PLAIN_TEXT,
          'sealed earlier'],
        ['Encrypt’s armored text over an earlier one', ids.ID_ENCRYPT_BUTTON, block, samplePassCode,
          ids.ID_ENCRYPTED_TEXT, null],
      ];
      for (const [what, button, lower, passCode, resultId, expected] of cases) {
        await box(page, ids.ID_PLAIN_TEXT).fill('');
        await box(page, ids.ID_PLAIN_TEXT).focus();
        await page.keyboard.type('Dear Ann,');
        await page.keyboard.press('Enter');
        await page.keyboard.type('\tsee you at noon – Ü');
        await box(page, ids.ID_ENCRYPTED_TEXT).fill(lower);
        await box(page, ids.ID_PASSCODE).fill(passCode);
        const before = await valueOf(page, resultId);
        await box(page, button).click();
        const result = await valueOf(page, resultId);
        if (expected === null) {
          assert.ok(result.startsWith(`${ruleLine}\n`) && result !== block, what);
        } else {
          assert.equal(result, expected, what);
        }
        assert.deepEqual(
          await box(page, resultId).evaluate((element) => [element.selectionStart, element.selectionEnd, element.scrollTop]),
          [0, 0, 0],
          `${what}: shown from its start`,
        );
        await box(page, resultId).focus();
        await page.keyboard.press('Control+z');
        assert.deepEqual(crlfBytes(await valueOf(page, resultId)), crlfBytes(before), what);
      }
    }));

  test('after an edit of a result the browser undoes the edit first, then Undo brings back the box', () =>
    withPage(async (page) => {
      const lower = box(page, ids.ID_ENCRYPTED_TEXT);
      await lower.fill('pasted earlier');
      await box(page, ids.ID_PLAIN_TEXT).fill('a text');
      await box(page, ids.ID_ENCRYPT_BUTTON).click();
      const armored = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
      await lower.focus();
      await page.keyboard.press('Control+End');
      await page.keyboard.type('xy');
      await page.keyboard.press('Control+z');
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), armored);
      await page.keyboard.press('Control+z');
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), 'pasted earlier');

      // The box's menu sends its Undo as an input event; one that the browser lets
      // the page cancel, as Chromium's menu does.
      await box(page, ids.ID_ENCRYPT_BUTTON).click();
      const menuUndo = () =>
        lower.evaluate((element) =>
          element.dispatchEvent(new InputEvent('beforeinput', { inputType: 'historyUndo', cancelable: true, bubbles: true })),
        );
      assert.equal(await menuUndo(), false, 'the page takes the undo');
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), 'pasted earlier');
      assert.equal(await menuUndo(), true, 'nothing more of the page to undo');
    }));

  test('Ctrl+Enter in a large box runs its command; in the small boxes it changes nothing', () =>
    withPage(async (page) => {
      await box(page, ids.ID_PLAIN_TEXT).fill('sealed by the keyboard');
      for (const controlId of [ids.ID_PASSWORD, ids.ID_PASSCODE]) {
        await box(page, controlId).focus();
        await page.keyboard.press('Control+Enter');
      }
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), '');
      assert.equal(await valueOf(page, ids.ID_PASSWORD), samplePassword);
      assert.equal(await valueOf(page, ids.ID_PASSCODE), samplePassCode);

      await box(page, ids.ID_PLAIN_TEXT).focus();
      await page.keyboard.press('Control+Enter');
      const armored = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
      assert.ok(armored.startsWith(`${ruleLine}\n`), armored);
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'sealed by the keyboard');
      assert.equal(await page.evaluate(() => Number(document.activeElement.dataset.controlId)), ids.ID_PLAIN_TEXT);

      await box(page, ids.ID_PLAIN_TEXT).fill('');
      await box(page, ids.ID_ENCRYPTED_TEXT).focus();
      await page.keyboard.press('Control+Enter');
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'sealed by the keyboard');
      assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), armored);
    }));
});

describe('on a phone and on a laptop screen', () => {
  const phone = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
  const laptop = { viewport: { width: 1366, height: 768 } };
  const points = (value) => (value * 96) / 72;

  // Every control's box on the screen, its font size as the eye sees it (the
  // visual viewport's zoom included), and the page's own extent.
  const measure = (page) =>
    page.evaluate(() => {
      const box = (element) => {
        const rect = element.getBoundingClientRect();
        return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, width: rect.width, height: rect.height };
      };
      const zoom = window.visualViewport.scale;
      const controls = {};
      const parts = {};
      for (const element of document.getElementById('client').children) {
        const measured = { ...box(element), fontSize: parseFloat(getComputedStyle(element).fontSize) * zoom };
        if (element.dataset.controlId) controls[element.dataset.controlId] = measured;
        else parts[element.dataset.part] = measured;
      }
      for (const button of document.querySelectorAll('.tool:not([hidden])')) parts[button.dataset.tool] = box(button);
      const warning = document.getElementById('sample-warning');
      const warningStyle = getComputedStyle(warning);
      return {
        stacked: document.body.classList.contains('stacked'),
        scrollWidth: document.documentElement.scrollWidth,
        width: document.documentElement.clientWidth,
        height: document.documentElement.clientHeight,
        window: box(document.querySelector('.window')),
        warning: {
          ...box(warning),
          text: warning.textContent,
          role: warning.getAttribute('role'),
          live: warning.getAttribute('aria-live'),
          visible: warningStyle.visibility === 'visible',
          border: parseFloat(warningStyle.borderTopWidth),
          icon: getComputedStyle(warning, '::before').content,
        },
        controls,
        parts,
      };
    });

  const onScreen = (rect, layout) =>
    rect.left >= 0 && rect.top >= 0 && rect.right <= layout.width + 0.5 && rect.bottom <= layout.height + 0.5;

  function assertFits(layout, what) {
    assert.ok(layout.scrollWidth <= layout.width, `${what}: scrolls sideways (${layout.scrollWidth} > ${layout.width})`);
    for (const [controlId, rect] of Object.entries({ ...layout.controls, ...layout.parts })) {
      assert.ok(onScreen(rect, layout), `${what}: control ${controlId} off screen: ${JSON.stringify(rect)}`);
    }
  }

  // [screen, device, what the layout must show]
  const screens = [
    ['360 × 740, touch, scale 2', phone, (layout) => {
      assert.equal(layout.stacked, true);
      for (const control of template.controls.filter(isTextBox)) {
        assert.ok(layout.controls[control.id].fontSize >= 16, `box ${control.id} at ${layout.controls[control.id].fontSize} px`);
      }
      for (const rect of [layout.controls[ids.ID_ENCRYPT_BUTTON], layout.controls[ids.ID_DECRYPT_BUTTON], layout.parts.copy, layout.parts.paste]) {
        assert.ok(rect.height >= 44 && rect.width >= 44, `a button is ${rect.width} × ${rect.height}`);
      }
      // A block's lines wrap at this width: a large box shows nine lines at least
      // (the rows of the Password's strength, the counts and the hint take the rest).
      for (const controlId of [ids.ID_PLAIN_TEXT, ids.ID_ENCRYPTED_TEXT]) {
        const rect = layout.controls[controlId];
        assert.ok(rect.height >= 9 * 16 && rect.width >= layout.width - 24, `box ${controlId}: ${rect.width} × ${rect.height}`);
      }
    }],
    ['1366 × 768', laptop, (layout) => {
      assert.equal(layout.stacked, false);
      assert.ok(Math.abs(layout.window.left - (layout.width - layout.window.right)) <= 1, 'centred');
      for (const rect of Object.values(layout.controls)) assert.ok(Math.abs(rect.fontSize - points(template.fontPoints)) < 0.01);
      // The template's layout, with the large boxes shortened in their proportions.
      const c = (controlId) => layout.controls[controlId];
      assert.ok(c(ids.ID_ENCRYPT_BUTTON).bottom <= c(ids.ID_PLAIN_TEXT).top);
      assert.ok(c(ids.ID_PLAIN_TEXT).bottom <= c(ids.ID_DECRYPT_BUTTON).top);
      assert.ok(c(ids.ID_DECRYPT_BUTTON).bottom <= c(ids.ID_ENCRYPTED_TEXT).top);
      const ratio = c(ids.ID_PLAIN_TEXT).height / c(ids.ID_ENCRYPTED_TEXT).height;
      assert.ok(Math.abs(ratio - 140 / 224) < 0.03, `proportions of the large boxes: ${ratio}`);
      assert.equal(c(ids.ID_PLAIN_TEXT).left, c(ids.ID_ENCRYPT_BUTTON).left);
    }],
  ];

  for (const [name, device, check] of screens) {
    test(`at ${name}: readable, every control on screen, nothing sideways; the sample warning stays while a sample is in use, and nothing moves when it goes`, () =>
      withPage(
        async (page) => {
          const opened = await measure(page);
          assertFits(opened, 'as opened');
          check(opened);
          assert.deepEqual(
            [opened.warning.text, opened.warning.role, opened.warning.live],
            [template.sampleCredentialsWarning, 'status', 'polite'],
          );
          assert.ok(opened.warning.height > 0 && onScreen(opened.warning, opened), JSON.stringify(opened.warning));
          // A warning's look: bordered, with an icon, not only a colour.
          assert.ok(opened.warning.visible && opened.warning.border >= 1 && opened.warning.icon.includes('\u26a0'), JSON.stringify(opened.warning));

          // Work in the large boxes keeps it.
          await box(page, ids.ID_PLAIN_TEXT).fill('still the samples');
          await box(page, ids.ID_ENCRYPT_BUTTON).click();
          await box(page, ids.ID_PLAIN_TEXT).fill('');
          await box(page, ids.ID_DECRYPT_BUTTON).click();
          assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'still the samples');
          const working = await measure(page);
          assert.equal(working.warning.text, template.sampleCredentialsWarning);
          assert.ok(working.warning.visible);

          for (const [controlId, other] of [[ids.ID_PASSCODE, 'HJKN'], [ids.ID_PASSWORD, `${samplePassword}!`]]) {
            const sample = controlId === ids.ID_PASSCODE ? samplePassCode : samplePassword;
            await box(page, controlId).fill(other);
            const changed = await measure(page);
            assert.deepEqual([changed.warning.text, changed.warning.visible], ['', false], `${controlId} changed`);
            assert.deepEqual(
              [changed.warning.height, changed.controls[ids.ID_PASSWORD].top, changed.controls[ids.ID_ENCRYPTED_TEXT].bottom],
              [working.warning.height, working.controls[ids.ID_PASSWORD].top, working.controls[ids.ID_ENCRYPTED_TEXT].bottom],
              `${controlId} changed: nothing moves`,
            );
            assertFits(changed, `${controlId} changed`);
            check(changed);
            await box(page, controlId).fill(sample);
            const back = await measure(page);
            assert.deepEqual([back.warning.text, back.warning.visible], [template.sampleCredentialsWarning, true], `${controlId} back`);
          }
        },
        { device },
      ));
  }

  test('at 360 × 740 a tap seals and opens', () =>
    withPage(
      async (page) => {
        await box(page, ids.ID_PLAIN_TEXT).tap();
        await page.keyboard.type('Sent from a phone.');
        await box(page, ids.ID_ENCRYPT_BUTTON).tap();
        const armored = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
        assert.ok(armored.startsWith(`${ruleLine}\n`), armored);
        await box(page, ids.ID_PLAIN_TEXT).fill('');
        await box(page, ids.ID_DECRYPT_BUTTON).tap();
        assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'Sent from a phone.');

      },
      { device: phone },
    ));

  // The page lays out again at the resize event, which follows the new size.
  const turns = (page, stacked) =>
    page.waitForFunction((expected) => document.body.classList.contains('stacked') === expected, stacked, {
      timeout: 5000,
    });

  test('a desktop window stacks the controls when it narrows, and shows the dialog again when it widens', () =>
    withPage(
      async (page) => {
        assert.equal((await measure(page)).stacked, false);
        await page.setViewportSize({ width: 360, height: 740 });
        await turns(page, true);
        assertFits(await measure(page), 'narrowed');
        await page.setViewportSize({ width: 900, height: 1000 });
        await turns(page, false);
        assertFits(await measure(page), 'widened');
      },
      { device: laptop },
    ));

  test('a phone held sideways, 740 × 360, keeps the stacked layout and its sizes', () =>
    withPage(
      async (page) => {
        const layout = await measure(page);
        assert.equal(layout.stacked, true);
        assert.ok(layout.scrollWidth <= layout.width, `scrolls sideways: ${layout.scrollWidth}`);
        for (const control of template.controls.filter(isTextBox)) {
          assert.ok(layout.controls[control.id].fontSize >= 16, `box ${control.id}`);
        }
      },
      { device: { ...phone, viewport: { width: 740, height: 360 } } },
    ));
});

describe('what the boxes leave behind', () => {
  // The browser's clipboard as the page reaches it, standing in for one whose reading
  // the user has allowed: a copy puts the selected text there, as the browser would.
  const fakeClipboard = () => {
    const state = { held: 'before', writes: [] };
    window.fakeClipboard = state;
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: {
        readText: async () => state.held,
        writeText: async (text) => {
          state.writes.push(text);
          state.held = text;
        },
      },
    });
    document.addEventListener(
      'copy',
      (event) => {
        const box = event.target;
        if (typeof box.selectionStart === 'number') state.held = box.value.substring(box.selectionStart, box.selectionEnd);
      },
      true,
    );
  };

  test('no box offers autocompletion', () =>
    withPage(async (page) => {
      for (const control of template.controls.filter(isTextBox)) {
        assert.equal(await box(page, control.id).getAttribute('autocomplete'), 'off', `box ${control.id}`);
      }
    }));

  test('a copy of the text is cleared 30 s later if the clipboard still holds it; another copy and a block copied stay', () =>
    withPage(
      async (page) => {
        await box(page, ids.ID_PLAIN_TEXT).fill('Meet at the north gate.');
        await box(page, ids.ID_PLAIN_TEXT).focus();
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Control+C');
        assert.equal(await page.evaluate(() => window.fakeClipboard.held), 'Meet at the north gate.');
        await page.clock.runFor(29000);
        assert.deepEqual(await page.evaluate(() => window.fakeClipboard.writes), []);
        await page.clock.runFor(1500);
        assert.deepEqual(await page.evaluate(() => window.fakeClipboard.writes), ['']);

        await page.keyboard.press('Control+C');
        await page.evaluate(() => (window.fakeClipboard.held = "someone else's"));
        await page.clock.runFor(31000);
        assert.equal(await page.evaluate(() => window.fakeClipboard.held), "someone else's");
        assert.deepEqual(await page.evaluate(() => window.fakeClipboard.writes), ['']);

        // The armored text is public: its copy stays.
        await box(page, ids.ID_ENCRYPT_BUTTON).click();
        const armored = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
        await box(page, ids.ID_ENCRYPTED_TEXT).focus();
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Control+C');
        assert.equal(await page.evaluate(() => window.fakeClipboard.held), armored);
        await page.clock.runFor(31000);
        assert.equal(await page.evaluate(() => window.fakeClipboard.held), armored);
        assert.deepEqual(await page.evaluate(() => window.fakeClipboard.writes), ['']);
      },
      { initScript: fakeClipboard, beforeLoad: (page) => page.clock.install() },
    ));
});

// A first use, as the page must carry it on a phone and on a laptop, in either colour
// scheme: nothing typed is lost to the sample or to a message, and the keys and the
// counts work as the page says.
describe('first use, on a phone and on a laptop, light and dark', () => {
  const configurations = [
    ['360 × 740 touch', { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ['1366 × 768', { viewport: { width: 1366, height: 768 } }],
  ];
  const countText = (page, name) => part(page, name).textContent();
  for (const [where, device] of configurations) {
    for (const scheme of ['light', 'dark']) {
      test(`${where}, ${scheme}`, () =>
        withPage(async (page) => {
          assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
          const warning = page.locator('#sample-warning');
          assert.equal(await warning.textContent(), template.sampleCredentialsWarning);
          const slot = await page.locator('.warning-slot').boundingBox();
          // Typing at once replaces the sample Password; the warning goes, its place stays.
          await page.keyboard.type('correct horse battery');
          assert.equal(await valueOf(page, ids.ID_PASSWORD), 'correct horse battery');
          assert.equal(await warning.textContent(), '');
          assert.deepEqual(await page.locator('.warning-slot').boundingBox(), slot);
          assert.equal(await countText(page, 'password-count'), '21 of 8–22 characters');
          // Its count is read out once typing pauses: the count, not the Password.
          await page.waitForFunction(() => document.getElementById('count-announcement').textContent !== '');
          assert.equal(await page.locator('#count-announcement').textContent(), 'Password: 21 characters, 8 to 22 allowed.');
          await page.keyboard.type('!!');
          assert.equal(await countText(page, 'password-count'), '23 of 8–22 characters');
          assert.ok(await part(page, 'password-count').evaluate((element) => element.classList.contains('outside')));
          await page.keyboard.press('Backspace');
          await page.keyboard.press('Backspace');
          // The counts follow the typing; the PassCode's says when it is too long. Tab
          // selects the sample PassCode, as it does in a dialog.
          await page.keyboard.press('Tab');
          await page.keyboard.type('Q9#z');
          assert.equal(await countText(page, 'passcode-count'), '4 of 4 characters');
          await page.keyboard.type('x');
          assert.equal(await countText(page, 'passcode-count'), '5 of 4 characters');
          await page.keyboard.press('Backspace');
          await box(page, ids.ID_PLAIN_TEXT).focus();
          await page.keyboard.type('Grüße');
          await page.keyboard.press('Enter');
          assert.equal(await countText(page, 'plain-count'), '9 of 10000 bytes');
          // The count of the box being typed in is read out once typing pauses, never its text.
          await page.waitForFunction(() => document.getElementById('count-announcement').textContent !== '');
          assert.equal(await page.locator('#count-announcement').textContent(), 'Text-to-Encrypt: 9 of 10000 bytes.');

          // Alt+E seals, Alt+D opens, from whichever box has the focus.
          await page.keyboard.press('Alt+E');
          const armored = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
          assert.ok(armored.startsWith(`${ruleLine}\n`), armored);
          await box(page, ids.ID_PLAIN_TEXT).fill('');
          await box(page, ids.ID_PASSWORD).focus();
          await page.keyboard.press('Alt+D');
          assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'Grüße\n');
          assert.equal(await countText(page, 'plain-count'), '9 of 10000 bytes');

          // A failed Decrypt keeps both boxes and shows its message in the area.
          await box(page, ids.ID_PLAIN_TEXT).fill('a draft');
          await box(page, ids.ID_PASSCODE).fill('Q9#Y');
          const before = await valuesOf(page);
          await page.keyboard.press('Alt+D');
          assert.deepEqual(await valuesOf(page), before);
          assert.deepEqual(await shownMessages(page), [
            ['The Encrypted-Text has been altered or Password or PassCode is incorrect and should not be trusted.'],
          ]);
          const area = await page.locator('#messages').boundingBox();
          const lower = await box(page, ids.ID_PLAIN_TEXT).boundingBox();
          assert.ok(area.y + area.height <= lower.y, 'the message stands above the boxes');
          assert.ok(area.x >= 0 && area.x + area.width <= device.viewport.width, 'the message fits the screen');
          // An edit clears it.
          await box(page, ids.ID_PASSCODE).fill('Q9#z');
          assert.deepEqual(await shownMessages(page), []);

          // A failed Encrypt keeps both boxes too; the next command clears its message.
          await box(page, ids.ID_PLAIN_TEXT).fill('x'.repeat(10001));
          assert.equal(await countText(page, 'plain-count'), '10001 of 10000 bytes');
          await box(page, ids.ID_PASSWORD).fill('x'.repeat(100));
          for (const name of ['plain-count', 'password-count']) {
            const clipped = await part(page, name).evaluate((element) => element.scrollWidth > element.clientWidth);
            assert.equal(clipped, false, `${name} shows whole`);
          }
          await box(page, ids.ID_PASSWORD).fill('correct horse battery');
          const full = await valuesOf(page);
          await box(page, ids.ID_ENCRYPT_BUTTON).click();
          assert.deepEqual(await valuesOf(page), full);
          assert.deepEqual(await shownMessages(page), [messageParagraphs(checkMessage.plain(10001))]);
          await box(page, ids.ID_DECRYPT_BUTTON).click();
          assert.deepEqual(await shownMessages(page), []);
          assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), 'Grüße\n');
        }, { device: { ...device, colorScheme: scheme } }));
    }
  }

  test('the samples: the warning stays while both are in use, and Alt+E seals with them', () =>
    withPage(async (page) => {
      const warning = page.locator('#sample-warning');
      await box(page, ids.ID_PLAIN_TEXT).fill('sealed with the samples');
      await page.keyboard.press('Alt+E');
      assert.ok((await valueOf(page, ids.ID_ENCRYPTED_TEXT)).startsWith(ruleLine));
      assert.equal(await warning.textContent(), template.sampleCredentialsWarning);
      assert.ok(await warning.isVisible());
    }));

  test('a forced palette keeps the borders and icons of the warning and of a message', () =>
    withPage(async (page) => {
      await page.emulateMedia({ forcedColors: 'active' });
      await box(page, ids.ID_PASSCODE).fill('abc');
      await box(page, ids.ID_DECRYPT_BUTTON).click();
      const looks = await page.evaluate(() =>
        ['#sample-warning', '#messages .message', '[data-control-id="4002"]', '[data-control-id="4001"]'].map((selector) => {
          const element = document.querySelector(selector);
          const style = getComputedStyle(element);
          return { selector, border: parseFloat(style.borderTopWidth), icon: getComputedStyle(element, '::before').content };
        }),
      );
      for (const look of looks) assert.ok(look.border >= 1, JSON.stringify(look));
      assert.ok(looks[1].icon.includes('\u2716'), looks[1].icon);
    }));
});

describe('Copy and Paste beside the Encrypted-Text box', () => {
  // A clipboard that the page may read and write, as one whose reading the user allowed.
  const fakeClipboard = () => {
    const state = { held: 'a block from a mail', writes: [] };
    window.fakeClipboard = state;
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: {
        readText: async () => state.held,
        writeText: async (text) => {
          state.writes.push(text);
          state.held = text;
        },
      },
    });
  };

  test('Copy puts the whole block on the clipboard, where it stays; Paste replaces the lower box, and Undo brings it back', () =>
    withPage(
      async (page) => {
        const copy = part(page, 'tools').locator('[data-tool="copy"]');
        const paste = part(page, 'tools').locator('[data-tool="paste"]');
        assert.equal(await copy.isDisabled(), true, 'nothing to copy yet');
        await box(page, ids.ID_ENCRYPTED_TEXT).fill('typed before');
        await paste.click();
        assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), 'a block from a mail');
        await box(page, ids.ID_ENCRYPTED_TEXT).focus();
        await page.keyboard.press('Control+z');
        assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), 'typed before');

        await box(page, ids.ID_PLAIN_TEXT).fill('copied as a block');
        await box(page, ids.ID_ENCRYPT_BUTTON).click();
        const armored = await valueOf(page, ids.ID_ENCRYPTED_TEXT);
        await copy.click();
        assert.deepEqual(await page.evaluate(() => window.fakeClipboard.writes), [armored]);
        await page.waitForFunction(() => document.getElementById('announcement').textContent === 'Encrypted-Text copied.');
        assert.ok(await copy.evaluate((element) => element.classList.contains('done')), 'a tick shows the copy');
        assert.equal(await page.getByRole('button', { name: 'Copy', exact: true }).count(), 1, 'the name stays Copy');
        await page.clock.runFor(31000);
        assert.equal(await page.evaluate(() => window.fakeClipboard.held), armored);
        assert.deepEqual(await page.evaluate(() => window.fakeClipboard.writes), [armored]);
      },
      { initScript: fakeClipboard, beforeLoad: (page) => page.clock.install() },
    ));

  test('a clipboard the page may not read leaves the box and says so in the message area', () =>
    withPage(
      async (page) => {
        await box(page, ids.ID_ENCRYPTED_TEXT).fill('kept');
        await part(page, 'tools').locator('[data-tool="paste"]').click();
        await page.waitForFunction(() => document.querySelector('#messages [role="alert"]'));
        assert.deepEqual(await shownMessages(page), [
          ['The browser did not let the page read the clipboard: paste with Ctrl+V or the box’s menu.'],
        ]);
        assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), 'kept');
      },
      {
        initScript: () =>
          Object.defineProperty(navigator, 'clipboard', {
            configurable: true,
            value: { readText: () => Promise.reject(new Error('denied')), writeText: () => Promise.reject(new Error('denied')) },
          }),
      },
    ));
});
