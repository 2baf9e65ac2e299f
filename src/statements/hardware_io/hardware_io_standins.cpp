// Stand-ins until the hardware and bus statements land: each compiles to
// nothing. Replace this file with the real generators.
#include "statements/hardware_io/hardware_io.h"

namespace kestra {

void Button_Statement(CompileContext&) {}
void Button_Statement_12(CompileContext&) {}
void Oread_Statement(CompileContext&) {}
void Owrite_Statement(CompileContext&) {}
void Cerase_Statement(CompileContext&) {}
void Cwrite_Statement(CompileContext&) {}
void Ewrite_Statement(CompileContext&) {}
void Freqout_Statement(CompileContext&) {}
void Dtmfout_Statement(CompileContext&) {}
void Sound_Statement(CompileContext&) {}
void Sound2_Statement(CompileContext&) {}
void Pulsout_Statement(CompileContext&) {}
void Hpwm_Statement(CompileContext&) {}
void Pwm_Statement(CompileContext&) {}
void Shin_Statement(CompileContext&) {}
void Shout_Statement(CompileContext&) {}
void Busin_Statement(CompileContext&) {}
void Busout_Statement(CompileContext&) {}
void Hbusin_Statement(CompileContext&) {}
void Hbusout_Statement(CompileContext&) {}
void Inc_Statement(CompileContext&) {}
void Dec_Statement(CompileContext&) {}
void Servo_Statement(CompileContext&) {}
void Usbin_Statement(CompileContext&) {}
void Usbout_Statement(CompileContext&) {}
void Xin_Statement(CompileContext&) {}
void Xout_Statement(CompileContext&) {}
void Compile_Usbinit(CompileContext&) {}
void Adin_Command(CompileContext&, bool, Operand&) {}
void Pulsin_Command(CompileContext&, bool, Operand&) {}
void Pot_Command(CompileContext&, bool, Operand&) {}
void Rcin_Command(CompileContext&, bool, Operand&) {}
void Counter_Command(CompileContext&, bool, Operand&) {}

void Shin_Function(CompileContext&, const Operand&) {}
void Busin_Function(CompileContext&, const Operand&) {}
void Hbusin_Function(CompileContext&, const Operand&) {}
void Oread_Function(CompileContext&, const Operand&) {}
void Cread_Function(CompileContext&, const Operand&) {}
void Eread_Function(CompileContext&, const Operand&) {}
void Eread_Function_16(CompileContext&, const Operand&) {}

}  // namespace kestra
