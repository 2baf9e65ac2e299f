#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/context.h"
#include "emit/emitter_reset.h"
#include "emit/reset_flags.h"
#include "state/library_inputs.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/emitter_state.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "driver/passes.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {

namespace {

using Names = std::span<const std::string_view>;

// clang-format off
constexpr std::string_view kUsbBlock[] = {
    "_BUFFER_DESCRIPTOR", "_BUFFER_DESCRIPTOR#1", "_BUFFER_DESCRIPTOR#2",
    "_BUFFER_DATA", "_BUFFER_DATA#1", "_BUFFER_DATA#2", "_BUFFER_DATA#3", "_BUFFER_DATA#4",
    "_BUFFER_DATA#5", "_BUFFER_DATA#6", "_BUFFER_DATA#7",
    "_USBMASKEDINTERRUPTS", "_USB_CURR_CONFIG", "_USB_STATUS_DEVICE", "_USB_DEV_REQ",
    "_USB_ADDRESS_PENDING", "_USBMASKEDERRORS", "_PIDS",
    "EP0_START", "EP0_STARTH", "_EP0_END", "_EP0_MAXLENGTH", "TEMP2", "_BUF_INDEX",
    "_USB_INTERFACE", "_USB_INTERFACE#1", "_USB_INTERFACE#2",
    "_USB_INNER", "_USB_OUTER", "_DEST_PTR", "_SOURCE_PTR", "_HID_DEST_PTR", "_HID_SOURCE_PTR",
    "_USB_COUNTER", "_BYTE_COUNTER", "_RP_SAVE", "_IS_IDLE", "_USB_USTAT",
    "_USB_PID_ERR", "_USB_PID_ERRH", "_USB_CRC5_ERR", "_USB_CRC5_ERRH",
    "_USB_CRC16_ERR", "_USB_CRC16_ERRH", "_USB_DFN8_ERR", "_USB_DFN8_ERRH",
    "_USB_BTO_ERR", "_USB_BTO_ERRH", "_USB_WRT_ERR", "_USB_WRT_ERRH",
    "_USB_OWN_ERR", "_USB_OWN_ERRH", "_USB_BTS_ERR", "_USB_BTS_ERRH"};
// clang-format on
static_assert(std::size(kUsbBlock) == 54);

// The block takes 54 bytes below the bank end and leaves the end byte free.
constexpr int32_t kUsbBlockRoom = 55;

bool context_save_needed(const CompileContext& ctx) {
  const bool interrupt_bytes = Core_Target(ctx).context_save != ContextSave::ShadowRegisters;
  return (ctx.drv.Interrupt_Declared && interrupt_bytes) || ctx.dev.Onboard_Usb == 1;
}

// Context-save registers in pass-2 order (WSAVE first): PSAVE where the
// part has pages, the last two with a USB module. FSRSAVE depends on the
// FSR context-save setting, which the pass reset has just switched on and
// no DECLARE of the pass has reached yet: it is always there.
constexpr std::string_view kContextSaveNames[] = {"WSAVE", "SSAVE", "PSAVE", "FSRSAVE", "_GP_TEMP", "TEMP"};

std::vector<std::string> context_save_names(const CompileContext& ctx) {
  std::vector<std::string> names;
  for (std::string_view name : kContextSaveNames) {
    if (name == "PSAVE" && ctx.dev.Code_Page_Count <= 1) continue;
    if ((name == "_GP_TEMP" || name == "TEMP") && ctx.dev.Onboard_Usb != 1) continue;
    names.emplace_back(name);
  }
  return names;
}

// The interrupt entry stores W into WSAVE before it knows the bank, so the
// store lands on WSAVE's address in whatever bank the program had selected.
// Where that byte is RAM of its own (no common RAM, as on the 16F73) it is
// taken from the bank, so that no variable lives there.
void keep_wsave_mirrors_free(DeviceState& dev, int32_t wsave) {
  for (int k = 1; k <= 3; ++k) {
    if (!Bank_In_Use(dev, k)) continue;
    const int32_t mirror = k * 128 + (wsave & 127);
    if (mirror >= dev.Bank_Start[k] && mirror <= dev.Bank_End[k]) dev.Bank_End[k] = mirror - 1;
  }
}

// One kind-3 byte at Next_Ram_Address, which moves on.
void add_system_byte(CompileContext& ctx, std::string_view name) {
  Add_Variable(ctx, true, std::string(name), var_kind::SYSTEM, false,
               Operand{Kind::BYTE, std::string(name)});
  ctx.sym.Next_Ram_Address++;
}

void add_system_bytes(CompileContext& ctx, Names names) {
  for (std::string_view n : names) add_system_byte(ctx, n);
}

// A byte at a fixed place that the RAM arrangement leaves where it is.
void add_fixed_byte(CompileContext& ctx, std::string_view name, uint32_t address, int vk) {
  ctx.sym.Next_Ram_Address = address;
  Add_Variable_Entry(ctx, std::string(name), vk);
}

// The RAM arrangement places and counts these bytes, as every system
// variable: the pass's count of declared bytes leaves them out.
struct PortShadow {
  std::string_view name;
  bool EmitterState::*used = nullptr;  // none: always there
};
constexpr PortShadow kPortShadows[] = {{"TRISB"},
                                       {"PP4"},
                                       {"TRISA", &EmitterState::Tris_Shadow_A},
                                       {"TRISC", &EmitterState::Tris_Shadow_C},
                                       {"OPTION_REG"}};

void add_port_shadows(CompileContext& ctx) {
  const uint32_t used = ctx.ram.User_Ram_Used;
  for (const PortShadow& s : kPortShadows)
    if (!s.used || ctx.emit.*s.used) add_system_byte(ctx, s.name);
  ctx.ram.User_Ram_Used = used;
}

// The bank that takes the USB work block: bank 2, or on parts without it
// the highest bank in use with room for the block; -1 when none has room.
int usb_block_bank(const DeviceState& dev) {
  auto fits = [&](int k) {
    return Bank_In_Use(dev, k) && dev.Bank_End[k] - kUsbBlockRoom >= dev.Bank_Start[k];
  };
  if (fits(2)) return 2;
  for (int k = Core_Target(dev).bank_limit - 1; k >= 0; --k)
    if (fits(k)) return k;
  return -1;
}

// Where the copy of the reset flags lives (emit/reset_flags.h): a byte
// that every bank reaches where the part has one, so that its refresh
// after the program's own SLEEP or CLRWDT selects no bank, and that CLEAR
// leaves alone: on the 16-bit core the access bank's first byte (CLEAR
// stops above it); on the 12-bit core the highest such byte below the
// blocks CLEAR clears, or, where RAM starts with them, the first block's
// first byte, which CLEAR then starts past; elsewhere the top of bank 0,
// which the bank's end then leaves out, as the context save's bytes.
uint32_t reset_flags_copy_place(DeviceState& dev, size_t i) {
  const CoreTarget& core = Core_Target(dev);
  if (core.access_bank) return uint32_t(dev.Access_Ram_Start) + uint32_t(i);
  // The first block CLEAR clears starts at 16.
  constexpr int32_t kFirstClearedBlock = 16;
  if (core.clear_from_bank_start) {
    for (int32_t a = kFirstClearedBlock - 1 - int32_t(i); a >= dev.Bank_Start[0]; --a)
      if (Every_Bank_Reaches(dev, uint32_t(a))) return uint32_t(a);
    return uint32_t(std::max(dev.Bank_Start[0], kFirstClearedBlock)) + uint32_t(i);
  }
  return uint32_t(dev.Bank_End[0]--);
}

}  // namespace

