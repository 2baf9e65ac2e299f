// Data tables, lookups and computed branches called by the dispatcher. Each
// reads its own operands from the scanner, which stands just after the
// statement word.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// The first DATA of a pass sets Data_Table_Present and makes Data_End_Label
// (DispatchState); the dispatcher places that label.
void Data_Statement(CompileContext& ctx);
void Ldata_Statement(CompileContext& ctx);
void Cdata_Statement_14(CompileContext& ctx);
void Cdata_Statement_16(CompileContext& ctx);
void Edata_Statement(CompileContext& ctx);
void Read_Statement(CompileContext& ctx);
void Restore_Statement(CompileContext& ctx);
void Branch_Statement(CompileContext& ctx);
void Branchl_Statement(CompileContext& ctx);

// Value commands, as in statements/hardware_io/hardware_io.h: statement form
// is as_function 0, kind 0, bit 0 and a dest_name holding "NONE".
void Lookup_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Lookupl_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Lookdown_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Lookdownl_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);

// Value functions READ and LREAD: the result goes into the destination.
void Read_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Lread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);

}  // namespace kestra
