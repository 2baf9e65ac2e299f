// The 12-bit library file from "LIST" to the TRISIO define: debugger
// blocks, defines, processor line, device equates, the assembler variables
// of the macros, CONFIG, the system-variable equates.
#include "library/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"

namespace kestra {

namespace {

std::string dec(int64_t v) { return std::to_string(v); }

}  // namespace

// Writes the head in the order it has to stand: the request defines and the processor line come
// ahead of the device's definition include, the configuration and the system-variable equates. The
// address lookup runs last, once the equates are in the file.
void Write_Header_12(Writer12& w) {
  auto& ctx = w.ctx;
  const auto& dev = ctx.dev;
  w.text("LIST");
  Write_Debugger_File_Block(ctx, w.file);
  Write_Variable_Listing(ctx, w.file);
  if (ctx.lib.Config_Used) w.text(" #define CONFIG_REQ 1");
  if (ctx.settings.Watchdog_Enabled != 0) w.text(" #define WATCHDOG_REQ 1");
  // r = DEC makes decimal the default radix, which lets the values from dec() stand without a
  // prefix.
  w.text("\tLIST  P = " + dev.Device_Name +
         ", f = INHX8M, w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255");
  w.text(Device_Definition_Include(ctx));

  w.text("XTAL = " + dec(dev.Xtal_Mhz));
  w.text("_CORE = " + dec(dev.Device_Core));
  w.text("_MAXMEM = " + dec(dev.Program_Memory_Size));
  w.text("_EEPROM = " + dec(dev.Eeprom_Size));
  w.text("_PAGES = " + dec(dev.Code_Page_Count));
  w.text("_BANKS = " + dec(dev.Actual_Banks));
  w.text("_USART = " + dec(dev.Onboard_Uart));
  w.text("_USB = " + dec(dev.Onboard_Usb));
  w.text("_FLASH = " + dec(dev.Flash_Capable));
  w.text("RAM_BANKS = " + dec(dev.Ram_Banks));
  w.text("BANK0_START = " + dec(dev.Bank_Start[0]));
  w.text("BANK0_END = " + dec(dev.Bank_End[0]));
  // A start address of 0 makes the loop skip both equates of a bank. Bank 0 is handled outside the
  // loop, so its pair is written even when its start is 0.
  for (int k = 1; k <= 3; ++k) {
    if (dev.Bank_Start[k] == 0) continue;
    w.text("BANK" + dec(k) + "_START = " + dec(dev.Bank_Start[k]));
    w.text("BANK" + dec(k) + "_END = " + dec(dev.Bank_End[k]));
  }
  w.text("ram_bank = 0");
  w.text("G@C = 0");
  if (ctx.lib.Config_Used) w.text(ctx.lib.Config_Text);
  Write_Default_Configuration(ctx, w.file);
  Write_System_Variable_Equates(ctx, w.file);
  w.text("\t#Define TRISIO TRISB");
  w.look_up_system_addresses();
}

}  // namespace kestra
