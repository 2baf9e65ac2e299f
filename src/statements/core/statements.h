// Declarations, assignment and the core statements called by the dispatcher.
// Each reads its own operands from the scanner, which stands just after the
// statement word.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// Declarations and settings.
void Dim_Statement(CompileContext& ctx);
void Symbol_Statement(CompileContext& ctx);
void Assignment_Statement(CompileContext& ctx);  // any word no other statement took
void Declare_Statement(CompileContext& ctx, int after_declare);  // 0: a key used as statement word
void Set_Defaults_Statement(CompileContext& ctx);
void Remarks_Directive(CompileContext& ctx);
void Define_Directive(CompileContext& ctx);
// "ON", "TRUE", "1" give true; "OFF", "FALSE", "0" false; others report.
bool Parse_Switch_Value(CompileContext& ctx, const std::string& word);

// Flow.
void For_Statement(CompileContext& ctx);
void Goto_Statement(CompileContext& ctx);
void Gosub_Statement(CompileContext& ctx);
void Call_Statement(CompileContext& ctx, int paging);  // 1 CALL, 0 SCALL
void Poke_Statement(CompileContext& ctx);
void Empty_Statement(CompileContext& ctx);  // REM and comment lines: nothing
// Places a fresh "Pb@lb" label; its name is left in DispatchState::New_Label_Name.
void Place_New_Label(CompileContext& ctx);

// Text, delays, pins and bits.
void Str_Statement(CompileContext& ctx);
void Delayms_Statement(CompileContext& ctx);
void Delayus_Statement(CompileContext& ctx);
void Sleep_Statement(CompileContext& ctx);
void Snooze_Statement(CompileContext& ctx);
void High_Statement(CompileContext& ctx);
void Low_Statement(CompileContext& ctx);
void Input_Statement(CompileContext& ctx);
void Output_Statement(CompileContext& ctx);
void Toggle_Statement(CompileContext& ctx);
void Rotate_Statement(CompileContext& ctx, int right);  // 0 ROL, 1 ROR
void Loadbit_Statement(CompileContext& ctx);
void Setbit_Statement(CompileContext& ctx);
void Clearbit_Statement(CompileContext& ctx);
void Set_Statement(CompileContext& ctx);
void Clear_Statement(CompileContext& ctx);
void Swap_Statement(CompileContext& ctx);
void Seed_Statement(CompileContext& ctx);
// Value command; statement form as in statements/hardware_io/hardware_io.h.
void Random_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name,
                    int dest_bit);

// A value function word at the scan position (not yet consumed) compiled
// into the destination (kind, name, bit); false when the word is none.
bool Value_Function_Dispatch(CompileContext& ctx, const std::string& word, int dest_kind,
                             const std::string& dest_name, int dest_bit);

// Value functions: each reads its argument from the scan position and stores
// the result into the destination (kind, name, bit).
void Sin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Cos_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Val_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Abs_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Dcd_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Ncd_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Sqr_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Dig_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Getbit_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);

// Array elements. The reads take the array name from Current_Word with the
// scan at its "[", load the element into the destination (kind 0, 1, 4, 8,
// 12, 20, 21), and leave the scan after the "]". The writes store a value
// (kind, text, bit; kind 11 for a constant) into the element the caller has
// read the name of (assignment leaves the destination's index, already
// read, in the operand state's Array_Index_Name, _Kind and _Bit).
void Read_Byte_Array_Element(CompileContext& ctx, int dest_kind, const std::string& dest_name,
                             int dest_bit);
void Read_Word_Array_Element(CompileContext& ctx, int dest_kind, const std::string& dest_name,
                             int dest_bit);
void Write_Byte_Array_Element(CompileContext& ctx, int value_kind, const std::string& value,
                              int value_bit);
void Write_Word_Array_Element(CompileContext& ctx, int value_kind, const std::string& value,
                              int value_bit);

}  // namespace kestra
