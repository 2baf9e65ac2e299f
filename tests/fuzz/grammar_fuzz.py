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
ITEM_FORMS = ["DEC", "HEX", "BIN", "SDEC", "DEC2", "HEX4", "BIN8", "SHEX", "IHEX", "ISBIN"]


class Device:
    """What the grammar needs to know of a part: its core, the pins it may
    drive, the variable kinds its core takes and the peripherals it has."""

    def __init__(self, name, core, pins, features=(), at=()):
        self.name = name
        self.core = core
        self.pins = pins
        self.features = set(features)
        self.at = list(at)
        self.types = ["BYTE", "WORD", "BIT"] + ([] if core == 12 else ["DWORD", "FLOAT"])


def _pins(*ports):
    return [p + "." + str(b) for p, n in ports for b in range(n)]


DEVICES = [
    Device("16F505", 12, _pins(("PORTB", 6), ("PORTC", 6))),
    Device("12F509", 12, _pins(("GPIO", 6))),
    Device("16F57", 12, _pins(("PORTA", 4), ("PORTB", 8), ("PORTC", 8))),
    Device("16F84", 14, _pins(("PORTA", 5), ("PORTB", 8)), ["eeprom"]),
    Device("16F628A", 14, _pins(("PORTA", 5), ("PORTB", 8)), ["eeprom", "usart", "ccp"]),
    Device("16F877A", 14, _pins(("PORTB", 8), ("PORTC", 8), ("PORTD", 8)),
           ["eeprom", "usart", "mssp", "adc", "ccp", "flash", "glcd"],
           [a for base in (0x20, 0xA0, 0x110, 0x190) for a in range(base, base + 0x40, 4)]),
    Device("18F452", 16, _pins(("PORTB", 8), ("PORTC", 8), ("PORTD", 8)),
           ["eeprom", "usart", "mssp", "adc", "ccp", "flash", "erase", "glcd"],
           [a for base in (0x80, 0x100, 0x200, 0x300) for a in range(base, base + 0x40, 4)]),
    Device("18F4550", 16, _pins(("PORTB", 8), ("PORTD", 8)),
           ["eeprom", "usart", "mssp", "adc", "ccp", "flash", "erase", "glcd", "usb"]),
    Device("18F2620", 16, _pins(("PORTB", 8), ("PORTC", 8)),
           ["eeprom", "usart", "mssp", "adc", "ccp", "flash", "erase"]),
]
CORES = {12: [d for d in DEVICES if d.core == 12], 14: [d for d in DEVICES if d.core == 14],
         16: [d for d in DEVICES if d.core == 16]}


