// The page as assistive technology meets it, in headless Chromium: every control
// found by its role and name, the result of each command announced and each message
// an alert, focus always shown, and no axe-core violation at any step, in either
// colour scheme.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import axe from 'axe-core';

import { launchChromium } from './browser.mjs';
import { ids, pagePath, ruleLine } from './support.mjs';

const pageUrl = pathToFileURL(pagePath).href;

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

async function withPage(run, device = { viewport: { width: 740, height: 840 } }) {
  const context = await browser.newContext(device);
  try {
    const page = await context.newPage();
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
    await run(page);
  } finally {
    await context.close();
  }
}

const textbox = (page, name) => page.getByRole('textbox', { name, exact: true });
const button = (page, name) => page.getByRole('button', { name, exact: true });

// axe-core's rules on the page as it stands; the violations that a user of a screen
// reader or a keyboard cannot get past. Evaluated through the browser's debugging
// channel, which the page's Content-Security-Policy leaves open.
async function violations(page) {
  await page.evaluate(axe.source);
  const results = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return results.violations.map(
    (violation) => `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target).join(', ')}`,
  );
}

// The text of the polite status region once it has settled on a non-empty one.
async function announced(page) {
  const status = page.locator('#announcement');
  await page.waitForFunction(() => document.getElementById('announcement').textContent !== '');
  return status.textContent();
}

describe('roles and names', () => {
  test('the dialog, its four boxes and its two buttons, as the accessibility tree holds them', () =>
    withPage(async (page) => {
      const dialog = page.getByRole('dialog', { name: 'Tessarine 00', exact: true });
      assert.equal(await dialog.count(), 1);
      const boxes = [
        ['Password', ids.ID_PASSWORD],
        ['PassCode', ids.ID_PASSCODE],
        ['Text-to-Encrypt', ids.ID_PLAIN_TEXT],
        ['Encrypted-Text', ids.ID_ENCRYPTED_TEXT],
      ];
      for (const [name, controlId] of boxes) {
        const found = dialog.getByRole('textbox', { name, exact: true });
        assert.equal(await found.count(), 1, name);
        assert.equal(await found.getAttribute('data-control-id'), String(controlId), name);
      }
      for (const [name, controlId] of [
        ['Encrypt', ids.ID_ENCRYPT_BUTTON],
        ['Decrypt', ids.ID_DECRYPT_BUTTON],
      ]) {
        assert.equal(await dialog.getByRole('button', { name, exact: true }).getAttribute('data-control-id'), String(controlId));
      }

      // What a screen reader is handed: Chromium's own accessibility tree.
      const session = await page.context().newCDPSession(page);
      const { nodes } = await session.send('Accessibility.getFullAXTree');
      const named = nodes
        .filter((node) => !node.ignored && ['dialog', 'textbox', 'button'].includes(node.role?.value))
        .map((node) => `${node.role.value} ${node.name?.value}`);
      assert.deepEqual(named, [
        'dialog Tessarine 00',
        'button Show Password',
        'button Show PassCode',
        'button Suggest a Password and PassCode',
        'textbox Password',
        'textbox PassCode',
        'textbox Text-to-Encrypt',
        'textbox Encrypted-Text',
        'button Encrypt',
        'button Decrypt',
        'button Copy',
        'button Paste',
      ]);
      // The commands' access keys, as a screen reader tells them.
      for (const [name, keys] of [['Encrypt', 'Alt+E'], ['Decrypt', 'Alt+D']]) {
        assert.equal(await button(page, name).getAttribute('aria-keyshortcuts'), keys);
      }
      // The visible labels of the large boxes name the same boxes.
      for (const name of ['Text-to-Encrypt', 'Encrypted-Text']) {
        const label = page.getByText(`${name}:`, { exact: true });
        assert.equal(await label.getAttribute('for'), await textbox(page, name).getAttribute('id'));
      }
      // The Password and PassCode reach it only as their masks.
      const texts = nodes.map((node) => node.name?.value ?? '').join('\n');
      assert.ok(!texts.includes('tEa7') && !texts.includes('HJKM'));
    }));

  test('the boxes found by name are the ones the commands use', () =>
    withPage(async (page) => {
      await textbox(page, 'Text-to-Encrypt').fill('by name');
      await button(page, 'Encrypt').click();
      assert.ok((await textbox(page, 'Encrypted-Text').inputValue()).startsWith(ruleLine));
      await textbox(page, 'Text-to-Encrypt').fill('');
      await button(page, 'Decrypt').click();
      assert.equal(await textbox(page, 'Text-to-Encrypt').inputValue(), 'by name');
    }));
});

