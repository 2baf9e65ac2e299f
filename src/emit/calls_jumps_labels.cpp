#include "emit/calls_jumps_labels.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "target/core_target.h"
#include "state/branch_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "emit/emitter_reset.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "emit/bank_select.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

bool several_pages(const CompileContext& ctx) { return ctx.dev.Code_Page_Count > 1; }

// A plain Goto reaches only its own page: the page bits are tracked.
bool pages_tracked(const CompileContext& ctx) {
  return several_pages(ctx) && Core_Target(ctx).page_select != PageSelect::Long;
}

// The instruction after the test runs only when the bit has the wanted value.
void bit_test(CompileContext& ctx, bool when_set, const std::string& reg, int bit) {
  if (when_set) Emit_Btfsc_Nobank(ctx, reg, bit);
  else Emit_Btfss_Nobank(ctx, reg, bit);
}

}  // namespace

void Forget_Code_Page(CompileContext& ctx) { ctx.emit.Code_Page_Origin.clear(); }

bool Code_Pages_Tracked(const CompileContext& ctx) { return pages_tracked(ctx); }

int Code_Page_Select_Words(const CompileContext& ctx) {
  if (!pages_tracked(ctx)) return 0;
  return ctx.dev.Code_Page_Count > 2 ? 2 : 1;
}

namespace {

std::string page_label(CompileContext& ctx) {
  return "pg@lb" + std::to_string(ctx.counters.Page_Label_Counter++);
}

// Assembler text: a page boundary lies between addresses a and b.
std::string pages_differ(const CompileContext& ctx, const std::string& a, const std::string& b) {
  // The address bits above a page's own: its number.
  const uint32_t memory = uint32_t(ctx.dev.Program_Memory_Size);
  const uint32_t page_bits = (memory - 1) & ~(memory / uint32_t(ctx.dev.Code_Page_Count) - 1);
  // Hexadecimal with its prefix: the same in any radix the program sets.
  char mask[16];
  std::snprintf(mask, sizeof mask, "0x%X", page_bits);
  return "(((" + a + ") ^ (" + b + ")) & " + mask + ") != 0";
}

std::string plus(const std::string& label, int words) {
  return label + " + " + std::to_string(words);
}

}  // namespace

void Emit_Paged_Code(CompileContext& ctx, const PagedCode& code) {
  if (!pages_tracked(ctx)) return code.plain();
  auto& origin = ctx.emit.Code_Page_Origin;
  const int p = Code_Page_Select_Words(ctx);
  const std::string here = page_label(ctx), end = page_label(ctx);
  const int32_t bank = ctx.emit.Current_Ram_Bank;
  // Each form from the bank the code found.
  auto form = [&](const std::function<void()>& f) {
    ctx.emit.Current_Ram_Bank = bank;
    f();
  };
  Emit_Asm_Line(ctx, here);
  if (!origin.empty()) {
    Emit_Asm_Line(ctx, "\tif !(" + pages_differ(ctx, origin, here) + ") && !(" +
                           pages_differ(ctx, here, plus(here, code.plain_words)) + ")");
    form(code.plain);
    Emit_Asm_Line(ctx, "\telse");
  }
  if (code.straight) {
    Emit_Asm_Line(ctx, "\tif " + pages_differ(ctx, plus(here, p), plus(here, p + code.selected_words)));
    form(code.straight);
    Emit_Asm_Line(ctx, "\tset@page " + end);
    Emit_Asm_Line(ctx, "\telse");
  }
  Emit_Asm_Line(ctx, "\tset@page " + end);
  form(code.selected);
  if (code.straight) Emit_Asm_Line(ctx, "\tendif");
  if (!origin.empty()) Emit_Asm_Line(ctx, "\tendif");
  Emit_Asm_Line(ctx, end);
  origin = end;
}

std::string Next_Label_Name(CompileContext& ctx, const std::string& prefix) {
  return prefix + std::to_string(++ctx.counters.Label_Counter);
}

void Place_Label(CompileContext& ctx, const std::string& label) {
  Emit_Asm_Line(ctx, label);
  Reset_Ram_Bank(ctx);
}

