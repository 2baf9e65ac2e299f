/*
 * Rebuilds the emitter state from defaults, carrying three flags across the overwrite by hand.
 */
#include "emit/emitter_reset.h"

#include "state/context.h"
#include "state/device.h"

namespace kestra {

void Reset_Emitter(CompileContext& ctx) {
  EmitterState fresh;
  fresh.Tris_Shadow_A = ctx.emit.Tris_Shadow_A;
  fresh.Tris_Shadow_B = ctx.emit.Tris_Shadow_B;
  fresh.Tris_Shadow_C = ctx.emit.Tris_Shadow_C;
  ctx.emit = fresh;
  // The cases cascade: a count of 3 sets C, A and B, 2 sets A and B, and 1 sets B alone.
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
