// The 12-bit library file from "LIST" to the TRISIO define: debugger
// blocks, defines, processor line, device equates, the assembler variables
// of the macros, CONFIG, the system-variable equates.
#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"

namespace kestra {

void Write_Header_12(Writer12& w) {
  auto& ctx = w.ctx;
  const auto& dev = ctx.dev;
  Write_Header_Opening(ctx, w.file, false);
  w.text("\tLIST  P = " + dev.Device_Name +
         ", f = INHX8M, w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255");
  w.text(Device_Definition_Include(ctx));

  Write_Device_Equates(ctx, w.file,
                       "XTAL _CORE _MAXMEM _EEPROM _PAGES _BANKS _USART _USB _FLASH RAM_BANKS");
  Write_Bank_Equates(ctx, w.file);
  w.text("G@C = 0");
  if (ctx.lib.Config_Used) w.text(ctx.lib.Config_Text);
  Write_Default_Configuration(ctx, w.file);
  Write_System_Variable_Equates(ctx, w.file);
  w.text("\t#Define " + std::string(kGpioDirection) + " TRISB");
  w.look_up_system_addresses();
}

}  // namespace kestra
