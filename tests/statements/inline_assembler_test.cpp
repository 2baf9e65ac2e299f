// In-line PIC mnemonics, "@" lines, ASM blocks and the assembler
// directives: the lines written on each core, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "statements/declaration_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using declaration_test::Lines;

// Adds nothing to the declaration fixture. Each test calls compile() with a whole program, one
// string per source line, then reads code() for the assembler lines written and report() for the
// messages. Both are read before the next compile(), so keep a check next to the compile it
// belongs to.
class InlineAssembler : public declaration_test::DeclarationTest {};

// One statement and the assembler lines it must become. Because an empty on16 falls back to on14,
// a statement that writes nothing on the 16-bit core alone cannot be expressed here. CLRWDT leaves
// both lists empty, so only the labels that follow it are expected on either core.
struct Case {
  const char* statement;
  Lines on14;  // 16F84
  Lines on16 = {};  // 18F452; empty: the same as on14
};

// The variables of every case: X a BYTE, WV a WORD, FLAG a BIT.
const Lines kDeclarations = {"DIM X AS BYTE", "DIM WV AS WORD", "DIM FLAG AS BIT", "K CON 3"};

TEST_F(InlineAssembler, MnemonicsOnTheFourteenAndSixteenBitCores) {
  // The two columns differ where the cores do. SKPNZ and SETC test STATUS, which is at 3 on the
  // 14-bit core and at 4056 (0xFD8) on the 16-bit one. SKIP goes to $ + 2 or $ + 4 because the
  // 16-bit core counts addresses in bytes, two to a word. For the same reason BRA's 1K words
  // become a limit of 2048 and BZ's 128 words a limit of 256. Constants are folded: with K as 3, K
  // * 2 + 1 is written as 7.
  const Case cases[] = {
      {"INCF X", {"\tIncf _X,F"}},
      {"INCF X, W", {"\tIncf _X,W"}},
      {"DECF X,0", {"\tDecf _X,W"}},
      {"ANDWF WV.HIGHBYTE, F", {"\tAndwf WVH,F"}},
      {"MOVF (WV + 1), W", {"\tMovf (WV + 1), W"}},
      {"MOVWF X", {"\tMovwf 12"}, {"\tMovwf 0"}},
      {"CLRF X", {"\tClrf _X"}},
      {"MOVLW K * 2 + 1", {"\tMovlw 7"}},
      {"MOVLW -1", {"\tMovlw -1"}},
      {"MOVLW HIGH 1000", {"\tMovlw HIGH 1000"}},
      {"MOVLW (low Start)", {"\tMovlw (low Start)"}},
      {"BSF X, 3", {"\tBsf _X,3"}},
      {"BCF INTCON, GIE", {"\tBcf INTCON,GIE"}},
      {"BTFSC X, K", {"\tBtfsc _X,3"}},
      {"BTFSS FLAG", {"\tBtfss _B#VR1,0"}},
      {"CLRWDT", {}},
      {"RET", {"\tReturn"}},
      {"SETF X", {"\tClrf _X", "\tDecf _X,F"}, {"\tSetf _X"}},
      {"RLCF X, F", {"\tRlf _X,F"}, {"\tRlcf _X,F"}},
      // The 16-bit branches' reach is the assembler's to judge.
      {"BRA Here", {"\tGoto HERE"},
       {"\tBra HERE", "\tif ((HERE) - $) >= 2048 || ((HERE) - $) < -2048",
        "\terror \"BRA cannot reach label 'HERE' more than 1K words away\"", "\tendif"}},
      {"BZ Here", {"\tBtfsc 3,2", "\tGoto HERE"},
       {"\tBz HERE", "\tif ((HERE) - $) >= 256 || ((HERE) - $) < -256",
        "\terror \"BZ cannot reach label 'HERE' more than 128 words away\"", "\tendif"}},
      {"BNC Here", {"\tBtfss 3,0", "\tGoto HERE"},
       {"\tBnc HERE", "\tif ((HERE) - $) >= 256 || ((HERE) - $) < -256",
        "\terror \"BNC cannot reach label 'HERE' more than 128 words away\"", "\tendif"}},
      {"SKIP", {"\tGoto $ + 2"}, {"\tBra $ + 4"}},
      {"SKPNZ", {"\tBtfsc 3,2"}, {"\tBtfsc 4056,2"}},
      {"SETC", {"\tBsf 3,0"}, {"\tBsf 4056,0"}},
      {"MOVFW X", {"\tMovf _X,W"}},
      {"TSTF X", {"\tMovf _X,F"}},
      {"MOVFF X, WV", {"\tMovfw _X", "\tMovwf WV"}, {"\tMovff _X,WV"}},
      {"JUMP Here", {"\tGoto HERE"}},
      {"LGOTO Here", {"\tGoto HERE"}, {"\tF@Jump HERE"}},
      {"LJUMP Here", {"\tCall HERE"}, {"\tF@Call HERE"}},
      {"NOP : NOP", {"\tNop", "\tNop"}},
      {"INCF X : INCF X", {"\tIncf _X,F", "\tIncf _X,F"}},
  };
  for (const char* device : {"16F84", "18F452"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(device) + ": " + c.statement);
      // Each statement is compiled in a program of its own, so no case sees the bank, the labels
      // or the messages another one left. It sits between the shared declarations and the two
      // labels, which makes every jump to Here a forward reference.
      Lines program = {std::string("DEVICE ") + device};
      program.insert(program.end(), kDeclarations.begin(), kDeclarations.end());
      program.push_back(c.statement);
      program.push_back("Here:");
      program.push_back("Start:");
      // The 16-bit library lacks the page macros as yet: its program is
      // checked by text alone.
      const bool assembled = compile(program);
      if (std::string(device) == "16F84") {
        ASSERT_TRUE(assembled) << testing::PrintToString(report());
      }
      // The 16-bit list is taken only when the device is the 18F452 and the case has one. The two
      // labels are then appended because code() returns them too, in capitals, after the
      // statement's own lines.
      Lines want = std::string(device) == "18F452" && !c.on16.empty() ? c.on16 : c.on14;
      want.push_back("HERE");
      want.push_back("START");
      EXPECT_EQ(code(), want);
    }
  }
}

