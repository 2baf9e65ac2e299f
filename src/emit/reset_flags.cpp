#include "emit/reset_flags.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/line_writer.h"
#include "emit/typed_moves.h"
#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {

namespace {

// The copy, declared on first use; its record gives the address.
Operand copy_operand(CompileContext& ctx, size_t i, Kind k, int bit) {
  std::string name = Reset_Flags_Copy(i);
  Declare_System_Variable(ctx, name);
  const auto found = Find_Variable(ctx, false, name);
  Operand o{k, Reset_Flags_Copy(i), bit};
  if (found) o.address = found->address;
  return o;
}

// The register's own name (STATUS, RCON), for the moves.
std::string register_name(CompileContext& ctx, uint32_t address) {
  for (const auto& r : ctx.dev.Hardware_Registers) {
    std::string name = r.name;
    const auto o = Find_Variable(ctx, false, name);
    if (o && o->kind == Kind::BYTE && o->address == address) return r.name;
  }
  return std::to_string(address);
}

}  // namespace

std::string Reset_Flags_Copy(size_t i) { return "RST@FLG" + std::to_string(i); }

Operand Read_Reset_Flags(CompileContext& ctx, const Operand& o) {
  if (ctx.settings.Watchdog_Enabled == 0 || (o.kind != Kind::BYTE && o.kind != Kind::BIT)) return o;
  const auto r = Register_Named(ctx, o.name);
  if (!r) return o;
  const auto& flags = ctx.dev.Reset_Flags;
  for (size_t i = 0; i < flags.size(); ++i) {
    if (!Reaches_Same_Byte(ctx.dev, r->address, flags[i].address)) continue;
    const bool whole = o.kind == Kind::BYTE;
    if (!whole && (o.bit < 0 || o.bit > 7 || !(flags[i].bits >> o.bit & 1))) return o;
    ctx.lib.Reset_Flags_Read = true;
    if (!ctx.lib.Reset_Flags_Copied) return o;
    const Operand copy = copy_operand(ctx, i, o.kind, o.bit);
    if (whole) {
      // copy := copy XOR ((register XOR copy) AND NOT flags): the other
      // bits as they stand now, TO and PD as they were.
      Emit_Movfw(ctx, o.name);
      Emit_Xorwf_W(ctx, copy.name);
      Emit_Andlw(ctx, std::to_string(~flags[i].bits & 255));
      Emit_Xorwf_F(ctx, copy.name);
    }
    return copy;
  }
  return o;
}

bool Refreshes_Reset_Flags(const CompileContext& ctx, Op op) {
  return ctx.lib.Reset_Flags_Copied && (op != Op::Sleep || !Core_Target(ctx).wakes_through_reset);
}

bool Reset_Flags_Copy_At(CompileContext& ctx, uint32_t address) {
  if (!ctx.lib.Reset_Flags_Copied) return false;
  for (size_t i = 0; i < ctx.dev.Reset_Flags.size(); ++i) {
    std::string name = Reset_Flags_Copy(i);
    const auto found = Search_Variable_Table(ctx, name);
    if (found && found->address == address) return true;
  }
  return false;
}

namespace {

// Whether an access to the copy at `copy` in bank `bank` reaches it: the
// same byte, or a mirror of it.
bool copy_in_bank(const DeviceState& dev, uint32_t copy, uint32_t bank) {
  const uint32_t size = Core_Target(dev).bank_size;
  const uint32_t a = bank * size + copy % size;
  const DataByte at = Data_Byte_At(dev, a), own = Data_Byte_At(dev, copy);
  return a == copy || (at.what == DataBehind::Ram && own.what == DataBehind::Ram && at.byte == own.byte);
}

// The copy taken from a bank the compiler does not know, where not every
// bank reaches it: the bank bits tested one by one, and where the bank
// selected does not reach it, bits flipped to one that does and back, so
// that W, the flags, FSR and the bank stay as they were. Each jump selects
// its page first.
class AnyBankCopy {
 public:
  AnyBankCopy(CompileContext& ctx, uint32_t copy, std::function<void()> body)
      : ctx_(ctx), copy_(copy), body_(std::move(body)), reg_(Core_Target(ctx).bank_bits_register()) {
    const uint32_t banks = uint32_t(std::max(ctx.dev.Actual_Banks, 0)) + 1;
    bits_ = banks > 2 ? 2 : 1;
    std::vector<uint32_t> all;
    for (uint32_t p = 0; p < banks && p < 4; ++p) all.push_back(p);
    end_ = label();
    // Its own jumps select pages: where they run past a boundary, the
    // page the program's lines found is selected again after them.
    const bool paged = Code_Pages_Tracked(ctx_);
    const std::string start = end_ + "s";
    if (paged) {
      if (ctx_.emit.Macro_Body.open) Emit_Asm_Line(ctx_, "\tlocal " + start);
      Emit_Asm_Line(ctx_, start);
    }
    write(all, 0, 0);
    if (paged) Emit_Asm_Line(ctx_, "\tset@page " + end_);
    Emit_Asm_Line(ctx_, end_);
    if (paged) Select_Run_Page(ctx_, start, end_, "SLEEP or CLRWDT");
  }

