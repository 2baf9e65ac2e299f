// Stand-ins until the unary generators land: each writes nothing. Replace
// this file with the real generators.
#include "expression/unary_operators.h"

namespace kestra {

void Not_BT_To_WR(CompileContext&, const std::string&) {}
void Not_BT_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Not_BT_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Not_BT_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Not_BT_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Not_WD_To_WR(CompileContext&, const std::string&) {}
void Not_WD_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Not_WD_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Not_WD_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Not_WD_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Not_DW_To_WR(CompileContext&, const std::string&) {}
void Not_DW_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Not_DW_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Not_DW_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Not_DW_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Not_BI_To_WR(CompileContext&, const std::string&, int) {}
void Not_BI_To_BT(CompileContext&, const std::string&, int, const std::string&) {}
void Not_BI_To_WD(CompileContext&, const std::string&, int, const std::string&) {}
void Not_BI_To_DW(CompileContext&, const std::string&, int, const std::string&) {}
void Not_BI_To_BI(CompileContext&, const std::string&, int, const std::string&, int) {}
void Not_NM_To_WR(CompileContext&, const std::string&) {}
void Not_NM_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Not_NM_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Not_NM_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Not_NM_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Negate_BT_To_WR(CompileContext&, const std::string&) {}
void Negate_BT_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Negate_BT_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Negate_BT_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Negate_BT_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Negate_WD_To_WR(CompileContext&, const std::string&) {}
void Negate_WD_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Negate_WD_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Negate_WD_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Negate_WD_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Negate_DW_To_WR(CompileContext&, const std::string&) {}
void Negate_DW_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Negate_DW_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Negate_DW_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Negate_DW_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Negate_BI_To_WR(CompileContext&, const std::string&, int) {}
void Negate_BI_To_BT(CompileContext&, const std::string&, int, const std::string&) {}
void Negate_BI_To_WD(CompileContext&, const std::string&, int, const std::string&) {}
void Negate_BI_To_DW(CompileContext&, const std::string&, int, const std::string&) {}
void Negate_BI_To_BI(CompileContext&, const std::string&, int, const std::string&, int) {}
void Negate_NM_To_WR(CompileContext&, const std::string&) {}
void Negate_NM_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Negate_NM_To_WD(CompileContext&, const std::string&, const std::string&) {}
void Negate_NM_To_DW(CompileContext&, const std::string&, const std::string&) {}
void Negate_NM_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Not_WR(CompileContext&) {}
void Negate_WR(CompileContext&) {}
void Negate_FL_To_BT(CompileContext&, const std::string&, const std::string&) {}
void Negate_FL_To_BI(CompileContext&, const std::string&, const std::string&, int) {}
void Negate_FL_To_FL(CompileContext&, const std::string&, const std::string&) {}

}  // namespace kestra