// The 12-bit core's own words and the two-part forms, assembled by gpasm.
TEST_F(InlineAssembler, TwelveBitCore) {
  // SETF clears the register and decrements it, so 0 wraps to 255. DJNZ uses Decfsz, which skips
  // the Goto once the result is zero. DJC subtracts 1 with Subwf because Decf leaves the carry
  // alone: from 5 the result is 4 with carry set and the jump is taken, from 0 it is 255 with
  // carry clear and the program falls through.
  ASSERT_TRUE(compile({"DEVICE 12C508", "DIM XV AS BYTE", "TRIS GPIO", "OPTION", "BZ Here",
                       "SETF XV", "DJNZ XV, Here", "DJC XV, Here", "SKPZ", "Here:", "STOP"}))
      << testing::PrintToString(report());
  EXPECT_EQ(code(), (Lines{"\tTris GPIO", "\tOption", "\tBtfsc 3,2", "\tGoto HERE", "\tClrf XV",
                           "\tDecf XV,F", "\tDecfsz XV,F", "\tGoto HERE", "\tMovlw 1",
                           "\tSubwf XV,F", "\tBtfsc STATUS,0", "\tGoto HERE", "\tBtfss 3,2",
                           "HERE", "Pb@lb2", "\tGoto Pb@lb2"}));
  // Warnings do not fail the compile, so the report carries them along with the totals. The totals
  // cover more than the statements above: code() lists 14 instructions against 19 words, and the
  // program declares one variable against 4 counted. A change in what the compiler adds by itself
  // therefore shows up here.
  EXPECT_EQ(report(), (Lines{"12C508,19,4,", warning(5, "BZ is a two part mnemonic"),
                             warning(6, "SETF is a two part mnemonic"),
                             warning(7, "DJNZ is a multi instruction macro"),
                             warning(8, "DJC is a multi instruction macro"),
                             "\tPROGRAM COMPILED WITH WARNINGS. 19 Words used",
                             "\t4 Variables used in the 12C508 from a possible 25",
                             "\tTHERE ARE WARNINGS!"}));
}

