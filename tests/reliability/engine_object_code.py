#!/usr/bin/env python3
"""The hardware engines that valgrind cannot run, checked in their object code.

Valgrind's processor has no SHA extensions, and it runs no arm64 program here, so the
constant-time check of whole commands sees the portable SHA-256 where users run the
SHA-NI engine, and no ARMv8 engine at all. This check compiles each of those engines
as the programs compile them (g++ -O2 with Debian's hardening flags for amd64 and for
arm64, and mingw-w64 for the Windows program), disassembles every function of the
file and follows the data through it: whatever a function loads from memory into a
general-purpose register, and whatever it moves there from a vector register, is data
(the message, the state, the key, the round keys), and so is everything computed
from it. A conditional branch whose condition comes from data, or a load or store
whose address does, is a finding. Counters, lengths and pointers that the caller
passes in registers, and the constants the code addresses by itself, are not data;
nor is the round count of an AES context, the one field of it that tells the key's
size and nothing of the key.

Then a copy of an engine with one branch or table lookup on a message byte planted in
it must give a finding in the planted function: the check can fail.

    engine_object_code.py ROOT WORKDIR [CASE]
    engine_object_code.py --list

Prints "ok CASE: ..." or "FAILED CASE: ..." per case (or for the one case named);
exits non-zero on any failure. --list prints the cases' names, one a line, for the
build to make a test of each.
"""
import os
import re
import subprocess
import sys

LISTING = sys.argv[1:] == ["--list"]
if LISTING:
    ROOT, WORK, ONLY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), None, None
else:
    ROOT, WORK = sys.argv[1], sys.argv[2]
    ONLY = sys.argv[3] if len(sys.argv) > 3 else None
    os.makedirs(WORK, exist_ok=True)

# ---------------------------------------------------------------------------------
# Compiling as the programs do.


def hardening_flags(debian_arch, control_flow):
    flags = []
    for kind in ("CPPFLAGS", "CXXFLAGS"):
        env = dict(os.environ, DEB_HOST_ARCH=debian_arch, DEB_BUILD_MAINT_OPTIONS="hardening=+all")
        env[f"DEB_{kind}_MAINT_STRIP"] = "-g -O2"
        out = subprocess.run(["dpkg-buildflags", "--get", kind], env=env, cwd=ROOT, check=True,
                             capture_output=True, text=True).stdout.split()
        flags += out
    for flag in ("-fstack-clash-protection", control_flow):
        if flag not in flags:
            flags.append(flag)
    return flags


COMMON = ["-std=c++20", "-O2", "-DNDEBUG", "-fno-exceptions", "-I", ROOT]
TOOLCHAINS = {
    "linux-x86-64": (["g++", "-fPIE"] + hardening_flags("amd64", "-fcf-protection"), "objdump", "x86"),
    "linux-arm64": (["aarch64-linux-gnu-g++", "-fPIE"] + hardening_flags("arm64", "-mbranch-protection=standard"),
                    "aarch64-linux-gnu-objdump", "arm"),
    "windows-x86-64": (["x86_64-w64-mingw32-g++-posix"], "x86_64-w64-mingw32-objdump", "x86"),
}
# The registers that carry a function's first arguments, in order.
ARGUMENTS = {
    "linux-x86-64": ["rdi", "rsi", "rdx", "rcx", "r8", "r9"],
    "linux-arm64": [f"x{n}" for n in range(8)],
    "windows-x86-64": ["rcx", "rdx", "r8", "r9"],
}


def compile_object(toolchain, source, name):
    compiler = TOOLCHAINS[toolchain][0]
    obj = os.path.join(WORK, f"{name}.{toolchain}.o")
    subprocess.run(compiler + COMMON + ["-c", source, "-o", obj], check=True)
    return obj


def disassemble(toolchain, obj):
    objdump, arch = TOOLCHAINS[toolchain][1], TOOLCHAINS[toolchain][2]
    command = [objdump, "-d", "--no-show-raw-insn"]
    if arch == "x86":
        command += ["-M", "intel"]
    text = subprocess.run(command + [obj], check=True, capture_output=True, text=True).stdout
    functions = {}
    current = None
    for line in text.splitlines():
        head = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if head:
            current = head.group(1)
            functions[current] = []
            continue
        body = re.match(r"^\s+([0-9a-f]+):\s+(.*)$", line)
        if body and current is not None:
            functions[current].append((int(body.group(1), 16), body.group(2).strip()))
    return functions


