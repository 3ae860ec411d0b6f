// The page's help with the credentials, beside the template's controls: a line with
// the core's estimate of how soon a guesser would find the Password, read out
// politely as it changes (never the Password itself), a Suggest button that fills
// both boxes with the core's suggested pair, and a Show toggle per box that shows
// its text once, to read it out, and masks it again when the box loses the focus.
// The core decides everything shown; nothing here blocks sealing.
(function (global) {
  'use strict';

  // core: the loaded TessarineCore; controls: the page's elements by control id;
  // onHeightChange: called when the row above the dialog changes its height.
  function install(core, controls, ids, onHeightChange) {
    const row = document.getElementById('credential-tools');
    const line = document.getElementById('password-strength');
    const password = controls.get(ids.ID_PASSWORD);
    const passCode = controls.get(ids.ID_PASSCODE);

    function update() {
      const { strengthClass, line: text } = core.passwordStrength();
      // Weak and fair Passwords are shown as a warning; the core's line says which.
      row.classList.toggle('weak', strengthClass === 0 || strengthClass === 1);
      if (line.textContent === text) return;
      const wasEmpty = line.textContent === '';
      line.textContent = text;
      if (wasEmpty !== (text === '')) onHeightChange();
    }

    function showToggle(box, name) {
      const toggle = document.createElement('button');
      toggle.type = 'button';
      toggle.textContent = name;
      toggle.setAttribute('aria-label', name);
      toggle.setAttribute('aria-pressed', 'false');
      toggle.tabIndex = -1;
      const mask = () => {
        box.type = 'password';
        toggle.setAttribute('aria-pressed', 'false');
      };
      toggle.addEventListener('click', () => {
        if (box.type === 'password') {
          box.type = 'text';
          toggle.setAttribute('aria-pressed', 'true');
          box.focus();
        } else {
          mask();
        }
      });
      box.addEventListener('blur', mask);
      // Shown or not, a credential box gives nothing to the clipboard.
      for (const type of ['copy', 'cut']) box.addEventListener(type, (event) => event.preventDefault());
      return toggle;
    }

    const suggest = document.createElement('button');
    suggest.type = 'button';
    suggest.textContent = 'Suggest';
    suggest.setAttribute('aria-label', 'Suggest a Password and PassCode');
    suggest.tabIndex = -1;
    suggest.addEventListener('click', () => {
      const pair = core.suggest();
      if (!pair) return;
      password.value = pair.password;
      passCode.value = pair.passCode;
      // The boxes changed under the script: tell the page as typing would.
      for (const box of [password, passCode]) box.dispatchEvent(new Event('input', { bubbles: true }));
    });
    row.append(showToggle(password, 'Show Password'), showToggle(passCode, 'Show PassCode'), suggest);
    password.addEventListener('input', update);
    row.hidden = false;
    update();
    onHeightChange();
  }

  global.TessarineCredentialTools = { install };
})(globalThis);