TEST_F(InlineAssembler, MnemonicRefusals) {
  // One compile collects the refusals of every bad line, since an error does not stop the lines
  // after it from being checked. The numbers in the margin are source lines, counted from DEVICE
  // as 1, and must match those in the expected report. Inserting a declaration shifts them all.
  ASSERT_FALSE(compile({
      "DEVICE 16F84",
      "DIM X AS BYTE", "DIM WV AS WORD", "DIM F1 AS FLOAT", "DIM FLAG AS BIT",
      "DIM ARR[4] AS BYTE",
      "MULLW 3",        // 7
      "INCF F1",        // 8
      "INCF FLAG",      // 9
      "BSF X, WV",      // 10
      "DJNZ WV, Here",  // 11
      "DJNZ X, Nowhere",  // 12
      "INCF ARR",       // 13: a warning only
      "Here:",
  }));
  EXPECT_EQ(report(),
            (Lines{"ERROR", error(7, "MULLW only supported on 16-bit core devices"),
                   error(8, "FLOAT type variables are not compatible with ASM mnemonics"),
                   error(9, "BIT type variables are not compatible with this mnemonic"),
                   error(10, "Cannot assign a variable as a BIT"),
                   error(11, "DJNZ mnemonic only operates on BYTE variables"),
                   error(12, "Label 'NOWHERE' not found"),
                   warning(13, "ARRAYS are not fully compatible with this mnemonic")}));
  // The core is checked before the operands: X is declared nowhere in this program, yet the
  // NUM_DWORD line is refused only for the device.
  ASSERT_FALSE(compile({"DEVICE 12C508", "ADDLW 1", "RETFIE", "NUM_DWORD 1, X"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(2, "ADDLW not supported with 12-bit core devices"),
                             error(3, "RETFIE not supported with 12-bit core devices"),
                             error(4, "NUM_DWORD not supported with 12-bit core devices")}));
}

// What the assembler would stop on is refused at the statement's line, on
// each core: a bit it does not know or outside 0 to 7, a destination
// missing after its comma, a jump's target missing, undefined or followed
// by more text, a table pointer operand missing; on the 16-bit core a
// branch out of its reach, judged by the assembler.
TEST_F(InlineAssembler, WhatTheAssemblerWouldStopOnIsRefusedAtItsLine) {
  const std::string junk = "Unrecognised characters ' JUNK '",
                    nowhere = "Label 'NOWHERE' not found", syntax = "General Syntax Error";
  // Each pair is a source line and the one message it must draw. Labels come back in capitals, and
  // the unrecognised text is quoted with a space on both sides, so the strings have to match to
  // the character.
  const std::pair<const char*, std::string> every_core[] = {
      {"BSF X, XYZ", "Bit name 'XYZ' is not defined"},
      {"BSF X, -1", "Bit number out of range! Only (0 to 7) allowed"},
      {"ADDWF X,", "Variable or Value is Missing"},
      {"JUMP Here JUNK", junk},
      {"BRA Here JUNK", junk},
      {"CALL Here JUNK", junk},
      {"SCALL Here JUNK", junk},
      {"BZ Nowhere", nowhere},
      {"BRA Nowhere", nowhere},
      {"JUMP Nowhere", nowhere},
      {"BZ ,", syntax},
      {"JUMP ,", syntax},
      {"CALL ,", "LABEL name missing from CALL"},
  };
  // These lines run only on the 18F452, after the common ones. BZ with trailing text is listed
  // here and not above, so the other two cores are not checked for it.
  const std::pair<const char*, std::string> on16[] = {
      {"BZ Here JUNK", junk},
      {"RCALL Nowhere", nowhere},
      {"TBLRD", "Variable or Value is Missing"},
      {"TBLWT X", "Invalid TBLWT operand 'X'. *, *+, *- or +* only"},
      {"CALL Here, FAST", "Unrecognised characters ' , FAST '"},
  };
  for (const char* device : {"16F877A", "16F505", "18F452"}) {
    SCOPED_TRACE(device);
    Lines program = {std::string("DEVICE ") + device, "DIM X AS BYTE"};
    Lines expected = {"ERROR"};
    auto add = [&](const auto& cases) {
      for (const auto& [line, message] : cases) {
        program.push_back(line);
        expected.push_back(error(int(program.size()), message));
      }
    };
    add(every_core);
    if (std::string(device) == "18F452") add(on16);
    // The label is placed last so that the jumps to Here do have a target. Their only error is
    // then the text after the name, and an extra "not found" message would break the exact
    // comparison below.
    program.push_back("Here:");
    EXPECT_FALSE(compile(program));
    EXPECT_EQ(report(), expected);
    // A bit name the program's own assembler text equates is the
    // assembler's to know.
    EXPECT_TRUE(compile({std::string("DEVICE ") + device, "DIM X AS BYTE", "BSF X, MYBIT", "ASM",
                         "MYBIT equ 3", "ENDASM", "STOP"}))
        << testing::PrintToString(report());
  }
}

