// Hardware and bus statements called by the dispatcher. Each reads its own
// operands from the scanner, which stands just after the statement word.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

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

// Value commands. Function form (as_function 1): the result goes into the
// given destination. Statement form (as_function 0, kind 0, bit 0, name
// "NONE"): the command reads its destination variable from the statement
// and writes that variable's name into dest_name.
void Adin_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Pulsin_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Pot_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Rcin_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Counter_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);

// Value functions: the result goes into the destination (kind, name, bit).
void Shin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Busin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Hbusin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Oread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Cread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Eread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Eread_Function_16(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);

}  // namespace kestra
