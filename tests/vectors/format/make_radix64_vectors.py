#!/usr/bin/env python3
"""Writes radix64.txt: expected radix-64 texts and armored texts, made with Python's
base64 and a character translation, independently of the C++ code.

Run from anywhere: python3 tests/vectors/format/make_radix64_vectors.py
"""

import base64
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

STANDARD = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
# The armor's own order of the same 64 characters.
ARMOR = "EPGsfyebwMD5d+N632aVgAhTBjxzZ09t/WqK4L1YHvoIcOQJFRpSU7liXunm8kCr"
TRANSLATION = str.maketrans(STANDARD, ARMOR)

RULE_LINE = " ".join(["-"] * 36) + "\r\n"
TRAILER = ".\r\n" + RULE_LINE
NAME_LINE = "Tessarine 00 - 2000\r\n"

# (byte count, line length)
ENCODE_CASES = (
    [(n, 72) for n in (0, 1, 2, 3, 16, 48, 52, 53, 54, 64, 432, 10096)]
    + [(n, 4) for n in (0, 1, 7, 9)]
    + [(n, 0) for n in (2, 10)]
    + [(n, -5) for n in (1, 11)]
    + [(n, 1) for n in (6,)]
    + [(n, 70) for n in (52, 53, 100)]
    + [(n, 76) for n in (56, 57, 58, 200)]
)


def escape(text):
    """Writes each CR LF as the four characters backslash r backslash n."""
    assert "\\" not in text
    return text.replace("\r\n", "\\r\\n")


def encode(data, line_length):
    chars = base64.b64encode(data).decode("ascii").rstrip("=").translate(TRANSLATION)
    groups = [chars[i:i + 4] for i in range(0, len(chars), 4)]
    per_line = max(1, -(-line_length // 4))
    out = []
    for number, group in enumerate(groups, start=1):
        out.append(group)
        if number % per_line == 0:
            out.append("\r\n")
    return "".join(out)


def sealed_outer_messages():
    records = []
    current = {}
    with open(os.path.join(HERE, "sealed-messages.rsp")) as source:
        for line in source:
            line = line.strip()
            if not line or line.startswith("#") or line.startswith("["):
                if current:
                    records.append(current)
                    current = {}
                continue
            name, value = (part.strip() for part in line.split("=", 1))
            current[name] = value
    if current:
        records.append(current)
    return [(int(r["ROWS"]), bytes.fromhex(r["OUTER"])) for r in records if "OUTER" in r]


def main():
    assert sorted(ARMOR) == sorted(STANDARD) and ARMOR != STANDARD
    lines = [
        "# Radix-64 vectors written by make_radix64_vectors.py (Python's base64 with the",
        "# standard characters translated to the armor's order). Do not edit by hand.",
        "# TEXT and ARMORED are texts in which every CR LF is written as the four characters \\r\\n.",
        "# BYTES and OUTER are hex; LINELENGTH is the encoder's line length.",
        "",
        "[ALPHABET]",
        "CHARACTERS = " + ARMOR,
        "",
        "[ENCODE]",
    ]
    generator = random.Random(20000)
    for count, line_length in ENCODE_CASES:
        data = generator.randbytes(count)
        lines += [
            "LENGTH = %d" % count,
            "LINELENGTH = %d" % line_length,
            "BYTES = " + data.hex(),
            "TEXT = " + escape(encode(data, line_length)),
            "",
        ]
    lines.append("[ARMOR]")
    for rows, outer in sealed_outer_messages():
        armored = RULE_LINE + encode(outer, 72) + TRAILER + NAME_LINE
        lines += [
            "ROWS = %d" % rows,
            "OUTER = " + outer.hex(),
            "ARMORED = " + escape(armored),
            "",
        ]
    with open(os.path.join(HERE, "radix64.txt"), "w", newline="\n") as target:
        target.write("\n".join(lines))


if __name__ == "__main__":
    main()
