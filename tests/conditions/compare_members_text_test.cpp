// Compare members on the 12- and 16-bit cores, whose libraries have not
// landed: every member with boundary constants assembles with gpasm (the
// library's routines and macros stubbed), and the forms that differ from
// the 14-bit core's are checked line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "conditions/compare_members.h"
#include "emit/byte_parts.h"
#include "emit/emitter_fixture.h"
#include "front_end/operand_lookup.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using Lines = std::vector<std::string>;

// One device layout for set_up(). The three addresses decide which bank each operand and the work
// registers fall in, and so which bank switches appear in the expected lines.
struct Core {
  const char* device;
  int core;
  uint32_t banks;
  uint32_t left, right, system;  // where the operands and the work registers go
  bool one_bank;
};

// 0x20, 0x30 and 0x40 all lie in the first 128-byte bank, so FloatShape can expect lines with no
// bank switching between them.
const Core k14{"16F877A", 14, 3, 0x20, 0x30, 0x40, false};
// With 32-byte banks, 0x30 falls in bank 1, 0x50 in bank 2 and 0x10 in bank 0, so reading either
// operand needs a switch through FSR bit 5 or 6 and a switch back.
const Core k12{"16F505", 12, 3, 0x30, 0x50, 0x10, false};
const Core k18{"18F452", 18, 15, 0x20, 0x40, 0x60, true};
// Both operands lie above the access RAM end of 0x7F, in banks 1 and 2, while the work registers
// at 0x60 stay below it.
const Core k18Banked{"18F452", 18, 15, 0x120, 0x220, 0x60, false};

// Work registers that a member may have added to the variable table. assemble() looks each one up
// and defines those it finds.
constexpr const char* kSystem[] = {"PP0",       "PP0H",        "PP1",         "PP1H",
                                   "GPR",       "PP2",         "PP2H",        "PP2HH",
                                   "PP2HHH",    "PP4",         "_AEXP",       "KVL_AARG",
                                   "KVL_AARGH", "KVL_AARGHH",  "KVL_AARGHHH", "_BEXP",
                                   "KVL_BARG",  "KVL_BARGH",   "KVL_BARGHH",  "KVL_BARGHHH",
                                   "_FP_TEMPB0", "_SIGN",      "_FP_FLAGS",   "_FP_TEMP"};

class CompareText : public ::testing::Test {
 public:
  // Starts over with a new context, so lines, variables and diagnostics of an earlier core are
  // gone. names_ keeps its entries when a test calls this twice; assemble() gathers them in a set,
  // so a repeated name is still defined once.
  void set_up(const Core& c) {
    core_ = &c;
    ctx = std::make_unique<CompileContext>();
    ctx->drv.Compile_Pass = 4;
    ctx->dev.Device_Name = c.device;
    ctx->dev.Device_Core = c.core;
    ctx->dev.Actual_Banks = c.banks;
    ctx->dev.Code_Page_Count = 1;
    ctx->dev.Access_Ram_End = c.core == 18 ? 0x7F : 0;
    ctx->dev.Ram_Capacity = 4096;
    for (uint32_t b = 0; b < 16; ++b) {
      const uint32_t size = c.core == 12 ? 32 : c.core == 18 ? 256 : 128;
      // On the 12-bit core the lower 16 addresses of each bank are left out: bank 1 runs from 1 *
      // 32 + 16 = 48 to 63.
      ctx->dev.Bank_Start[b] = b * size + (c.core == 12 ? 16 : 0);
      ctx->dev.Bank_End[b] = b * size + size - 1;
    }
    if (c.core == 12) emitter_test::Use_Data_Memory_Of(ctx->dev, c.device);
    ctx->ram.All_Vars_One_Bank = c.one_bank;
    var("STATUS", c.core == 18 ? 0xFD8 : 3, var_kind::HARDWARE);
    var("FSR", 4, var_kind::HARDWARE);
    group("LFT", c.left);
    group("RGT", c.right);
    // Has to come after the groups, because var() moves the next free address to each operand it
    // places. The work registers are allocated from here on.
    ctx->sym.Next_Ram_Address = c.system;
  }

  // Moves the next free address first, so that the new entry lands exactly at the given one, and
  // remembers the name for the equ lines of assemble().
  void var(const std::string& name, uint32_t at, int kind = var_kind::USER) {
    ctx->sym.Next_Ram_Address = at;
    Add_Variable_Entry(*ctx, name, kind);
    names_.push_back(name);
  }

