// The byte and bit steps of the typed moves: the byte copy, bits into and
// out of W, bit copies between registers, stores from W and the wide-W moves.
#include "target/core_target.h"
#include "state/context.h"
#include "state/device.h"
#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/instructions.h"
#include "emit/move_steps.h"
#include "front_end/operand_lookup.h"
#include "emit/typed_moves.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Text = const std::string&;

const CoreTarget& target(const Ctx& ctx) { return Core_Target(ctx); }
// The 16-bit core's access bank: registers every bank reaches.
bool access_bank(const Ctx& ctx) { return target(ctx).bank_select == BankSelect::Movlb; }

// Port registers are read-modify-write targets: a copy from one tests the
// source before it writes the destination.
bool is_port_register(const Ctx& ctx, Text name) {
  static const char* const kPorts[] = {"GPIO",  "PORTA", "PORTB", "PORTC", "PORTD",
                                       "PORTE", "PORTF", "PORTG", "PORTH"};
  static const char* const kLatches[] = {"LATA", "LATB", "LATC", "LATD",
                                         "LATE", "LATF", "LATG", "LATH"};
  for (const char* p : kPorts)
    if (name == p) return true;
  if (target(ctx).latches)
    for (const char* p : kLatches)
      if (name == p) return true;
  return false;
}

// Destination bit := source bit, both registers reachable in the selected
// bank. The short form sets the destination before it tests the source, so
// it serves only when the source is neither a port nor the destination's
// own byte.
void direct_bit_copy(Ctx& ctx, Text from, int s, Text to, int d, bool test_first) {
  if (test_first) {
    Emit_Btfsc_Nobank(ctx, from, s);
    Emit_Bsf_Nobank(ctx, to, d);
    Emit_Btfss_Nobank(ctx, from, s);
    Emit_Bcf_Nobank(ctx, to, d);
  } else {
    Emit_Bsf_Nobank(ctx, to, d);
    Emit_Btfss_Nobank(ctx, from, s);
    Emit_Bcf_Nobank(ctx, to, d);
  }
}

// One selection serves both registers: through `first`, unless it needs no
// bank, then through the other one.
void select_shared_bank(Ctx& ctx, Text first, Text second) {
  Select_Ram_Bank(ctx, Is_Unbanked_Register(ctx, first) ? second : first);
}

// Registers in different banks: the bit travels in STATUS bit 1 (DC).
void digit_carry_copy(Ctx& ctx, Text from, int s, Text to, int d) {
  Select_Ram_Bank(ctx, from);
  Emit_Clrdc(ctx);
  Emit_Btfsc_Nobank(ctx, from, s);
  Emit_Setdc(ctx);
  Select_Ram_Bank(ctx, to);
  Emit_Skpndc(ctx);
  Emit_Bsf_Nobank(ctx, to, d);
  Emit_Skpdc(ctx);
  Emit_Bcf_Nobank(ctx, to, d);
}

// 16-bit core, both registers banked: the same through explicit STATUS,1 lines.
void status_bit_copy_18(Ctx& ctx, Text from, int s, Text to, int d) {
  Select_Ram_Bank(ctx, from);
  Emit_Bcf_Nobank(ctx, "STATUS", 1);
  Emit_Btfsc_Nobank(ctx, from, s);
  Emit_Bsf_Nobank(ctx, "STATUS", 1);
  Select_Ram_Bank(ctx, to);
  Emit_Btfsc_Nobank(ctx, "STATUS", 1);
  Emit_Bsf_Nobank(ctx, to, d);
  Emit_Btfss_Nobank(ctx, "STATUS", 1);
  Emit_Bcf_Nobank(ctx, to, d);
}

// Bit 0 of a byte through the carry.
void carry_copy(Ctx& ctx, Text from, Text to, int d) {
  Emit_Rrf_W(ctx, from);
  Select_Ram_Bank(ctx, to);
  Emit_Skpnc(ctx);
  Emit_Bsf_Nobank(ctx, to, d);
  Emit_Skpc(ctx);
  Emit_Bcf_Nobank(ctx, to, d);
}