# ---------------------------------------------------------------------------------
# The data-flow: a state is the set of general-purpose registers that hold data,
# whether the flags come from data, and which stack slots hold data. Vector registers
# always hold data.


def split_operands(text):
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch in "[{":
            depth += 1
        elif ch in "]}":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


X86_NAMES = {}
for names in [
        ("rax", "eax", "ax", "al", "ah"), ("rbx", "ebx", "bx", "bl", "bh"), ("rcx", "ecx", "cx", "cl", "ch"),
        ("rdx", "edx", "dx", "dl", "dh"), ("rsi", "esi", "si", "sil"), ("rdi", "edi", "di", "dil"),
        ("rbp", "ebp", "bp", "bpl"), ("rsp", "esp", "sp", "spl")]:
    for name in names:
        X86_NAMES[name] = names[0]
for n in range(8, 16):
    for suffix in ("", "d", "w", "b"):
        X86_NAMES[f"r{n}{suffix}"] = f"r{n}"
X86_VECTOR = re.compile(r"^[xyz]?mm\d+$|^k\d$")
X86_FLAGS_ONLY = {"cmp", "test", "bt", "ptest", "ucomiss", "ucomisd", "comiss", "comisd", "vptest"}
X86_MOVES = {"mov", "movzx", "movsx", "movsxd", "movabs", "movd", "movq", "lea", "pextrb", "pextrw", "pextrd",
             "pextrq", "vpextrb", "vpextrw", "vpextrd", "vpextrq", "pmovmskb", "vpmovmskb", "movmskps", "movmskpd",
             "vmovd", "vmovq", "popcnt", "tzcnt", "lzcnt", "bsf", "bsr"}
X86_CALLER_SAVED = ("rax", "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11")

ARM_VECTOR = re.compile(r"^(v\d+(\.\w+)?(\[\d+\])?|[qdshb]\d+)$")
ARM_GPR = re.compile(r"^[xw](\d+)$")
ARM_FLAGS_ONLY = {"cmp", "cmn", "tst", "fcmp", "fcmpe"}
ARM_FLAGS_READ_WRITE = {"ccmp", "ccmn", "fccmp"}
ARM_FLAG_SETTERS = {"adds", "subs", "ands", "bics", "negs", "adcs", "sbcs", "ngcs"}
ARM_FLAG_READERS = {"csel", "csinc", "csinv", "csneg", "cset", "csetm", "cinc", "cinv", "cneg", "adc", "sbc",
                    "adcs", "sbcs", "ngc", "ngcs", "fcsel"}
ARM_READS_DEST = {"movk", "bfi", "bfxil", "bfm"}


class Finding(Exception):
    pass


