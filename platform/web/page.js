// The dialog of the page, drawn from the dialog template that the build put beside
// this script, and the two buttons wired to the WebAssembly core.
(function () {
  'use strict';

  const template = JSON.parse(document.getElementById('dialog-template').textContent);
  const { ids, styles } = template;
  const fontFamily = `"${template.fontName}", "Liberation Mono", monospace`;
  const fontSize = `${template.fontPoints}pt`;
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';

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

  function createControl(control) {
    let element;
    if (control.kind === 'Edit' && control.style & styles.ES_MULTILINE) {
      element = document.createElement('textarea');
      element.wrap = 'soft';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.value = control.text;
    } else if (control.kind === 'Edit') {
      element = document.createElement('input');
      element.type = control.style & styles.ES_PASSWORD ? 'password' : 'text';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.value = control.text;
    } else if (control.kind === 'Button') {
      element = document.createElement('button');
      element.type = 'button';
      element.textContent = control.text;
    } else {
      element = document.createElement('div');
      element.textContent = control.text;
    }
    element.className = `control ${control.kind.toLowerCase()}`;
    element.classList.toggle('bordered', Boolean(control.style & styles.WS_BORDER));
    element.classList.toggle('vscroll', Boolean(control.style & styles.WS_VSCROLL));
    element.classList.toggle('centered', Boolean(control.style & styles.SS_CENTERIMAGE));
    element.dataset.controlId = String(control.id);
    // The large boxes have no label on screen, and a label's colon is no part of a name.
    if (control.accessibleName) element.setAttribute('aria-label', control.accessibleName);
    if (control.kind !== 'Static') {
      element.tabIndex = control.style & styles.WS_TABSTOP ? 0 : -1;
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

  // The controls, and their template rectangles in pixels of the measured font.
  function drawDialog() {
    document.title = template.caption;
    document.getElementById('caption').textContent = template.caption;
    const client = document.getElementById('client');
    client.style.fontFamily = fontFamily;
    client.style.setProperty('--dialog-font-size', fontSize);
    const { baseX, baseY } = measureDialogBase();
    const controls = new Map();
    const rects = new Map();
    for (const control of template.controls) {
      const element = createControl(control);
      element.style.gridArea = stackedAreas.get(control.id);
      client.appendChild(element);
      controls.set(control.id, element);
      rects.set(control.id, {
        x: mulDiv(control.x, baseX, 4),
        y: mulDiv(control.y, baseY, 8),
        width: mulDiv(control.width, baseX, 4),
        height: mulDiv(control.height, baseY, 8),
      });
    }
    const size = { width: mulDiv(template.width, baseX, 4), height: mulDiv(template.height, baseY, 8) };
    return { controls, rects, size, lineHeight: baseY };
  }

  // Two layouts. Where the page has room for the dialog's width, the dialog stands as
  // the template draws it, centred; on a screen too short for it the two large boxes
  // give up height in their proportions and the controls below them move up. On a
  // narrower screen, and on any screen that is worked by touch (a phone held
  // sideways), the controls stack at the screen's full width, with text and touch
  // targets of a phone's sizes. Returns the function that lays out again, for a
  // change of the window's size or of the lines above the controls.
  function layOutDialog(windowElement, drawn) {
    const client = document.getElementById('client');
    const root = document.documentElement;
    const stretchable = template.controls.filter((control) => control.style & styles.ES_MULTILINE);
    const stretchableHeight = stretchable.reduce((sum, control) => sum + drawn.rects.get(control.id).height, 0);
    // A large box keeps a few lines at least; below that the page scrolls instead.
    const shortestBox = 4 * drawn.lineHeight;
    const padding = (side, other) => {
      const style = getComputedStyle(document.body);
      return parseFloat(style[side]) + parseFloat(style[other]);
    };

    const placeAsDrawn = () => {
      const chrome = windowElement.offsetHeight - client.offsetHeight;
      const available = root.clientHeight - padding('paddingTop', 'paddingBottom') - chrome;
      const deficit = Math.max(0, drawn.size.height - available);
      const shrink = new Map();
      let shrunk = 0;
      for (const control of stretchable) {
        const { height } = drawn.rects.get(control.id);
        const share = Math.max(0, Math.min(Math.ceil((deficit * height) / stretchableHeight), height - shortestBox));
        shrink.set(control.id, share);
        shrunk += share;
      }
      for (const control of template.controls) {
        const rect = drawn.rects.get(control.id);
        let lift = 0;
        for (const box of stretchable) {
          const above = drawn.rects.get(box.id);
          if (above.y + above.height <= rect.y) lift += shrink.get(box.id);
        }
        const element = drawn.controls.get(control.id);
        element.style.setProperty('--x', `${rect.x}px`);
        element.style.setProperty('--y', `${rect.y - lift}px`);
        element.style.setProperty('--width', `${rect.width}px`);
        element.style.setProperty('--height', `${rect.height - (shrink.get(control.id) ?? 0)}px`);
      }
      client.style.setProperty('--client-width', `${drawn.size.width}px`);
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

  // Tab and Shift+Tab go round the tab stops, as in a dialog, and never leave it.
  function keepTabInDialog(tabStops) {
    tabStops.forEach((element, index) => {
      element.addEventListener('keydown', (event) => {
        if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
        const last = tabStops.length - 1;
        if (!event.shiftKey && index === last) {
          event.preventDefault();
          tabStops[0].focus();
        } else if (event.shiftKey && index === 0) {
          event.preventDefault();
          tabStops[last].focus();
        }
      });
    });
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

  const drawn = drawDialog();
  const { controls } = drawn;
  const tabStops = template.controls
    .filter((control) => control.style & styles.WS_TABSTOP)
    .map((control) => controls.get(control.id));
  keepTabInDialog(tabStops);
  runCommandsFromKeyboard([
    [controls.get(ids.ID_PLAIN_TEXT), controls.get(ids.ID_ENCRYPT_BUTTON)],
    [controls.get(ids.ID_ENCRYPTED_TEXT), controls.get(ids.ID_DECRYPT_BUTTON)],
  ]);
  const layOut = layOutDialog(document.querySelector('.window'), drawn);
  tabStops[0].focus();

  // A command's result, a text or a message, is read out when it arrives: a text
  // box's new value is no change that a live region would announce, so the polite
  // status region repeats it with the box's name. Emptied first, so that the same
  // result twice is announced twice, and as soon as the box is edited, so that an
  // opened text does not outlive its box in the page.
  const announcement = document.getElementById('announcement');
  let pendingAnnouncement = 0;
  let announcedBox = null;
  function clearAnnouncement() {
    clearTimeout(pendingAnnouncement);
    announcement.textContent = '';
    announcedBox = null;
  }
  function announce(element) {
    clearAnnouncement();
    const text = `${element.getAttribute('aria-label')}: ${element.value.trim()}`;
    announcedBox = element;
    pendingAnnouncement = setTimeout(() => (announcement.textContent = text), 100);
  }
  const largeBoxes = [controls.get(ids.ID_PLAIN_TEXT), controls.get(ids.ID_ENCRYPTED_TEXT)];
  for (const element of largeBoxes) {
    element.addEventListener('input', () => announcedBox === element && clearAnnouncement());
  }
  const replaceByCommand = undoableCommandResults(largeBoxes, (box) => announcedBox === box && clearAnnouncement());

  const dialog = {
    getText: (controlId) => controls.get(controlId).value,
    setText(controlId, value) {
      const element = controls.get(controlId);
      replaceByCommand(element, value);
      // A replaced box shows its text from the start, as an edit control does.
      element.setSelectionRange(0, 0);
      element.scrollTop = 0;
      announce(element);
    },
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

  // While the Password and PassCode boxes hold the sample credentials that every copy
  // of Tessarine starts with, a line says so, and its status region reads it out as
  // it appears. The core decides, on the bytes that its commands would read.
  const sampleWarning = document.getElementById('sample-warning');
  function showSampleWarning(core) {
    const text = core.usesSampleCredentials() ? template.sampleCredentialsWarning : '';
    if (sampleWarning.textContent === text) return;
    sampleWarning.textContent = text;
    layOut();
  }

  const buttons = [controls.get(ids.ID_ENCRYPT_BUTTON), controls.get(ids.ID_DECRYPT_BUTTON)];
  buttons.forEach((button) => (button.disabled = true));
  TessarineCore.loadTessarine(decodeBase64(document.getElementById('core-wasm').textContent.trim()), dialog).then(
    (core) => {
      controls.get(ids.ID_ENCRYPT_BUTTON).addEventListener('click', () => core.encrypt());
      controls.get(ids.ID_DECRYPT_BUTTON).addEventListener('click', () => core.decrypt());
      for (const controlId of [ids.ID_PASSWORD, ids.ID_PASSCODE]) {
        controls.get(controlId).addEventListener('input', () => showSampleWarning(core));
      }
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
