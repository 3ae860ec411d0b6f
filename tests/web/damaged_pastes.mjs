// What mail, chat and HTML converters do to an armored text on its way, as small
// transformations of its lines (LF line breaks, as a box holds them). Every body
// character still arrives, so each must open to the sealed text.
const nbsp = '\u00a0';
const ideographicSpace = '\u3000';
const zeroWidthSpace = '\u200b';
const bom = '\ufeff';

const lines = (text) => text.replace(/\n$/, '').split('\n');
const joined = (all) => `${all.join('\n')}\n`;
const prefixed = (text, prefix) => joined(lines(text).map((line) => prefix + line));
const isRuleLine = (line) => line.length > 60 && /^[- ]+$/.test(line);

function afterFirstRuleLine(text, inserted) {
  const end = text.indexOf('\n') + 1;
  return text.slice(0, end) + inserted + text.slice(end);
}

// fold -w width, with the blanks at the ends of the pieces cut when trimmed.
function folded(text, width, trimmed) {
  const pieces = [];
  for (const line of lines(text)) {
    for (let at = 0; at === 0 || at < line.length; at += width) {
      const piece = line.slice(at, at + width);
      pieces.push(trimmed ? piece.replace(/ +$/, '') : piece);
    }
  }
  return joined(pieces);
}

// The words of the whole text refilled into lines of at most width characters.
function refilled(text, width) {
  const out = [''];
  for (const word of text.split(/\s+/).filter((w) => w !== '')) {
    const last = out.length - 1;
    if (out[last] !== '' && out[last].length + 1 + word.length > width) out.push(word);
    else out[last] += (out[last] === '' ? '' : ' ') + word;
  }
  return joined(out);
}

export function damagedPastes(armored) {
  const pastes = [
    ['after a greeting', `Hi, here it is:\n\n${armored}`],
    ['after one blank', ` ${armored}`],
    ['after a byte-order mark', bom + armored],
    ['indented by four blanks', prefixed(armored, '    ')],
    ['indented by a tab', prefixed(armored, '\t')],
    ['indented by no-break spaces', prefixed(armored, nbsp + nbsp)],
    ['indented by an ideographic space', prefixed(armored, ideographicSpace)],
    ['quoted "> "', prefixed(armored, '> ')],
    ['quoted "> > "', prefixed(armored, '> > ')],
    ['quoted "| "', prefixed(armored, '| ')],
    ['quoted " > "', prefixed(armored, ' > ')],
    ['rule lines with no-break spaces', joined(lines(armored).map((l) => (isRuleLine(l) ? l.replaceAll(' ', nbsp) : l)))],
    ['a zero-width space after the first rule line', afterFirstRuleLine(armored, zeroWidthSpace)],
    ['a form feed after the first rule line', afterFirstRuleLine(armored, '\f')],
    ['an "=" after the first rule line', afterFirstRuleLine(armored, '=')],
    ['refilled to 75 columns after a greeting', refilled(`Here it is: ${armored}`, 75)],
    ['followed by an HTML part', `${armored}\n<html><body><p>It is above.</p></body></html>\n`],
    ['without its first rule line, after a greeting', `Hi, it is below:\n${armored.slice(armored.indexOf('\n') + 1)}`],
  ];
  for (const width of [20, 33, 64]) {
    pastes.push([`fold -w ${width}`, folded(armored, width, false)]);
    pastes.push([`fold -w ${width}, trailing blanks cut`, folded(armored, width, true)]);
  }
  return pastes;
}
