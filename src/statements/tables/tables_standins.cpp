// Stand-ins until the table statements land: each compiles to nothing.
// Replace this file with the real generators.
#include "statements/tables/tables.h"

namespace kestra {

void Data_Statement(CompileContext&) {}
void Ldata_Statement(CompileContext&) {}
void Cdata_Statement_14(CompileContext&) {}
void Cdata_Statement_16(CompileContext&) {}
void Edata_Statement(CompileContext&) {}
void Read_Statement(CompileContext&) {}
void Restore_Statement(CompileContext&) {}
void Branch_Statement(CompileContext&) {}
void Branchl_Statement(CompileContext&) {}
void Lookup_Command(CompileContext&, bool, Operand&) {}
void Lookupl_Command(CompileContext&, bool, Operand&) {}
void Lookdown_Command(CompileContext&, bool, Operand&) {}
void Lookdownl_Command(CompileContext&, bool, Operand&) {}

void Read_Function(CompileContext&, const Operand&) {}
void Lread_Function(CompileContext&, const Operand&) {}

}  // namespace kestra
