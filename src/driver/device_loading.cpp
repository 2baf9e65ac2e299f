/*
 * Turns the declared device into compile state in two ordered steps. Load_Device_Info reads the
 * description into ctx.dev and notes success in Loaded_Device; Load_Hardware_Registers tests that
 * name and rebuilds the variable table from the register list, the port aliases, the crystal
 * constant and the value function names. Resolve_Port_Names belongs after the system variables are
 * declared, when TRIS aliases that had no register to point at can take its address.
 */
#include <string>
#include <string_view>

#include "state/context.h"
#include "driver/device_description.h"
#include "front_end/operand_lookup.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "driver/passes.h"

namespace kestra {

// Added directly so that no gap skipping moves a register address or a
// constant's value.
void Add_Fixed_Record(CompileContext& ctx, const std::string& name, uint32_t address, Kind type,
                      const std::string& target) {
  auto& sym = ctx.sym;
  // The address reaches Add_Variable_Entry through the shared RAM pointer, so the pointer is put
  // back at the end; otherwise the next program variable would follow the register.
  const uint32_t next_saved = sym.Next_Ram_Address;
  const uint32_t count = sym.Var_Count();
  sym.Next_Ram_Address = address;
  Add_Variable_Entry(ctx, name, var_kind::HARDWARE, type);
  // Only when the count grew is the last record the new one; otherwise the target would land on
  // some other record.
  if (sym.Var_Count() > count) sym.Var_Records.back().Var_Target = target;
  sym.Next_Ram_Address = next_saved;
}

namespace {

// PORTLO and its kin stand for the register of that name, by its address.
// A 12-bit part keeps its TRIS registers as RAM shadows that are declared
// later with the system variables: until then the name is the target.
void add_port_name(CompileContext& ctx, const std::string& name, const std::string& reg) {
  std::string probe = reg;
  if (const auto found = Find_Variable(ctx, false, probe)) {
    const uint32_t address = found->address;
    Add_Fixed_Record(ctx, name, address, kind::BYTE, std::to_string(address));
  } else {
    Add_Fixed_Record(ctx, name, 0, kind::BYTE, reg);
  }
}

void set_pin_ports(DeviceState& dev) {
  // A count of 0 takes no branch and leaves the four names as they are.
  if (dev.Device_Port_Count == 1) {
    dev.Pin_Port_Low = dev.Pin_Port_High = "GPIO";
    dev.Pin_Tris_Low = dev.Pin_Tris_High = "TRISIO";
  } else if (dev.Device_Port_Count == 2) {
    dev.Pin_Port_Low = "PORTB", dev.Pin_Port_High = "PORTA";
    dev.Pin_Tris_Low = "TRISB", dev.Pin_Tris_High = "TRISA";
  } else if (dev.Device_Port_Count > 2) {
    dev.Pin_Port_Low = "PORTB", dev.Pin_Port_High = "PORTC";
    dev.Pin_Tris_Low = "TRISB", dev.Pin_Tris_High = "TRISC";
  }
}

constexpr std::string_view kValueFunctionNames[] = {
    "PIXEL",  "LCDREAD", "RSIN", "HRSIN", "PULSIN", "RCIN",  "POT",   "DIG",  "SIN", "COS",
    "RANDOM", "NCD",     "DCD",  "ABS",   "SQR",    "CREAD", "EREAD", "ADIN", "READ"};

}  // namespace

bool Load_Device_Info(CompileContext& ctx) {
  auto& dev = ctx.dev;
  DeviceLoadResult r = Load_Device_Description(ctx.files.Inc_Folder, dev.Device_Name);
  dev.Load_Problem = r.message;
  if (r.status != DeviceLoadStatus::Ok) {
    // The facts at hand stay; the registers go with the failed load.
    dev.Loaded_Device.clear();
    ctx.drv.Device_Declared = false;
    return false;
  }
  // The cast picks the base part of DeviceState, so only the description's facts are replaced.
  static_cast<DeviceDescription&>(dev) = std::move(r.description);
  dev.Loaded_Device = dev.Device_Name;
  return true;
}

void Load_Hardware_Registers(CompileContext& ctx) {
  auto& dev = ctx.dev;
  if (dev.Loaded_Device.empty()) {
    ctx.drv.Device_Declared = false;
    return;
  }
  ctx.sym.Var_Records.clear();
  for (const auto& reg : dev.Hardware_Registers)
    Add_Fixed_Record(ctx, reg.name, uint32_t(reg.address), kind::BYTE, reg.name);

  set_pin_ports(dev);
  // The aliases need the registers already in the table, since add_port_name looks them up there.
  add_port_name(ctx, "PORTLO", dev.Pin_Port_Low);
  add_port_name(ctx, "PORTHI", dev.Pin_Port_High);
  add_port_name(ctx, "TRISLO", dev.Pin_Tris_Low);
  add_port_name(ctx, "TRISHI", dev.Pin_Tris_High);
  // The value travels as the address: at 20 MHz the record has address 20 and target "20".
  Add_Fixed_Record(ctx, "XTAL", dev.Xtal_Mhz, kind::CONSTANT, std::to_string(dev.Xtal_Mhz));
  for (std::string_view name : kValueFunctionNames)
    Add_Fixed_Record(ctx, std::string(name), 0, kind::BYTE, std::string(name));
}

void Resolve_Port_Names(CompileContext& ctx) {
  auto& records = ctx.sym.Var_Records;
  for (auto& r : records) {
    if (r.Var_Kind != var_kind::HARDWARE || (r.Var_Name != "TRISLO" && r.Var_Name != "TRISHI"))
      continue;
    // The first other record bearing the target's name gives the address; with no such record the
    // alias keeps the one it has.
    for (const auto& target : records)
      if (target.Var_Name == r.Var_Target && &target != &r) {
        r.Var_Address = target.Var_Address;
        break;
      }
  }
}

}  // namespace kestra
