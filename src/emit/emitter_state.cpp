#include "emit/emitter_state.h"

#include "driver/context.h"

namespace kestra {

void Reset_Emitter(CompileContext& ctx) {
  ctx.emit.Current_Ram_Bank = 0;
  switch (ctx.dev.Device_Port_Count) {
    case 3:
      ctx.emit.Tris_Shadow_C = true;
      // PORTB and PORTC without PORTA (16F505 and kin): no PORTA to shadow.
      if (!ctx.dev.Loaded_Device.empty() && !ctx.dev.Has_Register("PORTA")) {
        ctx.emit.Tris_Shadow_B = true;
        break;
      }
      [[fallthrough]];
    case 2: ctx.emit.Tris_Shadow_A = true; [[fallthrough]];
    case 1: ctx.emit.Tris_Shadow_B = true; break;
    default: break;
  }
}

}  // namespace kestra
