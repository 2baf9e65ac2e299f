// The STATUS mnemonics and the program's own skips on STATUS, run in gpsim
// on the three cores, and the lines they write on every part of a core;
// the 16-bit registers Movff cannot write (PCL, TOSL, TOSH, TOSU).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/device_description.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/ui_state.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// ---- gpsim ------------------------------------------------------------------

struct Flag {
  const char* bit;  // "C", "DC", "Z"
  int value;        // its bit in STATUS
};
constexpr Flag kFlags[] = {{"C", 1}, {"DC", 2}, {"Z", 4}};

// Every STATUS mnemonic: each SET and CLR form read back as STATUS & 7,
// each skip taken on a flag set and on it clear, its next statement
// counting the times it was not skipped. On the 16-bit core a byte at RAM
// address 3 must keep its value.
sim::TextProgram status_program(const std::string& device, bool guard, const std::string& org) {
  Lines lines, all_clear = {"CLRC", "CLRDC", "CLRZ"}, all_set = {"SETC", "SETDC", "SETZ"};
  std::vector<sim::Expect> expects;
  if (!org.empty()) lines = {"GOTO Moved", "@ ORG " + org, "Moved:"};
  if (guard) {
    lines.push_back("DIM GUARD AS BYTE AT 3");
    lines.push_back("GUARD = 165");
    expects.push_back({"GUARD", 1, 165});
  }
  auto joined = [](const Lines& words) {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : " : ") + w;
    return s;
  };
  auto read_flags = [&](const std::string& var, const Lines& steps, int want) {
    lines.push_back("DIM " + var + " AS BYTE");
    lines.push_back(joined(steps) + " : " + var + " = STATUS & 7");
    expects.push_back({var, 1, uint64_t(want)});
  };
  read_flags("SALL0", all_clear, 0);
  read_flags("SALL1", all_set, 7);
  for (const Flag& f : kFlags) {
    Lines clear_one = all_set, set_one = all_clear;
    clear_one.push_back(std::string("CLR") + f.bit);
    set_one.push_back(std::string("SET") + f.bit);
    read_flags(std::string("SCLR") + f.bit, clear_one, 7 - f.value);
    read_flags(std::string("SSET") + f.bit, set_one, f.value);
  }
  for (const Flag& f : kFlags)
    for (const bool on_clear : {false, true}) {
      // SKPC skips when C is set, SKPNC when it is clear.
      const std::string skip = std::string(on_clear ? "SKPN" : "SKP") + f.bit;
      for (const bool flag_set : {false, true}) {
        const std::string var = "K" + skip + (flag_set ? "1" : "0");
        lines.push_back("DIM " + var + " AS BYTE");
        lines.push_back(var + " = 0");
        const std::string flag = std::string(flag_set ? "SET" : "CLR") + f.bit;
        lines.push_back(flag + " : " + skip + " : INC " + var);
        expects.push_back({var, 1, uint64_t(flag_set == on_clear ? 1 : 0)});
      }
    }
  return sim::device_program("status_" + device + org + ".bas", device, lines, expects, 100000);
}

TEST(InlineMnemonicsSim, StatusMnemonicsOnEachCore) {
  sim::expect_all_pass({status_program("16F505", false, ""), status_program("12F509", false, "512"),
                        status_program("16F877A", false, "2048"),
                        status_program("16F887", false, ""), status_program("18F452", true, ""),
                        status_program("18F4520", true, "")});
}