class Analysis:
    """One function of one architecture, with the public fields that its loads may read."""

    def __init__(self, arch, arguments, instructions, public_fields):
        self.arch = arch
        self.arguments = arguments
        self.instructions = instructions
        self.public = public_fields
        self.findings = []

    # Registers -------------------------------------------------------------------

    def gpr(self, operand):
        operand = operand.strip()
        if self.arch == "x86":
            return X86_NAMES.get(operand)
        m = ARM_GPR.match(operand)
        if m:
            return "x" + m.group(1)
        if operand in ("sp", "wsp"):
            return "sp"
        return None

    def is_vector(self, operand):
        operand = operand.strip()
        if self.arch == "x86":
            return bool(X86_VECTOR.match(operand))
        return bool(ARM_VECTOR.match(operand)) or operand.startswith("{")

    def registers_in(self, text):
        names = re.findall(r"(?<![\w#])[a-z][a-z0-9]*", text)
        return [r for r in (self.gpr(n) for n in names) if r is not None]

    # Memory ----------------------------------------------------------------------

    def memory(self, operand):
        m = re.search(r"\[([^\]]*)\]", operand)
        return m.group(1) if m else None

    def stack_base(self, address_regs):
        return self.arch == "x86" and address_regs[:1] in (["rsp"], ["rbp"]) or \
            self.arch == "arm" and address_regs[:1] in (["sp"], ["x29"])

    def check_address(self, state, address, where, what):
        if address is None:
            raise Finding(f"{where}: an operand this check cannot read")
        if "rip" in address:
            return
        regs = self.registers_in(address)
        tainted = [r for r in regs if r in state["regs"]]
        if tainted:
            self.findings.append(f"{where}: {what} at an address computed from data ({', '.join(tainted)})")

    def pointer(self, state, reg):
        return dict(state["ptr"]).get(reg)

    def set_pointer(self, state, reg, value):
        ptr = {r: v for r, v in state["ptr"] if r != reg}
        if value is not None and reg is not None:
            ptr[reg] = value
        state["ptr"] = frozenset(ptr.items())

    def displacement(self, address):
        total = 0
        for sign, value in re.findall(r"([+-]|#-?)(0x[0-9a-f]+|\d+)(?![*\w])", address):
            total += -int(value, 0) if "-" in sign else int(value, 0)
        return total

    def load_is_public(self, state, operand_text, width):
        address = self.memory(operand_text)
        if address is None or "rip" in address:
            return True
        regs = self.registers_in(address)
        if len(regs) != 1:
            return False
        base = self.pointer(state, regs[0])
        if base is None:
            return False
        if base[0] == "const":
            # The program's own constants, or the addresses of them in its GOT.
            return True
        argument = self.arguments.index(base[0])
        return (argument, base[1] + self.displacement(address), width) in self.public

    # The flow --------------------------------------------------------------------

    def run(self):
        addresses = [a for a, _ in self.instructions]
        index_of = {a: i for i, a in enumerate(addresses)}
        empty = {"regs": frozenset(), "flags": False, "stack": frozenset(), "clean": frozenset(), "stack_any": False,
                 "ptr": frozenset((r, (r, 0)) for r in self.arguments)}
        entry = {0: empty}
        work = [0]
        seen_findings = set()
        while work:
            start = work.pop()
            state = dict(entry[start])
            i = start
            while i < len(self.instructions):
                address, text = self.instructions[i]
                before = len(self.findings)
                try:
                    successors, falls = self.step(state, address, text, index_of)
                except Finding as finding:
                    self.findings.append(str(finding))
                    successors, falls = [], True
                for found in self.findings[before:]:
                    seen_findings.add(found)
                del self.findings[before:]
                targets = [index_of[t] for t in successors if t in index_of]
                if falls:
                    targets.append(i + 1)
                if len(targets) == 1 and targets[0] == i + 1 and (i + 1) not in entry:
                    i += 1
                    continue
                for t in targets:
                    if t >= len(self.instructions):
                        continue
                    old = entry.get(t)
                    new = state if old is None else {
                        "regs": old["regs"] | state["regs"], "flags": old["flags"] or state["flags"],
                        "stack": old["stack"] | state["stack"],
                        "clean": (old["clean"] & state["clean"]) - old["stack"] - state["stack"],
                        "stack_any": old["stack_any"] or state["stack_any"],
                        "ptr": old["ptr"] & state["ptr"]}
                    if old != new:
                        entry[t] = dict(new)
                        work.append(t)
                break
        self.findings = sorted(seen_findings)
        return self.findings

    def step(self, state, address, text, index_of):
        text = re.split(r"\s+#" if self.arch == "x86" else r"\s+//", text)[0].strip()
        where = f"{address:#x} {text}"
        words = text.split(None, 1)
        mnemonic = words[0] if words else ""
        rest = words[1] if len(words) > 1 else ""
        if self.arch == "x86":
            while mnemonic in ("notrack", "bnd", "rep", "repz", "repnz", "lock", "data16", "cs", "ds") and rest:
                words = rest.split(None, 1)
                mnemonic, rest = words[0], words[1] if len(words) > 1 else ""
            return self.step_x86(state, where, mnemonic, split_operands(rest), index_of)
        return self.step_arm(state, where, mnemonic, split_operands(rest), index_of)

    @staticmethod
    def target(operands, index_of):
        for operand in operands:
            m = re.match(r"^([0-9a-f]+)\b", operand.strip())
            if m and int(m.group(1), 16) in index_of:
                return [int(m.group(1), 16)]
        return []

    def taint_of_sources(self, state, operands):
        tainted = False
        for operand in operands:
            if self.is_vector(operand):
                tainted = True
            elif self.memory(operand) is None:
                tainted = tainted or any(r in state["regs"] for r in self.registers_in(operand))
        return tainted

    def set_reg(self, state, reg, tainted):
        if reg is None:
            return
        regs = set(state["regs"])
        if tainted:
            regs.add(reg)
        else:
            regs.discard(reg)
        state["regs"] = frozenset(regs)

    def load(self, state, where, operand, width):
        address = self.memory(operand)
        self.check_address(state, address, where, "load")
        regs = self.registers_in(address)
        if self.stack_base(regs) and len(regs) == 1:
            if address in state["clean"]:
                return False
            return address in state["stack"] or state["stack_any"]
        return not self.load_is_public(state, operand, width)

    def store(self, state, where, operand, tainted, vector=False):
        address = self.memory(operand)
        self.check_address(state, address, where, "store")
        regs = self.registers_in(address)
        if self.stack_base(regs) and len(regs) == 1:
            # A slot written with data holds data; one written with anything else
            # holds that until it is written again.
            if tainted:
                state["stack"] = state["stack"] | {address}
                state["clean"] = state["clean"] - {address}
                state["stack_any"] = state["stack_any"] or not vector
            else:
                state["stack"] = state["stack"] - {address}
                state["clean"] = state["clean"] | {address}

    # x86-64 ------------------------------------------------------------------------

    def step_x86(self, state, where, mnemonic, operands, index_of):
        width = 4 if operands and "DWORD PTR" in operands[-1] else 8 if operands and "QWORD PTR" in operands[-1] else 0
        if mnemonic == "ret" or mnemonic.startswith("ud2") or mnemonic == "hlt":
            return [], False
        if mnemonic == "jmp":
            if operands and not re.match(r"^[0-9a-f]+\b", operands[0]):
                if self.taint_of_sources(state, operands) or (self.memory(operands[0]) and
                                                                self.load(state, where, operands[0], 8)):
                    self.findings.append(f"{where}: an indirect jump on data")
                return [], False
            return self.target(operands, index_of), False
        if mnemonic.startswith("j") or mnemonic.startswith("loop"):
            if state["flags"]:
                self.findings.append(f"{where}: a conditional branch on data")
            return self.target(operands, index_of), True
        if mnemonic == "call":
            for reg in X86_CALLER_SAVED:
                self.set_reg(state, reg, False)
                self.set_pointer(state, reg, None)
            return [], True
        if mnemonic in ("endbr64", "nop", "cdqe", "cqo", "cdq", "leave", "pause", "lfence", "mfence", "sfence",
                        "stosb", "stosq", "stosd", "movsb", "movsq"):
            if mnemonic in ("cdqe", "cqo", "cdq"):
                self.set_reg(state, "rdx", "rax" in state["regs"])
            return [], True
        if mnemonic == "push":
            tainted = self.taint_of_sources(state, operands)
            state["stack_any"] = state["stack_any"] or tainted
            return [], True
        if mnemonic == "pop":
            self.set_reg(state, self.gpr(operands[0]), state["stack_any"])
            self.set_pointer(state, self.gpr(operands[0]), None)
            return [], True
        # Every memory operand but lea's is an access.
        loaded = False
        dest = operands[0] if operands else ""
        for n, operand in enumerate(operands):
            if self.memory(operand) is None or mnemonic == "lea":
                continue
            if n == 0 and mnemonic not in X86_FLAGS_ONLY:
                tainted = self.taint_of_sources(state, operands[1:])
                self.store(state, where, operand, tainted, any(self.is_vector(o) for o in operands[1:]))
                if mnemonic.startswith("mov") or mnemonic.startswith("vmov"):
                    continue
            loaded = loaded or self.load(state, where, operand, width)
        sources = operands[1:] if mnemonic in X86_MOVES or mnemonic.startswith("set") or \
            mnemonic.startswith("cmov") else operands
        tainted = loaded or self.taint_of_sources(state, sources)
        if mnemonic in ("lea",):
            tainted = any(r in state["regs"] for r in self.registers_in(operands[1]))
        if mnemonic in ("xor", "sub", "pxor") and len(operands) == 2 and operands[0] == operands[1]:
            tainted = False
        if mnemonic.startswith("set") or mnemonic.startswith("cmov"):
            tainted = tainted or state["flags"]
        if mnemonic in X86_FLAGS_ONLY:
            state["flags"] = tainted
            return [], True
        if self.memory(dest) is None and not self.is_vector(dest):
            reg = self.gpr(dest)
            self.set_reg(state, reg, tainted)
            self.track_pointer_x86(state, mnemonic, reg, operands)
        if not mnemonic.startswith(("mov", "vmov", "lea", "set", "cmov", "p", "v", "sha", "aes")):
            state["flags"] = tainted
        return [], True

    def track_pointer_x86(self, state, mnemonic, reg, operands):
        value = None
        source = operands[1] if len(operands) > 1 else ""
        immediate = re.match(r"^-?(0x[0-9a-f]+|\d+)$", source)
        if mnemonic in ("mov", "lea") and "rip" in source:
            value = ("const", 0)
        elif mnemonic == "mov" and self.gpr(source) is not None:
            value = self.pointer(state, self.gpr(source))
        elif mnemonic in ("add", "sub") and immediate and self.pointer(state, reg) is not None:
            base, offset = self.pointer(state, reg)
            step = int(source.lstrip("-"), 0) * (-1 if source.startswith("-") else 1)
            value = (base, offset + (step if mnemonic == "add" else -step))
        elif mnemonic == "lea" and self.memory(source) is not None:
            regs = self.registers_in(self.memory(source))
            if len(regs) == 1 and self.pointer(state, regs[0]) is not None:
                base, offset = self.pointer(state, regs[0])
                value = (base, offset + self.displacement(self.memory(source)))
        self.set_pointer(state, reg, value)

    # arm64 -------------------------------------------------------------------------

    def step_arm(self, state, where, mnemonic, operands, index_of):
        if mnemonic in ("ret", "brk", "udf"):
            return [], False
        if mnemonic in ("b",):
            return self.target(operands, index_of), False
        if mnemonic in ("br", "blr"):
            if self.taint_of_sources(state, operands):
                self.findings.append(f"{where}: an indirect jump on data")
            return [], mnemonic == "blr"
        if mnemonic.startswith("b.") or re.match(r"^b(eq|ne|cs|cc|hs|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le)$", mnemonic):
            if state["flags"]:
                self.findings.append(f"{where}: a conditional branch on data")
            return self.target(operands, index_of), True
        if mnemonic in ("cbz", "cbnz", "tbz", "tbnz"):
            if self.taint_of_sources(state, operands[:1]):
                self.findings.append(f"{where}: a conditional branch on data")
            return self.target(operands, index_of), True
        if mnemonic == "bl":
            for n in range(19):
                self.set_reg(state, f"x{n}", False)
                self.set_pointer(state, f"x{n}", None)
            return [], True
        if mnemonic in ("nop", "paciasp", "autiasp", "bti", "hint", "dmb", "dsb", "isb", "pacibsp", "autibsp"):
            return [], True
        if mnemonic in ("adrp", "adr"):
            self.set_reg(state, self.gpr(operands[0]), False)
            self.set_pointer(state, self.gpr(operands[0]), ("const", 0))
            return [], True
        memory_at = next((n for n, op in enumerate(operands) if op.startswith("[")), None)
        if mnemonic.startswith("ld") and memory_at is not None:
            dests = operands[:memory_at]
            width = 4 if dests and dests[0].startswith("w") and not mnemonic.startswith(("ldrb", "ldrh", "ldrs")) \
                else 8 if dests and dests[0].startswith("x") else 0
            tainted = self.load(state, where, operands[memory_at], width)
            through = self.registers_in(self.memory(operands[memory_at]))
            constant = len(through) == 1 and self.pointer(state, through[0]) == ("const", 0)
            for d in dests:
                if not self.is_vector(d):
                    self.set_reg(state, self.gpr(d), tainted)
                    self.set_pointer(state, self.gpr(d), ("const", 0) if constant else None)
            return [], True
        if mnemonic.startswith("ld") and memory_at is None:
            # A load from a literal pool: a constant.
            for d in operands[:1]:
                self.set_reg(state, self.gpr(d), False)
            return [], True
        if mnemonic.startswith("st") and memory_at is not None:
            sources = operands[:memory_at]
            if mnemonic.startswith(("stxr", "stlxr")):
                sources = sources[1:]
            self.store(state, where, operands[memory_at], self.taint_of_sources(state, sources),
                       any(self.is_vector(o) for o in sources))
            return [], True
        if mnemonic in ARM_FLAGS_ONLY:
            state["flags"] = self.taint_of_sources(state, operands)
            return [], True
        if mnemonic in ARM_FLAGS_READ_WRITE:
            state["flags"] = state["flags"] or self.taint_of_sources(state, operands[:2])
            return [], True
        if not operands:
            return [], True
        dest = operands[0]
        sources = operands[1:] + ([dest] if mnemonic in ARM_READS_DEST else [])
        tainted = self.taint_of_sources(state, sources)
        if mnemonic in ARM_FLAG_READERS:
            tainted = tainted or state["flags"]
        if mnemonic in ("eor", "sub") and len(operands) == 3 and operands[1] == operands[2]:
            tainted = False
        if mnemonic in ARM_FLAG_SETTERS:
            state["flags"] = tainted
        if not self.is_vector(dest):
            reg = self.gpr(dest)
            self.set_reg(state, reg, tainted)
            value = None
            if mnemonic == "mov" and len(operands) == 2 and self.gpr(operands[1]) is not None:
                value = self.pointer(state, self.gpr(operands[1]))
            elif mnemonic in ("add", "sub") and len(operands) == 3 and operands[2].startswith("#") and \
                    self.gpr(operands[1]) is not None and self.pointer(state, self.gpr(operands[1])) is not None:
                base, offset = self.pointer(state, self.gpr(operands[1]))
                step = int(operands[2][1:], 0)
                value = (base, offset + (step if mnemonic == "add" else -step))
            self.set_pointer(state, reg, value)
        return [], True