namespace {

// Right after a skip of the program's own, on a device whose Goto and Call
// reach only their own page: the page selection goes in front of the skip
// (set@page leaves W, the flags and the registers alone), so that the skip
// passes over the bare instruction, which the caller writes next. The path
// past it keeps the label's page bits. Where it cannot go there (before
// SKIP, a plain Goto itself, or with a label in between) the line writer
// refuses the pair.
bool page_before_program_skip(CompileContext& ctx, const std::string& label) {
  if (!ctx.emit.Program_Skip.pending || !pages_tracked(ctx)) return false;
  const BeforeProgramSkip before(ctx, InFront::PageSelection);
  Emit_Asm_Line(ctx, "\tset@page " + label);
  return true;
}

}  // namespace

void Emit_Call(CompileContext& ctx, const std::string& label) {
  Reset_Ram_Bank(ctx);
  if (page_before_program_skip(ctx, label)) Emit_Asm_Line(ctx, "\tCall " + label);
  else Emit_Asm_Line(ctx, (several_pages(ctx) ? "\tF@Call " : "\tCall ") + label);
  // The bits come back as the routine left them.
  Forget_Code_Page(ctx);
}

void Emit_Jump(CompileContext& ctx, const std::string& label) {
  Reset_Ram_Bank(ctx);
  if (page_before_program_skip(ctx, label)) {
    Emit_Goto(ctx, label);
    return Forget_Code_Page(ctx);
  }
  if (several_pages(ctx)) Emit_Far_Jump(ctx, label);
  else Emit_Goto(ctx, label);
}

void Emit_Far_Jump(CompileContext& ctx, const std::string& label) {
  Emit_Asm_Line(ctx, "\tF@Jump " + label);
}

namespace {

// The target with the current address "$" (not a "$" number) read from
// `anchor`, blanks left out: a macro's operand, which set@page reads at
// every line of its own, where "$" has moved on.
std::string from_anchor(const std::string& target, const std::string& anchor) {
  std::string out;
  for (size_t i = 0; i < target.size(); ++i) {
    const char c = target[i];
    if (c == ' ' || c == '\t') continue;
    const bool number = i + 1 < target.size() && std::isxdigit(static_cast<unsigned char>(target[i + 1]));
    out += c == '$' && !number ? anchor : std::string(1, c);
  }
  return "(" + out + ")";
}

bool names_current_address(const std::string& target) {
  return from_anchor(target, "") != from_anchor(target, "$");
}

}  // namespace

size_t Emit_Paged_Goto(CompileContext& ctx, const std::string& target) {
  const auto& lines = ctx.buf.asmlist;
  if (!pages_tracked(ctx)) {
    const size_t first = lines.size();
    Emit_Goto(ctx, target);
    return first;
  }
  const bool relative = names_current_address(target);
  const std::string anchor = relative ? page_label(ctx) : "";
  const std::string dest = relative ? from_anchor(target, anchor) : target;
  const bool in_front = page_before_program_skip(ctx, dest);
  const size_t first = lines.size();
  if (!in_front) {
    // An address in the code's own page needs no selection where the bits
    // are known to hold that page: the assembler compares.
    const std::string& origin = ctx.emit.Code_Page_Origin;
    const bool compare = relative && !origin.empty();
    if (compare) {
      const std::string here = page_label(ctx);
      Emit_Asm_Line(ctx, here);
      Emit_Asm_Line(ctx, "\tif " + pages_differ(ctx, origin, from_anchor(target, here)));
    }
    Emit_Asm_Line(ctx, "\tset@page " + dest);
    if (compare) Emit_Asm_Line(ctx, "\tendif");
  }
  Forget_Code_Page(ctx);
  if (relative) Emit_Asm_Line(ctx, anchor);
  Emit_Goto(ctx, target);
  return first;
}

