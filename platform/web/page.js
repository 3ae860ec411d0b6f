// The dialog of the page, drawn from the dialog template that the build put beside
// this script, and the two buttons wired to the WebAssembly core.
(function () {
  'use strict';

  const template = JSON.parse(document.getElementById('dialog-template').textContent);
  const { ids, flags } = template;
  const fontFamily = `"${template.fontName}", "Liberation Mono", monospace`;
  const fontSize = `${template.fontPoints}pt`;
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';

  // The page's own texts, beside the template's: what the Windows program leaves to
  // its user's habits, the page says on screen.
  const pageTexts = {
    offline: 'Works offline: nothing leaves this device.',
    hint: 'Ctrl+Enter in a box runs its command; Alt+E encrypts and Alt+D decrypts from anywhere.',
    plainLabel: 'Text-to-Encrypt:',
    encryptedLabel: 'Encrypted-Text:',
    copy: 'Copy',
    paste: 'Paste',
    copied: 'Encrypted-Text copied.',
    pasteRefused: 'The browser did not let the page read the clipboard: paste with Ctrl+V or the box’s menu.',
  };
  // The limits that the checks apply, for the live counts.
  const limits = template.limits;
  // The access keys of the two commands: the letter underlined in each button's text.
  const accessKeys = new Map([
    ['e', 'ID_ENCRYPT_BUTTON'],
    ['d', 'ID_DECRYPT_BUTTON'],
  ]);

  // MulDiv of the dialog manager, for the non-negative values of a template.
  function mulDiv(value, numerator, denominator) {
    return Math.round((value * numerator) / denominator);
  }

  // The dialog base units of the resolved font, by the rule of the Windows dialog
  // manager: the average width of the 52 letters, rounded up to a half, and the
  // font's height.
  function measureDialogBase() {
    const context = document.createElement('canvas').getContext('2d');
    context.font = `${fontSize} ${fontFamily}`;
    const metrics = context.measureText(letters);
    const extent = Math.round(metrics.width);
    const baseX = Math.floor((Math.floor(extent / 26) + 1) / 2);
    let baseY = Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent);
    if (!(baseY > 0)) {
      const probe = document.createElement('span');
      probe.style.cssText = `position:absolute;visibility:hidden;white-space:pre;line-height:normal;font:${fontSize} ${fontFamily}`;
      probe.textContent = letters;
      document.body.appendChild(probe);
      baseY = Math.round(probe.getBoundingClientRect().height);
      probe.remove();
    }
    return { baseX, baseY };
  }

  const idNames = new Map(Object.entries(ids).map(([name, id]) => [id, name]));

  const textBoxKinds = new Set(['SingleLine', 'Masked', 'MultiLine']);
  const isTextBox = (control) => textBoxKinds.has(control.kind);
  // The class that page.css styles each kind by.
  const kindClass = (control) => (isTextBox(control) ? 'edit' : control.kind.toLowerCase());

  function createControl(control) {
    let element;
    if (control.kind === 'MultiLine') {
      element = document.createElement('textarea');
      element.wrap = 'soft';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.value = control.text;
    } else if (isTextBox(control)) {
      element = document.createElement('input');
      element.type = control.kind === 'Masked' ? 'password' : 'text';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.value = control.text;
    } else if (control.kind === 'Button') {
      element = document.createElement('button');
      element.type = 'button';
      const key = control.text.charAt(0).toLowerCase();
      if (accessKeys.get(key) === idNames.get(control.id)) {
        // The access key's letter underlined, as a dialog shows it; the name stays the text.
        const letter = document.createElement('span');
        letter.className = 'access-key';
        letter.textContent = control.text.charAt(0);
        element.append(letter, control.text.slice(1));
        element.setAttribute('aria-keyshortcuts', `Alt+${key.toUpperCase()}`);
      } else {
        element.textContent = control.text;
      }
    } else {
      element = document.createElement('div');
      element.textContent = control.text;
    }
    element.className = `control ${kindClass(control)}`;
    element.classList.toggle('bordered', Boolean(control.flags & flags.bordered));
    element.classList.toggle('vscroll', Boolean(control.flags & flags.verticalScrollBar));
    element.classList.toggle('centered', Boolean(control.flags & flags.textCentredVertically));
    element.dataset.controlId = String(control.id);
    // A label's colon is no part of a name; the large boxes' labels are the page's own.
    if (control.accessibleName) element.setAttribute('aria-label', control.accessibleName);
    if (isTextBox(control)) element.id = `box-${control.id}`;
    if (control.kind !== 'Label') {
      element.tabIndex = control.flags & flags.inTabOrder ? 0 : -1;
    }
    return element;
  }

  // The grid area of each control in the stacked layout of a narrow screen; the
  // dialog layout places it at its template rectangle instead.
  const stackedAreas = new Map([
    [ids.ID_PASSWORD_LABEL, 'password-label'],
    [ids.ID_PASSWORD, 'password'],
    [ids.ID_PASSCODE_LABEL, 'passcode-label'],
    [ids.ID_PASSCODE, 'passcode'],
    [ids.ID_PLAIN_TEXT, 'plain'],
    [ids.ID_ENCRYPT_BUTTON, 'encrypt'],
    [ids.ID_DECRYPT_BUTTON, 'decrypt'],
    [ids.ID_ENCRYPTED_TEXT, 'encrypted'],
  ]);

  // The rows that the page adds to the dialog's own, each of a line's height at a
  // template y: everything at or below that y moves down by it, and rows at the same
  // y stand in this order. The notes row, under the top one, holds the
  // Text-to-Encrypt box's label and the live counts, each under what it counts.
  const pageRows = [{ name: 'notes', y: 20 }];

  // The page's own parts of the dialog, each with its rectangle in dialog units (a
  // part in the notes row takes the row's top and height) and its grid area when the
  // controls stack (the Text-to-Encrypt box's label and count share a line there).
  const pageParts = [
    { name: 'plain-label', area: 'plain-head', kind: 'label', box: ids.ID_PLAIN_TEXT, text: pageTexts.plainLabel, x: 0, width: 66, row: 'notes' },
    { name: 'plain-count', area: 'plain-head', kind: 'count', box: ids.ID_PLAIN_TEXT, x: 66, width: 108, row: 'notes' },
    { name: 'password-count', kind: 'count', box: ids.ID_PASSWORD, x: 176, width: 88, row: 'notes' },
    { name: 'passcode-count', kind: 'count', box: ids.ID_PASSCODE, x: 268, width: 72, row: 'notes' },
    { name: 'encrypted-label', kind: 'label', box: ids.ID_ENCRYPTED_TEXT, text: pageTexts.encryptedLabel, x: 54, y: 164, width: 80, height: 14 },
    { name: 'tools', kind: 'tools', x: 236, y: 164, width: 104, height: 14 },
  ];

  function createPagePart(part) {
    let element;
    if (part.kind === 'label') {
      element = document.createElement('label');
      element.htmlFor = `box-${part.box}`;
      element.className = 'control label centered page-label';
      element.textContent = part.text;
    } else if (part.kind === 'count') {
      element = document.createElement('div');
      element.className = 'control count';
      element.id = `count-${part.box}`;
    } else {
      element = document.createElement('div');
      element.className = 'control tools';
      for (const name of ['copy', 'paste']) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = `button tool ${name}`;
        button.dataset.tool = name;
        button.textContent = pageTexts[name];
        element.appendChild(button);
      }
    }
    element.dataset.part = part.name;
    element.style.gridArea = part.area ?? part.name;
    return element;
  }

  // The controls, the page's parts, and their rectangles in pixels of the measured font.
  function drawDialog() {
    document.title = template.caption;
    document.getElementById('caption').textContent = template.caption;
    document.getElementById('offline-note').textContent = pageTexts.offline;
    document.getElementById('hint').textContent = pageTexts.hint;
    document.getElementById('sample-warning-sizer').textContent = template.sampleCredentialsWarning;
    const client = document.getElementById('client');
    client.style.fontFamily = fontFamily;
    client.style.setProperty('--dialog-font-size', fontSize);
    const { baseX, baseY } = measureDialogBase();
    const controls = new Map();
    const parts = new Map();
    const rects = new Map();
    const rowHeight = baseY + 4;
    const py = (y) => mulDiv(y, baseY, 8) + rowHeight * pageRows.filter((row) => row.y <= y).length;
    const rowTop = (name) => {
      const index = pageRows.findIndex((row) => row.name === name);
      const { y } = pageRows[index];
      return mulDiv(y, baseY, 8) + rowHeight * pageRows.filter((row, other) => row.y < y || (row.y === y && other < index)).length;
    };
    for (const control of template.controls) {
      const element = createControl(control);
      element.style.gridArea = stackedAreas.get(control.id);
      client.appendChild(element);
      controls.set(control.id, element);
      rects.set(element, {
        x: mulDiv(control.x, baseX, 4),
        y: py(control.y),
        width: mulDiv(control.width, baseX, 4),
        height: mulDiv(control.height, baseY, 8),
      });
    }
    for (const part of pageParts) {
      const element = createPagePart(part);
      client.appendChild(element);
      parts.set(part.name, element);
      rects.set(element, {
        x: mulDiv(part.x, baseX, 4),
        y: part.row ? rowTop(part.row) : py(part.y),
        width: mulDiv(part.width, baseX, 4),
        height: part.row ? rowHeight : mulDiv(part.height, baseY, 8),
      });
    }
    const size = { width: mulDiv(template.width, baseX, 4), height: mulDiv(template.height, baseY, 8) + rowHeight * pageRows.length };
    return { controls, parts, rects, size, lineHeight: baseY };
  }

  // Two layouts. Where the page has room for the dialog's width, the dialog stands as
  // the template draws it, with the page's rows, centred; on a screen too short
  // for it the two large boxes give up height in their proportions and what lies
  // below them moves up. On a narrower screen, and on any screen that is worked by
  // touch (a phone held sideways), the controls stack at the screen's full width,
  // with text and touch targets of a phone's sizes. Returns the function that lays
  // out again, for a change of the window's size or of the lines above the controls.
  function layOutDialog(windowElement, drawn) {
    const client = document.getElementById('client');
    const root = document.documentElement;
    const stretchable = template.controls
      .filter((control) => control.kind === 'MultiLine')
      .map((control) => drawn.rects.get(drawn.controls.get(control.id)));
    const stretchableHeight = stretchable.reduce((sum, rect) => sum + rect.height, 0);
    // A large box keeps a few lines at least; below that the page scrolls instead.
    const shortestBox = 4 * drawn.lineHeight;
    const padding = (side, other) => {
      const style = getComputedStyle(document.body);
      return parseFloat(style[side]) + parseFloat(style[other]);
    };

    const placeAsDrawn = () => {
      // The lines above and below the controls wrap at the dialog's width.
      client.style.setProperty('--client-width', `${drawn.size.width}px`);
      const chrome = windowElement.offsetHeight - client.offsetHeight;
      const available = root.clientHeight - padding('paddingTop', 'paddingBottom') - chrome;
      const deficit = Math.max(0, drawn.size.height - available);
      const shrink = new Map();
      let shrunk = 0;
      for (const rect of stretchable) {
        const share = Math.max(0, Math.min(Math.ceil((deficit * rect.height) / stretchableHeight), rect.height - shortestBox));
        shrink.set(rect, share);
        shrunk += share;
      }
      for (const [element, rect] of drawn.rects) {
        let lift = 0;
        for (const box of stretchable) {
          if (box.y + box.height <= rect.y) lift += shrink.get(box);
        }
        element.style.setProperty('--x', `${rect.x}px`);
        element.style.setProperty('--y', `${rect.y - lift}px`);
        element.style.setProperty('--width', `${rect.width}px`);
        element.style.setProperty('--height', `${rect.height - (shrink.get(rect) ?? 0)}px`);
      }
      client.style.setProperty('--client-height', `${drawn.size.height - shrunk}px`);
    };

    const touch = window.matchMedia('(pointer: coarse)');
    const layOut = () => {
      document.body.classList.remove('stacked');
      placeAsDrawn();
      const frame = windowElement.offsetWidth - client.offsetWidth;
      const narrow = root.clientWidth < drawn.size.width + frame + padding('paddingLeft', 'paddingRight');
      document.body.classList.toggle('stacked', narrow || touch.matches);
    };
    layOut();
    window.addEventListener('resize', layOut);
    touch.addEventListener('change', layOut);
    return layOut;
  }

  // Ctrl+Enter (Cmd+Enter on a Mac) in a large box presses the button of that box's
  // command; the box gets no line break, and a held key runs the command once. Every
  // other key, Enter alone included, stays with the box.
  function runCommandsFromKeyboard(boxButtons) {
    for (const [box, button] of boxButtons) {
      box.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || !(event.ctrlKey || event.metaKey) || event.altKey) return;
        event.preventDefault();
        if (!event.repeat) button.click();
      });
    }
  }

  // A command's result replaces a box's value at once, and one Undo (Ctrl+Z, Cmd+Z or
  // the box's menu) brings back what the box held, as long as the box still shows
  // that result; every other undo stays the browser's. (An edit of the browser's own
  // takes a tenth of a second for a block of 200 lines.) Returns the replacing
  // function; onUndo(box) follows each undo of a result.
  function undoableCommandResults(boxes, onUndo) {
    const steps = new Map();
    const undo = (box) => {
      const step = steps.get(box);
      if (!step || box.value !== step.result) return false;
      steps.delete(box);
      box.value = step.before;
      onUndo(box);
      return true;
    };
    for (const box of boxes) {
      box.addEventListener('keydown', (event) => {
        const plain = (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey;
        if (plain && event.key.toLowerCase() === 'z' && undo(box)) event.preventDefault();
      });
      box.addEventListener('beforeinput', (event) => {
        if (event.inputType === 'historyUndo' && undo(box)) event.preventDefault();
      });
    }
    return (box, value) => {
      steps.set(box, { before: box.value, result: value });
      box.value = value;
    };
  }

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Alt+E and Alt+D press Encrypt and Decrypt from anywhere in the page, a held key
  // once. The letter is the key's character, or, on a keyboard of another script, the
  // key's place. On a Mac, Option with a letter types an accent or a sign and stays
  // with the box.
  const optionTypes = /Mac|iPhone|iPad/.test(navigator.platform);
  function runCommandsFromAccessKeys(buttonsByKey) {
    document.addEventListener('keydown', (event) => {
      if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      const latin = /^[a-z]$/i.test(event.key);
      const otherScript = !latin && !optionTypes && event.key.length === 1 && /^Key[A-Z]$/.test(event.code);
      const letter = latin ? event.key.toLowerCase() : otherScript ? event.code.charAt(3).toLowerCase() : '';
      const button = buttonsByKey.get(letter);
      if (!button) return;
      event.preventDefault();
      if (!event.repeat && !button.disabled) button.click();
    });
  }

  const drawn = drawDialog();
  const { controls, parts } = drawn;
  runCommandsFromKeyboard([
    [controls.get(ids.ID_PLAIN_TEXT), controls.get(ids.ID_ENCRYPT_BUTTON)],
    [controls.get(ids.ID_ENCRYPTED_TEXT), controls.get(ids.ID_DECRYPT_BUTTON)],
  ]);
  runCommandsFromAccessKeys(new Map([...accessKeys].map(([key, name]) => [key, controls.get(ids[name])])));
  const layOut = layOutDialog(document.querySelector('.window'), drawn);
  // The focus starts in the Password box with the sample selected, as in a dialog:
  // what the user types replaces it.
  const passwordBox = controls.get(ids.ID_PASSWORD);
  passwordBox.focus();
  passwordBox.select();

  // A command's resulting text is read out when it arrives: a text box's new value is
  // no change that a live region would announce, so the polite status region repeats
  // it with the box's name. Emptied first, so that the same result twice is announced
  // twice, and as soon as the box is edited, so that an opened text does not outlive
  // its box in the page. A message is an alert of its own (below).
  const announcement = document.getElementById('announcement');
  let pendingAnnouncement = 0;
  let announcedBox = null;
  function clearAnnouncement() {
    clearTimeout(pendingAnnouncement);
    announcement.textContent = '';
    announcedBox = null;
  }
  function announceText(text, box = null) {
    clearAnnouncement();
    announcedBox = box;
    pendingAnnouncement = setTimeout(() => (announcement.textContent = text), 100);
  }
  const announce = (element) => announceText(`${element.getAttribute('aria-label')}: ${element.value.trim()}`, element);
  const largeBoxes = [controls.get(ids.ID_PLAIN_TEXT), controls.get(ids.ID_ENCRYPTED_TEXT)];
  for (const element of largeBoxes) {
    element.addEventListener('input', () => announcedBox === element && clearAnnouncement());
  }

  // A command's message (a refusal, a failure) stands in the message area above the
  // boxes, which keep what they hold: an alert, with an icon, until the next command
  // or the next edit. Each message is a new alert element, so that the same message
  // twice is announced twice. Its lines are joined as one paragraph each: the line
  // breaks and tabs of a message are the layout of a box, not of the area.
  const messages = document.getElementById('messages');
  function clearMessage() {
    if (!messages.firstChild) return;
    messages.replaceChildren();
    layOut();
  }
  function showMessage(text, resultBoxId = null) {
    const alert = document.createElement('div');
    alert.className = 'message';
    alert.setAttribute('role', 'alert');
    if (resultBoxId !== null) alert.dataset.resultBox = String(resultBoxId);
    const body = document.createElement('div');
    for (const paragraph of text.split(/\n[ \t]*\n/)) {
      const words = paragraph.split('\n').map((line) => line.trim()).filter((line) => line !== '').join(' ');
      if (words === '') continue;
      const line = document.createElement('p');
      line.textContent = words;
      body.appendChild(line);
    }
    alert.appendChild(body);
    messages.replaceChildren(alert);
    layOut();
  }

  // Live counts beside what they count: the text's bytes against its limit, and the
  // Password's and PassCode's lengths as the checks count them (the core measures
  // the reading that Encrypt seals). A count outside its limits says so with an icon.
  // The count of the box being edited is read out politely once typing pauses; never
  // a character of a credential.
  const counts = new Map([
    [ids.ID_PLAIN_TEXT, parts.get('plain-count')],
    [ids.ID_PASSWORD, parts.get('password-count')],
    [ids.ID_PASSCODE, parts.get('passcode-count')],
  ]);
  for (const [controlId, count] of counts) controls.get(controlId).setAttribute('aria-describedby', count.id);
  const countAnnouncement = document.getElementById('count-announcement');
  let pendingCount = 0;
  let measureCredential = null;
  function countOf(controlId) {
    const box = controls.get(controlId);
    const name = box.getAttribute('aria-label');
    if (controlId === ids.ID_PLAIN_TEXT) {
      const bytes = TessarineCore.boxByteLength(box.value);
      // An empty box is no mistake until Encrypt is pressed.
      const inside = bytes <= limits.plainTextMaximum;
      return { inside, shown: `${bytes} of ${limits.plainTextMaximum} bytes`, spoken: `${name}: ${bytes} of ${limits.plainTextMaximum} bytes.` };
    }
    const { length, characters } = measureCredential(controlId);
    const unit = length === characters ? 'characters' : 'bytes';
    if (controlId === ids.ID_PASSWORD) {
      const inside = length >= limits.passwordMinimum && length <= limits.passwordMaximum;
      const range = `${limits.passwordMinimum}–${limits.passwordMaximum}`;
      const spokenRange = `${limits.passwordMinimum} to ${limits.passwordMaximum}`;
      return { inside, shown: `${length} of ${range} ${unit}`, spoken: `${name}: ${length} ${unit}, ${spokenRange} allowed.` };
    }
    const inside = length === limits.passCodeLength;
    return { inside, shown: `${length} of ${limits.passCodeLength} ${unit}`, spoken: `${name}: ${length} ${unit}, ${limits.passCodeLength} allowed.` };
  }
  function showCount(controlId) {
    if (!measureCredential) return null;
    const count = countOf(controlId);
    const element = counts.get(controlId);
    element.textContent = count.shown;
    element.classList.toggle('outside', !count.inside);
    return count;
  }
  function countTyping(controlId) {
    const count = showCount(controlId);
    clearTimeout(pendingCount);
    if (!count) return;
    countAnnouncement.textContent = '';
    pendingCount = setTimeout(() => (countAnnouncement.textContent = count.spoken), 700);
  }
  for (const controlId of counts.keys()) controls.get(controlId).addEventListener('input', () => countTyping(controlId));

  const encryptedBox = controls.get(ids.ID_ENCRYPTED_TEXT);
  const copyButton = parts.get('tools').querySelector('[data-tool="copy"]');
  const pasteButton = parts.get('tools').querySelector('[data-tool="paste"]');
  const showCopyState = () => (copyButton.disabled = encryptedBox.value === '');

  // What follows a command's change of a box, and the undo of one.
  function boxChanged(box) {
    const controlId = Number(box.dataset.controlId);
    if (counts.has(controlId)) showCount(controlId);
    if (box === encryptedBox) showCopyState();
  }
  const replaceByCommand = undoableCommandResults(largeBoxes, (box) => {
    if (announcedBox === box) clearAnnouncement();
    boxChanged(box);
  });

  const dialog = {
    getText: (controlId) => controls.get(controlId).value,
    setText(controlId, value) {
      const element = controls.get(controlId);
      replaceByCommand(element, value);
      // A replaced box shows its text from the start, as an edit control does.
      element.setSelectionRange(0, 0);
      element.scrollTop = 0;
      announce(element);
      boxChanged(element);
    },
    showMessage: (resultBoxId, message) => showMessage(message, resultBoxId),
  };

  // A copy of the text (the upper box) does not stay on the clipboard: 30 seconds
  // later it is cleared, where the browser lets the page see that the clipboard still
  // holds it (reading it needs the user's leave, and the page must have the focus). A
  // copy of the armored text stays, as any other copy: the seal makes it public. The
  // hint that keeps a copy out of clipboard managers' history cannot be given from a
  // page.
  const clipboardClearDelay = 30000;
  let clipboardTimer = 0;
  function clearCopyLater(copied) {
    clearTimeout(clipboardTimer);
    if (!copied || !navigator.clipboard) return;
    clipboardTimer = setTimeout(() => {
      navigator.clipboard
        .readText()
        .then((held) => (held === copied ? navigator.clipboard.writeText('') : undefined))
        .catch(() => {});
    }, clipboardClearDelay);
  }
  const textBox = controls.get(ids.ID_PLAIN_TEXT);
  for (const type of ['copy', 'cut']) {
    textBox.addEventListener(type, () => clearCopyLater(textBox.value.substring(textBox.selectionStart, textBox.selectionEnd)));
  }

  // Copy puts the whole armored text on the clipboard, an ordinary copy that stays
  // (without the clipboard interface, through the box's own selection); on a phone
  // it spares selecting 200 lines by hand. Paste, where the browser lets the page
  // read the clipboard, replaces the lower box as an edit of the user's that the
  // browser's Undo takes back.
  function copyBySelection() {
    encryptedBox.focus();
    encryptedBox.select();
    return document.execCommand('copy');
  }
  let copiedTimer = 0;
  copyButton.addEventListener('click', () => {
    const block = encryptedBox.value;
    const written = navigator.clipboard?.writeText ? navigator.clipboard.writeText(block) : Promise.reject();
    written
      .catch(() => (copyBySelection() ? undefined : Promise.reject()))
      .then(
        () => {
          // A tick beside the button's text for a moment, and the same read out.
          announceText(pageTexts.copied);
          copyButton.classList.add('done');
          clearTimeout(copiedTimer);
          copiedTimer = setTimeout(() => copyButton.classList.remove('done'), 2000);
        },
        () => {},
      );
  });
  if (typeof navigator.clipboard?.readText === 'function') {
    pasteButton.addEventListener('click', () => {
      navigator.clipboard.readText().then(
        (text) => {
          encryptedBox.focus();
          encryptedBox.select();
          if (!document.execCommand('insertText', false, text)) {
            encryptedBox.value = text;
            encryptedBox.dispatchEvent(new Event('input', { bubbles: true }));
          }
          encryptedBox.setSelectionRange(0, 0);
          encryptedBox.scrollTop = 0;
        },
        () => showMessage(pageTexts.pasteRefused),
      );
    });
  } else {
    pasteButton.hidden = true;
  }
  showCopyState();
  encryptedBox.addEventListener('input', showCopyState);

  // While the Password and PassCode boxes hold the sample credentials that every copy
  // of Tessarine starts with, a warning says so, and its status region reads it out
  // as it appears. The core decides, on the bytes that its commands would read. The
  // warning's line keeps its height when it is empty (a hidden copy holds it), so
  // that nothing moves when it goes.
  const sampleWarning = document.getElementById('sample-warning');
  function showSampleWarning(core) {
    sampleWarning.textContent = core.usesSampleCredentials() ? template.sampleCredentialsWarning : '';
  }

  const buttons = [controls.get(ids.ID_ENCRYPT_BUTTON), controls.get(ids.ID_DECRYPT_BUTTON)];
  buttons.forEach((button) => (button.disabled = true));
  TessarineCore.loadTessarine(decodeBase64(document.getElementById('core-wasm').textContent.trim()), dialog).then(
    (core) => {
      const run = (command) => () => {
        clearMessage();
        command();
      };
      controls.get(ids.ID_ENCRYPT_BUTTON).addEventListener('click', run(core.encrypt));
      controls.get(ids.ID_DECRYPT_BUTTON).addEventListener('click', run(core.decrypt));
      for (const control of template.controls.filter(isTextBox)) {
        controls.get(control.id).addEventListener('input', clearMessage);
      }
      for (const controlId of [ids.ID_PASSWORD, ids.ID_PASSCODE]) {
        controls.get(controlId).addEventListener('input', () => showSampleWarning(core));
      }
      measureCredential = core.credentialLength;
      for (const controlId of counts.keys()) showCount(controlId);
      showSampleWarning(core);
      TessarineCredentialTools.install(core, controls, ids, layOut);
      buttons.forEach((button) => (button.disabled = false));
      document.documentElement.dataset.state = 'ready';
    },
    (failure) => {
      const notice = document.getElementById('notice');
      notice.textContent = `This browser cannot run the page's WebAssembly core: ${failure.message}`;
      notice.hidden = false;
      document.documentElement.dataset.state = 'failed';
    },
  );
})();