// A skip on STATUS, written by name, by number or as SKPZ, before a
// statement on a variable in banks 1 to 3: the bank switch goes before the
// skip, which still guards the statement's instruction.
sim::TextProgram banked_skip_program(const std::string& device) {
  const Lines lines = {
      "DIM VB1 AS BYTE AT $A0", "DIM VB2 AS BYTE AT $120", "DIM VB3 AS BYTE AT $1A0",
      "VB1 = 0", "VB2 = 0", "VB3 = 0",
      "CLRZ : SKPZ : INC VB1", "SETZ : SKPZ : INC VB1",
      "CLRZ", "@ btfss 3, 2", "INC VB2", "SETZ", "@ btfss 3, 2", "INC VB2",
      "SETZ : BTFSC 3, 2 : INC VB3", "CLRZ : BTFSC 3, 2 : INC VB3",
      "CLRZ : BTFSS STATUS, Z : INC VB3", "SETZ : BTFSS 131, 2 : INC VB3"};
  return sim::device_program("banked_skip_" + device + ".bas", device, lines,
                             {{"VB1", 1, 1}, {"VB2", 1, 1}, {"VB3", 1, 2}}, 100000);
}

TEST(InlineMnemonicsSim, StatusSkipBeforeABankedStatement) {
  sim::expect_all_pass({banked_skip_program("16F877A"), banked_skip_program("16F887")});
}

// In-line instructions on variables in each bank the part has, by name and
// by number, each reaching its own variable wherever the compiled code
// before it left the bank: register, destination and bit forms, skips on
// them (after BASIC code in bank 0, in a chain, DECFSZ), SETF, MOVFF
// between banks; then a bank the program selects itself, and BASIC reading
// every variable. The variables lie at one offset in every bank, so an
// instruction run in another bank would write another's byte.
struct BankedInline {
  std::string device;
  std::vector<uint32_t> banks;  // a variable's address in each bank
  std::string own_bank;         // an in-line selection of bank 1
  std::string org;              // the code past a page boundary
};

sim::TextProgram banked_inline_program(const BankedInline& t) {
  const size_t n = t.banks.size();
  Lines lines;
  std::vector<sim::Expect> expects;
  if (!t.org.empty()) lines = {"GOTO Moved", "@ ORG " + t.org, "Moved:"};
  auto hex = [](uint32_t a) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (; a != 0 || s.empty(); a /= 16) s.insert(s.begin(), digits[a % 16]);
    return "$" + s;
  };
  auto name = [](const char* stem, size_t b) { return stem + std::to_string(b); };
  for (size_t b = 0; b < n; ++b) {
    lines.push_back("DIM " + name("VB", b) + " AS BYTE AT " + hex(t.banks[b]));
    lines.push_back("DIM " + name("NC", b) + " AS BYTE AT " + hex(t.banks[b] + 1));
    lines.push_back("DIM " + name("SG", b) + " AS BYTE AT " + hex(t.banks[b] + 2));
    lines.push_back("DIM " + name("MH", b) + " AS BYTE AT " + hex(t.banks[b] + 3));
    lines.push_back("DIM " + name("RW", b) + " AS BYTE");
    lines.push_back("DIM " + name("QB", b) + " AS BYTE");
  }
  std::vector<uint32_t> v(n);
  for (size_t b = 0; b < n; ++b) {
    const std::string vb = name("VB", b), nc = hex(t.banks[b] + 1), sg = name("SG", b);
    uint32_t& x = v[b];
    auto step = [&](const std::string& line, auto f) {
      lines.push_back(line);
      f();
      x &= 255;
    };
    step("CLRF " + vb, [&] { x = 0; });
    step("MOVLW " + std::to_string(0x23 + 0x11 * b) + " : MOVWF " + vb, [&] { x = 0x23 + 0x11 * b; });
    step("INCF " + vb + ", F", [&] { ++x; });
    step("MOVLW 3 : ADDWF " + vb + ", F", [&] { x += 3; });
    step("BSF " + vb + ", 7", [&] { x |= 0x80; });
    step("BCF " + vb + ", 2", [&] { x &= ~4u; });
    step("SWAPF " + vb + ", F", [&] { x = (x << 4) | (x >> 4); });
    step("BTFSC " + vb + ", 0 : INCF " + vb + ", F", [&] { x += x & 1; });
    step("BTFSS " + vb + ", 1 : DECF " + vb + ", F", [&] { x -= (x & 2) ? 0 : 1; });
    step("DECFSZ " + vb + ", F : INCF " + vb + ", F", [&] { x = x == 1 ? 0 : x; });
    step(name("RW", b) + " = 1 : BTFSC " + vb + ", 7 : INCF " + vb + ", F", [&] { x += (x >> 7) & 1; });
    step("BTFSS " + vb + ", 6 : BTFSC " + vb + ", 5 : INCF " + vb + ", F",
         [&] { x += (x & 0x60) ? 1 : 0; });
    lines.push_back("MOVF " + vb + ", W : MOVWF " + name("RW", b));
    expects.push_back({name("RW", b), 1, x});
    lines.push_back("MOVLW $5A : MOVWF " + nc + " : INCF " + nc + ", F");
    lines.push_back("BTFSS " + nc + ", 0 : CLRF " + nc);
    expects.push_back({name("NC", b), 1, 0x5B});
    lines.push_back("SETF " + sg + " : DECF " + sg + ", F");
    expects.push_back({sg, 1, 0xFE});
  }
  for (size_t b = 0; b < n; ++b) {
    lines.push_back("MOVFF " + name("VB", b) + ", " + name("MH", (b + 1) % n));
    expects.push_back({name("MH", (b + 1) % n), 1, v[b]});
  }
  lines.push_back(t.own_bank + " : VB0 = 77");
  v[0] = 77;
  for (size_t b = 0; b < n; ++b) {
    lines.push_back(name("QB", b) + " = " + name("VB", b));
    expects.push_back({name("VB", b), 1, v[b]});
    expects.push_back({name("QB", b), 1, v[b]});
  }
  return sim::device_program("banked_inline_" + t.device + t.org + ".bas", t.device, lines, expects,
                             200000);
}

