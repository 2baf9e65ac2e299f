#!/usr/bin/env python3
"""Second fuzz oracle: programs from a small grammar of the built statements.

Each program is compiled by the release binary, which runs gpasm itself. A
program that compiles without error but fails in the assembler, or that
crashes or hangs the compiler, is a finding: it is cut down line by line
while it fails the same way and saved under the findings folder with its
report. Deterministic for a given seed.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

RELATIONS = ["=", "<>", "<", ">", "<=", ">="]
# The common operators twice: the multiply-high, -middle and modulus members
# take fewer operand kinds.
INT_OPS = ["+", "-", "*", "/", "&", "|", "^", "<<", ">>", "MAX", "MIN", "DIG", "REV"] * 2 + [
    "//", "**", "*/"]
FLOAT_OPS = ["+", "-", "*", "/"]
FUNCTIONS = ["ABS", "SQR", "SIN", "COS", "NCD", "DCD"]
ITEM_FORMS = ["DEC", "HEX", "BIN", "SDEC", "DEC2", "HEX4", "BIN8"]

# Devices, and whether they have a USART. Only the 14-bit core: the 12- and
# 16-bit cores have no run-time library yet, and without its system-variable
# equates and macros even a loop of BYTE assignments fails in the assembler.
DEVICES = [("16F84", False), ("16F877A", True)]

# Free RAM for variables placed with AT, four bytes apart, in every bank of
# the 16F877A (the 16F84's 68 bytes leave little room to arrange the rest).
AT_ADDRESSES = {
    "16F877A": [a for base in (0x20, 0xA0, 0x110, 0x190) for a in range(base, base + 0x40, 4)],
}


class Program:
    def __init__(self, rng, device, usart):
        self.rng = rng
        self.device = device
        self.usart = usart
        self.lines = []
        self.depth = 0
        self.labels = 0
        self.vars = {}  # name -> type
        self.arrays = {}  # name -> (element type, length)
        self.constants = []

    def line(self, text):
        self.lines.append("  " * self.depth + text)

    def names(self, *types):
        return [n for n, t in self.vars.items() if t in types]

    # --- operands and expressions -------------------------------------
    def constant(self, wide):
        r = self.rng
        choice = r.random()
        if choice < 0.5:
            return str(r.randint(0, 9))
        if choice < 0.85 or not wide:
            return str(r.choice([0, 1, 2, 7, 100, 127, 128, 255, 256, 1000]))
        return str(r.choice([65535, 65536, 70000, 2147483647, 4294967295]))

    def element(self, types=("BYTE", "WORD")):
        """An array element, its index a constant in range or a BYTE."""
        r = self.rng
        arrays = [a for a, (t, _) in self.arrays.items() if t in types]
        if not arrays:
            return None
        a = r.choice(arrays)
        bytes_ = self.names("BYTE")
        if bytes_ and r.random() < 0.4:
            return a + "[" + r.choice(bytes_) + "]"
        return a + "[" + str(r.randrange(self.arrays[a][1])) + "]"

    def operand(self, types, wide=False, named=0.7):
        r = self.rng
        if "BYTE" in types and r.random() < 0.12:
            e = self.element()
            if e:
                return e
        if self.constants and r.random() < 0.05:
            return r.choice(self.constants)
        names = self.names(*types)
        if names and r.random() < named:
            return r.choice(names)
        return self.constant(wide)

    def narrow_expr(self, depth=0):
        """BYTE, WORD and BIT operands, nested."""
        r = self.rng
        if depth >= 2 or r.random() < 0.3:
            if r.random() < 0.12:
                return r.choice(FUNCTIONS) + " " + self.operand(("BYTE", "WORD"))
            if r.random() < 0.08:
                return r.choice(["-", "~"]) + self.operand(("BYTE", "WORD"))
            return self.operand(("BYTE", "WORD", "BIT"))
        op = r.choice(INT_OPS)
        if op in ("MAX", "MIN", "DIG", "REV", "**", "*/"):
            # Their members take a variable on the left.
            names = self.names("BYTE", "WORD")
            left = r.choice(names) if names else "1"
        else:
            left = self.narrow_expr(depth + 1)
        if op in ("<<", ">>", "DIG", "REV"):
            right = str(r.randint(0, 9))
        else:
            right = self.narrow_expr(depth + 1)
        text = left + " " + op + " " + right
        return "(" + text + ")" if r.random() < 0.3 else text

    def chain(self, types, ops):
        """At most three operands: the limit of DWORD and FLOAT expressions."""
        r = self.rng
        text = self.operand(types, wide=True)
        for _ in range(r.randint(0, 2)):
            op = r.choice(ops)
            right = str(r.randint(0, 9)) if op in ("<<", ">>") else self.operand(types, wide=True)
            text += " " + op + " " + right
        return text

    def integer_expr(self):
        if self.rng.random() < 0.7:
            return self.narrow_expr()
        return self.chain(("BYTE", "WORD", "DWORD"), ["+", "-", "*", "/", "&", "|", "^", "<<", ">>"])

    def float_expr(self):
        r = self.rng
        if r.random() < 0.3:
            return r.choice(["0.5", "1.0", "3.25", "100.0", "-2.5"])
        return self.chain(("FLOAT", "BYTE", "WORD", "DWORD"), FLOAT_OPS)

    def condition(self, depth=0):
        r = self.rng
        if depth < 1 and r.random() < 0.3:
            return (self.condition(depth + 1) + " " + r.choice(["AND", "OR", "XOR"]) + " " +
                    self.condition(depth + 1))
        types = ("BYTE", "WORD", "DWORD", "FLOAT", "BIT")
        text = self.operand(types) + " " + r.choice(RELATIONS) + " " + self.operand(types, named=1)
        return "NOT " + text if r.random() < 0.1 else text

    # --- statements ---------------------------------------------------
    def assignment(self):
        r = self.rng
        targets = self.names("BYTE", "WORD", "DWORD", "FLOAT", "BIT")
        if not targets:
            return
        t = r.choice(targets)
        if r.random() < 0.15:
            e = self.element()
            if e:
                self.line(e + " = " + self.narrow_expr())
                return
        if self.vars[t] == "FLOAT" and r.random() < 0.7:
            self.line(t + " = " + self.float_expr())
        else:
            self.line(t + " = " + self.integer_expr())

    def block(self, statements):
        self.depth += 1
        for _ in range(self.rng.randint(1, statements)):
            self.statement()
        self.depth -= 1

    def if_block(self):
        r = self.rng
        if r.random() < 0.3:
            targets = self.names("BYTE", "WORD")
            if targets:
                self.line("IF " + self.condition() + " THEN " + r.choice(targets) + " = " +
                          self.narrow_expr(1))
            return
        self.line("IF " + self.condition() + " THEN")
        self.block(3)
        if r.random() < 0.4:
            self.line("ELSE")
            self.block(3)
        self.line("ENDIF")

    def loop_block(self):
        r = self.rng
        kind = r.choice(["WHILE", "REPEAT", "FOR"])
        if kind == "WHILE":
            self.line("WHILE " + self.condition())
            self.block(3)
            self.line("WEND")
        elif kind == "REPEAT":
            self.line("REPEAT")
            self.block(3)
            self.line("UNTIL " + self.condition())
        else:
            counters = self.names("BYTE", "WORD", "DWORD")
            if not counters:
                return
            v = r.choice(counters)
            text = "FOR " + v + " = " + self.operand(("BYTE", "WORD")) + " TO " + self.narrow_expr(1)
            if r.random() < 0.3:
                text += " STEP " + r.choice(["1", "2", "-1", "3"])
            self.line(text)
            self.block(3)
            self.line("NEXT")

    def output(self):
        r = self.rng
        items = []
        for _ in range(r.randint(1, 4)):
            choice = r.random()
            if choice < 0.25:
                items.append('"' + r.choice(["A", "x=", "Hello", " "]) + '"')
            elif choice < 0.35:
                items.append(str(r.choice([13, 10, 65])))
            else:
                names = self.names("BYTE", "WORD", "DWORD", "FLOAT")
                if names:
                    name = r.choice(names)
                    form = "DEC" if self.vars[name] == "FLOAT" else r.choice(ITEM_FORMS)
                    items.append(form + " " + name)
        if not items:
            return
        statements = ["PRINT", "RSOUT"] + (["HSEROUT"] if self.usart else [])
        statement = r.choice(statements)
        if statement == "HSEROUT":
            self.line("HSEROUT [" + ", ".join(items) + "]")
        else:
            self.line(statement + " " + ", ".join(items))

    def pins(self):
        r = self.rng
        self.line(r.choice(["HIGH", "LOW", "TOGGLE"]) + " PORTB." + str(r.randint(0, 7)))

    def small_statement(self):
        r = self.rng
        names = self.names("BYTE", "WORD", "DWORD", "BIT")
        kind = r.choice(["SWAP", "SET", "CLEAR", "DELAYUS", "INPUT", "OUTPUT"])
        if kind == "SWAP" and len(names) >= 2:
            a, b = r.sample(names, 2)
            self.line("SWAP " + a + ", " + b)
        elif kind in ("SET", "CLEAR") and names:
            self.line(kind + " " + r.choice(names))
        elif kind == "DELAYUS":
            self.line("DELAYUS " + self.operand(("BYTE", "WORD")))
        elif kind in ("INPUT", "OUTPUT"):
            self.line(kind + " PORTB." + str(r.randint(0, 7)))

    def statement(self):
        r = self.rng
        choice = r.random()
        if self.depth >= 3 or choice < 0.45:
            self.assignment()
        elif choice < 0.6:
            self.if_block()
        elif choice < 0.72:
            self.loop_block()
        elif choice < 0.84:
            self.output()
        elif choice < 0.9:
            self.line("DELAYMS " + self.operand(("BYTE", "WORD")))
        elif choice < 0.93:
            self.pins()
        elif choice < 0.96:
            self.small_statement()
        else:
            self.line("GOSUB sub" + str(r.randint(0, self.labels)))

    def build(self):
        r = self.rng
        self.line("DEVICE " + self.device)
        self.line("XTAL " + r.choice(["4", "4", "20"]))
        types = ["BYTE", "WORD", "DWORD", "FLOAT", "BIT"]
        for i in range(r.randint(2, 7)):
            t = r.choice(types)
            name = {"BIT": "T", "BYTE": "B", "WORD": "W", "DWORD": "D", "FLOAT": "F"}[t] + str(i)
            self.vars[name] = t
            at = ""
            if t != "BIT" and self.device in AT_ADDRESSES and r.random() < 0.2:
                at = " AT $%X" % r.choice(AT_ADDRESSES[self.device])
            self.line("DIM " + name + " AS " + t + at)
        for i in range(r.choice([0, 0, 1, 2])):
            t = r.choice(["BYTE", "WORD"])
            length = r.choice([2, 5, 16, 40])
            name = "A" + str(i)
            self.arrays[name] = (t, length)
            self.line("DIM %s[%d] AS %s" % (name, length, t))
        if r.random() < 0.3:
            self.constants.append("K0")
            self.line("SYMBOL K0 = " + self.constant(wide=False))
        self.labels = r.randint(0, 1)
        for _ in range(r.randint(3, 14)):
            self.statement()
        self.line("STOP")
        for i in range(self.labels + 1):
            self.line("sub" + str(i) + ":")
            self.depth += 1
            self.statement()
            self.line("RETURN")
            self.depth -= 1
        return "\n".join(self.lines) + "\n"


def generate(seed, index):
    rng = random.Random(seed * 1000003 + index)
    device, usart = rng.choice(DEVICES)
    return Program(rng, device, usart).build()


# --- running the compiler ------------------------------------------------

def explain(sanitized, source, folder):
    """A crash's kind and the compiler function most on its stack, from a
    build with AddressSanitizer; None without one."""
    if not sanitized:
        return None
    # A busy machine sometimes leaves the stack unsymbolized: one more try.
    for _ in range(2):
        try:
            p = subprocess.run([sanitized, source, "-q"], cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        except subprocess.TimeoutExpired:
            return None
        err = p.stderr.decode(errors="replace")
        kind = re.search(r"ERROR: \w+Sanitizer: ([\w-]+)|runtime error: (.*)", err)
        if not kind:
            return None
        frames = re.findall(r"^\s+#\d+ 0x[0-9a-f]+ in (kestra::[\w:]+)", err, re.M)
        if frames:
            top = max(set(frames), key=frames.count)
            return "%s in %s" % (kind.group(1) or kind.group(2), top)
    return kind.group(1) or kind.group(2)


def run(kestra, text, folder, name="P", sanitized=None):
    """Outcome of one compile: ('clean'|'error'|'assembler'|'crash', detail)."""
    source = os.path.join(folder, name + ".bas")
    with open(source, "w") as f:
        f.write(text)
    for ext in (".KVR", ".ERR"):
        try:
            os.remove(os.path.join(folder, name + ext))
        except FileNotFoundError:
            pass
    try:
        p = subprocess.run([kestra, source, "-q"], cwd=folder, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
    except subprocess.TimeoutExpired:
        return "crash", "hang"
    if p.returncode < 0 or p.returncode > 2:
        return "crash", explain(sanitized, source, folder) or "exit %d" % p.returncode
    try:
        with open(os.path.join(folder, name + ".KVR"), errors="replace") as f:
            report = f.read().splitlines()
    except FileNotFoundError:
        return "crash", "no report"
    if p.returncode == 0:
        return "clean", ""
    if report and report[0].startswith("ASSEMBLER ERROR"):
        errors = [l for l in report[1:] if l.startswith("Er")] or report[1:2]
        return "assembler", signature(errors[0] if errors else "no error line")
    return "error", report[1] if len(report) > 1 else ""


def signature(error_line):
    # "Error[113]  /path/P.ASM 12 : Symbol not previously defined (PP3)" -> the message.
    text = re.sub(r"^Error\[\d+\]\s+\S+\s+\d+\s*:\s*", "", error_line)
    return re.sub(r"\s+", " ", text).strip()


def reduce(kestra, text, outcome, folder, sanitized):
    """Drops lines one at a time while the program fails the same way."""
    lines = text.splitlines()
    for _ in range(3):
        before = len(lines)
        for i in range(len(lines) - 1, -1, -1):
            trial = lines[:i] + lines[i + 1:]
            if run(kestra, "\n".join(trial) + "\n", folder, "R", sanitized) == outcome:
                lines = trial
        if len(lines) == before:
            break
    return "\n".join(lines) + "\n"


def compile_one(args):
    kestra, seed, index, folder, sanitized = args
    text = generate(seed, index)
    return index, text, run(kestra, text, folder, sanitized=sanitized)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--kestra", default="build/kestra")
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--findings", default="build-fuzz/findings")
    ap.add_argument("--sanitized", help="the compiler built with AddressSanitizer, to tell "
                    "crashes apart by their stack")
    ap.add_argument("--print", dest="show", type=int, metavar="INDEX",
                    help="print program INDEX of the seed and stop")
    a = ap.parse_args()
    if a.show is not None:
        sys.stdout.write(generate(a.seed, a.show))
        return 0
    kestra = os.path.abspath(a.kestra)
    sanitized = os.path.abspath(a.sanitized) if a.sanitized else None
    os.makedirs(a.findings, exist_ok=True)
    work = tempfile.mkdtemp(prefix="kestra-grammar-")
    folders = [os.path.join(work, str(j)) for j in range(a.jobs)]
    for f in folders:
        os.makedirs(f)
    counts = {"clean": 0, "error": 0, "assembler": 0, "crash": 0}
    seen = {}
    start = time.time()
    index = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        pending = set()
        while True:
            running = time.time() - start < a.seconds
            while running and len(pending) < a.jobs:
                # One folder per job at a time: each job owns one.
                busy = {f for f, _ in pending}
                folder = next(f for f in folders if f not in busy)
                pending.add((folder, pool.submit(compile_one, (kestra, a.seed, index, folder, sanitized))))
                index += 1
            if not pending:
                break
            done, _ = concurrent.futures.wait([p for _, p in pending],
                                              return_when=concurrent.futures.FIRST_COMPLETED)
            for item in [x for x in pending if x[1] in done]:
                pending.remove(item)
                n, text, outcome = item[1].result()
                counts[outcome[0]] += 1
                if outcome[0] in ("assembler", "crash"):
                    key = outcome
                    seen[key] = seen.get(key, 0) + 1
                    # A crash without its stack says little: a few of each.
                    if seen[key] <= (3 if outcome[1].startswith("exit") else 1):
                        small = reduce(kestra, text, outcome, item[0], sanitized)
                        base = os.path.join(a.findings, "grammar-%d-%d" % (a.seed, n))
                        with open(base + ".bas", "w") as f:
                            f.write(small)
                        with open(base + ".txt", "w") as f:
                            f.write("%s: %s\n" % outcome)
                        print("finding %s: %s: %s" % (base + ".bas", outcome[0], outcome[1]),
                              flush=True)
    elapsed = time.time() - start
    shutil.rmtree(work, ignore_errors=True)
    generated = sum(counts.values())
    print("grammar: %d programs in %.0f s (%.1f/s), seed %d: %d compiled clean, %d refused "
          "with errors, %d assembler failures, %d crashes; %d distinct findings" %
          (generated, elapsed, generated / max(elapsed, 1e-9), a.seed, counts["clean"],
           counts["error"], counts["assembler"], counts["crash"], len(seen)))
    return 1 if counts["assembler"] or counts["crash"] else 0


if __name__ == "__main__":
    sys.exit(main())
