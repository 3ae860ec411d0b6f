// The page's WebAssembly core on the pastes of conversations that the native tests
// open: the same block is chosen, or the paste is refused the same way, and no other
// block's text is ever shown. The pastes and their blocks come from the native side.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';

import { MemoryBoxes, ids, loadCore, root, shown } from './support.mjs';

const fixture = process.env.TESSARINE_CONVERSATIONS ?? join(root, 'build/h-web-native/tests/web/tessarine-conversations');
const conversations = JSON.parse(execFileSync(fixture, { encoding: 'utf8' }));

// The core's results (app/commands.h), as its decrypt export returns them.
const results = { opens: 0, 'too short': 3, altered: 4, 'several blocks': 5 };

test('the conversation table is there', () => {
  assert.ok(conversations.length >= 10);
});

for (const c of conversations) {
  test(c.what, async () => {
    // As a mail reaches the page: LF lines.
    const boxes = new MemoryBoxes();
    const tessarine = await loadCore(boxes);
    boxes.setText(ids.ID_PLAIN_TEXT, 'a draft');
    boxes.setText(ids.ID_ENCRYPTED_TEXT, shown(c.paste));
    assert.equal(tessarine.decrypt(), results[c.outcome], c.outcome);
    const plain = boxes.getText(ids.ID_PLAIN_TEXT);
    const messages = boxes.takeMessages();
    if (c.outcome === 'opens') {
      assert.equal(plain, shown(c.opens));
      assert.deepEqual(messages, []);
    } else {
      assert.equal(plain, 'a draft', 'a refusal leaves the box as it was');
      assert.equal(messages.length, 1);
      assert.equal(messages[0].box, ids.ID_PLAIN_TEXT);
    }
    for (const other of c.others) assert.notEqual(plain, shown(other));
    assert.equal(boxes.getText(ids.ID_ENCRYPTED_TEXT), shown(c.paste), 'the paste is left as it was');
  });
}