TEST(InlineMnemonicsSim, InLineInstructionsReachTheirVariablesInEveryBank) {
  const BankedInline cases[] = {
      {"16F877A", {0x30, 0xB0, 0x130, 0x1B0}, "BSF STATUS, RP0", ""},
      {"16F877A", {0x30, 0xB0, 0x130, 0x1B0}, "BSF STATUS, 5", "2048"},
      {"18F452", {0x090, 0x190, 0x290, 0x390}, "MOVLB 1", ""},
      {"12F509", {0x10, 0x30}, "BSF FSR, 5", ""},
      {"12F509", {0x10, 0x30}, "BSF FSR, 5", "512"},
      {"16F505", {0x18, 0x38, 0x58, 0x78}, "BSF FSR, 5", ""},
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& c : cases) programs.push_back(banked_inline_program(c));
  sim::expect_all_pass(programs);
}

// A skip on a port register before a skip or instruction on a variable of
// the bank that mirrors it (PORTB at $106 in bank 2, TRISB at $186 in bank
// 3): one switch in front of the first skip reaches both.
sim::TextProgram mirrored_skip_program(const std::string& device) {
  const Lines lines = {
      "DIM V2 AS BYTE AT $120", "DIM V3 AS BYTE AT $1A0", "TRISB = 0 : PORTB = %10000001",
      "V2 = 0 : V3 = 0",
      // PORTB.7 set: the second skip is passed over, INCF runs (RB0 to RB5
      // of the 16F887 read analogue, 0).
      "BTFSS PORTB, 7 : BTFSC V2, 0 : INCF V2, F",
      // PORTB.6 clear: V2's bit 0 decides, set then clear.
      "BTFSS PORTB, 6 : BTFSC V2, 0 : INCF V2, F", "BTFSS PORTB, 6 : BTFSC V2, 0 : INCF V2, F",
      "BTFSC PORTB, 7 : INCF V2, F", "BTFSC PORTB, 6 : INCF V2, F",
      "TRISB = %00000010",
      "BTFSS TRISB, 1 : BTFSC V3, 0 : INCF V3, F", "BTFSS TRISB, 0 : BTFSC V3, 0 : INCF V3, F",
      "BTFSS TRISB, 0 : BTFSC V3, 0 : INCF V3, F", "BTFSC TRISB, 1 : INCF V3, F",
      "BTFSC TRISB, 2 : INCF V3, F"};
  return sim::device_program("mirrored_skip_" + device + ".bas", device, lines,
                             {{"V2", 1, 3}, {"V3", 1, 3}}, 100000);
}

