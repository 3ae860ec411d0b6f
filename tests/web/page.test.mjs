// The page in headless Chromium, opened from file:// as a user would: the dialog as
// the template draws it, typing, both commands, every check message, and not one
// request beyond the file itself.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launchChromium } from './browser.mjs';
import {
  alteredMessage,
  checkMessage,
  crlfBytes,
  ids,
  nameLine,
  noHandleMessage,
  openNative,
  pagePath,
  root,
  ruleLine,
  sealNative,
  template,
  tooShortMessage,
} from './support.mjs';

const pageUrl = pathToFileURL(pagePath).href;
// scripts/test-web --update-screenshot points this at docs/screenshots/web-page.png.
const screenshotPath = process.env.TESSARINE_WEB_SCREENSHOT ?? `${root}/build/web/web-page.png`;
// The same page on a phone's screen, beside it.
const phoneScreenshotPath = screenshotPath.replace(/\.png$/, '-phone.png');
const samplePassword = template.controls.find((control) => control.id === ids.ID_PASSWORD).text;
const samplePassCode = template.controls.find((control) => control.id === ids.ID_PASSCODE).text;

// A desktop screen with room for the whole dialog as the template draws it.
const roomy = { viewport: { width: 900, height: 1000 } };
const box = (page, controlId) => page.locator(`[data-control-id="${controlId}"]`);
const valueOf = (page, controlId) => box(page, controlId).inputValue();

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
  test('caption, controls at their rectangles, texts and kinds', () =>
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
          rects[element.dataset.controlId] = {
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
          order: [...client.children].map((element) => Number(element.dataset.controlId)),
          rects,
        };
      });
      assert.ok(Math.abs(parseFloat(layout.fontSize) - (template.fontPoints * 96) / 72) < 0.01, layout.fontSize);
      const baseX = Math.trunc((Math.trunc(Math.round(layout.extent) / 26) + 1) / 2);
      const baseY = layout.height;
      assert.ok(baseX >= 6 && baseY >= 12, `base units ${baseX} × ${baseY}`);
      const px = (value, base, units) => Math.round((value * base) / units);
      assert.deepEqual(layout.client, { width: px(template.width, baseX, 4), height: px(template.height, baseY, 8) });
      assert.deepEqual(
        layout.order,
        template.controls.map((control) => control.id),
      );
      for (const control of template.controls) {
        assert.deepEqual(
          layout.rects[control.id],
          {
            x: px(control.x, baseX, 4),
            y: px(control.y, baseY, 8),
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
    }, { device: roomy }));

  test('focus starts in the Password box and Tab goes round the four boxes', () =>
    withPage(async (page) => {
      const focused = () => page.evaluate(() => Number(document.activeElement.dataset.controlId));
      assert.equal(await focused(), ids.ID_PASSWORD);
      const chain = [];
      for (let i = 0; i < 5; i += 1) {
        await page.keyboard.press('Tab');
        chain.push(await focused());
      }
      assert.deepEqual(chain, [ids.ID_PASSCODE, ids.ID_PLAIN_TEXT, ids.ID_ENCRYPTED_TEXT, ids.ID_PASSWORD, ids.ID_PASSCODE]);
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Shift+Tab');
      assert.equal(await focused(), ids.ID_ENCRYPTED_TEXT);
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

  test('a wrong PassCode or Password shows the altered message; a stray text is too short', () =>
    withPage(async (page) => {
      await box(page, ids.ID_PLAIN_TEXT).fill('for the right PassCode only');
      await box(page, ids.ID_ENCRYPT_BUTTON).click();
      for (const [password, passCode, expected] of [
        [samplePassword, 'HJKN', alteredMessage],
        [`${samplePassword}!`, samplePassCode, alteredMessage],
        [samplePassword, samplePassCode, 'for the right PassCode only'],
      ]) {
        await box(page, ids.ID_PASSWORD).fill(password);
        await box(page, ids.ID_PASSCODE).fill(passCode);
        await box(page, ids.ID_DECRYPT_BUTTON).click();
        assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), expected);
      }
      await box(page, ids.ID_ENCRYPTED_TEXT).fill('hello, this is no block');
      await box(page, ids.ID_DECRYPT_BUTTON).click();
      assert.equal(await valueOf(page, ids.ID_PLAIN_TEXT), tooShortMessage);
    }));

  test('every check message, in the command’s result box only', () =>
    withPage(async (page) => {
      const valid = {
        [ids.ID_PLAIN_TEXT]: 'a text',
        [ids.ID_ENCRYPTED_TEXT]: 'a pasted block',
        [ids.ID_PASSWORD]: samplePassword,
        [ids.ID_PASSCODE]: samplePassCode,
      };
      // [button, boxes that differ from the valid ones, expected text in the result box]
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
        const resultId = button === ids.ID_ENCRYPT_BUTTON ? ids.ID_ENCRYPTED_TEXT : ids.ID_PLAIN_TEXT;
        for (const [controlId, value] of Object.entries(boxes)) {
          const actual = await valueOf(page, controlId);
          if (Number(controlId) === resultId) {
            assert.equal(actual, expected, `${button} with ${JSON.stringify(changed).slice(0, 60)}`);
          } else {
            assert.equal(actual, value, `box ${controlId} unchanged`);
          }
        }
      }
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
        assert.equal(await valueOf(page, ids.ID_ENCRYPTED_TEXT), noHandleMessage);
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
        ['Decrypt’s check message over a typed letter', ids.ID_DECRYPT_BUTTON, '', samplePassCode, ids.ID_PLAIN_TEXT,
          checkMessage.encrypted(0)],
        ['a short PassCode’s message over a pasted block', ids.ID_ENCRYPT_BUTTON, 'pasted\nblock', 'HJK',
          ids.ID_ENCRYPTED_TEXT, checkMessage.passCode(3)],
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
      for (const element of document.getElementById('client').children) {
        controls[element.dataset.controlId] = {
          ...box(element),
          fontSize: parseFloat(getComputedStyle(element).fontSize) * zoom,
        };
      }
      const warning = document.getElementById('sample-warning');
      return {
        stacked: document.body.classList.contains('stacked'),
        scrollWidth: document.documentElement.scrollWidth,
        width: document.documentElement.clientWidth,
        height: document.documentElement.clientHeight,
        window: box(document.querySelector('.window')),
        warning: { ...box(warning), text: warning.textContent, role: warning.getAttribute('role'), live: warning.getAttribute('aria-live') },
        controls,
      };
    });

  const onScreen = (rect, layout) =>
    rect.left >= 0 && rect.top >= 0 && rect.right <= layout.width + 0.5 && rect.bottom <= layout.height + 0.5;

  function assertFits(layout, what) {
    assert.ok(layout.scrollWidth <= layout.width, `${what}: scrolls sideways (${layout.scrollWidth} > ${layout.width})`);
    for (const [controlId, rect] of Object.entries(layout.controls)) {
      assert.ok(onScreen(rect, layout), `${what}: control ${controlId} off screen: ${JSON.stringify(rect)}`);
    }
  }

  // [screen, device, what the layout must show]
  const screens = [
    ['360 × 740, touch, scale 2', phone, (layout) => {
      assert.equal(layout.stacked, true);
      for (const control of template.controls.filter((c) => c.kind === 'Edit')) {
        assert.ok(layout.controls[control.id].fontSize >= 16, `box ${control.id} at ${layout.controls[control.id].fontSize} px`);
      }
      for (const controlId of [ids.ID_ENCRYPT_BUTTON, ids.ID_DECRYPT_BUTTON]) {
        const rect = layout.controls[controlId];
        assert.ok(rect.height >= 44 && rect.width >= 44, `button ${controlId} is ${rect.width} × ${rect.height}`);
      }
      // A block's lines wrap at this width: a large box shows eleven lines at least
      // (the row of the Password's strength and Suggest takes the twelfth).
      for (const controlId of [ids.ID_PLAIN_TEXT, ids.ID_ENCRYPTED_TEXT]) {
        const rect = layout.controls[controlId];
        assert.ok(rect.height >= 11 * 16 && rect.width >= layout.width - 24, `box ${controlId}: ${rect.width} × ${rect.height}`);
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
    test(`at ${name}: readable, every control on screen, nothing sideways; the sample warning comes and goes`, () =>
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

          for (const [controlId, other] of [[ids.ID_PASSCODE, 'HJKN'], [ids.ID_PASSWORD, `${samplePassword}!`]]) {
            const sample = controlId === ids.ID_PASSCODE ? samplePassCode : samplePassword;
            await box(page, controlId).fill(other);
            const changed = await measure(page);
            assert.deepEqual([changed.warning.text, changed.warning.height], ['', 0], `${controlId} changed`);
            assertFits(changed, `${controlId} changed`);
            check(changed);
            await box(page, controlId).fill(sample);
            assert.equal((await measure(page)).warning.text, template.sampleCredentialsWarning, `${controlId} back`);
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

        mkdirSync(dirname(phoneScreenshotPath), { recursive: true });
        await box(page, ids.ID_PLAIN_TEXT).fill('Meet me at the old mill at six.\nBring the map, not the compass.\n\nA.');
        await box(page, ids.ID_ENCRYPT_BUTTON).tap();
        await box(page, ids.ID_PLAIN_TEXT).focus();
        const shot = await page.screenshot({ path: phoneScreenshotPath });
        assert.ok(shot.length > 10000);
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
        for (const control of template.controls.filter((c) => c.kind === 'Edit')) {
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
      for (const control of template.controls.filter((c) => c.kind === 'Edit')) {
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
