// BRANCH and BRANCHL: a jump to the label at an index in a list, or on after
// the statement when the index is not below the number of labels. The
// table of jumps follows the computed jump in line, then the end label.
// BRANCH's entries reach the table's own code page (a relative branch on
// the 16-bit core); BRANCHL's reach all of program memory.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "target/core_target.h"
#include "emit/instructions.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/tables/table_steps.h"
#include "statements/tables/tables.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

const Operand kW{Kind::WREG, ""};

struct BranchWord {
  const char* word;
  bool reaches_all;  // BRANCHL
};
constexpr BranchWord kBranch{"BRANCH", false};
constexpr BranchWord kBranchl{"BRANCHL", true};

// Words (12-/14-bit) or bytes (16-bit) of one table entry.
int entry_size(const Ctx& ctx, const BranchWord& w) {
  switch (Core_Target(ctx).table_reach) {
    case TableReach::StatusPage: return w.reaches_all ? 3 : 1;  // page bits, Goto
    case TableReach::Pclath: return w.reaches_all ? 2 : 1;      // address bytes, Goto
    case TableReach::TableRead: return w.reaches_all ? 4 : 2;   // Goto, Bra
  }
  return 1;
}

struct Branch {
  explicit Branch(const BranchWord& w) : word(w) {}
  const BranchWord& word;
  Operand index;
  std::vector<std::string> labels;
  std::string end, table, reader;
};

int count_of(const Branch& b) { return int(b.labels.size()); }

// A constant index past the list: a jump to the end, the table never used.
bool past_list(const Branch& b) {
  return b.index.kind == kind::CONSTANT && b.index.value >= uint32_t(count_of(b));
}

bool read_labels(Ctx& ctx, Branch& b) {
  ctx.scan.List_Item_Count = 0;
  for (;;) {
    Read_Word(ctx);
    const std::string label = ctx.scan.Current_Word;
    if (label.empty()) {
      Report_Error(ctx, Message::Label_Name_Missing);
      return false;
    }
    const uint32_t errors = ctx.diag.Errors_Raised;
    Find_Label(ctx, true, label);
    if (ctx.diag.Errors_Raised != errors) return false;
    const char next = Peek_Nonblank_Char(ctx);
    if (!Next_Bracket_Item(ctx)) return false;
    b.labels.push_back(label);
    if (next == ']' || At_Line_End(ctx)) break;
  }
  if (!Check_Close_Bracket(ctx, Peek_Nonblank_Char(ctx))) return false;
  Step_Over(ctx);
  return !Check_Statement_End(ctx);
}

// ---- 16-bit core: PCLATU:PCLATH:PCL = table + index × entry bytes ----------------

void branch_by_table_address(Ctx& ctx, const Branch& b) {
  const int bytes = entry_size(ctx, b.word);
  const int n = count_of(b);
  if (b.index.kind == kind::CONSTANT) {
    Reset_Ram_Bank(ctx);
    const std::string at = "(" + std::to_string(b.index.value * bytes) + " + " + b.table + ")";
    Emit_Movlw(ctx, "low (" + at + " >> 16)");
    Emit_Movwf(ctx, "PCLATU");
    Emit_Movlw(ctx, "low (" + at + " >> 8)");
    Emit_Movwf(ctx, "PCLATH");
    Emit_Movlw(ctx, "low " + at);
    Emit_Movwf(ctx, "PCL");
    return;
  }
  Declare_System_Variable(ctx, "PP0");
  Key_High_Byte_Test(ctx, b.index, b.end);
  Typed_Move(ctx, b.index, kW);
  Emit_Movwf(ctx, "PP0");
  Emit_Sublw(ctx, std::to_string(n - 1));
  // Bnc reaches 127 words on: the end label lies past the table.
  if (n * bytes + 48 <= 254) {
    Reset_Ram_Bank(ctx);
    Emit_Bnc(ctx, b.end);
  } else {
    Jump_On_Flag(ctx, false, kCarry, b.end);
  }
  Emit_Clrf(ctx, "PCLATH");
  Emit_Clrc(ctx);
  for (int s = bytes; s > 1; s /= 2) {
    Emit_Rlf_F(ctx, "PP0");
    Emit_Rlf_F(ctx, "PCLATH");
  }
  Emit_Movlw(ctx, "low " + b.table);
  Emit_Addwf_F(ctx, "PP0");
  Emit_Movlw(ctx, "low (" + b.table + " >> 8)");
  Emit_Addwfc_F(ctx, "PCLATH");
  Emit_Clrf(ctx, "PCLATU");
  Emit_Movlw(ctx, "low (" + b.table + " >> 16)");
  Emit_Addwfc_F(ctx, "PCLATU");
  Emit_Movfw(ctx, "PP0");
  Emit_Movwf(ctx, "PCL");
}