// Whether two addresses share the bank that one selection reaches.
bool same_bank(const Ctx& ctx, uint32_t a, uint32_t b) {
  switch (target(ctx).bank_select) {
    case BankSelect::FsrBits: return (a & 0xFFE0) == (b & 0xFFE0);
    case BankSelect::Movlb: return (a & 0xF00) == (b & 0xF00);
    case BankSelect::StatusBits: break;
  }
  return (a & 0xFF80) == (b & 0xFF80);
}

}  // namespace

// ---- shadows of the 12-bit core ------------------------------------------------

bool Is_Shadow_Register(const Ctx& ctx, Text name) {
  return target(ctx).direction_shadows && (name == "TRISA" || name == "TRISB" || name == "TRISIO" ||
                             name == "TRISC" || name == "OPTION_REG");
}

void Emit_Shadow_Follow_Up(Ctx& ctx, Text name) {
  if (!Is_Shadow_Register(ctx, name)) return;
  if (name == "OPTION_REG") return Emit_Option(ctx);
  if (name == "TRISA") return Emit_Tris(ctx, "PORTA");
  if (name == "TRISC") return Emit_Tris(ctx, "PORTC");
  Emit_Tris(ctx, "PORTB");  // TRISB, or TRISIO on devices with GPIO
}

void Emit_Shadow_Reload_Follow_Up(Ctx& ctx, Text name) {
  if (!Is_Shadow_Register(ctx, name)) return;
  Emit_Movfw(ctx, name);
  Emit_Shadow_Follow_Up(ctx, name);
}

// ---- byte copy -------------------------------------------------------------------

bool Movff_Writes(CompileContext& ctx, const std::string& to) {
  if (!target(ctx).has(Op::Movff)) return false;
  const auto reg = Register_Named(ctx, to);
  if (!reg) return true;
  // The assembler refuses these as its destination.
  for (const char* r : {"PCL", "TOSL", "TOSH", "TOSU"}) {
    const auto refused = Register_Named(ctx, r);
    if (refused && refused->address == reg->address) return false;
  }
  return true;
}

void Move_Byte_To_Byte(Ctx& ctx, Text from, Text to) {
  if (Variable_Address(ctx, from) == Variable_Address(ctx, to)) return Emit_Movf_F(ctx, from);
  if (Movff_Writes(ctx, to)) return Emit_Movff(ctx, from, to);
  Emit_Movfw(ctx, from);
  Emit_Movwf(ctx, to);
  Emit_Shadow_Follow_Up(ctx, to);
}

// ---- bits ------------------------------------------------------------------------

void Move_Bit_To_W(Ctx& ctx, Text from, int from_bit) {
  // Clrw would itself set the zero flag it is about to read.
  if (from == "STATUS" && from_bit == 2) {
    Emit_Btfsc_Nobank(ctx, "STATUS", 2);
    Emit_Movlw(ctx, "1");
    Emit_Btfss_Nobank(ctx, "STATUS", 2);
    Emit_Clrw(ctx);
    return;
  }
  Emit_Clrw(ctx);
  Emit_Btfsc(ctx, from, from_bit);
  Emit_Movlw(ctx, "1");
}

void Move_Bit_To_Bit(Ctx& ctx, Text from, int s, Text to, int d) {
  const uint32_t a = Variable_Address(ctx, from), b = Variable_Address(ctx, to);
  const bool test_first = is_port_register(ctx, from) || a == b;
  const bool from_unbanked = Is_Unbanked_Register(ctx, from);
  if (same_bank(ctx, a, b)) {
    select_shared_bank(ctx, to, from);
    direct_bit_copy(ctx, from, s, to, d, test_first);
  } else if (from_unbanked) {
    Select_Ram_Bank(ctx, to);
    direct_bit_copy(ctx, from, s, to, d, test_first);
  } else if (!access_bank(ctx)) {
    digit_carry_copy(ctx, from, s, to, d);
  } else if (!Is_Unbanked_Register(ctx, to)) {
    status_bit_copy_18(ctx, from, s, to, d);
  } else {
    Select_Ram_Bank(ctx, from);
    direct_bit_copy(ctx, from, s, to, d, test_first);
  }
  Emit_Shadow_Reload_Follow_Up(ctx, to);
}

