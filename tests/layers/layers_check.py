#!/usr/bin/env python3
"""The layers of docs/design.md, held against every include and every link.

    layers_check.py ROOT LINKS            the tree at ROOT and the links CMake wrote
    layers_check.py --planted ROOT LINKS  violations planted in a copy must each fail

A file may include the headers of its own folder and of the folders its row below
names, and a library or program may link the libraries of those folders; nothing
else of ours. The dialog's contract (app/ and the C++ part of the dialog template)
names no Windows message, command or style. LINKS holds one line per target of the tree: its name, its folder and
the libraries it links, tab-separated. Prints "ok ..." or "FAILED ...".
"""
import os
import re
import shutil
import sys
import tempfile

# What each folder may use besides itself. The front ends reach the core through the
# commands of app/ and draw the template of resources/; runtime/ is beneath every
# layer and holds what every front end needs of the core's memory and texts as well
# (the one wipe, the command heap, the text encodings), so they may use it too.
CORE = {
    "runtime": set(),
    "crypto": {"runtime"},
    "envelope": {"crypto", "runtime"},
    "armor": {"runtime"},
    "resources": set(),
    "app": {"envelope", "armor", "resources", "crypto", "runtime"},
}
FRONT_ENDS = ("cli", "platform/qt", "platform/win32", "platform/web")
RULES = dict(CORE, **{front: {"app", "resources", "runtime"} for front in FRONT_ENDS})
# Folders outside the picture, which may use any layer (or hold no code).
OUTSIDE = {"tests", "fuzz", "bench", "build", "cmake", "docs", "packaging", "scripts"}
# Everything below the front ends at once: for the tests, never for a layer or a front end.
WHOLE_CORE = "tessarine_core"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
CODE = (".cpp", ".h")

# The dialog's contract is in neutral words, so that every front end reads it the same:
# the Windows messages, commands and style bits belong to platform/win32 and to the
# resource script's part of the template.
WINDOWS_WORD = re.compile(r"\b(?:(?:WM|ES|WS|BS|SS|DS)_[A-Z0-9_]*|IDOK|IDCANCEL)\b")
NEUTRAL_FOLDERS = ("app",)
TEMPLATE = "resources/dialog_template.h"
TEMPLATE_CPP_PART = "#if !defined(RC_INVOKED) && defined(__cplusplus)"


def folder_of(path):
    """The layer folder of a path from the root: platform/<name>, else its first part."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else ""


def code_folders(root):
    """Every folder of the tree holding C++ code outside the folders that may use all."""
    found = set()
    for top, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        relative = os.path.relpath(top, root).replace(os.sep, "/")
        if relative == "." or relative.split("/")[0] in OUTSIDE:
            continue
        if any(name.endswith(CODE) for name in files):
            found.add(folder_of(relative + "/x"))
    return found


def include_failures(root):
    failures = []
    for folder in sorted(code_folders(root)):
        if folder not in RULES:
            failures.append(f"{folder}/: a folder of code with no row in the layers' rules")
            continue
        allowed = RULES[folder] | {folder}
        for top, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(CODE):
                    continue
                path = os.path.join(top, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as source:
                    text = source.read()
                for header in INCLUDE.findall(text):
                    # A name without a folder is a header beside the file.
                    used = folder_of(header) if "/" in header else folder
                    if used not in allowed:
                        failures.append(f"{relative} includes {header}: {folder}/ may not use {used or header}")
    return failures


def windows_word_failures(root):
    """Windows words in app/ and in the template's C++ part (all of it if unmarked)."""
    texts = []
    for folder in NEUTRAL_FOLDERS:
        for top, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith(CODE):
                    path = os.path.join(top, name)
                    with open(path, encoding="utf-8", errors="replace") as source:
                        texts.append((os.path.relpath(path, root).replace(os.sep, "/"), 1, source.read()))
    template = os.path.join(root, TEMPLATE)
    if os.path.exists(template):
        with open(template, encoding="utf-8", errors="replace") as source:
            text = source.read()
        start = text.find(TEMPLATE_CPP_PART)
        start = 0 if start < 0 else start
        texts.append((TEMPLATE, text.count("\n", 0, start) + 1, text[start:]))
    failures = []
    for relative, first_line, text in texts:
        for found in WINDOWS_WORD.finditer(text):
            line = first_line + text.count("\n", 0, found.start())
            failures.append(f"{relative}:{line} names the Windows word {found.group(0)} in the dialog's contract")
    return failures


def tree_failures(root):
    return include_failures(root) + windows_word_failures(root)