 private:
  // A label of its own; inside a macro's body local to each use.
  std::string label() {
    std::string name = Next_Label_Name(ctx_, "rf@lb");
    if (ctx_.emit.Macro_Body.open) Emit_Asm_Line(ctx_, "\tlocal " + name);
    return name;
  }

  void jump(const std::string& to) {
    if (Code_Pages_Tracked(ctx_)) Emit_Asm_Line(ctx_, "\tset@page " + to);
    Emit_Goto(ctx_, to);
  }

  // The bank bits in `flip` changed from `values`.
  void flip_bits(uint32_t flip, uint32_t values) {
    for (int b = 0; b < bits_; ++b)
      if (flip >> b & 1)
        Emit_Asm_Line(ctx_, std::string((values >> b & 1) ? "\tBcf " : "\tBsf ") + reg_ + "," + std::to_string(5 + b));
  }

  // The banks `banks` may be selected; the bits in `tested` hold `values`.
  void write(const std::vector<uint32_t>& banks, uint32_t tested, uint32_t values) {
    auto reached = [&](uint32_t flip) {
      return std::ranges::all_of(banks, [&](uint32_t p) { return copy_in_bank(ctx_.dev, copy_, p ^ flip); });
    };
    for (uint32_t flip = 0; flip < (1u << bits_); ++flip) {
      if ((flip & ~tested) != 0 || !reached(flip)) continue;
      flip_bits(flip, values);
      body_();
      return flip_bits(flip, values ^ flip);
    }
    int b = 0;
    while (tested >> b & 1) ++b;
    std::vector<uint32_t> clear, set;
    for (uint32_t p : banks) (p >> b & 1 ? set : clear).push_back(p);
    const std::string when_set = label();
    if (Code_Pages_Tracked(ctx_)) Emit_Asm_Line(ctx_, "\tset@page " + when_set);
    Emit_Asm_Line(ctx_, "\tBtfsc " + reg_ + "," + std::to_string(5 + b));
    Emit_Goto(ctx_, when_set);
    write(clear, tested | 1u << b, values);
    jump(end_);
    Emit_Asm_Line(ctx_, when_set);
    write(set, tested | 1u << b, values | 1u << b);
  }

  CompileContext& ctx_;
  uint32_t copy_;
  std::function<void()> body_;
  std::string reg_;
  std::string end_;
  int bits_ = 1;
};

}  // namespace

void Refresh_Reset_Flags(CompileContext& ctx, bool program_text) {
  const bool added = std::exchange(ctx.emit.Added_Lines, true);
  const auto& flags = ctx.dev.Reset_Flags;
  for (size_t i = 0; i < flags.size(); ++i) {
    const Operand copy = copy_operand(ctx, i, Kind::BYTE, 0);
    const std::string reg = register_name(ctx, flags[i].address);
    if (Core_Target(ctx).has(Op::Movff)) {
      Emit_Asm_Line(ctx, "\tMovff " + reg + "," + copy.name);
      continue;
    }
    auto bits = [&, bits = flags[i].bits] {
      for (int bit = 0; bit < 8; ++bit) {
        if (!(bits >> bit & 1)) continue;
        const std::string b = "," + std::to_string(bit);
        Emit_Asm_Line(ctx, "\tBcf " + copy.name + b);
        Emit_Asm_Line(ctx, "\tBtfsc " + reg + b);
        Emit_Asm_Line(ctx, "\tBsf " + copy.name + b);
      }
    };
    if (Every_Bank_Reaches(ctx.dev, copy.address)) {
      bits();
    } else if (!program_text) {
      Select_Ram_Bank(ctx, copy.name);
      bits();
    } else {
      AnyBankCopy(ctx, copy.address, bits);
    }
  }
  ctx.emit.Added_Lines = added;
}

}  // namespace kestra