class Program:
    def __init__(self, rng, device):
        self.rng = rng
        self.device = device
        self.lines = []
        self.depth = 0
        self.labels = 0
        self.vars = {}  # name -> type
        self.arrays = {}  # name -> (element type, length)
        self.constants = []
        self.data = False  # a DATA table precedes the statements
        self.tables = []  # LDATA/CDATA labels
        self.strings = []  # STRING variables

    def line(self, text):
        self.lines.append("  " * self.depth + text)

    def names(self, *types):
        return [n for n, t in self.vars.items() if t in types]

    def has(self, feature):
        return feature in self.device.features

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
        if r.random() < 0.05:
            return r.choice(["$1F", "%101", "0x7F", "\"A\"", "-1", "2.5"])
        return self.constant(wide)

    def value(self, expression=0.15):
        """Any operand kind a statement takes as a value: each variable kind,
        constants of each notation, array elements, and an expression."""
        if self.rng.random() < expression:
            return self.narrow_expr(1)
        return self.operand(("BYTE", "WORD", "DWORD", "FLOAT", "BIT"), wide=self.rng.random() < 0.2)

    def target(self, types=("BYTE", "WORD", "DWORD", "FLOAT", "BIT")):
        r = self.rng
        if r.random() < 0.12:
            e = self.element()
            if e:
                return e
        names = self.names(*types)
        return r.choice(names) if names else None

    def pin(self):
        r = self.rng
        choice = r.random()
        if choice < 0.1:
            return str(r.randint(0, 7))
        if choice < 0.15 and self.names("BYTE"):
            return r.choice(self.names("BYTE"))
        return r.choice(self.device.pins)

    def label(self):
        return "sub" + str(self.rng.randint(0, self.labels))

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
        if self.rng.random() < 0.7 or self.device.core == 12:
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

    def items(self, count=3, strings=True):
        """Output items: strings, numbers, variables with their modifiers."""
        r = self.rng
        items = []
        for _ in range(r.randint(1, count)):
            choice = r.random()
            if choice < 0.2 and strings:
                items.append('"' + r.choice(["A", "x=", "Hello", " "]) + '"')
            elif choice < 0.3:
                items.append(str(r.choice([13, 10, 65])))
            elif choice < 0.35 and self.strings:
                items.append("STR " + r.choice(self.strings) + r.choice(["", "\\2"]))
            else:
                name = self.value(0.05)
                if self.vars.get(name) == "FLOAT":
                    items.append(r.choice(["DEC ", "DEC2 ", ""]) + name)
                else:
                    items.append(r.choice(ITEM_FORMS + [""] * 3) + (" " if True else "") + name)
        return ", ".join(i.strip() for i in items)

    def input_items(self, count=3):
        r = self.rng
        items = []
        for _ in range(r.randint(1, count)):
            t = self.target(("BYTE", "WORD", "DWORD"))
            if not t:
                continue
            choice = r.random()
            if choice < 0.08:
                items.append(r.choice(["DEC ", "HEX ", "BIN ", "DEC2 "]) + t)
            elif choice < 0.1:
                items.append("SKIP 2")
            elif choice < 0.12:
                items.append('WAIT("A")')
            elif choice < 0.55 and self.strings:
                items.append("STR " + r.choice(self.strings) + "\\2")
            else:
                items.append(t)
        return ", ".join(items) if items else None

    def byte_list(self, count=4, constants=False):
        if constants:
            return ", ".join(self.constant(self.rng.random() < 0.2)
                             for _ in range(self.rng.randint(1, count)))
        return ", ".join(self.value(0.05) for _ in range(self.rng.randint(1, count)))

    # --- statements ---------------------------------------------------
    def assignment(self):
        r = self.rng
        targets = self.names(*self.device.types)
        if not targets:
            return
        t = r.choice(targets)
        if r.random() < 0.15:
            e = self.element()
            if e:
                self.line(e + " = " + self.narrow_expr())
                return
        if r.random() < 0.12:
            self.line(t + " = " + self.value_function())
            return
        if self.vars[t] == "FLOAT" and r.random() < 0.7:
            self.line(t + " = " + self.float_expr())
        else:
            self.line(t + " = " + self.integer_expr())

    def value_function(self):
        r = self.rng
        f = r.choice(["SIN", "COS", "RANDOM", "ABS", "DCD", "NCD", "SQR", "DIG", "GETBIT", "EREAD",
                      "CREAD", "READ", "LREAD", "ADIN", "POT", "RCIN", "PULSIN", "LOOKUP", "LOOKUPL",
                      "LOOKDOWN", "LOOKDOWNL", "SHIN", "BUSIN", "HBUSIN", "OREAD", "RSIN", "HRSIN",
                      "PEEK", "PIXEL", "LCDREAD"])
        v = self.value
        forms = {
            "SIN": lambda: "SIN " + v(0), "COS": lambda: "COS " + v(0), "RANDOM": lambda: "RANDOM",
            "ABS": lambda: "ABS " + v(0), "DCD": lambda: "DCD " + v(0), "NCD": lambda: "NCD " + v(0),
            "SQR": lambda: "SQR " + v(0), "DIG": lambda: v(0) + " DIG " + str(r.randint(0, 4)),
            "GETBIT": lambda: "GETBIT " + v(0) + ", " + str(r.randint(0, 7)),
            "EREAD": lambda: "EREAD " + v(), "CREAD": lambda: "CREAD " + v(),
            "READ": lambda: "READ" + (" " + v() if r.random() < 0.5 else ""),
            "LREAD": lambda: "LREAD " + (r.choice(self.tables) if self.tables else v()),
            "ADIN": lambda: "ADIN " + str(r.randint(0, 4)),
            "POT": lambda: "POT " + self.pin() + ", " + v(0),
            "RCIN": lambda: "RCIN " + self.pin() + ", " + r.choice(["1", "0", "HIGH", "LOW"]),
            "PULSIN": lambda: "PULSIN " + self.pin() + ", " + r.choice(["1", "0"]),
            "LOOKUP": lambda: "LOOKUP " + v() + ", [" + self.byte_list(constants=True) + "]",
            "LOOKUPL": lambda: "LOOKUPL " + v() + ", [" + self.byte_list() + "]",
            "LOOKDOWN": lambda: "LOOKDOWN " + v() + ", [" + self.byte_list(constants=True) + "]",
            "LOOKDOWNL": lambda: "LOOKDOWNL " + v() + ", " + r.choice(["", "< ", ">= "]) + "[" +
                                 self.byte_list() + "]",
            "SHIN": lambda: "SHIN " + self.pin() + ", " + self.pin() + ", " + r.choice(["MSBPRE", "LSBPRE", "MSBPOST", "LSBPOST"]),
            "BUSIN": lambda: "BUSIN " + r.choice(["$A0", "160"]) + ", " + v(),
            "HBUSIN": lambda: "HBUSIN " + r.choice(["$A0", "160"]) + ", " + v(),
            "OREAD": lambda: "OREAD " + self.pin() + ", " + str(r.randint(0, 3)),
            "RSIN": lambda: "RSIN", "HRSIN": lambda: "HRSIN",
            "PEEK": lambda: "PEEK " + v(0),
            "PIXEL": lambda: "PIXEL " + v(0) + ", " + v(0),
            "LCDREAD": lambda: "LCDREAD " + v(0) + ", " + v(0),
        }
        return forms[f]()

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

    def command(self):
        """One of the other statements, each with operands of the kinds it takes."""
        r = self.rng
        v, pin, t = self.value, self.pin, self.target
        addr = lambda: r.choice(["$A0", "160", "$A2"])
        core12 = self.device.core == 12
        rows = [
            ("PRINT", True, lambda: "PRINT " + self.items(4)),
            ("RSOUT", True, lambda: "RSOUT " + self.items(4)),
            ("HSEROUT", self.has("usart"), lambda: "HSEROUT [" + self.items(4) + "]"),
            ("HRSOUT", self.has("usart"), lambda: "HRSOUT " + self.items(4)),
            ("SEROUT", True, lambda: "SEROUT " + pin() + ", " + r.choice(["84", "16468", "6"]) + ", [" + self.items(3) + "]"),
            ("SERIN", not core12, lambda: self.with_items("SERIN " + pin() + ", " + r.choice(["84", "16468"]) + ", " + r.choice(["", "100, " + self.label() + ", "]) + "[", "]")),
            ("RSIN", True, lambda: self.with_items("RSIN " + r.choice(["", "{5, " + self.label() + "}, "]), "")),
            ("HSERIN", self.has("usart"), lambda: self.with_items("HSERIN " + r.choice(["", "5, " + self.label() + ", "]) + "[", "]")),
            ("HRSIN", self.has("usart"), lambda: self.with_items("HRSIN ", "")),
            ("HIGH", True, lambda: r.choice(["HIGH ", "LOW ", "TOGGLE ", "INPUT ", "OUTPUT "]) + pin()),
            ("DELAY", True, lambda: r.choice(["DELAYMS ", "DELAYUS ", "PAUSE ", "PAUSEUS "]) + v()),
            ("SWAP", True, lambda: self.two_targets("SWAP ")),
            ("SET", True, lambda: (r.choice(["SET ", "CLEAR "]) + (t() or "B0")) if r.random() < 0.8 else r.choice(["CLEAR", "SET"])),
            ("INC", True, lambda: r.choice(["INC ", "DEC "]) + (t() or "B0")),
            ("ROL", True, lambda: r.choice(["ROL ", "ROR "]) + (t(("BYTE", "WORD", "DWORD")) or "B0") + r.choice(["", ", SET", ", CLEAR", ", " + v(0)])),
            ("BITS", True, lambda: r.choice(["SETBIT ", "CLEARBIT "]) + (t(("BYTE", "WORD", "DWORD")) or "B0") + ", " + v(0.2)),
            ("LOADBIT", True, lambda: "LOADBIT " + (t(("BYTE", "WORD", "DWORD")) or "B0") + ", " + v(0.1) + ", " + v(0)),
            ("BUTTON", True, lambda: "BUTTON " + pin() + ", " + r.choice(["0", "1"]) + ", " + r.choice(["255", "10", "0"]) + ", " + r.choice(["3", "1"]) + ", " + (t(("BYTE",)) or "B0") + ", " + r.choice(["0", "1"]) + ", " + self.label()),
            ("BRANCH", True, lambda: r.choice(["BRANCH ", "BRANCHL "]) + v() + ", [" + ", ".join(self.label() for _ in range(r.randint(1, 3))) + "]"),
            ("GOSUB", True, lambda: r.choice(["GOSUB ", "GOTO "]) + self.label()),
            ("LOOKUP", True, lambda: "LOOKUP " + v() + ", [" + self.byte_list(constants=True) + "], " + (t() or "B0")),
            ("LOOKUPL", True, lambda: "LOOKUPL " + v() + ", [" + self.byte_list() + "], " + (t() or "B0")),
            ("LOOKDOWN", True, lambda: "LOOKDOWN " + v() + ", [" + self.byte_list(constants=True) + "], " + (t() or "B0")),
            ("LOOKDOWNL", True, lambda: "LOOKDOWNL " + v() + ", " + r.choice(["", "< ", "<> "]) + "[" + self.byte_list() + "], " + (t() or "B0")),
            ("BUSOUT", True, lambda: r.choice(["BUSOUT ", "HBUSOUT "] if self.has("mssp") else ["BUSOUT "]) + addr() + ", " + v() + ", [" + self.items(3) + "]"),
            ("BUSIN", True, lambda: self.with_items(r.choice(["BUSIN ", "HBUSIN "] if self.has("mssp") else ["BUSIN "]) + addr() + ", " + r.choice(["", v() + ", "]) + "[", "]")),
            ("BUSCTL", True, lambda: r.choice(["BSTART", "BSTOP", "BRESTART", "BUSACK"] + (["HBSTART", "HBSTOP", "HBRESTART", "HBUSACK"] if self.has("mssp") else []))),
            ("OWRITE", True, lambda: "OWRITE " + pin() + ", " + str(r.randint(0, 5)) + ", " + r.choice(["", self.label() + ", "]) + "[" + self.items(3, strings=False) + "]"),
            ("OREAD", True, lambda: self.with_items("OREAD " + pin() + ", " + str(r.randint(0, 5)) + ", " + r.choice(["", self.label() + ", "]) + "[", "]")),
            ("SHOUT", True, lambda: "SHOUT " + pin() + ", " + pin() + ", " + r.choice(["MSBFIRST", "LSBFIRST", "0", "1"]) + ", [" + ", ".join(v(0) + r.choice(["", "\\4", "\\12"]) for _ in range(r.randint(1, 3))) + "]"),
            ("SHIN", True, lambda: self.with_items("SHIN " + pin() + ", " + pin() + ", " + r.choice(["MSBPRE", "LSBPRE", "MSBPOST", "LSBPOST", "0"]) + ", [", "]")),
            ("PULSOUT", True, lambda: "PULSOUT " + pin() + ", " + v() + r.choice(["", ", HIGH", ", LOW"])),
            ("PULSIN", True, lambda: "PULSIN " + pin() + ", " + r.choice(["0", "1"]) + ", " + (t(("BYTE", "WORD")) or "B0")),
            ("POT", True, lambda: "POT " + pin() + ", " + v(0) + ", " + (t(("BYTE", "WORD")) or "B0")),
            ("RCIN", True, lambda: "RCIN " + pin() + ", " + r.choice(["0", "1", "HIGH"]) + ", " + (t(("BYTE", "WORD")) or "B0")),
            ("COUNTER", True, lambda: "COUNTER " + pin() + ", " + v() + ", " + (t(("BYTE", "WORD")) or "B0")),
            ("PWM", True, lambda: "PWM " + pin() + ", " + v(0) + ", " + v(0)),
            ("FREQOUT", not core12, lambda: "FREQOUT " + pin() + ", " + v() + ", " + v() + r.choice(["", ", " + v(0)])),
            ("DTMFOUT", not core12, lambda: "DTMFOUT " + pin() + r.choice(["", ", " + v(0) + ", " + v(0)]) + ", [" + self.byte_list(3) + "]"),
            ("SOUND", True, lambda: "SOUND " + pin() + ", [" + ", ".join(v(0) + ", " + v(0) for _ in range(r.randint(1, 2))) + "]"),
            ("SOUND2", not core12, lambda: "SOUND2 " + pin() + ", " + pin() + ", [" + v(0) + " \\ " + v(0) + ", " + v(0) + "]"),
            ("SERVO", True, lambda: "SERVO " + pin() + ", " + v()),
            ("XOUT", not core12, lambda: "XOUT " + pin() + ", " + pin() + ", [" + v(0) + " \\ " + v(0) + r.choice(["", " \\ " + v(0)]) + "]"),
            ("XIN", not core12, lambda: self.with_items("XIN " + pin() + ", " + pin() + ", " + r.choice(["", v(0) + ", " + self.label() + ", "]) + "[", "]")),
            ("SEED", True, lambda: "SEED " + v()),
            ("RANDOM", True, lambda: "RANDOM " + (t(("BYTE", "WORD")) or "B0")),
            ("POKE", True, lambda: "POKE " + r.choice(["$40", "$0C", self.operand(("BYTE",))]) + ", " + v()),
            ("SLEEP", True, lambda: r.choice(["SLEEP " + v(0), "SLEEP", "SNOOZE " + r.choice(["0", "1", "7", self.operand(("BYTE",))]), "NAP 2"])),
            ("ADIN", self.has("adc"), lambda: "ADIN " + v(0) + ", " + (t(("BYTE", "WORD", "DWORD", "FLOAT")) or "B0")),
            ("HPWM", self.has("ccp"), lambda: "HPWM " + r.choice(["1", "2", self.operand(("BYTE",))]) + ", " + v(0) + ", " + r.choice(["1000", "5000", v(0)])),
            ("EWRITE", self.has("eeprom"), lambda: "EWRITE " + v() + ", [" + self.byte_list(3) + "]"),
            ("EREAD", self.has("eeprom"), lambda: (t() or "B0") + " = EREAD " + v()),
            ("CWRITE", self.has("flash"), lambda: "CWRITE " + r.choice(["$1000", "$1800", v()]) + ", [" + self.byte_list(3) + "]"),
            ("CERASE", self.has("erase"), lambda: "CERASE " + r.choice(["$1000", "$1800", v()])),
            ("CLS", True, lambda: "CLS" if core12 else r.choice(["CLS", "CURSOR " + v(0) + ", " + v(0)])),
            ("GLCD", self.glcd, lambda: r.choice(["PLOT ", "UNPLOT "]) + v(0) + ", " + v(0) if r.random() < 0.7 else "LCDWRITE " + v(0) + ", " + v(0) + ", [" + self.byte_list(3) + "]"),
            ("READ", self.data, lambda: r.choice(["READ " + (t() or "B0"), "RESTORE", "RESTORE " + v()])),
            ("STR", bool(self.strings), lambda: "STR " + r.choice(self.strings) + " = " + r.choice(['"ab"', "STR " + r.choice(self.strings), '"xyz"'])),
            ("USB", self.has("usb"), lambda: r.choice(["USBINIT", "USBIN 1, " + (r.choice(self.strings) if self.strings else "B0") + ", " + v(0) + ", " + self.label(), "USBOUT 1, " + (r.choice(self.strings) if self.strings else "B0") + ", " + v(0) + ", " + self.label()])),
            ("ASM", True, lambda: r.choice(["@ nop", "CLRWDT", "NOP"])),
            ("SETTINGS", True, lambda: r.choice(["PORTB_PULLUPS " + r.choice(["ON", "OFF"]), "ALL_DIGITAL " + r.choice(["TRUE", "FALSE"])])),
            ("CALL", True, lambda: "CALL " + self.label()),
            ("LET", True, lambda: "LET " + (t(("BYTE", "WORD")) or "B0") + " = " + self.narrow_expr(1)),
        ]
        rows = [row for row in rows if row[1]]
        text = r.choice(rows)[2]()
        if text:
            self.line(text)

    def with_items(self, head, tail):
        items = self.input_items()
        return head + items + tail if items else None

    def two_targets(self, head):
        names = self.names("BYTE", "WORD", "DWORD", "BIT")
        if len(names) < 2:
            return None
        a, b = self.rng.sample(names, 2)
        return head + a + ", " + b

    def statement(self):
        r = self.rng
        choice = r.random()
        if self.depth >= 3 or choice < 0.35:
            self.assignment()
        elif choice < 0.47:
            self.if_block()
        elif choice < 0.57:
            self.loop_block()
        else:
            self.command()

    def build(self):
        r = self.rng
        d = self.device
        self.glcd = d.name != "18F2620" and "glcd" in d.features and r.random() < 0.2
        self.line("DEVICE " + d.name)
        self.line("XTAL " + r.choice(["4", "4", "20"]))
        if self.glcd:
            self.line("DECLARE LCD_TYPE GRAPHIC")
        if d.core == 12 and "GPIO.0" in d.pins:
            # The defaults name PORTB: this part's only port is GPIO.
            for key in ("RSOUT_PIN", "RSIN_PIN", "SDA_PIN", "SCL_PIN"):
                self.line("DECLARE %s GPIO.%d" % (key, r.randint(0, 5)))
        for i in range(r.randint(2, 7)):
            t = r.choice(d.types)
            name = {"BIT": "T", "BYTE": "B", "WORD": "W", "DWORD": "D", "FLOAT": "F"}[t] + str(i)
            self.vars[name] = t
            at = ""
            if t != "BIT" and d.at and r.random() < 0.2:
                at = " AT $%X" % r.choice(d.at)
            self.line("DIM " + name + " AS " + t + at)
        if "B0" not in self.vars:
            self.vars["B0"] = "BYTE"
            self.line("DIM B0 AS BYTE")
        for i in range(r.choice([0, 0, 1, 2])):
            t = r.choice(["BYTE", "WORD"])
            length = r.choice([2, 5, 16] if d.core == 12 else [2, 5, 16, 40])
            name = "A" + str(i)
            self.arrays[name] = (t, length)
            self.line("DIM %s[%d] AS %s" % (name, length, t))
        if d.core != 12 and r.random() < 0.2:
            self.strings.append("S0")
            self.line("DIM S0[8] AS BYTE")
        if r.random() < 0.3:
            self.constants.append("K0")
            self.line("SYMBOL K0 = " + self.constant(wide=False))
        if d.core != 12 and r.random() < 0.15:
            self.data = True
            self.line("DATA " + ", ".join(r.choice(["1", "300", "70000", "2.5", '"AB"', "-3"])
                                          for _ in range(r.randint(1, 4))))
        if d.core != 12 and r.random() < 0.1:
            self.line("EDATA " + ", ".join(r.choice(["1", "300", '"AB"', "WORD 5"])
                                           for _ in range(r.randint(1, 3))))
        self.labels = r.randint(0, 1)
        if d.core != 12 and r.random() < 0.15:
            self.tables.append("TB")
        for _ in range(r.randint(2, 6) if d.core == 12 else r.randint(3, 12)):
            self.statement()
        self.line(r.choice(["STOP", "STOP", "END"]))
        for i in range(self.labels + 1):
            self.line("sub" + str(i) + ":")
            self.depth += 1
            self.statement()
            self.line("RETURN")
            self.depth -= 1
        for name in self.tables:
            self.line(name + ": " + r.choice(["LDATA ", "CDATA "]) +
                      ", ".join(r.choice(["1", "300", '"AB"', "WORD 500", "0"])
                                for _ in range(r.randint(1, 4))))
        return "\n".join(self.lines) + "\n"