// A 16-bit branch reaches 128 words (BRA, RCALL and BDC's Bra 1K) either
// way of the word after it: the assembler judges the label's
// distance, and the check names the statement. Each reaches its label
// `words` words away, and one word further is refused.
TEST_F(InlineAssembler, SixteenBitBranchesReachAsFarAsTheAssemblerTakes) {
  // Hides the outer Case inside this test. The distance is counted from the word after the branch,
  // which is why the limits are uneven: 127 words forward but 128 back, and 1023 forward but 1024
  // back.
  struct Case {
    const char* branch;
    int words;
    bool forward;
  };
  const Case cases[] = {
      {"BZ", 127, true},     {"BNOV", 128, false}, {"BDC", 1023, true},
      {"BRA", 1023, true},   {"RCALL", 1024, false},
  };
  for (const char* device : {"18F452", "18F4520"}) {
    for (const Case& c : cases) {
      for (int more : {0, 1}) {
        const int words = c.words + more;
        SCOPED_TRACE(std::string(device) + " " + c.branch + " " + std::to_string(words));
        Lines program = {std::string("DEVICE ") + device};
        if (!c.forward) program.push_back("Far:");
        const int line = int(program.size()) + (c.forward ? 1 : words);
        // Going back, the branch itself is one of the words between the label and the word after
        // it, so one NOP fewer is needed. Going forward, the NOPs alone make up the distance.
        Lines nops(size_t(words - (c.forward ? 0 : 1)), "NOP");
        if (c.forward) program.push_back(std::string(c.branch) + " Far");
        program.insert(program.end(), nops.begin(), nops.end());
        if (!c.forward) program.push_back(std::string(c.branch) + " Far");
        if (c.forward) program.push_back("Far:");
        program.push_back("STOP");
        if (more == 0) {
          EXPECT_TRUE(compile(program)) << testing::PrintToString(report());
          continue;
        }
        EXPECT_FALSE(compile(program));
        // Chosen from the case's own limit and not from the lengthened distance, so 127 and 128
        // select "128" while 1023 and 1024 select "1K".
        const std::string reach = c.words >= 1023 ? "1K" : "128";
        EXPECT_EQ(report(), (Lines{"ERROR", error(line, std::string(c.branch) +
                                                          " cannot reach label 'FAR' more than " +
                                                          reach + " words away")}));
      }
    }
  }
}