void Move_Byte_To_Bit(Ctx& ctx, Text from, Text to, int d) {
  const uint32_t a = Variable_Address(ctx, from), b = Variable_Address(ctx, to);
  const bool test_first = is_port_register(ctx, from) || a == b;
  const bool from_unbanked = Is_Unbanked_Register(ctx, from);
  if (same_bank(ctx, a, b)) {
    select_shared_bank(ctx, from, to);
    direct_bit_copy(ctx, from, 0, to, d, test_first);
  } else if (access_bank(ctx) && from_unbanked) {
    Select_Ram_Bank(ctx, to);
    direct_bit_copy(ctx, from, 0, to, d, test_first);
  } else if (access_bank(ctx) && Is_Unbanked_Register(ctx, to)) {
    Select_Ram_Bank(ctx, from);
    direct_bit_copy(ctx, from, 0, to, d, test_first);
  } else {
    carry_copy(ctx, from, to, d);
  }
  Emit_Shadow_Reload_Follow_Up(ctx, to);
}

// ---- stores from W -------------------------------------------------------------

void Store_W_To_Byte(Ctx& ctx, Text var) {
  Emit_Movwf(ctx, var);
  Emit_Shadow_Follow_Up(ctx, var);
}

void Store_W_To_Bit(Ctx& ctx, Text var, int bit) {
  Select_Ram_Bank(ctx, var);
  if (target(ctx).w_register) {
    // W stays as it was.
    Emit_Btfsc_Nobank(ctx, "WREG", 0);
    Emit_Bsf_Nobank(ctx, var, bit);
    Emit_Btfss_Nobank(ctx, "WREG", 0);
    Emit_Bcf_Nobank(ctx, var, bit);
    return;
  }
  // W is left 0 or 1.
  Emit_Andlw(ctx, "1");
  Emit_Skpnz(ctx);
  Emit_Bcf_Nobank(ctx, var, bit);
  Emit_Skpz(ctx);
  Emit_Bsf_Nobank(ctx, var, bit);
  Emit_Shadow_Reload_Follow_Up(ctx, var);
}

void Store_W_To_Word(Ctx& ctx, Text var) {
  Emit_Clrf(ctx, Byte_Part_Name(var, 1));
  Emit_Movwf(ctx, var);
}

void Store_W_To_Dword(Ctx& ctx, Text var) {
  for (int n = 3; n >= 1; --n) Emit_Clrf(ctx, Byte_Part_Name(var, n));
  Emit_Movwf(ctx, var);
}

// ---- wide W --------------------------------------------------------------------

void Store_Wide_W_To_Word(Ctx& ctx, Text acc, Text var) {
  Store_W_To_Byte(ctx, var);
  Move_Byte_To_Byte(ctx, Byte_Part_Name(acc, 1), Byte_Part_Name(var, 1));
}

void Store_Wide_W_To_Dword(Ctx& ctx, Text acc, Text var) {
  Store_W_To_Byte(ctx, var);
  for (int n = 1; n <= 3; ++n) Move_Byte_To_Byte(ctx, Byte_Part_Name(acc, n), Byte_Part_Name(var, n));
}

void Store_Wide_W_To_Dword_Zero_Extend(Ctx& ctx, Text acc, Text var) {
  Store_W_To_Byte(ctx, var);
  Move_Byte_To_Byte(ctx, Byte_Part_Name(acc, 1), Byte_Part_Name(var, 1));
  Load_Const_To_Byte(ctx, "0", Byte_Part_Name(var, 2));
  Load_Const_To_Byte(ctx, "0", Byte_Part_Name(var, 3));
}

void Load_Word_To_Wide_W(Ctx& ctx, Text var, Text acc) {
  Move_Byte_To_Byte(ctx, Byte_Part_Name(var, 1), Byte_Part_Name(acc, 1));
  Emit_Movfw(ctx, var);
}

void Load_Dword_To_Wide_W(Ctx& ctx, Text var, Text acc) {
  for (int n = 3; n >= 1; --n) Move_Byte_To_Byte(ctx, Byte_Part_Name(var, n), Byte_Part_Name(acc, n));
  Emit_Movfw(ctx, var);
}

}  // namespace kestra