def read_links(links):
    targets = []
    with open(links, encoding="utf-8") as listing:
        for line in listing:
            name, folder, linked = (line.rstrip("\n").split("\t") + ["", ""])[:3]
            items = [re.sub(r"::@.*$", "", re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", item))
                     for item in linked.split(";") if item]
            targets.append((name, folder, items))
    return targets


def link_failures(targets):
    failures = []
    folder_of_target = {name: folder for name, folder, _ in targets}
    for name, folder, items in targets:
        if folder not in RULES:
            failures.append(f"{name} ({folder}/): a folder of targets with no row in the layers' rules")
            continue
        allowed = RULES[folder] | {folder}
        for item in items:
            if item == WHOLE_CORE:
                failures.append(f"{name} ({folder}/) links {WHOLE_CORE}, the whole core")
            elif item in folder_of_target and folder_of_target[item] not in allowed:
                failures.append(f"{name} ({folder}/) links {item}: {folder}/ may not use {folder_of_target[item]}")
    return failures


def check(root, links):
    return tree_failures(root) + link_failures(read_links(links))


def report(failures, what):
    for failure in failures:
        print(f"FAILED {what}: {failure}")
    if not failures:
        print(f"ok {what}")
    return not failures


# Each planting: a line added at the end of a file of the copy (or a new file): an
# include of a layer it may not use, or a Windows word in the dialog's contract; or a
# link added to a target, and the words its finding must hold.
PLANTED_INCLUDES = [
    ("armor/radix64.cpp", '#include "envelope/block_table.h"\n', "armor/ may not use envelope"),
    ("envelope/block_table.cpp", '#include "armor/radix64.h"\n', "envelope/ may not use armor"),
    ("runtime/heap.cpp", '#include "crypto/sha256.h"\n', "runtime/ may not use crypto"),
    ("crypto/sha256.cpp", '#include "app/commands.h"\n', "crypto/ may not use app"),
    ("resources/control_ids.h", '#include "runtime/heap.h"\n', "resources/ may not use runtime"),
    ("cli/version_text.cpp", '#include "crypto/engine_choice.h"\n', "cli/ may not use crypto"),
    ("platform/qt/window_layout.cpp", '#include "armor/armored_text.h"\n', "platform/qt/ may not use armor"),
    ("platform/web/web_entry.cpp", '#include "envelope/password_layer.h"\n', "platform/web/ may not use envelope"),
    ("platform/win32/win_main.cpp", '#include "platform/qt/qt_dialog.h"\n',
     "platform/win32/ may not use platform/qt"),
    ("strength/estimate.h", "#pragma once\n", "strength/: a folder of code with no row"),
    ("app/main_dialog.cpp", "// TRUE for WM_INITDIALOG\n", "the Windows word WM_INITDIALOG"),
    ("app/main_dialog.h", "inline constexpr int DialogOk = IDOK;\n", "the Windows word IDOK"),
    (TEMPLATE, "inline constexpr unsigned MaskedStyle = ES_PASSWORD;\n", "the Windows word ES_PASSWORD"),
]
PLANTED_LINKS = [
    ("tessarine_cli_lib", "tessarine_crypto", "may not use crypto"),
    ("tessarine_runtime", "tessarine_app", "runtime/ may not use app"),
    ("tessarine_armor", "tessarine_envelope", "armor/ may not use envelope"),
    ("tessarine_qt", "tessarine_core", "the whole core"),
]


def planted(root, links):
    ok = report(check(root, links), "the tree as it is")
    targets = read_links(links)
    with tempfile.TemporaryDirectory() as work:
        for folder in RULES:
            if os.path.isdir(os.path.join(root, folder)):
                shutil.copytree(os.path.join(root, folder), os.path.join(work, folder))
        ok = report(tree_failures(work), "the copy as it is") and ok
        for path, line, expected in PLANTED_INCLUDES:
            target = os.path.join(work, path)
            before = None
            if os.path.exists(target):
                with open(target, encoding="utf-8") as source:
                    before = source.read()
            else:
                os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "a", encoding="utf-8") as source:
                source.write(line)
            found = tree_failures(work)
            named = found[0].startswith(path) or found[0].startswith(folder_of(path) + "/:") if found else False
            ok = report([] if len(found) == 1 and expected in found[0] and named
                        else [f"found {found}, not one finding with '{expected}'"], f"planted in {path}") and ok
            if before is None:
                shutil.rmtree(os.path.dirname(target))
            else:
                with open(target, "w", encoding="utf-8") as source:
                    source.write(before)
    names = {name for name, _, _ in targets}
    for name, added, expected in PLANTED_LINKS:
        if name not in names:
            ok = report([f"{name} is not a target of this build"], f"planted link {name} -> {added}") and ok
            continue
        changed = [(n, f, items + [added] if n == name else items) for n, f, items in targets]
        found = link_failures(changed)
        ok = report([] if len(found) == 1 and expected in found[0] and found[0].startswith(name)
                    else [f"found {found}, not one finding with '{expected}'"], f"planted link {name} -> {added}") and ok
    return ok


def main(arguments):
    if arguments[:1] == ["--planted"]:
        return 0 if planted(*arguments[1:3]) else 1
    return 0 if report(check(*arguments[:2]), "the includes and links of every layer") else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