def generate(seed, index, core=None):
    rng = random.Random(seed * 1000003 + index)
    device = rng.choice(CORES[core] if core else DEVICES)
    return Program(rng, device).build()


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
    """The assembler's message without its file, line and numbers:
    "Error[113]  /path/P.ASM 12 : Symbol not previously defined (PP3)" gives
    "Symbol not previously defined (PP3)"; "Argument out of range (0x1a3 not
    between 0x0 and 0xff)" gives "Argument out of range (# not between # and #)"."""
    text = re.sub(r"^Error\[\d+\]\s+\S+\s+\d+\s*:\s*", "", error_line)
    text = re.sub(r"\b(0x[0-9a-fA-F]+|\d[0-9a-fA-F]*h?)\b", "#", text)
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
    kestra, seed, index, folder, sanitized, core = args
    text = generate(seed, index, core)
    return index, text, run(kestra, text, folder, sanitized=sanitized)


def core_of(text):
    name = text.split("\n", 1)[0].split()[-1]
    return next(d.core for d in DEVICES if d.name == name)


# --- value mode: arithmetic run in gpsim against a model -------------------

# Parts of each core gpsim models, by the processor name gpsim knows.
VALUE_DEVICES = {12: ["16F505", "12F509"], 14: ["16F877A", "16F84"], 16: ["18F452"]}
WIDTHS = {"BYTE": 8, "WORD": 16, "DWORD": 32}
VALUE_OPS = ["+", "-", "*", "/", "//", "&", "|", "^", "<<", ">>", "MIN", "MAX"]
DONE_MARK = 165


