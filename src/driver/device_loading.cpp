// The device facts and hardware registers of the target, from its
// description file in the INC folder.
#include "driver/context.h"
#include "driver/device_description.h"
#include "driver/passes.h"

namespace kestra {

namespace {

// The description of Device_Name; false (and Device_Declared cleared) when
// there is none that can be read.
bool read_description(CompileContext& ctx, DeviceDescription& out) {
  DeviceLoadResult r = Load_Device_Description(ctx.files.Inc_Folder, ctx.dev.Device_Name);
  if (r.status != DeviceLoadStatus::Ok) {
    ctx.drv.Device_Declared = false;
    return false;
  }
  out = std::move(r.description);
  return true;
}

// Adds a kind-1 record without RAM.
void add_reserved(CompileContext& ctx, const std::string& name, int type, uint32_t address,
                  const std::string& base) {
  ctx.operand.Operand_Kind = type;
  ctx.operand.Operand_Bit = 0;
  ctx.operand.Operand_Name = base;
  ctx.sym.Record_Address = address;
  Add_Variable(ctx, false, name, var_kind::HARDWARE, false);
}

// Address of a register just loaded; 0 when the device has none of that name.
uint32_t register_address(const CompileContext& ctx, const std::string& name) {
  for (const auto& r : ctx.sym.Var_Records)
    if (r.Var_Name == name) return r.Var_Address;
  return 0;
}

}  // namespace

bool Load_Device_Info(CompileContext& ctx) {
  DeviceDescription d;
  if (!read_description(ctx, d)) return false;
  auto& dev = ctx.dev;
  dev.Device_Core = d.Device_Core;
  dev.Ram_Capacity = uint32_t(d.Ram_Capacity);
  dev.Program_Memory_Size = uint32_t(d.Program_Memory_Size);
  dev.Code_Page_Count = d.Code_Page_Count;
  dev.Actual_Banks = uint32_t(d.Actual_Banks);
  dev.Device_Port_Count = d.Device_Port_Count;
  dev.Onboard_Adc = d.Onboard_Adc;
  dev.Adc_Resolution = d.Adc_Resolution;
  dev.Eeprom_Size = d.Eeprom_Size;
  dev.Eeprom_Address = uint32_t(d.Eeprom_Address);
  for (int k = 0; k < 16; ++k) {
    dev.Bank_Start[k] = uint32_t(d.Bank_Start[k]);
    dev.Bank_End[k] = uint32_t(d.Bank_End[k]);
  }
  dev.Ram_Banks = uint32_t(d.Ram_Banks);
  if (d.Device_Core == 18) {
    dev.Access_Ram_Start = uint32_t(d.Access_Ram_Start);
    dev.Access_Ram_End = uint32_t(d.Access_Ram_End);
    dev.Last_Bank_End = uint32_t(d.Last_Bank_End);
    dev.Lfsr_Needed = d.Lfsr_Needed;
  } else {
    dev.Has_Internal_Osc = d.Has_Internal_Osc;
  }
  dev.Onboard_Uart = d.Onboard_Uart;
  dev.Onboard_Usb = d.Onboard_Usb;
  dev.Flash_Capable = d.Flash_Capable;
  dev.Mssp_Type = d.Mssp_Type;
  return true;
}

void Load_Hardware_Registers(CompileContext& ctx) {
  DeviceDescription d;
  if (!read_description(ctx, d)) return;
  auto& dev = ctx.dev;
  auto& op = ctx.operand;
  ctx.sym.Var_Records.clear();
  op.Operand_Bit = 0;
  op.Operand_Kind = kind::BYTE;
  for (const auto& r : d.Hardware_Registers) {
    ctx.sym.Next_Ram_Address = uint32_t(r.address);
    Add_Variable_Entry(ctx, r.name, var_kind::HARDWARE);
  }

  switch (dev.Device_Port_Count) {
    case 1:
      dev.Pin_Port_Low = dev.Pin_Port_High = "GPIO";
      dev.Pin_Tris_Low = dev.Pin_Tris_High = "TRISIO";
      break;
    case 2:
      dev.Pin_Port_Low = "PORTB", dev.Pin_Port_High = "PORTA";
      dev.Pin_Tris_Low = "TRISB", dev.Pin_Tris_High = "TRISA";
      break;
    default:
      if (dev.Device_Port_Count > 2) {
        dev.Pin_Port_Low = "PORTB", dev.Pin_Port_High = "PORTC";
        dev.Pin_Tris_Low = "TRISB", dev.Pin_Tris_High = "TRISC";
      }
      break;
  }
  const std::pair<const char*, const std::string*> ports[] = {{"PORTLO", &dev.Pin_Port_Low},
                                                              {"PORTHI", &dev.Pin_Port_High},
                                                              {"TRISLO", &dev.Pin_Tris_Low},
                                                              {"TRISHI", &dev.Pin_Tris_High}};
  for (const auto& [name, reg] : ports) {
    uint32_t address = register_address(ctx, *reg);
    add_reserved(ctx, name, kind::BYTE, address, std::to_string(address));
  }
  add_reserved(ctx, "XTAL", kind::CONSTANT, dev.Xtal_Mhz, std::to_string(dev.Xtal_Mhz));
  for (const char* name : {"PIXEL", "LCDREAD", "RSIN", "HRSIN", "PULSIN", "RCIN", "POT", "DIG",
                           "SIN", "COS", "RANDOM", "NCD", "DCD", "ABS", "SQR", "CREAD", "EREAD",
                           "ADIN", "READ"})
    add_reserved(ctx, name, kind::BYTE, 0, name);
}

}  // namespace kestra
