// USBINIT: the checks of the USB declarations before the initialisation.
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/settings.h"
#include "statements/device/device_statements.h"
#include "statements/hardware_io/hardware_io.h"

namespace kestra {

// Stops with an error unless the device has onboard USB and a descriptor is declared; a missing
// class declaration only warns. The debug hook and line marker come before Compile_Usbinit, which
// emits the initialisation itself.
void Usbinit_Statement(CompileContext& ctx) {
  if (ctx.dev.Onboard_Usb != 1) return Report_Error_Code(ctx, Error_Code::No_Usb);
  if (!ctx.settings.Usb_Descriptor_Declared())
    return Report_Error(ctx, Error_Code::Bare, "USB DECRIPTOR FILE has not been specified");
  if (!ctx.settings.Usb_Class_Declared())
    Report_Warning(ctx, Warning_Kind::Bare, "Defaulting to HIDCLASS.ASM for USB CLASS File");
  Debug_Hook(ctx);
  Emit_Line_Marker(ctx);
  Compile_Usbinit(ctx);
}

}  // namespace kestra