void Compile_Jump_Mnemonic(CompileContext& ctx, const std::string& label, const std::string& skip) {
  if (skip.empty()) {
    Emit_Paged_Goto(ctx, label);
    return;
  }
  if (pages_tracked(ctx)) {
    // set@page leaves the flags alone: it may stand before the skip, and
    // before a skip of the program's own.
    if (!page_before_program_skip(ctx, label)) Emit_Asm_Line(ctx, "\tset@page " + label);
    Forget_Code_Page(ctx);
  }
  // A skip of the program's own passes over the test, as the warning says.
  Waive_Skip_Rule(ctx);
  Emit_Asm_Line(ctx, skip);
  Emit_Goto(ctx, label);
}

void Emit_Jump_If_Bit(CompileContext& ctx, bool when_set, const std::string& reg, int bit,
                      const std::string& label) {
  const uint32_t a = Variable_Address(ctx, reg);
  const bool unbanked = Is_Unbanked_Register(ctx, reg);
  if (unbanked && !several_pages(ctx)) {
    // The target assumes bank 0 like every jump target, so the jump must
    // not carry the bank of the code before it.
    Reset_Ram_Bank(ctx);
    bit_test(ctx, when_set, reg, bit);
    Emit_Goto(ctx, label);
    return;
  }
  const bool optimise = ctx.settings.Optimise_Bit_Test != 0;  // DECLARE OPTIMISE_BIT_TEST
  switch (Core_Target(ctx).page_select) {
    case PageSelect::SetPage:
      // set@page leaves W, the flags and the register alone, so it may stand
      // before the test.
      Emit_Asm_Line(ctx, "\tset@page " + label);
      if (a >= 32) {
        // The register's bank differs from the jump's: carry the outcome
        // across the bank reset in STATUS bit 1.
        if (!unbanked) Select_Ram_Bank(ctx, reg);
        Emit_Bcf_Nobank(ctx, "STATUS", 1);
        bit_test(ctx, when_set, reg, bit);
        Emit_Bsf_Nobank(ctx, "STATUS", 1);
        Reset_Ram_Bank(ctx);
        Emit_Btfsc_Nobank(ctx, "STATUS", 1);
      } else {
        Reset_Ram_Bank(ctx);
        bit_test(ctx, when_set, reg, bit);
      }
      Emit_Goto(ctx, label);
      // Not taken, the jump leaves the bits on the label's page.
      return Forget_Code_Page(ctx);
    case PageSelect::Long:
      if (ctx.settings.Watchdog_Enabled != 0) Emit_Asm_Line(ctx, "\tchk@slf " + label);
      // Optimised, the test runs after the reset to bank 0, so only a
      // register that bank 0 reaches may take that form.
      if (unbanked || (optimise && (a >> 8) == 0)) {
        Reset_Ram_Bank(ctx);
        bit_test(ctx, when_set, reg, bit);
        Emit_Asm_Line(ctx, "\tGo@to " + label);
      } else {
        Emit_Bcf_Nobank(ctx, "STATUS", 3);
        if (!unbanked) Select_Ram_Bank(ctx, reg);
        bit_test(ctx, when_set, reg, bit);
        Emit_Bsf_Nobank(ctx, "STATUS", 3);
        Reset_Ram_Bank(ctx);
        Emit_Asm_Line(ctx, "\tG@oto " + label);
      }
      return;
    case PageSelect::Pclath:
      if (several_pages(ctx)) Emit_Asm_Line(ctx, "\tset@page " + label);
      // Optimised, the test runs after the reset to bank 0: right for bank 0
      // and for registers every bank reaches, wrong for any other.
      if (a >= 128 && !(optimise && unbanked)) {
        if (!unbanked) Select_Ram_Bank(ctx, reg);
        Emit_Clrdc(ctx);
        bit_test(ctx, when_set, reg, bit);
        Emit_Setdc(ctx);
        Reset_Ram_Bank(ctx);
        Emit_Skpndc(ctx);
      } else {
        Reset_Ram_Bank(ctx);
        bit_test(ctx, when_set, reg, bit);
      }
      Emit_Goto(ctx, label);
      return Forget_Code_Page(ctx);
  }
}

void Load_Low_Address_Byte(CompileContext& ctx, const std::string& label, const std::string& var) {
  Emit_Movlw(ctx, "low " + label);
  Store_W_To_Byte(ctx, var);
}