# ---------------------------------------------------------------------------------
# The engines and their planted copies.

# AesContext::rounds, read through the context (the first argument): the field after
# its 2 x 64 words of round keys.
AES_ROUNDS = {(0, 512, 4)}
ENGINES = [
    # toolchain, source, the public fields its loads may read
    ("linux-x86-64", "crypto/sha256_ni.cpp", set()),
    ("windows-x86-64", "crypto/sha256_ni.cpp", set()),
    ("linux-x86-64", "crypto/aes_ni.cpp", AES_ROUNDS),
    ("linux-x86-64", "crypto/aes256_compact_ni.cpp", set()),
    ("windows-x86-64", "crypto/aes_ni.cpp", AES_ROUNDS),
    ("windows-x86-64", "crypto/aes256_compact_ni.cpp", set()),
    ("linux-arm64", "crypto/sha256_armv8.cpp", set()),
    ("linux-arm64", "crypto/aes_armv8.cpp", AES_ROUNDS),
    ("linux-arm64", "crypto/aes256_compact_armv8.cpp", set()),
]
# Functions that only choose an engine from what the processor reports.
CHOOSERS = re.compile(r"Hardware\w*Engine")

SECURE_FILL = '#include "runtime/secure_fill.h"\n'
PLANTED = [
    # name, toolchain, source, [(anchor, text added after it)], the function that must be named
    ("sha_ni_branch", "linux-x86-64", "crypto/sha256_ni.cpp",
     [('#include "crypto/x86_target.h"\n', SECURE_FILL),
      ("  const auto* words = reinterpret_cast<const __m128i*>(block);\n",
       "  if (block[5] == 0x5A) SecureZero(context.state, sizeof context.state);\n")],
     "CompressShaNi", "a branch on a message byte inside the SHA-NI compression"),
    ("sha_ni_lookup", "linux-x86-64", "crypto/sha256_ni.cpp",
     [("  const auto* words = reinterpret_cast<const __m128i*>(block);\n",
       "  context.state[0] ^= Sha256RoundConstants[block[5] & 63];\n")],
     "CompressShaNi", "a table lookup at a message byte inside the SHA-NI compression"),
    ("armv8_sha2_branch", "linux-arm64", "crypto/sha256_armv8.cpp",
     [('#include "crypto/sha256_round_constants.h"\n', SECURE_FILL),
      ("  const uint32x4_t efghBefore = efgh;\n",
       "  if (block[5] == 0x5A) SecureZero(context.state, sizeof context.state);\n")],
     "CompressArmv8", "a branch on a message byte inside the ARMv8 SHA-2 compression"),
    ("armv8_aes_lookup", "linux-arm64", "crypto/aes_armv8.cpp",
     [("  vst1q_u8(output, EncryptRounds(vld1q_u8(input), context.encryptRoundKeys, context.rounds));\n",
       "  output[0] ^= static_cast<std::uint8_t>(AesForwardSbox[input[0]]);\n")],
     "EncryptBlockArmv8", "a table lookup at a data byte in the ARMv8 AES engine"),
]