TEST(InlineMnemonicsSim, SkipChainThroughARegistersMirror) {
  sim::expect_all_pass({mirrored_skip_program("16F877A"), mirrored_skip_program("16F887")});
}

// TOSL, TOSH and TOSU written and read back on a pushed return address;
// PCL written jumps to the address PCLATU and PCLATH complete.
TEST(InlineMnemonicsSim, SixteenBitProgramCounterAndStackTop) {
  const Lines lines = {
      "DIM VL AS BYTE", "DIM VH AS BYTE", "DIM VU AS BYTE", "DIM RL AS BYTE", "DIM RH AS BYTE",
      "DIM RU AS BYTE", "DIM JUMPED AS BYTE",
      "VL = $5A : VH = $12 : VU = 1",
      "PUSH", "TOSL = VL", "TOSH = VH", "TOSU = VU",
      "RL = TOSL : RH = TOSH : RU = TOSU", "POP",
      "JUMPED = 0",
      "@ movlw upper Target", "@ movwf PCLATU", "@ movlw high Target", "@ movwf PCLATH",
      "MOVLW (low Target)", "MOVWF VL",
      "PCL = VL",
      "JUMPED = 1",
      "Target:",
      "JUMPED = JUMPED + 2"};
  sim::expect_all_pass({sim::device_program(
      "tos_18F452.bas", "18F452", lines,
      {{"RL", 1, 0x5A}, {"RH", 1, 0x12}, {"RU", 1, 1}, {"JUMPED", 1, 2}}, 100000)});
}

// ---- every part of a core, by the lines written --------------------------------

struct Quiet_Ui : kestra::Ui {
  void message_box(const std::string&) override {}
};

struct Part {
  std::string name;
  kestra::DeviceDescription d;
};

// The described parts of a core.
std::vector<Part> parts_of_core(int core) {
  std::vector<Part> out;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    std::string stem = e.path().stem().string();
    if (stem.rfind("RF", 0) != 0) stem = stem.substr(1);
    auto loaded = kestra::Load_Device_Description(KESTRA_INC_DIR, stem);
    if (loaded.status != kestra::DeviceLoadStatus::Ok || loaded.description.Device_Core != core)
      continue;
    out.push_back({stem, std::move(loaded.description)});
  }
  return out;
}

int32_t register_address(const kestra::DeviceDescription& d, const std::string& name) {
  for (const auto& r : d.Hardware_Registers)
    if (r.name == name) return r.address;
  return -1;
}

// The program lines of a compile in memory, after the start marker; empty
// when it failed.
Lines compile_lines(const Lines& program, Lines& report) {
  static Quiet_Ui ui;
  auto ctx = std::make_unique<kestra::CompileContext>();
  ctx->ui = &ui;
  kestra::Form_Create(*ctx, {"PROG.bas"}, KESTRA_EXE);
  std::string text;
  for (const auto& l : program) text += l + "\r\n";
  kestra::Compile_Text(*ctx, text);
  report = ctx->buf.Kept_Output[ctx->files.Error_File_Name];
  Lines out;
  bool in = false;
  for (const auto& l : ctx->buf.Kept_Output[ctx->files.Asm_File_Name]) {
    if (in) out.push_back(l);
    if (l.rfind("F1_SOF equ $", 0) == 0) in = true;
  }
  return out;
}