void Load_Low_Address_Bit(CompileContext& ctx, const std::string& label, const std::string& var,
                          int bit) {
  Emit_Movlw(ctx, "low " + label);
  Store_W_To_Bit(ctx, var, bit);
}

void Load_Address_Word(CompileContext& ctx, const std::string& label, const std::string& var) {
  Emit_Movlw(ctx, "high " + label);
  Emit_Movwf(ctx, var + "H");
  Emit_Movlw(ctx, "low " + label);
  Emit_Movwf(ctx, var);
}

void Load_Address_Dword(CompileContext& ctx, const std::string& label, const std::string& var) {
  Emit_Clrf(ctx, var + "HHH");
  Emit_Clrf(ctx, var + "HH");
  Load_Address_Word(ctx, label, var);
}

void Make_Jump_Labels(CompileContext& ctx, int n) {
  auto& buffers = ctx.emit.Jump_Label_Buffers;
  for (int i = 0; i < int(buffers.size()); ++i) {
    buffers[i] = "E@LB";
    if (i < n) buffers[i] += std::to_string(ctx.counters.Local_Label_Counter++);
  }
}

void Emit_Debug_Line_Marker(CompileContext& ctx, const std::string& handler) {
  const std::string label = Next_Label_Name(ctx, "db@lb");
  std::string current_line = "CURRENT_LINE";
  if (Find_Variable(ctx, false, current_line))
    Load_Const_To_Word(ctx, std::to_string(ctx.Current_Line_Number), "CURRENT_LINE");
  Emit_Movlw(ctx, label + " & 255");
  Emit_Movwf(ctx, "DBG@ADDR");
  Emit_Movlw(ctx, label + " >> 8");
  Emit_Movwf(ctx, "DBG@ADDRH");
  Emit_Jump(ctx, handler);
  // The handler comes back here through DBG@ADDR.
  Emit_Asm_Line(ctx, label);
}

namespace {

// The assembler stops with `text` where `condition` holds.
void error_if(CompileContext& ctx, const std::string& condition, const std::string& text) {
  Emit_Asm_Line(ctx, "\tif " + condition);
  Emit_Asm_Line(ctx, "\terror \"" + text + "\"");
  Emit_Asm_Line(ctx, "\tendif");
}

// Since the last Org of the program's own, a statement has written lines
// after its line marker: code, where an Org past program memory leaves
// room for EEPROM data only.
bool statement_since_program_org(const CompileContext& ctx) {
  const auto& lines = ctx.buf.asmlist;
  bool written = false;
  for (size_t i = lines.size(); i-- > 0 && lines[i] != kProgramOrgStart;) {
    if (Is_Line_Marker(lines[i]) && written) return true;
    written = !Is_Line_Marker(lines[i]);
  }
  return false;
}

// Past program memory an Org of the program's own may place only what the
// device holds there: assembler text true when what o@rg began lies in
// its EEPROM, its ID locations or its configuration words; empty when
// the device describes none.
std::string within_data_memory(const CompileContext& ctx) {
  const auto& dev = ctx.dev;
  std::string regions;
  // From its first address to its last; `end` is where what was placed
  // ends ($, or one past the Org's own address where $ does not tell).
  const auto add = [&](int64_t first, int64_t last, const char* end = "$") {
    if (last < first || last <= 0) return;
    if (!regions.empty()) regions += " || ";
    regions += "((o@rg >= " + std::to_string(first) + ") && (" + end +
               " <= " + std::to_string(last + 1) + "))";
  };
  // Word-addressed parts: in the EEPROM space gpasm's $ after DE does not
  // count the bytes placed; the Org's address is judged there.
  if (dev.Eeprom_Size > 0)
    add(dev.Eeprom_Address, int64_t(dev.Eeprom_Address) + dev.Eeprom_Size - 1,
        Core_Target(ctx).byte_addressed ? "$" : "(o@rg + 1)");
  add(dev.Id_Start, dev.Id_End);
  add(dev.Config_Start, dev.Config_End);
  return regions;
}

// The code since the last Org ends below the last word of program memory:
// o@rg tells whose Org began it (none yet: the program's start). What an
// Org past program memory began lies, when no statement wrote code there,
// in the device's EEPROM, ID locations or configuration, and holds no
// statement's code otherwise.
void check_since_origin(CompileContext& ctx) {
  const int32_t size = ctx.dev.Program_Memory_Size;
  if (size <= 1) return;
  const std::string at_end = "($ >= " + std::to_string(size - 1) + ")";
  const std::string past = "(o@rg >= " + std::to_string(size) + ")";
  const bool code_past = statement_since_program_org(ctx);
  Emit_Asm_Line(ctx, "\tifndef o@rg");
  Emit_Asm_Line(ctx, "o@rg = -1");
  Emit_Asm_Line(ctx, "\tendif");
  error_if(ctx, "(o@rg >= 0) && (o@rg < " + std::to_string(size) + ") && " + at_end,
           kOrgPastEndText);
  if (code_past) error_if(ctx, past + " && " + at_end, kOrgOutsideMemoryText);
  if (!code_past) {
    const std::string regions = within_data_memory(ctx);
    error_if(ctx,
             "(o@rg >= " + std::to_string(size) + ") && ($ > o@rg)" +
                 (regions.empty() ? "" : " && !(" + regions + ")"),
             kOrgOutsideMemoryText);
  }
  error_if(ctx, "(o@rg < 0) && " + at_end, kProgramPastEndText);
}

}  // namespace