def analyse(toolchain, obj, public):
    arch = TOOLCHAINS[toolchain][2]
    results = {}
    for name, instructions in disassemble(toolchain, obj).items():
        if CHOOSERS.search(name):
            continue
        results[name] = Analysis(arch, ARGUMENTS[toolchain], instructions, public).run()
    return results


def short(name):
    demangled = subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip() or name
    return re.sub(r"\(.*", "", re.sub(r"\(anonymous namespace\)::", "", demangled)).split("::")[-1]


failed = 0


def report(ok, case, message):
    global failed
    print(f"{'ok' if ok else 'FAILED'} {case}: {message}")
    failed += 0 if ok else 1


def engine_name(toolchain, source):
    return f"{os.path.splitext(os.path.basename(source))[0]}.{toolchain}"


NAMES = [engine_name(toolchain, source) for toolchain, source, _ in ENGINES] + \
    [f"planted.{name}" for name, *_ in PLANTED]
if LISTING:
    print("\n".join(NAMES))
    sys.exit(0)
if ONLY is not None and ONLY not in NAMES:
    print(f"FAILED {ONLY}: there is no such case")
    sys.exit(1)

for toolchain, source, public in ENGINES:
    if ONLY is not None and ONLY != engine_name(toolchain, source):
        continue
    case = f"{source} ({toolchain})"
    try:
        obj = compile_object(toolchain, os.path.join(ROOT, source), os.path.basename(source))
        results = analyse(toolchain, obj, public)
    except (subprocess.CalledProcessError, OSError) as error:
        report(False, case, f"could not be compiled or disassembled: {error}")
        continue
    findings = [(short(f), x) for f, xs in results.items() for x in xs]
    for function, finding in findings:
        print(f"  {function}: {finding}")
    if not results:
        report(False, case, "no function found in the object code")
    else:
        report(not findings, case, f"{len(results)} function(s), {len(findings)} branch(es) or address(es) from data")

