// Stand-ins until the hardware and bus statements land: each reports that
// its statement or function is not supported yet. Replace this file with
// the real generators.
#include "state/context.h"
#include "state/diagnostics.h"
#include "statements/hardware_io/hardware_io.h"

namespace kestra {

void Button_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Button_Statement_12(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Freqout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Dtmfout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Sound_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Sound2_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Pulsout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Hpwm_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Pwm_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Inc_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Dec_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Servo_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Usbin_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Usbout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Xin_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Xout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Compile_Usbinit(CompileContext& ctx) { Report_Not_Supported_Yet(ctx, "USBINIT"); }
void Adin_Command(CompileContext& ctx, bool, Operand&) { Report_Not_Supported_Yet(ctx, "ADIN"); }
void Pulsin_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "PULSIN");
}
void Pot_Command(CompileContext& ctx, bool, Operand&) { Report_Not_Supported_Yet(ctx, "POT"); }
void Rcin_Command(CompileContext& ctx, bool, Operand&) { Report_Not_Supported_Yet(ctx, "RCIN"); }
void Counter_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "COUNTER");
}


}  // namespace kestra