  // xB a byte, xW a word, xF the bit holder, and on the 16-bit core xD a
  // DWORD and xX a FLOAT.
  void group(const std::string& g, uint32_t at) {
    // With the group at 0x20, B is 0x20, W and WH are 0x21 and 0x22, F is 0x23, the D bytes are
    // 0x24 to 0x27 and the X bytes 0x28 to 0x2B.
    var(g + "B", at), var(g + "W", at + 1), var(g + "WH", at + 2), var(g + "F", at + 3);
    // Only the 12-bit core stops here. The 14-bit core gets the D and X parts too, and FloatShape
    // reads LFTX through them.
    if (core_->core == 12) return;
    uint32_t i = 0;
    for (const char* part : {"", "H", "HH", "HHH"})
      var(g + "D" + part, at + 4 + i), var(g + "X" + part, at + 8 + i++);
  }

  // Builds the operand a tag calls for from the variables of group(). The constant text k matters
  // only for NM; other tags ignore it.
  static Operand operand(Tag t, const std::string& side, const std::string& k) {
    switch (t) {
      case Tag::BT: return {Kind::BYTE, side + "B"};
      case Tag::WD: return {Kind::WORD, side + "W"};
      case Tag::DW: return {Kind::DWORD, side + "D"};
      case Tag::FL: return {Kind::FLOAT, side + "X"};
      // The sides use different bit numbers, so operands taken in the wrong order show up in the
      // text.
      case Tag::BI: return {Kind::BIT, side + "F", side == "LFT" ? 3 : 5};
      case Tag::NM: {
        Operand o{Kind::CONSTANT, k};
        o.value = Decimal_Text_Value(k);
        return o;
      }
      default: break;
    }
    return {};
  }

  // The lines of one member.
  Lines member(const std::string& name, const std::string& lk = "7", const std::string& rk = "7") {
    const auto key = Parse_Compare_Member_Name(name);
    EXPECT_TRUE(key) << name;
    // asmlist keeps growing for assemble(), so remember where this member starts and return only
    // what it adds.
    const size_t from = ctx->buf.asmlist.size();
    Call_Compare_Member(*ctx, *key, operand(key->left, "LFT", lk), operand(key->right, "RGT", rk),
                        key->family.form == Member_Form::Jump ? "target" : "");
    return Lines(ctx->buf.asmlist.begin() + long(from), ctx->buf.asmlist.end());
  }

  // All the lines so far, as a program gpasm assembles.
  sim::AsmResult assemble() {
    // The include file's name is the device in lower case, such as p16f505.inc.
    std::string lower = core_->device;
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    std::string t = "\tlist p=" + lower + ", r=dec\n\t#include <p" + lower + ".inc>\n";
    t += "ram_bank = 0\n";
    t += "set@page macro lab_\n\tvariable page_dummy_ = 0\n\tendm\n"
         "F@Jump macro lab_\n\tgoto lab_\n\tendm\n"
         "F@Call macro lab_\n\tcall lab_\n\tendm\n";
    if (core_->core == 18)
      t += "Movfw macro reg_\n\tmovf reg_,W\n\tendm\n"
           "Go@to macro lab_\n\tgoto lab_\n\tendm\n"
           "G@oto macro lab_\n\tgoto lab_\n\tendm\n"
           "chk@slf macro lab_\n\tvariable page_dummy_ = 0\n\tendm\n";
    std::set<std::string> defined;
    for (const auto& n : names_) defined.insert(n);
    for (const char* n : kSystem) defined.insert(n);
    // Names without a table entry are skipped, since which work registers exist depends on the
    // members that ran.
    for (const auto& n : defined)
      if (std::string name = n; Search_Variable_Table(*ctx, name))
        t += n + " equ " + std::to_string(Variable_Address(*ctx, n)) + "\n";
    t += "\torg 0\n";
    std::set<std::string> labels;
    for (const auto& l : ctx->buf.asmlist) {
      t += l + "\n";
      // Labels start in the first column, and so do the ram_bank assignments, which must not count
      // as labels.
      if (!l.empty() && l[0] != '\t' && l.rfind("ram_bank", 0) != 0)
        labels.insert(l.substr(0, l.find_first_of(" \t")));
    }
    // Whatever the code calls or jumps to that it does not place.
    for (const char* l : {"target", "t@eb", "t@ew", "t@e", "t@geb", "t@gew", "t@ge", "t@gtb",
                          "t@gtw", "t@gt", "t@leb", "t@lew", "t@le", "t@ltb", "t@ltw", "t@lt",
                          "TAEQB@32", "TAGEB@32", "TAGTB@32", "FLO@0832U", "FLO@1632U",
                          "FLO@3232S"})
      if (!labels.count(l)) t += std::string(l) + "\n\treturn\n";
    t += "\tend\n";
    const auto dir = testing_support::Make_Temp_Dir("compare_text");
    const auto file = dir / "members.asm";
    std::ofstream(file) << t;
    return sim::assemble(file, "");
  }

