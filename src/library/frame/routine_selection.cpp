/*
 * Decides which library routine blocks get written and gives their text register addresses and
 * bank switches. Requests gather in the request flags and in marks kept by the selection object,
 * and a block's selector is tested against both together with the settings. While a block is being
 * written, register names are resolved through the device's variable table, and a caller-held bank
 * number follows the emitted code so that only needed bank changes are written.
 */
#include "library/frame/routine_selection.h"

#include <cctype>
#include <optional>

#include "emit/bank_select.h"
#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "target/pin_direction.h"

namespace kestra {

RoutineWriter::RoutineWriter(CompileContext& c, LibraryFile& f)
    : RoutineText(f, Core_Target(c)), RoutineSelection(c, c.requests) {}

// `r` must not be empty: an empty routine is no mark, so flag() would index the table at -1.
// selected() and request_all() test for that first.
bool RoutineSelection::requested(Routine r) const {
  return r.is_mark() ? marks_[size_t(r.mark())] : need.*r.flag() != 0;
}

void RoutineSelection::request(Routine r) {
  if (r.is_mark())
    marks_[size_t(r.mark())] = true;
  else
    need.*r.flag() = 1;
}

// A selector without a routine passes the first test, so its variant alone decides. An Lcd_Type
// other than 0 or 1 selects neither display form.
bool RoutineSelection::selected(const BlockSelector& s) const {
  if (!s.routine.empty() && !requested(s.routine)) return false;
  const auto& settings = ctx.settings;
  switch (s.variant) {
    case Variant::Any: return true;
    case Variant::Alphanumeric_Lcd: return settings.Lcd_Type == 0;
    case Variant::Graphic_Lcd: return settings.Lcd_Type == 1;
    case Variant::Unsigned_Dword_Terms: return settings.Signed_Dword_Terms == 0;
    case Variant::Signed_Dword_Terms: return settings.Signed_Dword_Terms != 0;
    case Variant::Xout_Translate: return settings.Xout_Translate != 0;
  }
  return false;
}

bool Glcd_Font_On_Hardware_Bus(const CompileContext& ctx) {
  const auto& s = ctx.settings;
  return ctx.requests.Hbus_Used == 1 && s.Sda_Port == "PORTC" && s.Scl_Port == "PORTC" &&
         s.Scl_Bit == 3 && s.Sda_Bit == 4 && ctx.dev.Mssp_Type == 2;
}

void Graphic_Print_Requests(const CompileContext& ctx, LibraryRequestFlags& need) {
  if (need.Need_PRINT == 0 || ctx.settings.Lcd_Type != 1) return;
  // One font source is chosen, the internal table ahead of either bus. Flags are only set here, so
  // requests made elsewhere stay.
  if (ctx.settings.Internal_Font == 1) need.Need_CREAD = 1;
  else if (Glcd_Font_On_Hardware_Bus(ctx)) need.Need_HBUSIN = need.Need_HBUSOUT = 1;
  else need.Need_BUSIN = need.Need_BUSOUT = 1;
  if (ctx.lib.Glcd_Effects_Used) need.Need_LCD_READBYTE = 1;
}

void Setting_Requests(const CompileContext& ctx, LibraryRequestFlags& need) {
  if (ctx.settings.Hserial_Parity_Declared()) need.Need_hs_par = 1;
}

std::string RoutineWriter::address_of(const std::string& name) {
  std::string n = name;
  return Find_Variable(ctx, false, n) ? std::to_string(Variable_Address(ctx, name)) : name;
}

RoutineWriter::Direction RoutineWriter::direction_of(const std::string& port) {
  const bool number = !port.empty() && std::isdigit(static_cast<unsigned char>(port[0]));
  std::string name = port;
  std::optional<uint32_t> at;
  if (number) at = uint32_t(std::stoul(port));
  else if (Find_Variable(ctx, false, name)) at = Variable_Address(ctx, port);
  // `tris` can hold a value only when `at` does, so the tests of `tris` below also guard each
  // `*at`.
  const std::optional<uint32_t> tris = at ? Direction_Register(ctx.dev, *at) : std::nullopt;
  switch (core.pin_direction) {
    case PinDirection::TrisInstruction: return {port, kNoBank};
    case PinDirection::PointerStep:
      // The 16-bit routines' own form where it holds: their text stays.
      if (!tris || *tris == *at + 18)
        return {number ? std::to_string(*at + 18) : port + " + 18", kNoBank};
      return {std::to_string(*tris), kNoBank};
    case PinDirection::FsrStep: break;
  }
  // With 128-byte banks, a port at 6 and its register at 134 share the same low seven bits, so the
  // port's operand reaches the register once bank 1 is selected.
  if (!tris || (core.bank_of(*at) == 0 && *tris == *at + core.bank_size)) return {port, 1};
  return {std::to_string(*tris), bank_needed(*tris)};
}

uint32_t RoutineWriter::direction_address(const std::string& port) {
  if (const auto tris = Direction_Register(ctx.dev, Variable_Address(ctx, port))) return *tris;
  return Variable_Address(ctx, Port_Tris_Name(ctx, port));
}

int RoutineWriter::bank_needed(uint32_t address) const {
  // Tested first, since bank_of() would name a bank and cause a needless switch.
  if (Is_Unbanked_Address(ctx, address)) return kNoBank;
  return core.bank_of(address);
}

void RoutineWriter::select_bank(int& at, int to) {
  if (to == kNoBank || to == at) return;
  if (core.bank_select == BankSelect::Movlb) {
    ins("movlb " + std::to_string(to));
  } else {
    const std::string bits = reg(core.bank_bits_register());
    // From bank 1 to 2 both bits differ: bcf 5, bsf 6. From 1 to 3 only bsf 6 is written.
    for (int bit : {0, 1})
      if (at == kNoBank || (((at ^ to) >> bit) & 1))
        ins(((to >> bit) & 1 ? "bsf " : "bcf ") + bits + "," + std::to_string(5 + bit));
  }
  at = to;
}

std::string RoutineWriter::banked(int& at, const std::string& name) {
  std::string n = name;
  // An unknown name comes back as it is, with no bank selected and `at` unchanged.
  if (!Find_Variable(ctx, false, n)) return name;
  const uint32_t address = Variable_Address(ctx, name);
  select_bank(at, bank_needed(address));
  return std::to_string(address);
}

}  // namespace kestra