void Emit_Table_Past_End_Check(CompileContext& ctx, const std::string& end) {
  const int32_t words = ctx.dev.Program_Memory_Size;
  if (words <= 0) return;
  error_if(ctx, "(" + end + " > " + std::to_string(words) + ")", kTablePastEndText);
}

void Emit_Org_Forward(CompileContext& ctx, const std::string& address) {
  if (ctx.emit.Program_Org_Written) {
    check_since_origin(ctx);
    Emit_Asm_Line(ctx, kCompilerOrgStart);
  }
  Emit_Asm_Line(ctx, "\tOrg " + address);
  ctx.emit.Code_Moved_Up = true;
}

void Emit_Program_End_Check(CompileContext& ctx) {
  const int32_t size = ctx.dev.Program_Memory_Size;
  if (ctx.emit.Program_Org_Written) return check_since_origin(ctx);
  if (!ctx.emit.Code_Moved_Up || size <= 1) return;
  error_if(ctx, "($ >= " + std::to_string(size - 1) + ")", kProgramPastEndText);
}

bool Is_Org_Line(std::string_view line) {
  const auto [first, second] = Leading_Words(line);
  return first == "ORG" || (!first.empty() && second == "ORG");
}

void Emit_Program_Org(CompileContext& ctx, const std::string& line) {
  // Before the first, the code since the program's start: the count of
  // words used measures it, unless a guard left a gap.
  if (ctx.emit.Program_Org_Written) check_since_origin(ctx);
  else if (ctx.emit.Code_Moved_Up) Emit_Program_End_Check(ctx);
  Emit_Line_Marker(ctx);
  Emit_Asm_Line(ctx, line);
  Emit_Asm_Line(ctx, kProgramOrgStart);
  ctx.emit.Program_Org_Written = true;
}

namespace {
// The messages of Emit_Statement_Check.
constexpr Message kStatementChecks[] = {
    Message::Branch_Label_Other_Page,
    Message::Branch_Label_Too_Far,
    Message::Branch_Mnemonic_Too_Far,
    Message::Call_Label_Upper_Half_Page,
    Message::Past_First_64K_Program_Memory,
    Message::Constant_Address_Past_First_64K,
    Message::Edata_Holds_More_Bytes_Than_Eeprom,
    // Names only the assembler can tell about (state/symbol_tables.cpp).
    Message::Label_Only_In_Branch_Left_Out,
    Message::Duplicate_Label_Name_Found,
    Message::Duplicate_Label_Variable_Name_Found,
    // The CONFIG statement, or CONFIG lines, beside configuration the
    // assembler may keep with it (statements/device/device_level.cpp).
    Message::Config_Command_Beside_Config_Lines,
    Message::Config_Command_Beside_Config_Word,
    Message::Config_Lines_Beside_Config_Words,
    // A label between a skip and the clear it passes over (emit/line_writer.cpp).
    Message::Skip_Label_Page_Boundary,
    // The compiler's words among the program's lines run past a boundary.
    Message::Added_Words_Page_Boundary,
};
}  // namespace

