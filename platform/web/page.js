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

  function drawDialog() {
    document.title = template.caption;
    document.getElementById('caption').textContent = template.caption;
    const client = document.getElementById('client');
    client.style.fontFamily = fontFamily;
    client.style.fontSize = fontSize;
    const { baseX, baseY } = measureDialogBase();
    client.style.width = `${mulDiv(template.width, baseX, 4)}px`;
    client.style.height = `${mulDiv(template.height, baseY, 8)}px`;
    const controls = new Map();
    for (const control of template.controls) {
      const element = createControl(control);
      element.style.left = `${mulDiv(control.x, baseX, 4)}px`;
      element.style.top = `${mulDiv(control.y, baseY, 8)}px`;
      element.style.width = `${mulDiv(control.width, baseX, 4)}px`;
      element.style.height = `${mulDiv(control.height, baseY, 8)}px`;
      client.appendChild(element);
      controls.set(control.id, element);
    }
    return controls;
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

  // Replaces a box's text as an edit of the user's own, so that one Undo (Ctrl+Z or
  // the box's menu) brings back what the box held. The edit needs the box focused;
  // the focus goes back to where it was. Where the browser cannot edit so, the
  // value is set, as before.
  function replaceUndoably(element, value) {
    const previous = document.activeElement;
    element.focus({ preventScroll: true });
    element.select();
    const edited = value === '' ? document.execCommand('delete') : document.execCommand('insertText', false, value);
    if (!edited || element.value !== value) element.value = value;
    if (previous && previous !== element && typeof previous.focus === 'function') {
      previous.focus({ preventScroll: true });
    }
  }

  // Below the width that the window needs (a phone's screen), the whole window is
  // scaled down to the screen's width: every position, size and font in the same
  // proportion, nothing to scroll sideways. At that width and above it stands as
  // drawn. The frame around it takes the scaled size, so the page ends where the
  // window ends.
  function fitWindowToScreen(windowElement) {
    const frame = document.createElement('div');
    frame.className = 'fit';
    windowElement.replaceWith(frame);
    frame.appendChild(windowElement);
    const margins = () => {
      const style = getComputedStyle(windowElement);
      return {
        x: parseFloat(style.marginLeft) + parseFloat(style.marginRight),
        y: parseFloat(style.marginTop) + parseFloat(style.marginBottom),
      };
    };
    const fit = () => {
      const { x, y } = margins();
      const width = windowElement.offsetWidth;
      const height = windowElement.offsetHeight;
      const available = document.documentElement.clientWidth - x;
      const scale = available < width ? available / width : 1;
      windowElement.style.transform = scale < 1 ? `scale(${scale})` : '';
      frame.style.width = scale < 1 ? `${x + width * scale}px` : '';
      frame.style.height = scale < 1 ? `${y + height * scale}px` : '';
    };
    fit();
    window.addEventListener('resize', fit);
  }

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  const controls = drawDialog();
  const tabStops = template.controls
    .filter((control) => control.style & styles.WS_TABSTOP)
    .map((control) => controls.get(control.id));
  keepTabInDialog(tabStops);
  runCommandsFromKeyboard([
    [controls.get(ids.ID_PLAIN_TEXT), controls.get(ids.ID_ENCRYPT_BUTTON)],
    [controls.get(ids.ID_ENCRYPTED_TEXT), controls.get(ids.ID_DECRYPT_BUTTON)],
  ]);
  fitWindowToScreen(document.querySelector('.window'));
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
  for (const controlId of [ids.ID_PLAIN_TEXT, ids.ID_ENCRYPTED_TEXT]) {
    const element = controls.get(controlId);
    element.addEventListener('input', () => announcedBox === element && clearAnnouncement());
  }

  const dialog = {
    getText: (controlId) => controls.get(controlId).value,
    setText(controlId, value) {
      const element = controls.get(controlId);
      replaceUndoably(element, value);
      // A replaced box shows its text from the start, as an edit control does.
      element.setSelectionRange(0, 0);
      element.scrollTop = 0;
      announce(element);
    },
  };

  // A copy from a box does not stay on the clipboard: 30 seconds later it is cleared,
  // where the browser lets the page see that the clipboard still holds it (reading it
  // needs the user's leave, and the page must have the focus). The hint that keeps a
  // copy out of clipboard managers' history cannot be given from a page.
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
  for (const type of ['copy', 'cut']) {
    document.addEventListener(type, (event) => {
      const box = event.target;
      if (box instanceof HTMLTextAreaElement || (box instanceof HTMLInputElement && box.type === 'text')) {
        clearCopyLater(box.value.substring(box.selectionStart, box.selectionEnd));
      }
    });
  }

  const buttons = [controls.get(ids.ID_ENCRYPT_BUTTON), controls.get(ids.ID_DECRYPT_BUTTON)];
  buttons.forEach((button) => (button.disabled = true));
  TessarineCore.loadTessarine(decodeBase64(document.getElementById('core-wasm').textContent.trim()), dialog).then(
    (core) => {
      controls.get(ids.ID_ENCRYPT_BUTTON).addEventListener('click', () => core.encrypt());
      controls.get(ids.ID_DECRYPT_BUTTON).addEventListener('click', () => core.decrypt());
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