// ---- 12- and 14-bit cores: a computed jump onto the entry -------------------------

// The index's offset (entry words × index) into W, after the range check.
// Offset text for a constant, else the register that holds the index.
std::string checked_index(Ctx& ctx, const Branch& b, const std::string& work) {
  if (b.index.kind == kind::CONSTANT) return std::to_string(b.index.value);
  Key_High_Byte_Test(ctx, b.index, b.end);
  return Range_Check_Key(ctx, b.index, count_of(b), work, b.end);
}

// The table's page bits (STATUS on the 12-bit core, PCLATH on the 14-bit
// core), the offset into W, the guard and the computed jump.
void jump_into_table(Ctx& ctx, const Branch& b, const std::string& offset, int scale) {
  const bool status_page = Core_Target(ctx).table_reach == TableReach::StatusPage;
  if (status_page) {
    Emit_Movlw(ctx, "(" + b.table + " >> 4) & 96");
    Emit_Movwf(ctx, "STATUS");
  } else {
    Emit_Movlw(ctx, "high " + b.table);
    Emit_Movwf(ctx, "PCLATH");
  }
  if (b.index.kind == kind::CONSTANT) {
    Load_Const_To_W(ctx, std::to_string(b.index.value * scale));
  } else if (scale == 3) {
    Emit_Clrc(ctx);
    Emit_Rlf_W(ctx, offset);
    Emit_Addwf_W(ctx, offset);
  } else {
    Emit_Movfw(ctx, offset);
  }
  Reset_Ram_Bank(ctx);
  Emit_Computed_Jump_Guard(ctx, scale * count_of(b));
  Emit_Addwf_F(ctx, "PCL");
}

// 14-bit BRANCHL: the entry's two address bytes read through the reader
// subroutine (2 × index + 1 the low byte, 2 × index the high byte), then
// PCLATH and PCL.
void branch_through_address_bytes(Ctx& ctx, const Branch& b) {
  Declare_System_Variable(ctx, "PP0");
  Declare_System_Variable(ctx, "PP0H");
  if (b.index.kind == kind::CONSTANT) {
    Load_Const_To_Byte(ctx, std::to_string(2 * b.index.value + 1), "PP0H");
  } else {
    Key_High_Byte_Test(ctx, b.index, b.end);
    Typed_Move(ctx, b.index, Operand{Kind::BYTE, "PP0H"});
    Range_Check_Register(ctx, "PP0H", count_of(b), b.end);
    Emit_Rlf_F(ctx, "PP0H");
    Emit_Bsf(ctx, "PP0H", 0);
  }
  Emit_Call(ctx, b.reader);
  Emit_Movwf(ctx, "PP0");
  Emit_Bcf(ctx, "PP0H", 0);
  Emit_Call(ctx, b.reader);
  Emit_Movwf(ctx, "PCLATH");
  Emit_Movfw(ctx, "PP0");
  Emit_Movwf(ctx, "PCL");
  Emit_Computed_Fetch(ctx, b.reader, b.table, 2 * count_of(b), Load_Offset_Register, "PP0H");
}

void write_entries(Ctx& ctx, const Branch& b) {
  const TableReach r = Core_Target(ctx).table_reach;
  for (const std::string& l : b.labels) {
    if (!b.word.reaches_all) {
      if (r == TableReach::TableRead) Emit_Bra(ctx, l);
      else Emit_Goto(ctx, l);
    } else if (r == TableReach::Pclath) {
      Emit_Retlw(ctx, "high " + l);
      Emit_Retlw(ctx, "low " + l);
    } else if (r == TableReach::StatusPage) {
      Emit_Movlw(ctx, "(" + l + " >> 4) & 96");
      Emit_Movwf(ctx, "STATUS");
      Emit_Goto(ctx, l);
    } else {
      Emit_Goto(ctx, l);
    }
  }
}