  std::unique_ptr<CompileContext> ctx;
  const Core* core_ = nullptr;
  std::vector<std::string> names_;
};

// Constants that select the members' different paths.
const char* kConstants[] = {"0",   "1",   "2",   "253", "254", "255",   "256",   "257",
                            "511", "512", "513", "767", "4660", "65279", "65534", "65535",
                            "65536", "70000", "-5"};

// Calls each member in both forms, and those with a constant side once per entry of kConstants.
// Without DWORD and FLOAT, 16 tag pairs remain, 7 of them with a constant: 12 * 9 + 12 * 7 * 19 =
// 1704 calls.
void all_members(CompareText& t, bool with_dword_and_float) {
  for (auto form : {Member_Form::Jump, Member_Form::Value})
    for (size_t r = 0; r < kRelationCount; ++r)
      for (size_t l = 0; l < kCompareTagCount; ++l)
        for (size_t rr = 0; rr < kCompareTagCount; ++rr) {
          const Compare_Key key{{form, Relation(r)}, Tag(l), Tag(rr)};
          const auto wide = [](Tag x) {
            return x == Tag::DW || x == Tag::FL;
          };
          // group() places no D or X variables on the 12-bit core, so these members would have no
          // operands there.
          if (!with_dword_and_float && (wide(key.left) || wide(key.right))) continue;
          const bool constant = key.left == Tag::NM || key.right == Tag::NM;
          if (!constant) {
            t.member(Compare_Member_Name(key));
            continue;
          }
          for (const char* k : kConstants) t.member(Compare_Member_Name(key), k, k);
        }
}

TEST_F(CompareText, EveryMemberAssemblesOnTheTwelveBitCore) {
  set_up(k12);
  all_members(*this, false);
  // Checked before assembling: the members must raise no diagnostics of their own. All calls then
  // go into one program, so a label placed twice fails as well.
  EXPECT_EQ(ctx->diag.Errors_Raised, 0u);
  const auto r = assemble();
  EXPECT_TRUE(r.ok) << r.errors;
}

TEST_F(CompareText, EveryMemberAssemblesOnTheSixteenBitCore) {
  // The first layout has everything in one bank, the second makes the members select banks 1 and
  // 2.
  for (const Core* c : {&k18, &k18Banked}) {
    set_up(*c);
    all_members(*this, true);
    EXPECT_EQ(ctx->diag.Errors_Raised, 0u);
    const auto r = assemble();
    EXPECT_TRUE(r.ok) << c->one_bank << "\n" << r.errors;
  }
}

// The 12-bit core has neither Sublw nor Addlw, and its library tests return
// through "retlw 0" with the outcome in Z.
TEST_F(CompareText, TwelveBitForms) {
  set_up(k12);
  // Movlw leaves Z alone, so the outcome of t@gtb survives until Btfsc: with Z set Clrw runs and W
  // is 0, with Z clear it is skipped and W stays 1.
  EXPECT_EQ(member("Test_Greater_BT_BI"),
            (Lines{"\tBsf FSR,5", "ram_bank = 1", "\tMovfw LFTB", "\tBcf FSR,5",
                   "ram_bank = 0", "\tMovwf PP0", "\tClrw", "\tBsf FSR,6", "ram_bank = 2",
                   "\tBtfsc RGTF,5", "\tMovlw 1", "\tBcf FSR,6", "ram_bank = 0", "\tCall t@gtb",
                   "\tMovlw 1", "\tBtfsc STATUS,2", "\tClrw"}))
      << "the truth value out of Z";
  for (const char* name : {"Jump_If_Less_NM_BT", "Jump_If_Less_NM_WD",
                           "Jump_If_Equal_BT_BI", "Jump_If_Greater_Or_Equal_BT_BI",
                           "Test_Equal_BI_BI", "Test_Not_Equal_BI_BI",
                           "Jump_If_Not_Equal_BI_BI"}) {
    // The constant 0 reaches only the two members with an NM side.
    const Lines lines = member(name, "0", "0");
    for (const auto& l : lines)
      EXPECT_TRUE(l.rfind("\tSublw", 0) != 0 && l.rfind("\tAddlw", 0) != 0) << name << ": " << l;
  }
}

