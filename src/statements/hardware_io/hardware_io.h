// Hardware and bus statements called by the dispatcher. Each reads its own
// operands from the scanner, which stands just after the statement word.
#pragma once

#include "expression/value_functions.h"
#include "state/keyword_table.h"

#include <string>

namespace kestra {

struct CompileContext;

// Why ADIN cannot return `width` bits on the device ("" when it can): DECLARE
// ADIN_RES and ADIN refuse with it.
std::string Adin_Res_Problem(CompileContext& ctx, uint32_t width);

void Button_Statement(CompileContext& ctx);
void Button_Statement_12(CompileContext& ctx);
void Oread_Statement(CompileContext& ctx);
void Owrite_Statement(CompileContext& ctx);
void Cerase_Statement(CompileContext& ctx);
void Cwrite_Statement(CompileContext& ctx);
void Ewrite_Statement(CompileContext& ctx);
void Freqout_Statement(CompileContext& ctx);
void Dtmfout_Statement(CompileContext& ctx);
void Sound_Statement(CompileContext& ctx);
void Sound2_Statement(CompileContext& ctx);
void Pulsout_Statement(CompileContext& ctx);
void Hpwm_Statement(CompileContext& ctx);
void Pwm_Statement(CompileContext& ctx);
void Shin_Statement(CompileContext& ctx);
void Shout_Statement(CompileContext& ctx);
void Busin_Statement(CompileContext& ctx);
void Busout_Statement(CompileContext& ctx);
void Hbusin_Statement(CompileContext& ctx);
void Hbusout_Statement(CompileContext& ctx);
void Inc_Statement(CompileContext& ctx);
void Dec_Statement(CompileContext& ctx);
void Servo_Statement(CompileContext& ctx);
void Usbin_Statement(CompileContext& ctx);
void Usbout_Statement(CompileContext& ctx);
void Xin_Statement(CompileContext& ctx);
void Xout_Statement(CompileContext& ctx);
void Compile_Usbinit(CompileContext& ctx);
void Usbinit_Statement(CompileContext& ctx);  // the checks, then Compile_Usbinit
// BSTART, BRESTART, BSTOP, BUSACK and HBSTART, HBRESTART, HBSTOP, HBUSACK.
bool Is_Bus_Control_Word(Token token);
void Bus_Control_Statement(CompileContext& ctx);
// Value functions and commands: expression/value_functions.h.

}  // namespace kestra