// The code page a Goto of the table reaches, as assembler text: the page
// bits that jump_into_table sets (STATUS bits 5 and 6, PCLATH bits 3 and 4).
std::string page_of(const Ctx& ctx, const std::string& address) {
  const bool status_page = Core_Target(ctx).table_reach == TableReach::StatusPage;
  return "(" + address + (status_page ? " >> 9)" : " >> 11)");
}

// BRANCH's entries reach only so far: a Goto the table's page, a Bra 1K
// words either way of itself. The assembler refuses a label out of reach
// (the driver reports it at the statement's line); one-page parts and
// BRANCHL need no check.
void check_entries_reach(Ctx& ctx, const Branch& b) {
  const bool relative = Core_Target(ctx).table_reach == TableReach::TableRead;
  if (b.word.reaches_all || past_list(b) || (!relative && ctx.dev.Code_Page_Count <= 1)) return;
  std::vector<std::string> checked;
  for (size_t i = 0; i < b.labels.size(); ++i) {
    const std::string& l = b.labels[i];
    if (relative) {
      // The Bra at entry i jumps (l - entry - 2) / 2 words: -1024 to 1023.
      const std::string entry = "(" + b.table + " + " + std::to_string(2 * i) + ")";
      Emit_Statement_Check(ctx, "(" + l + ") > " + entry + " + 2048 || (" + l + ") + 2046 < " + entry,
                           Message::Branch_Label_Too_Far, {l});
    } else if (std::find(checked.begin(), checked.end(), l) == checked.end()) {
      checked.push_back(l);
      Emit_Statement_Check(ctx, page_of(ctx, l) + " != " + page_of(ctx, b.table),
                           Message::Branch_Label_Other_Page, {l});
    }
  }
}

void branch_statement(Ctx& ctx, const BranchWord& w) {
  if (w.reaches_all) {
    Declare_System_Variable(ctx, "PP0");
    Declare_System_Variable(ctx, "PP1");
  }
  Emit_Line_Marker(ctx);
  Branch b{w};
  b.end = "Je@lb" + std::to_string(ctx.counters.Emitter_Label_Counter++);
  const auto index = Read_Table_Key(ctx, KeyRules{w.word});
  if (!index) return;
  b.index = *index;
  if (!Expect_Comma(ctx) || !Expect_Open_Bracket(ctx)) return;
  if (!read_labels(ctx, b)) return;
  const TableReach r = Core_Target(ctx).table_reach;
  if (r != TableReach::TableRead && !Check_Table_Reach(ctx, count_of(b), entry_size(ctx, w)))
    return;

  b.table = "jp@lb" + std::to_string(ctx.counters.Emitter_Label_Counter++);
  const bool wide_index = b.index.kind == kind::WORD || b.index.kind == kind::DWORD;
  if (w.reaches_all || wide_index)
    b.reader = "b@lb" + std::to_string(ctx.counters.Emitter_Label_Counter++);
  if (past_list(b)) {
    Emit_Jump(ctx, b.end);
  } else if (r == TableReach::TableRead) {
    branch_by_table_address(ctx, b);
    Emit_Asm_Line(ctx, b.table);
  } else if (r == TableReach::Pclath && w.reaches_all) {
    branch_through_address_bytes(ctx, b);
  } else {
    Declare_System_Variable(ctx, "PP0");
    const std::string offset = checked_index(ctx, b, "PP0");
    jump_into_table(ctx, b, offset, entry_size(ctx, w));
    Emit_Asm_Line(ctx, b.table);
  }
  write_entries(ctx, b);
  check_entries_reach(ctx, b);
  Place_Label(ctx, b.end);
}

}  // namespace

void Branch_Statement(CompileContext& ctx) { branch_statement(ctx, kBranch); }
void Branchl_Statement(CompileContext& ctx) { branch_statement(ctx, kBranchl); }

}  // namespace kestra
