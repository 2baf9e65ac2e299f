#include "emit/bank_select.h"

#include <algorithm>

#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/emitter_state.h"
#include "state/messages.h"
#include "state/source_state.h"

#include "target/core_target.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "emit/emitter_reset.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "emit/instructions.h"
#include "emit/line_writer.h"
#include "front_end/operand_lookup.h"
#include "target/ram_layout.h"

namespace kestra {

namespace {

// The 14-bit core registers that are mirrored in every bank.
bool is_core_register_14(const std::string& name) {
  return name == "INDF" || name == "FSR" || name == "STATUS" || name == "PCLATH" ||
         name == "INTCON" || name == "PCL";
}

void write_bank_line(CompileContext& ctx, int32_t bank) {
  Emit_Asm_Line(ctx, std::string(kRamBank) + " = " + std::to_string(bank));
}

// The bank of address a; name only names it in the error.
void select_bank(CompileContext& ctx, uint32_t a, const std::string& name);

// A bank switch to `target` about to be written. Right after a program's
// skip it goes in front of the skip, where the skip's register allows.
class SwitchBeforeSkip {
 public:
  SwitchBeforeSkip(CompileContext& ctx, int32_t target) : before_(ctx, InFront::BankSwitch) {
    if (!before_.moves()) return;
    const auto& skip = before_.skip();
    // In front of a chain of skips the switch reaches each one's register
    // (in its bank or through a mirror of it there).
    std::string missed;
    for (const auto& c : skip.chain)
      if (!c.any_bank && !(c.known && Bank_Shows(ctx.dev, c.address, target))) missed = c.reg;
    if (!Skip_Reaches_Register(ctx, skip, target)) missed = skip.reg;
    if (!missed.empty()) Report_Arranged_Error(ctx, Message::Bank_Switch_Between_Skip, {missed});
  }