void Emit_Statement_Check(CompileContext& ctx, const std::string& condition, Message message,
                          std::initializer_list<std::string_view> parts) {
  error_if(ctx, condition, Message_Text(message, parts));
}

std::string Pages_Differ(const CompileContext& ctx, const std::string& a, const std::string& b) {
  return pages_differ(ctx, a, b);
}

namespace {
constexpr std::string_view kRunLabel = "pr@";
}  // namespace

std::string Program_Run_Label_Name(uint32_t number) { return std::string(kRunLabel) + std::to_string(number); }

bool Is_Program_Run_Label(std::string_view line) {
  if (line.substr(0, kRunLabel.size()) != kRunLabel) return false;
  const std::string_view rest = line.substr(kRunLabel.size());
  return !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
}

void Select_Run_Page(CompileContext& ctx, const std::string& first, const std::string& here,
                     const std::string& beside) {
  if (!pages_tracked(ctx)) return;
  const auto& run = ctx.emit.Program_Run_Label;
  const BranchPath& path = Current_Branch_Path(ctx);
  const auto& at = ctx.emit.Program_Run_Path;
  const bool kept_here = at.size() <= path.size() && std::equal(at.begin(), at.end(), path.begin());
  if (run.empty() || ctx.emit.Macro_Body.open || !kept_here) {
    // No label every build keeps at the run's start: refused where the
    // words do run past a boundary.
    Emit_Statement_Check(ctx, pages_differ(ctx, first, here), Message::Added_Words_Page_Boundary, {beside});
    return;
  }
  Emit_Asm_Line(ctx, "\tif " + pages_differ(ctx, run, here));
  Emit_Asm_Line(ctx, "\tset@page " + run);
  Emit_Asm_Line(ctx, "\tendif");
  ctx.emit.Code_Page_Origin = run;
}

std::string Target_Before_Check(std::string_view target, uint32_t size) {
  std::string out;
  for (const char c : target) out += c == '$' ? "($ - " + std::to_string(size) + ")" : std::string(1, c);
  return out;
}

bool Is_Statement_Check(std::string_view text) {
  for (Message m : kStatementChecks)
    if (Message_Matches(m, text)) return true;
  return false;
}

void Emit_Table_Page_Guard(CompileContext& ctx, const std::string& count) {
  const std::string label = "so@lb" + std::to_string(ctx.counters.Label_Counter++);
  if (Core_Target(ctx).byte_addressed) {
    // Entries are two bytes, measured from the address after the jump; the
    // Org puts the jump two bytes before the boundary, the table on it.
    Emit_Asm_Line(ctx, "\tif (($ + 2) >> 8) != (($ + (" + count + " * 2)) >> 8)");
    Emit_Bra(ctx, label);
    Emit_Org_Forward(ctx, "((($ + 254) & 65280) - 2)");
  } else {
    Emit_Asm_Line(ctx, "\tif($ >> 8) != (($ + " + count + ") >> 8)");
    Emit_Goto(ctx, label);
    Emit_Org_Forward(ctx, "(($ + 255) & 65280)");
    Emit_Table_Past_End_Check(ctx, "($ + " + count + ")");
  }
  Emit_Asm_Line(ctx, label);
  Emit_Asm_Line(ctx, "\tendif");
}

void Emit_Align_512(CompileContext& ctx) {
  Emit_Asm_Line(ctx, "\tif(($ & 256) != 0)");
  Emit_Org_Forward(ctx, "(($ + 511) & 65024)");
  Emit_Table_Past_End_Check(ctx, "($ + 1)");
  Emit_Asm_Line(ctx, "\tendif");
}

}  // namespace kestra