// The lines the statement written `text` wrote, up to the next marker.
Lines lines_of(const Lines& code, const std::string& text) {
  Lines out;
  bool in = false;
  for (const auto& l : code) {
    const bool marker = l.rfind("F1_", 0) == 0;
    if (marker && in) break;
    if (in) out.push_back(l);
    const std::string tail = "] " + text;
    if (marker && l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
      in = true;
  }
  return out;
}

// 16-bit core: the STATUS mnemonics on the part's own STATUS; a BYTE into
// PCL, TOSL, TOSH or TOSU through W.
TEST(InlineMnemonicsParts, SixteenBitStatusAndMovffDestinations) {
  const std::vector<Part> parts = parts_of_core(18);
  ASSERT_FALSE(parts.empty());
  // A skip passes over one instruction: NOP after the two.
  const Lines statements = {"SETC", "CLRDC", "SKPZ", "SKPNC", "NOP", "TOSL = VB", "TOSH = VB",
                            "TOSU = VB", "PCL = VB",  "RB = VB"};
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    const std::string status = std::to_string(register_address(p.d, "STATUS"));
    ASSERT_EQ(status, "4056");
    Lines program = {"DEVICE " + p.name, "DIM VB AS BYTE", "DIM RB AS BYTE"};
    program.insert(program.end(), statements.begin(), statements.end());
    program.push_back("STOP");
    Lines report;
    const Lines code = compile_lines(program, report);
    ASSERT_FALSE(code.empty()) << testing::PrintToString(report);
    EXPECT_EQ(lines_of(code, "SETC"), Lines{"\tBsf " + status + ",0"});
    EXPECT_EQ(lines_of(code, "CLRDC"), Lines{"\tBcf " + status + ",1"});
    EXPECT_EQ(lines_of(code, "SKPZ"), Lines{"\tBtfss " + status + ",2"});
    EXPECT_EQ(lines_of(code, "SKPNC"), Lines{"\tBtfsc " + status + ",0"});
    for (const char* reg : {"TOSL", "TOSH", "TOSU", "PCL"})
      EXPECT_EQ(lines_of(code, std::string(reg) + " = VB"),
                (Lines{"\tMovfw VB", std::string("\tMovwf ") + reg}));
    EXPECT_EQ(lines_of(code, "RB = VB"), Lines{"\tMovff VB,RB"});
  }
}

// 14-bit parts with several banks: a skip on STATUS by number or as SKPZ
// before a statement on a register of bank 1 (OPTION_REG, which every such
// part has there) and on a variable there, where the part has RAM of bank
// 1's own, is compiled with the bank switch before the skip.
TEST(InlineMnemonicsParts, FourteenBitSkipByNumberBeforeABankedStatement) {
  int checked = 0;
  for (const Part& p : parts_of_core(14)) {
    if (p.d.Actual_Banks < 1) continue;
    SCOPED_TRACE(p.name);
    ++checked;
    const uint32_t option = uint32_t(register_address(p.d, "OPTION_REG"));
    ASSERT_GE(option, 128u);
    Lines program = {"DEVICE " + p.name, "SKPZ", "INC OPTION_REG", "@ btfss 3, 2", "INC OPTION_REG",
                     "BTFSC 3, 2", "INC OPTION_REG"};
    Lines want = {"\tIncf OPTION_REG,F", "\tIncf OPTION_REG,F", "\tIncf OPTION_REG,F"};
    const int32_t own = p.d.Bank_Start[1];
    if (own >= 0xA0 && own <= 0xFF) {
      program.insert(program.begin() + 1, "DIM VB AS BYTE AT " + std::to_string(own));
      program.insert(program.end(), {"SKPNZ", "INC VB"});
      want.push_back("\tIncf VB,F");
    }
    program.push_back("STOP");
    Lines report;
    const Lines code = compile_lines(program, report);
    ASSERT_FALSE(code.empty()) << testing::PrintToString(report);
    // The line after each skip, past the next statement's marker.
    Lines skipped;
    for (size_t i = 0; i + 1 < code.size(); ++i) {
      const std::string& l = code[i];
      if (l != "\tBtfss 3,2" && l != "  btfss 3, 2" && l != "\tBtfsc 3,2") continue;
      const size_t next = code[i + 1].rfind("F1_", 0) == 0 ? i + 2 : i + 1;
      if (next < code.size()) skipped.push_back(code[next]);
    }
    EXPECT_EQ(skipped, want) << testing::PrintToString(code);
  }
  EXPECT_GT(checked, 100);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