bool May_Be_System_Variable(std::string_view name) {
  auto in = [&](const auto& names) { return std::ranges::find(names, name) != std::ranges::end(names); };
  if (in(kContextSaveNames) || in(kUsbBlock) ||
      std::ranges::any_of(kPortShadows, [&](const PortShadow& s) { return s.name == name; }))
    return true;
  return std::ranges::any_of(std::initializer_list<int>{12, 14, 18},
                             [&](int core) { return in(Core_Target_Of(core).working_registers); });
}

void Reserve_Reset_Flags_Copy(CompileContext& ctx) {
  if (!ctx.lib.Reset_Flags_Copied) return;
  const uint32_t next = ctx.sym.Next_Ram_Address;
  for (size_t i = 0; i < ctx.dev.Reset_Flags.size(); ++i) {
    std::string name = Reset_Flags_Copy(i);
    if (Search_Variable_Table(ctx, name)) continue;
    add_fixed_byte(ctx, name, reset_flags_copy_place(ctx.dev, i), var_kind::CONTEXT_SAVE);
  }
  ctx.sym.Next_Ram_Address = next;
}

// Before pass 2. The addresses given here last only for pass 2; what stays
// is the lowering of BANK0_END (context save) and of a bank end for the USB
// work block, which keeps user variables off those bytes in later passes.
void Declare_System_Variables_Pass2(CompileContext& ctx) {
  auto& dev = ctx.dev;
  auto& next = ctx.sym.Next_Ram_Address;
  const CoreTarget& core = Core_Target(dev);
  next = System_Ram_Start(dev);
  dev.Context_Save_Start = 0;
  dev.Context_Save_End = 0;
  dev.Usb_Block_Start = 0;

  if (context_save_needed(ctx)) {
    const uint32_t next_saved = next;
    const int32_t wsave = dev.Bank_End[0];
    for (const std::string& name : context_save_names(ctx)) {
      // Downwards from the top of bank 0, WSAVE on the bank's last byte.
      next = uint32_t(dev.Bank_End[0]);
      Add_Variable(ctx, true, name, var_kind::CONTEXT_SAVE, false, Operand{Kind::BYTE, name});
      dev.Bank_End[0]--;
    }
    dev.Context_Save_Start = dev.Bank_End[0] + 1;
    dev.Context_Save_End = wsave;
    next = next_saved;
    if (core.context_save == ContextSave::RamInAnyBank) keep_wsave_mirrors_free(dev, wsave);
  }

  next = System_Ram_Start(dev);
  if (core.direction_shadows) add_port_shadows(ctx);
  add_system_bytes(ctx, core.working_registers);
  if (core.direction_shadows) Resolve_Port_Names(ctx);

  // Reserved on every core with a USB module, so that pass 3 finds room for
  // the block on the 16-bit core too.
  if (dev.Onboard_Usb == 1) {
    const int k = usb_block_bank(dev);
    if (k >= 0) {
      const uint32_t next_saved = next;
      uint32_t at = uint32_t(dev.Bank_End[k] - kUsbBlockRoom);
      for (std::string_view name : kUsbBlock) add_fixed_byte(ctx, name, at++, var_kind::USB_BLOCK);
      dev.Bank_End[k] -= kUsbBlockRoom;
      dev.Usb_Block_Start = dev.Bank_End[k] + 1;
      next = next_saved;
    }
  }
  next++;
}