describe('results announced', () => {
  test('each result is read out politely with the name of its box; each message is an alert, again when it repeats', () =>
    withPage(async (page) => {
      const status = page.locator('#announcement');
      assert.equal(await status.getAttribute('role'), 'status');
      assert.equal(await status.getAttribute('aria-live'), 'polite');
      assert.equal(await status.textContent(), '');

      await textbox(page, 'Text-to-Encrypt').fill('to be read out');
      await button(page, 'Encrypt').click();
      const sealed = await announced(page);
      assert.equal(sealed, `Encrypted-Text: ${(await textbox(page, 'Encrypted-Text').inputValue()).trim()}`);
      assert.ok(sealed.startsWith(`Encrypted-Text: ${ruleLine}`));

      await textbox(page, 'Text-to-Encrypt').fill('');
      await button(page, 'Decrypt').click();
      assert.equal(await announced(page), 'Text-to-Encrypt: to be read out');
      // Editing another box keeps it; editing the box itself takes the copy away.
      await textbox(page, 'Encrypted-Text').press('End');
      await page.keyboard.type(' ');
      assert.equal(await status.textContent(), 'Text-to-Encrypt: to be read out');
      await textbox(page, 'Text-to-Encrypt').press('End');
      await page.keyboard.type('!');
      assert.equal(await status.textContent(), '');

      await textbox(page, 'Text-to-Encrypt').fill('');
      const alert = page.getByRole('alert');
      await button(page, 'Encrypt').click();
      assert.equal(await alert.count(), 1);
      assert.equal(
        await alert.textContent(),
        'Text-to-Encrypt contains 0 Characters.Text-to-Encrypt must be between 1 and 10000 characters.',
      );
      assert.ok((await textbox(page, 'Encrypted-Text').inputValue()).startsWith(ruleLine), 'the block stays');
      // The same message a second time is a new alert element, which a screen reader
      // announces anew.
      const first = await alert.elementHandle();
      await button(page, 'Encrypt').click();
      assert.equal(await page.getByRole('alert').count(), 1);
      assert.equal(await first.evaluate((element) => element.isConnected), false);
    }));
});

describe('focus', () => {
  test('the focused box shows a ring of its own, from the keyboard and from the mouse', () =>
    withPage(async (page) => {
      const ring = (name) =>
        textbox(page, name).evaluate((element) => {
          const style = getComputedStyle(element);
          return `${style.outlineStyle} ${style.outlineWidth}`;
        });
      const order = ['Password', 'PassCode', 'Text-to-Encrypt', 'Encrypted-Text'];
      for (const [index, name] of order.entries()) {
        if (index > 0) await page.keyboard.press('Tab');
        assert.equal(await ring(name), 'solid 2px', name);
        for (const other of order.filter((candidate) => candidate !== name)) {
          assert.equal((await ring(other)).split(' ')[0], 'none', `${other} while ${name} has the focus`);
        }
      }
      await textbox(page, 'PassCode').click();
      assert.equal(await ring('PassCode'), 'solid 2px');
    }));
});

describe('axe-core', () => {
  const screens = [
    ['in a desktop window', { viewport: { width: 740, height: 840 } }],
    ['at 360 × 740 on a phone', { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ['at 1366 × 768', { viewport: { width: 1366, height: 768 } }],
  ];
  for (const [where, device] of screens) {
    for (const colorScheme of ['light', 'dark']) {
      test(`${where}, ${colorScheme}: no violation as the page opens, after an Encrypt, after a message, without the sample warning, with a count outside its limits`, () =>
        withPage(async (page) => {
          assert.deepEqual(await violations(page), [], 'as the page opens');

          await textbox(page, 'Text-to-Encrypt').fill('checked by axe');
          await button(page, 'Encrypt').click();
          await announced(page);
          assert.deepEqual(await violations(page), [], 'after an Encrypt');

          await textbox(page, 'PassCode').fill('abc');
          await button(page, 'Decrypt').click();
          assert.equal(await textbox(page, 'Text-to-Encrypt').inputValue(), 'checked by axe');
          assert.equal(await page.getByRole('alert').textContent(), 'PassCode contains 3 Characters.PassCode must be 4 characters in length.');
          assert.deepEqual(await violations(page), [], 'after a message, without the sample warning, a count outside');
        }, { ...device, colorScheme }));
    }
  }
});