def model(op, a, b):
    """The operators on unsigned values, exactly; the target keeps its low bits."""
    return {"+": lambda: a + b, "-": lambda: a - b, "*": lambda: a * b,
            "/": lambda: a // b, "//": lambda: a % b, "&": lambda: a & b, "|": lambda: a | b,
            "^": lambda: a ^ b, "<<": lambda: a << b, ">>": lambda: a >> b,
            "MIN": lambda: min(a, b), "MAX": lambda: max(a, b)}[op]()


def value_program(rng, device, core):
    """A straight-line program of assignments of one operator each, and the
    value each variable must hold at its end."""
    types = ["BYTE", "WORD"] + ([] if core == 12 else ["DWORD"])
    names, values = {}, {}
    lines = ["DEVICE " + device, "DIM OK AS BYTE"]
    for i in range(rng.randint(3, 8 if core != 12 else 6)):
        t = rng.choice(types)
        name = t[0] + "V" + str(i)
        names[name] = t
        lines.append("DIM %s AS %s" % (name, t))
    for name, t in names.items():
        values[name] = rng.randrange(1 << WIDTHS[t])
        lines.append("%s = %d" % (name, values[name]))

    def operand(width_cap):
        if rng.random() < 0.3:
            return str(rng.choice([0, 1, 2, 3, 7, 10, 100, 255, 256, 1000, 65535, 70000,
                                   4294967295][: (11 if width_cap <= 16 else 13)]))
        return rng.choice(list(names))

    def val(x):
        return values[x] if x in values else int(x)

    cap = 16 if core == 12 else 32
    for _ in range(rng.randint(4, 14)):
        target = rng.choice(list(names))
        op = rng.choice(VALUE_OPS)
        narrow = [n for n in names if names[n] != "DWORD"]
        if op in ("MIN", "MAX") and names[target] != "DWORD" and narrow:
            # Their members take BYTE and WORD operands, a variable on the left.
            left = rng.choice(narrow)
            right = rng.choice(narrow + [str(rng.choice([0, 1, 100, 255, 1000, 65535]))])
        elif op in ("MIN", "MAX"):
            continue
        elif op in ("<<", ">>"):
            left = operand(cap)
            right = str(rng.randint(0, WIDTHS[names[target]] - 1))
        else:
            left = operand(cap)
            right = operand(cap)
        if op in ("/", "//") and val(right) == 0:
            right = str(rng.randint(1, 200))
        width = WIDTHS[names[target]]
        values[target] = model(op, val(left), val(right)) & ((1 << width) - 1)
        lines.append("%s = %s %s %s" % (target, left, op, right))
    lines += ["OK = %d" % DONE_MARK, "STOP"]
    values["OK"] = DONE_MARK
    names["OK"] = "BYTE"
    return "\n".join(lines) + "\n", {n: (values[n], WIDTHS[t]) for n, t in names.items()}