// Before pass 3. These records and addresses last into pass 4 and the
// library file.
void Declare_System_Variables_Pass3(CompileContext& ctx) {
  auto& dev = ctx.dev;
  auto& next = ctx.sym.Next_Ram_Address;
  Add_Fixed_Record(ctx, "XTAL", dev.Xtal_Mhz, kind::CONSTANT, std::to_string(dev.Xtal_Mhz));
  ctx.ram.System_Variable_Count = 0;
  next = System_Ram_Start(dev);

  if (Core_Target(dev).direction_shadows) {
    add_port_shadows(ctx);
    Resolve_Port_Names(ctx);
  }

  const uint32_t next_saved = next;
  if (context_save_needed(ctx) && dev.Context_Save_Start != 0) {
    // Upwards in the reverse order of pass 2: WSAVE ends on the bank's last byte.
    const std::vector<std::string> names = context_save_names(ctx);
    uint32_t at = uint32_t(dev.Context_Save_Start);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
      add_fixed_byte(ctx, *it, at++, var_kind::CONTEXT_SAVE);
  }
  if (dev.Onboard_Usb == 1 && dev.Usb_Block_Start != 0) {
    uint32_t at = uint32_t(dev.Usb_Block_Start);
    for (std::string_view name : kUsbBlock) add_fixed_byte(ctx, name, at++, var_kind::USB_BLOCK);
  }
  next = next_saved;
  Reserve_Reset_Flags_Copy(ctx);
}

}  // namespace kestra