 private:
  BeforeProgramSkip before_;
};

}  // namespace

bool Ram_Range_In_One_Bank(const DeviceState& dev, uint32_t start, uint32_t end) {
  for (int k = 0; k < 4; ++k)
    if (start >= uint32_t(dev.Bank_Start[k]) && end <= uint32_t(dev.Bank_End[k])) return true;
  return false;
}

bool Ram_Run_In_Bank_Window(const DeviceState& dev, uint32_t start, uint32_t end) {
  const CoreTarget& core = Core_Target(dev);
  for (uint32_t a = start; a <= end; ++a)
    if (core.bank_of(a) != core.bank_of(start) || Data_Byte_At(dev, a).what != DataBehind::Ram)
      return false;
  return true;
}

// Mirrors the 14-bit library's find@address step by step: PP6H:PP6 holds
// the array's low address byte plus the offset (the call site marks an
// array above 255 on a four-bank device, which starts the routine at bank
// 2), each gap is added to PP6 (with its carry into PP6H where the routine
// keeps it), FSR gets PP6 and IRP the half.
uint32_t Library_Array_Byte_Address(const DeviceState& dev, uint32_t start, uint32_t offset) {
  const BankSelect select = Core_Target(dev).bank_select;
  if (select == BankSelect::Movlb) return start + offset;
  if (select == BankSelect::FsrBits) {
    uint32_t a = Past_Reserved_Ram(dev, start);
    for (uint32_t j = 0; j < offset; ++j) a = Past_Reserved_Ram(dev, a + 1);
    return a;
  }
  auto end = [&](int k) { return uint32_t(dev.Bank_End[k]); };
  auto gap = [&](int k) { return uint32_t(dev.Bank_Start[k]) - end(k - 1) - 1; };
  const int banks = dev.Ram_Banks;
  uint32_t pp6 = ((start & 255) + offset) & 255, pp6h = ((start & 255) + offset) >> 8;
  bool irp = false;
  auto below = [&](uint32_t limit) { return pp6h * 256 + pp6 < limit; };
  auto add = [&](uint32_t g, bool carry) {
    const uint32_t sum = pp6 + (g & 255);
    pp6 = sum & 255;
    if (carry && sum > 255) pp6h = (pp6h + 1) & 255;
  };
  const bool bank_1_start = (start & 128) != 0;
  if (banks >= 4 && start > 255) {
    irp = true;
    pp6h = (pp6h + 1) & 255;
    if (!below(end(2) + 1)) add(gap(3), false);
  } else if (banks == 2) {
    if (!below(end(0) + 1) && !bank_1_start) add(gap(1), false);
  } else if (banks >= 3) {
    if (!below(end(0) + 1) && !bank_1_start) add(gap(1), true);
    if (!below(end(1) + 1)) {
      irp = true;
      add(gap(2), banks >= 4);
    }
    if (banks >= 4 && !below(end(2) + 1)) add(gap(3), false);
  }
  return (irp ? 256 : 0) + pp6;
}

bool Is_Unbanked_Register(CompileContext& ctx, const std::string& name) {
  const uint32_t a = Variable_Address(ctx, name);
  if (Is_Unbanked_Address(ctx, a)) return true;
  if (Core_Target(ctx).bank_select != BankSelect::StatusBits) return false;
  if (ctx.settings.Bank_Select_Switch == 1 && (a & 0x7F) >= 0x70 && a <= 0x1FF) return true;
  return is_core_register_14(name);
}

void Select_Ram_Bank(CompileContext& ctx, const std::string& name) {
  if (Is_Unbanked_Register(ctx, name)) return;
  select_bank(ctx, Variable_Address(ctx, name), name);
}

bool Is_Unbanked_Address(const CompileContext& ctx, uint32_t a) {
  // The 14-bit selection writes a bank for every address but the core
  // registers and, by DECLARE, the top of each bank (Is_Unbanked_Register).
  return Core_Target(ctx).bank_select != BankSelect::StatusBits && Every_Bank_Reaches(ctx.dev, a);
}

void Select_Ram_Bank_Of_Address(CompileContext& ctx, uint32_t a) {
  if (!Is_Unbanked_Address(ctx, a)) select_bank(ctx, a, std::to_string(a));
}

namespace {

void select_bank(CompileContext& ctx, uint32_t a, const std::string& name) {
  auto& bank = ctx.emit.Current_Ram_Bank;
  const int32_t old = bank;
  const bool unknown = old == kRamBankUnknown;

  if (Core_Target(ctx).bank_select == BankSelect::Movlb) {
    if (!Is_Unbanked_Address(ctx, a) && (unknown || (a >> 8) != uint32_t(old))) {
      const int32_t n = int32_t(a >> 8);
      const SwitchBeforeSkip before(ctx, n);
      Emit_Movlb(ctx, std::to_string(n));
      bank = n;
      write_bank_line(ctx, n);
    }
    return;
  }

  const int32_t target = Core_Target(ctx).bank_of(a);
  if (target != 0 && target > ctx.dev.Actual_Banks) {
    // The device cannot select that bank: any code written here would reach
    // whatever bank happens to be selected.
    Report_Error(ctx, Message::Variable_Lies_Ram_Bank_Which_Device, {name, std::to_string(target)});
    return;
  }
  if (target == old) return;
  const SwitchBeforeSkip before(ctx, target);
  // Bit 5 first, then bit 6; only the bits that differ are written (both
  // from an unknown bank, bit 6 where the device has it).
  const std::string reg = Core_Target(ctx).bank_bits_register();
  if (unknown || ((target ^ old) & 1)) {
    if (target & 1) Emit_Bsf_Nobank(ctx, reg, 5);
    else Emit_Bcf_Nobank(ctx, reg, 5);
  }
  if (unknown ? ctx.dev.Actual_Banks >= 2 : ((target ^ old) & 2) != 0) {
    if (target & 2) Emit_Bsf_Nobank(ctx, reg, 6);
    else Emit_Bcf_Nobank(ctx, reg, 6);
  }
  bank = target;
  write_bank_line(ctx, target);
}

}  // namespace

void Reset_Ram_Bank(CompileContext& ctx) {
  auto& bank = ctx.emit.Current_Ram_Bank;
  const int32_t old = bank;
  if (old == 0) return;
  const SwitchBeforeSkip before(ctx, 0);
  // An unknown bank has both bits to clear.
  const int32_t bits = old == kRamBankUnknown ? 3 : old;
  if (Core_Target(ctx).bank_select == BankSelect::Movlb) {
    if (old != 0) Emit_Movlb(ctx, "0");
  } else {
    const std::string reg = Core_Target(ctx).bank_bits_register();
    if (bits & 1) Emit_Bcf_Nobank(ctx, reg, 5);
    if (ctx.dev.Actual_Banks >= 2 && (bits & 2)) Emit_Bcf_Nobank(ctx, reg, 6);
  }
  bank = 0;
  if (old != 0) write_bank_line(ctx, 0);
}

void Before_Register_Write(CompileContext& ctx, const std::string& reg) {
  const auto r = Register_Named(ctx, reg);
  if (!r) return;
  std::string pcl = "PCL";
  const auto p = Find_Variable(ctx, false, pcl);
  if (p && Reaches_Same_Byte(ctx.dev, r->address, p->address)) Reset_Ram_Bank(ctx);
}

void After_Register_Write(CompileContext& ctx, const std::string& reg, std::optional<int> bit) {
  const auto r = Register_Named(ctx, reg);
  if (!r) return;
  const char* bits = Core_Target(ctx).bank_bits_register();
  std::string name = *bits ? bits : "BSR";
  const auto b = Find_Variable(ctx, false, name);
  if (!b || !Reaches_Same_Byte(ctx.dev, r->address, b->address)) return;
  if (*bits && bit && *bit != 5 && *bit != 6) return;
  ctx.emit.Current_Ram_Bank = kRamBankUnknown;
}

void Ram_Bank_After_Label(CompileContext& ctx, bool reset) {
  auto& bank = ctx.emit.Current_Ram_Bank;
  if (reset) Reset_Ram_Bank(ctx);
  else if (bank != 0) bank = kRamBankUnknown;
}

void Note_Program_Skip(CompileContext& ctx, const std::string& reg, std::optional<size_t> first,
                       bool bank_selected) {
  auto& skip = ctx.emit.Program_Skip;
  // A skip that is the instruction the one before passes over: in a chain.
  EmitterState::ProgramSkip prior = std::move(skip);
  const bool passed_over = prior.passed_by != 0 && prior.passed_by + 1 == ctx.emit.Lines_Written &&
                           prior.path == Current_Branch_Path(ctx);
  const bool chained = passed_over && !first;
  skip = {};
  skip.pending = true;
  skip.at = first ? *first : ctx.buf.asmlist.empty() ? 0 : ctx.buf.asmlist.size() - 1;
  if (chained) {
    skip.at = prior.at;
    skip.chain = std::move(prior.chain);
    skip.chain.push_back({prior.reg, prior.known, prior.any_bank, prior.address});
    skip.chain_label = prior.chain_label || prior.label;
  }
  // SKIP that the skip before it passes over: its page selection went in
  // front of that one, and nothing more goes between the two.
  if (passed_over && first) skip.chain_label = true;
  skip.reg = reg;
  skip.text = ctx.emit.Last_Line;
  const auto& ids = ctx.buf.asm_ids;
  if (ctx.drv.Compile_Pass == 4 && !first && !ids.empty() && ids.size() == ctx.buf.asmlist.size())
    skip.id = ids.back();
  const auto& included = ctx.emit.Included_Line;
  skip.source_line = included ? uint64_t(included->source_line) + 1 : uint64_t(ctx.Current_Line_Number) + 1;
  skip.source_file = included ? included->source_file : ctx.Current_File_Name;
  if (included)
    skip.where = "line " + std::to_string(included->line) + " of " +
                 included->path.substr(included->path.find_last_of('/') + 1);
  skip.path = Current_Branch_Path(ctx);
  // SKIP tests no register.
  skip.jumps = skip.any_bank = reg.empty();
  if (const auto r = Register_Named(ctx, reg)) {
    skip.known = true;
    skip.address = r->address;
    skip.any_bank = r->unbanked;
  }
  skip.bank = ctx.emit.Current_Ram_Bank;
  skip.bank_given = bank_selected && skip.bank != kRamBankUnknown;
}

bool Skip_Reaches_Register(const CompileContext& ctx, const EmitterState::ProgramSkip& skip,
                           int32_t bank) {
  return skip.any_bank || (skip.known && Bank_Shows(ctx.dev, skip.address, bank));
}

BeforeProgramSkip::BeforeProgramSkip(CompileContext& ctx, InFront what)
    : ctx_(ctx), skip_(ctx.emit.Program_Skip), first_(ctx.buf.asmlist.size()), what_(what) {
  auto& skip = ctx.emit.Program_Skip;
  const bool near = what == InFront::NearPageSelection;
  moves_ = skip.pending && (!skip.label || near) && (!skip.chain_label || near) &&
           skip.path == Current_Branch_Path(ctx) && !(what != InFront::BankSwitch && skip.jumps);
  // Lines in front of the skip are not what it passes over.
  if (moves_) {
    skip.pending = false;
    ++ctx.emit.Writing_In_Front;
  }
  else
    Name_Skip_Cause(ctx, what == InFront::BankSwitch ? "the bank switch" : "the page selection");
}

// The pass-4 lines from `first_` on are moved in front of the skip.
BeforeProgramSkip::~BeforeProgramSkip() {
  if (!moves_) return;
  --ctx_.emit.Writing_In_Front;
  auto& lines = ctx_.buf.asmlist;
  if (ctx_.drv.Compile_Pass == 4 && skip_.at <= first_ && first_ <= lines.size())
    skip_.at += Move_Asm_Lines_In_Front(ctx_, skip_.at, first_);
  // The skip now runs in the switch's bank, which judged its register.
  if (what_ == InFront::BankSwitch) skip_.bank_given = false;
  ctx_.emit.Program_Skip = skip_;
}

std::optional<NamedRegister> Register_Named(CompileContext& ctx, const std::string& reg) {
  if (reg.empty()) return std::nullopt;
  std::string probe = reg;
  const auto o = Find_Variable(ctx, false, probe);
  // An address in any of the assembler's spellings (".3", "H'3'", "1+2").
  const auto number = o ? std::nullopt : Program_Text_Value(ctx, reg);
  if (!o && !number) return std::nullopt;
  const uint32_t a = o ? o->address : *number;
  // By the address, however the program wrote it: the device has the
  // register in every bank (STATUS, a common RAM byte), or the bank
  // selection leaves it alone.
  const bool unbanked =
      Every_Bank_Reaches(ctx.dev, a) || Is_Unbanked_Register(ctx, o ? probe : std::to_string(a));
  return NamedRegister{a, unbanked, o.has_value()};
}

void Undo_Ram_Bank_Switch(CompileContext& ctx) {
  if (ctx.emit.Current_Ram_Bank != kRamBankUnknown) Reset_Ram_Bank(ctx);
}

void Ram_Bank_At_Interrupt_Entry(CompileContext& ctx) {
  auto& bank = ctx.emit.Current_Ram_Bank;
  if (Core_Target(ctx).context_save == ContextSave::ShadowRegisters) {
    bank = kRamBankUnknown;
    return;
  }
  // The library's entry has cleared STATUS; code that falls through
  // clears its bank bits here, before the label.
  Reset_Ram_Bank(ctx);
}

void Select_Indirect_Bank(CompileContext& ctx, const std::string& name) {
  const uint32_t a = Variable_Address(ctx, name);
  ctx.emit.Current_Ram_Bank = int32_t((a >> 5) & 3);
  write_bank_line(ctx, ctx.emit.Current_Ram_Bank);
}

}  // namespace kestra