for name, toolchain, source, plants, function, what in PLANTED:
    if ONLY is not None and ONLY != f"planted.{name}":
        continue
    case = f"planted {name}"
    text = open(os.path.join(ROOT, source)).read()
    missing = [anchor for anchor, _ in plants if anchor not in text]
    if missing:
        report(False, case, f"{source}: the place of the planted code has changed ({missing[0].strip()})")
        continue
    for anchor, added in plants:
        text = text.replace(anchor, anchor + added, 1)
    copy = os.path.join(WORK, f"planted_{name}.cpp")
    with open(copy, "w") as out:
        out.write(f'#line 1 "{os.path.join(ROOT, source)}"\n' + text)
    try:
        public = next(fields for chain, path, fields in ENGINES if chain == toolchain and path == source)
        results = analyse(toolchain, compile_object(toolchain, copy, f"planted_{name}"), public)
    except (subprocess.CalledProcessError, OSError) as error:
        report(False, case, f"could not be compiled or disassembled: {error}")
        continue
    named = [x for f, xs in results.items() if f"{len(function)}{function}E" in f for x in xs]
    for finding in named:
        print(f"  {function}: {finding}")
    report(bool(named), case, f"{what}: {'found' if named else 'NOT found'} in {function}")

sys.exit(1 if failed else 0)
