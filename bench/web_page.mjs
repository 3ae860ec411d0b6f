// Times the two commands of the page in headless Chromium: as a press of the button
// runs them (the WebAssembly core, the result put into its box with its undo step,
// and the layout of the box that shows it), and the page's core alone on boxes in
// memory, in the same page. One Encrypt and one Decrypt of the 10000-byte text of
// the native command driver, repeated; prints the medians in microseconds as JSON
// (Chromium gives the page its clock in steps of 100 us). Uses the tests'
// playwright-core (tests/web, npm ci).
//   node bench/web_page.mjs PAGE_HTML CHROMIUM [REPETITIONS]
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [pagePath, executablePath, repetitionsArgument = '40'] = process.argv.slice(2);
if (!executablePath) {
  console.error('usage: node bench/web_page.mjs PAGE_HTML CHROMIUM [REPETITIONS]');
  process.exit(2);
}
const { chromium } = createRequire(new URL('../tests/web/package.json', import.meta.url))('playwright-core');

const browser = await chromium.launch({ executablePath });
try {
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const result = await page.evaluate(async (repetitions) => {
    const [plain, encrypted] = ['Text-to-Encrypt', 'Encrypted-Text'].map((name) =>
      document.querySelector(`textarea[aria-label="${name}"]`),
    );
    const buttons = [...document.querySelectorAll('button')];
    const [encrypt, decrypt] = ['Encrypt', 'Decrypt'].map((name) => buttons.find((button) => button.textContent === name));
    let text = '';
    for (let i = 0; i < 10000; i += 1) text += String.fromCharCode(33 + ((i * 7) % 90));
    // A press, up to the moment the result's box has been laid out.
    const press = (button, box) => {
      const start = performance.now();
      button.click();
      void box.scrollHeight;
      return (performance.now() - start) * 1000;
    };
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

    // The same module on boxes in memory, beside the page's own instance.
    const template = JSON.parse(document.getElementById('dialog-template').textContent);
    const boxes = new Map(template.controls.map((control) => [control.id, control.text]));
    const wasm = Uint8Array.from(atob(document.getElementById('core-wasm').textContent.trim()), (c) => c.charCodeAt(0));
    const core = await TessarineCore.loadTessarine(wasm, {
      getText: (id) => boxes.get(id),
      setText: (id, value) => boxes.set(id, value),
      showMessage: (id, message) => boxes.set(id, message),
    });
    const run = (command) => {
      const start = performance.now();
      command();
      return (performance.now() - start) * 1000;
    };

    const times = { pressEncrypt: [], pressDecrypt: [], coreEncrypt: [], coreDecrypt: [] };
    for (let round = -5; round < repetitions; round += 1) {
      plain.value = text;
      const sealed = press(encrypt, encrypted);
      plain.value = '';
      const opened = press(decrypt, plain);
      if (plain.value !== text) throw new Error('Decrypt did not restore the text');
      boxes.set(template.ids.ID_PLAIN_TEXT, text);
      const coreSealed = run(core.encrypt);
      boxes.set(template.ids.ID_PLAIN_TEXT, '');
      const coreOpened = run(core.decrypt);
      if (boxes.get(template.ids.ID_PLAIN_TEXT) !== text) throw new Error('the core did not restore the text');
      if (round >= 0) {
        times.pressEncrypt.push(sealed);
        times.pressDecrypt.push(opened);
        times.coreEncrypt.push(coreSealed);
        times.coreDecrypt.push(coreOpened);
      }
      // Lets the page paint between the presses, as between a user's.
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    }
    return { repetitions, ...Object.fromEntries(Object.entries(times).map(([name, values]) => [name, median(values)])) };
  }, Number(repetitionsArgument));
  console.log(JSON.stringify({ chromium: browser.version(), ...result }));
} finally {
  await browser.close();
}
