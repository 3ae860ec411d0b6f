// The page's side of the WebAssembly core: the dialog's operations, the random
// generator and the credentials' normalisation that the module imports, and the two
// commands, the checks, the Password's strength and the suggestion that it exports.
// Box texts cross as UTF-8 bytes with every line break as CR LF, as the module's
// commands count and read them; what comes back is UTF-8 (the module reads a text
// that is not UTF-8 as Windows-1252 before it hands it over) and is shown with the
// box's own line breaks. Runs in the page and in Node.
(function (global) {
  'use strict';

  // What get_random_values reports to the module.
  const RandomFilled = 0;
  const RandomMissing = 1;
  const RandomFailed = 2;

  const utf8Encoder = new TextEncoder();
  // A leading byte-order mark is part of the text: keep it.
  const utf8Decoder = new TextDecoder('utf-8', { ignoreBOM: true });
  const strictUtf8Decoder = new TextDecoder('utf-8', { ignoreBOM: true, fatal: true });

  // The bytes the module sees for a box's value. The caller fills them with 0
  // when it is done with them.
  function boxBytes(value) {
    return utf8Encoder.encode(value.replace(/\r\n|\r|\n/g, '\r\n'));
  }

  // The value a box shows for the module's bytes.
  function boxValue(bytes) {
    return utf8Decoder.decode(bytes).replace(/\r\n|\r/g, '\n');
  }

  // The UTF-8 bytes that a box's value has for the module (line breaks as CR LF),
  // counted without a copy of the value.
  function boxByteLength(value) {
    let length = 0;
    for (let i = 0; i < value.length; i += 1) {
      const unit = value.charCodeAt(i);
      if (unit === 0x0d || unit === 0x0a) {
        if (unit === 0x0d && value.charCodeAt(i + 1) === 0x0a) i += 1;
        length += 2;
      } else if (unit < 0x80) {
        length += 1;
      } else if (unit < 0x800) {
        length += 2;
      } else if (unit >= 0xd800 && unit < 0xdc00 && (value.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
        i += 1;
        length += 4;
      } else {
        // A lone surrogate is encoded as U+FFFD, three bytes, as every other unit here.
        length += 3;
      }
    }
    return length;
  }

  // dialog: { getText(controlId) -> string, setText(controlId, string),
  //           showMessage(resultBoxId, string) }.
  // randomSource: returns the object with getRandomValues, looked up at each draw.
  async function loadTessarine(wasmBytes, dialog, randomSource = () => global.crypto) {
    let memory = null;
    const textAt = (address) => {
      const heap = new Uint8Array(memory.buffer);
      const start = address >>> 0;
      let end = start;
      while (heap[end] !== 0) end += 1;
      return boxValue(heap.subarray(start, end));
    };
    const imports = {
      tessarine: {
        dialog_text_length(controlId) {
          const bytes = boxBytes(dialog.getText(controlId));
          const length = bytes.length;
          bytes.fill(0);
          return length;
        },
        dialog_read_text(controlId, buffer, readLimit) {
          readLimit >>>= 0;
          if (readLimit === 0) return 0;
          const bytes = boxBytes(dialog.getText(controlId));
          const count = Math.min(bytes.length, readLimit - 1);
          const destination = new Uint8Array(memory.buffer, buffer >>> 0, count + 1);
          destination.set(bytes.subarray(0, count));
          destination[count] = 0;
          bytes.fill(0);
          return count;
        },
        dialog_replace_text(controlId, text) {
          dialog.setText(controlId, textAt(text));
        },
        dialog_show_message(resultBoxId, message) {
          dialog.showMessage(resultBoxId, textAt(message));
        },
        // A credential's NFC form, written as UTF-8 when it fits in capacity: its
        // length, or -1. The module zeroes its own copies; the strings are the browser's.
        normalize_nfc(text, length, destination, capacity) {
          let normal;
          try {
            normal = strictUtf8Decoder.decode(new Uint8Array(memory.buffer, text >>> 0, length >>> 0)).normalize('NFC');
          } catch (failure) {
            return -1;
          }
          const bytes = utf8Encoder.encode(normal);
          const fits = bytes.length <= capacity >>> 0;
          if (fits) new Uint8Array(memory.buffer, destination >>> 0, bytes.length).set(bytes);
          bytes.fill(0);
          return fits ? bytes.length : -1;
        },
        get_random_values(buffer, length) {
          const generator = randomSource();
          if (!generator || typeof generator.getRandomValues !== 'function') return RandomMissing;
          try {
            generator.getRandomValues(new Uint8Array(memory.buffer, buffer >>> 0, length >>> 0));
            return RandomFilled;
          } catch (failure) {
            return RandomFailed;
          }
        },
      },
    };
    const { instance } = await WebAssembly.instantiate(wasmBytes, imports);
    memory = instance.exports.memory;
    // The module's start-up: installs the armor alphabet, once.
    instance.exports._initialize();
    return {
      encrypt: () => instance.exports.encrypt(),
      decrypt: () => instance.exports.decrypt(),
      // The Password box's strength: { strengthClass: 0 weak, 1 fair, 2 strong, or -1
      // for nothing to show; line: what to show under the box }.
      passwordStrength: () => {
        const strengthClass = instance.exports.password_strength();
        const heap = new Uint8Array(memory.buffer);
        const start = instance.exports.strength_line() >>> 0;
        let end = start;
        while (heap[end] !== 0) end += 1;
        return { strengthClass, line: utf8Decoder.decode(heap.subarray(start, end)) };
      },
      // A new suggested pair, { password, passCode }, or null when the random source
      // failed; the module's copy is zeroed once it is read.
      suggest: () => {
        const drawn = instance.exports.suggest() === 1;
        const take = (pointer) => {
          const heap = new Uint8Array(memory.buffer);
          const start = pointer >>> 0;
          let end = start;
          while (heap[end] !== 0) end += 1;
          const text = utf8Decoder.decode(heap.subarray(start, end));
          heap.fill(0, start, end);
          return text;
        };
        const pair = { password: take(instance.exports.suggested_password()), passCode: take(instance.exports.suggested_passcode()) };
        return drawn ? pair : null;
      },
      // Whether the Password and PassCode boxes hold the sample credentials.
      usesSampleCredentials: () => instance.exports.uses_sample_credentials() === 1,
      // What the checks count for the Password or PassCode box: { length, characters }.
      credentialLength(controlId) {
        const measured = instance.exports.credential_length(controlId) >>> 0;
        return { length: measured & 0xffff, characters: measured >>> 16 };
      },
      // The module's memory, for checks that nothing of a text stays behind in it.
      memory,
    };
  }

  const api = { boxBytes, boxByteLength, boxValue, loadTessarine };
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    global.TessarineCore = api;
  }
})(globalThis);