// Clrw sets Z: the zero flag is read into W under its own skips.
TEST_F(CompareText, SixteenBitZeroFlagIntoW) {
  set_up(k18);
  const Lines lines = member("Test_Equal_BI_BI");
  const Lines tail(lines.end() - 4, lines.end());
  // With Z set, Movlw 1 runs and Clrw is skipped; with Z clear, Movlw is skipped and Clrw runs.
  // Movlw does not change Z, so both skips see the same flag.
  EXPECT_EQ(tail, (Lines{"\tBtfsc STATUS,2", "\tMovlw 1", "\tBtfss STATUS,2", "\tClrw"}));
}

// With every variable in one bank the 16-bit core's skips are followed by
// the far jump itself.
TEST_F(CompareText, SixteenBitSkipForms) {
  set_up(k18);
  // Only 255 is at least 255: incremented it gives 0, so nothing is skipped and the jump runs,
  // while 254 gives 255 and skips it. The result goes to W, which leaves the variable unchanged.
  EXPECT_EQ(member("Jump_If_Greater_Or_Equal_BT_NM", "", "255"),
            (Lines{"\tInfsnz LFTB,W", "\tF@Jump target"}));
  EXPECT_EQ(member("Jump_If_Greater_Or_Equal_BT_NM", "", "7"),
            (Lines{"\tMovlw 7", "\tCpfslt LFTB", "\tF@Jump target"}));
  // The opposite skip: only RGTB = 255 wraps to 0 and passes over the jump, as 255 > 255 is false.
  EXPECT_EQ(member("Jump_If_Greater_NM_BT", "255", ""),
            (Lines{"\tIncfsz RGTB,W", "\tF@Jump target"}));
  EXPECT_EQ(member("Jump_If_Not_Equal_WD_WD"),
            (Lines{"\tMovfw LFTW", "\tCpfseq RGTW", "\tF@Jump target", "\tMovfw LFTWH",
                   "\tCpfseq RGTWH",
                   "\tF@Jump target"}));
}

// FLOAT compares: a BYTE facing a FLOAT on the left goes into B first
// (through A), the FLOAT into A second; the routine's W = 1 is the jump.
TEST_F(CompareText, FloatShape) {
  set_up(k14);
  // A has to be copied to B before LFTX is loaded, since the conversion leaves its result in A. At
  // the end Sublw 1 computes 1 - W, which sets Z just when the routine returned 1, and the Goto is
  // then not skipped.
  EXPECT_EQ(member("Jump_If_Greater_Or_Equal_FL_BT"),
            (Lines{"\tMovfw RGTB",        "\tMovwf KVL_AARG",    "\tCall FLO@0832U",
                   "\tMovfw KVL_AARGH",   "\tMovwf KVL_BARGH",   "\tMovfw KVL_AARGHH",
                   "\tMovwf KVL_BARGHH",  "\tMovfw KVL_AARGHHH", "\tMovwf KVL_BARGHHH",
                   "\tMovfw _AEXP",       "\tMovwf _BEXP",       "\tMovfw LFTX",
                   "\tMovwf _AEXP",       "\tMovfw LFTXH",       "\tMovwf KVL_AARGHHH",
                   "\tMovfw LFTXHH",      "\tMovwf KVL_AARGHH",  "\tMovfw LFTXHHH",
                   "\tMovwf KVL_AARGH",   "\tCall TAGEB@32",     "\tSublw 1",
                   "\tBtfsc STATUS,2",    "\tGoto target"}));
  EXPECT_TRUE(ctx->requests.Need_TAGEB_32);
  // "<" of a FLOAT is ">=" inverted.
  const Lines less = member("Test_Less_BT_FL");
  // Xorlw 1 exchanges 0 and 1. For 2 < 3.0 the routine answers 0 to 2 >= 3.0, and the member
  // returns 1.
  EXPECT_EQ(less[less.size() - 2], "\tCall TAGEB@32");
  EXPECT_EQ(less.back(), "\tXorlw 1");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