// #ERROR stops the assembler, as it should: the program text is checked.
TEST_F(InlineAssembler, AsmLinesBlocksAndDirectives) {
  EXPECT_FALSE(compile({
      "DEVICE 16F877A",
      "DIM XV AS BYTE",
      "DIM YV AS BYTE AT $A0",
      "@ movlw 5",
      "XV = 1 : @ nop",
      "Lbl: @ clrw",
      "YV = 2",
      "ASM",
      "  movwf XV   ; as written",
      "",
      "ENDASM",
      "YV = 3",
      "ASM-",
      "  nop",
      "ENDASM-",
      "#ERROR \"Bad value\"",
      "#IF X > 2",
      "#ELSE",
      "#ENDIF",
      "#IFDEF X : #IFNDEF Y",
      "#ENDIF : #ENDIF",
      "#DEFINE SPEED 4",
      "#UNDEFINE SPEED",
      "#WHILE 0",
      "#ENDW",
      "#INCLUDE \"p16f877a.inc\"",
  }));
  // The bank lines show how the two kinds of block differ. YV at $A0 lies in bank 1, so writing it
  // sets STATUS bit 5. A plain ASM then returns to bank 0 before its text, while ASM- leaves bank
  // 1 selected. Block lines lose their indent and the blank one is dropped, but an "@" line keeps
  // its leading spaces.
  EXPECT_EQ(code(), (Lines{"pr@1",
                           "  movlw 5",
                           "\tMovlw 1",
                           "\tMovwf XV",
                           "pr@2",
                           "  nop",
                           "LBL",
                           "pr@3",
                           "  clrw",
                           "\tMovlw 2",
                           "\tBsf STATUS,5",
                           "ram_bank = 1",
                           "\tMovwf YV",
                           "; Start of Inline Code.",
                           "\tBcf STATUS,5",
                           "ram_bank = 0",
                           "pr@4",
                           "movwf XV   ; as written",
                           "; End of Inline Code.",
                           "\tMovlw 3",
                           "\tBsf STATUS,5",
                           "ram_bank = 1",
                           "\tMovwf YV",
                           "; Start of Inline Code. No Bank Reset.",
                           "pr@5",
                           "nop",
                           "; End of Inline Code. No Bank Reset.",
                           "\tError \"Line[16] Bad value\"",
                           "\tif X > 2",
                           "\telse",
                           "\tendif",
                           "\tifdef X",
                           "\tifndef Y",
                           // Y is named nowhere: the check that the assembler keeps the arm.
                           "\telse",
                           "\terror \"Conditional assembly 'ifndef Y' read as its first arm kept in every build, but "
                           "the assembler leaves that arm out. Write the condition so that the compiler can read it: "
                           "give its names with #DEFINE above the conditional, outside #IF\"",
                           "\tendif",
                           "\tendif",
                           "\t#define SPEED 4",
                           "\t#undefine SPEED",
                           "\twhile 0",
                           // The check that the assembler runs no round.
                           "\terror \"Conditional assembly 'while 0' read as a loop that runs no round, but the "
                           "assembler runs it. Write the condition so that the compiler can read it: give its names "
                           "with #DEFINE above the conditional, outside #IF\"",
                           "\tendw",
                           "\t#Include \"p16f877a.inc\""}));
}

// A label of an "@" line or an ASM block that repeats a BASIC label (in
// any letter case), a variable or a register is refused at its line with
// the messages a BASIC label gets, on each core.
TEST_F(InlineAssembler, LabelsThatRepeatANameAreRefused) {
  // Built by hand because this message has its own layout, with the file name between tabs, while
  // the variable clash below uses the fixture's error() form.
  auto label_line = [](int line) {
    return "Error at Line [" + std::to_string(line) +
           "]\tIn file [PROG.bas]\t*** Duplicate Label Name Found! ***";
  };
  auto variable = [](int line, const std::string& name) {
    return error(line, "Duplicate LABEL and VARIABLE name found '" + name + "' ");
  };
  for (const char* device : {"16F877A", "18F452", "16F505"}) {
    SCOPED_TRACE(device);
    const std::string head = std::string("DEVICE ") + device;
    const struct {
      Lines program;
      std::string refusal;
    } cases[] = {
        {{head, "Again:", "ASM", "again nop", "ENDASM", "GOTO Again"}, label_line(4)},
        {{head, "ASM", "Again: nop", "ENDASM", "AGAIN:", "GOTO Again"}, label_line(5)},
        {{head, "Again:", "@again nop", "GOTO Again"}, label_line(3)},
        {{head, "DIM QV AS BYTE", "@qv nop"}, variable(3, "QV")},
        {{head, "DIM QV AS WORD", "ASM", "Qvh: nop", "ENDASM"}, variable(4, "QVH")},
        {{head, "DIM Q AS BYTE", "@ q nop"}, variable(3, "Q")},
        {{head, "@ portb nop"}, variable(2, "PORTB")},
        {{head, "ASM", "Status: nop", "ENDASM"}, variable(3, "STATUS")},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.program.back());
      EXPECT_FALSE(compile(c.program));
      EXPECT_EQ(report(), (Lines{"ERROR", c.refusal}));
    }
  }
}

TEST_F(InlineAssembler, DirectiveRefusals) {
  // The #IF is never closed, yet its missing condition is the only thing reported for it.
  ASSERT_FALSE(compile({"DEVICE 16F84", "#ERROR Bad", "#IF", "#LOCAL"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(2, "Missing quotes"),
                             error(3, "Variable or Value is Missing"),
                             error(4, "Variable or Value is Missing")}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