def gpsim_ram(device, hex_path, folder, cycles=400000):
    """RAM after a run of the HEX for so many cycles: {address: byte}."""
    script = os.path.join(folder, "run.stc")
    with open(script, "w") as f:
        f.write("processor p%s\nload %s\nbreak c %d\nrun\ndump r\nquit\n" %
                (device.lower(), os.path.basename(hex_path), cycles))
    p = subprocess.run(["gpsim", "-i", "-c", "run.stc"], cwd=folder, stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    ram = {}
    for line in p.stdout.decode(errors="replace").splitlines():
        m = re.match(r"^(?:\*\*gpsim> )?\s*([0-9a-fA-F]{3,4}):\s+((?:(?:[0-9a-fA-F]{2}|--)\s+){1,16})", line)
        if m:
            base = int(m.group(1), 16)
            for k, cell in enumerate(m.group(2).split()):
                if cell != "--":
                    ram[base + k] = int(cell, 16)
    return ram


def check_values(kestra, seed, index, folder, core):
    """One value program: ('right'|'wrong'|'error'|..., detail, text)."""
    rng = random.Random(seed * 1000003 + index)
    device = rng.choice(VALUE_DEVICES[core])
    text, expected = value_program(rng, device, core)
    outcome = run(kestra, text, folder, "V")
    if outcome[0] != "clean":
        return outcome[0], outcome[1], text
    addresses = {}
    with open(os.path.join(folder, "V.ASM"), errors="replace") as f:
        for line in f:
            m = re.match(r"^(\w+)\s+equ\s+(\d+)\s*$", line, re.I)
            if m:
                addresses[m.group(1).upper()] = int(m.group(2))
    ram = gpsim_ram(device, os.path.join(folder, "V.HEX"), folder)
    wrong = []
    for name, (value, width) in expected.items():
        parts = [name] + [name + "H" * k for k in range(1, width // 8)]
        got = 0
        for k, part in enumerate(parts):
            a = addresses.get(part.upper())
            if a is None or a not in ram:
                return "error", "no address for " + part, text
            got |= ram[a] << (8 * k)
        if got != value:
            wrong.append("%s = %d, not %d" % (name, got, value))
    return ("wrong", "; ".join(wrong), text) if wrong else ("right", "", text)


def value_mode(a, kestra):
    work = tempfile.mkdtemp(prefix="kestra-values-")
    os.makedirs(a.findings, exist_ok=True)
    cores = [a.core] if a.core else [12, 14, 16]
    counts = {}
    start = time.time()
    jobs = []
    index = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        pending = {}
        while True:
            while time.time() - start < a.seconds and len(pending) < a.jobs:
                folder = os.path.join(work, str(index))
                os.makedirs(folder)
                core = cores[index % len(cores)]
                pending[pool.submit(check_values, kestra, a.seed, index, folder, core)] = (index, core, folder)
                index += 1
            if not pending:
                break
            done, _ = concurrent.futures.wait(list(pending), return_when=concurrent.futures.FIRST_COMPLETED)
            for fut in done:
                n, core, folder = pending.pop(fut)
                kind, detail, text = fut.result()
                counts.setdefault(core, {}).setdefault(kind, 0)
                counts[core][kind] += 1
                if kind != "right":
                    base = os.path.join(a.findings, "values-%d-%d" % (a.seed, n))
                    with open(base + ".bas", "w") as f:
                        f.write(text)
                    with open(base + ".txt", "w") as f:
                        f.write("%s: %s\n" % (kind, detail))
                    print("finding %s: %s: %s" % (base + ".bas", kind, detail), flush=True)
                shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
    elapsed = time.time() - start
    total = sum(sum(c.values()) for c in counts.values())
    per_core = ", ".join("core %d: %s" % (c, " ".join("%d %s" % (v, k) for k, v in sorted(counts[c].items())))
                         for c in sorted(counts))
    print("values: %d programs in %.0f s, seed %d (%s)" % (total, elapsed, a.seed, per_core))
    bad = sum(v for c in counts.values() for k, v in c.items() if k != "right")
    return 1 if bad else 0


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
    ap.add_argument("--core", type=int, choices=[12, 14, 16],
                    help="only devices of this core (default: all three)")
    ap.add_argument("--values", action="store_true",
                    help="run arithmetic programs in gpsim and check RAM against a model")
    ap.add_argument("--errors", action="store_true",
                    help="end with the compiler's most frequent refusals")
    a = ap.parse_args()
    if a.show is not None:
        sys.stdout.write(generate(a.seed, a.show, a.core))
        return 0
    kestra = os.path.abspath(a.kestra)
    if a.values:
        return value_mode(a, kestra)
    sanitized = os.path.abspath(a.sanitized) if a.sanitized else None
    os.makedirs(a.findings, exist_ok=True)
    work = tempfile.mkdtemp(prefix="kestra-grammar-")
    folders = [os.path.join(work, str(j)) for j in range(a.jobs)]
    for f in folders:
        os.makedirs(f)
    counts = {"clean": 0, "error": 0, "assembler": 0, "crash": 0}
    per_core = {}
    refusals = {}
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
                pending.add((folder, pool.submit(compile_one, (kestra, a.seed, index, folder, sanitized, a.core))))
                index += 1
            if not pending:
                break
            done, _ = concurrent.futures.wait([p for _, p in pending],
                                              return_when=concurrent.futures.FIRST_COMPLETED)
            for item in [x for x in pending if x[1] in done]:
                pending.remove(item)
                n, text, outcome = item[1].result()
                counts[outcome[0]] += 1
                core = core_of(text)
                per_core[core] = per_core.get(core, 0) + 1
                if outcome[0] == "error":
                    message = re.sub(r"^.*?\*\*\* *|!? *\*\*\*$", "", outcome[1]).strip()
                    message = re.sub(r"\d+", "#", message)
                    refusals[message] = refusals.get(message, 0) + 1
                if outcome[0] in ("assembler", "crash"):
                    # The same failure on another core may have another cause.
                    key = (core,) + outcome
                    seen[key] = seen.get(key, 0) + 1
                    # A crash without its stack says little: a few of each.
                    if seen[key] <= (3 if outcome[1].startswith("exit") else 1):
                        small = reduce(kestra, text, outcome, item[0], sanitized)
                        base = os.path.join(a.findings, "grammar-%d-%d-core%d" % (a.seed, n, core))
                        with open(base + ".bas", "w") as f:
                            f.write(small)
                        with open(base + ".txt", "w") as f:
                            f.write("%s: %s\n" % outcome)
                        print("finding %s: %s: %s" % (base + ".bas", outcome[0], outcome[1]),
                              flush=True)
    elapsed = time.time() - start
    shutil.rmtree(work, ignore_errors=True)
    generated = sum(counts.values())
    if a.errors:
        for message, n in sorted(refusals.items(), key=lambda x: -x[1])[:40]:
            print("%6d  %s" % (n, message))
    print("programs per core: " + ", ".join("%d-bit %d" % (c, per_core[c]) for c in sorted(per_core)))
    print("grammar: %d programs in %.0f s (%.1f/s), seed %d: %d compiled clean, %d refused "
          "with errors, %d assembler failures, %d crashes; %d distinct findings" %
          (generated, elapsed, generated / max(elapsed, 1e-9), a.seed, counts["clean"],
           counts["error"], counts["assembler"], counts["crash"], len(seen)))
    return 1 if counts["assembler"] or counts["crash"] else 0


if __name__ == "__main__":
    sys.exit(main())
