// The unary generators: "~" (Not, bitwise complement) and "-" (Negate, two's
// complement) of one operand into one destination, named by the source and
// destination kind tags. The source is a variable's storage name (with its bit
// for BI) or, for NM, a constant's decimal text; WR destinations leave the
// result in W. The same name as source and destination works in place.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

void Not_BT_To_WR(CompileContext& ctx, const std::string& src);
void Not_BT_To_BT(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_BT_To_WD(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_BT_To_DW(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_BT_To_BI(CompileContext& ctx, const std::string& src, const std::string& dest,
                  int dest_bit);
void Not_WD_To_WR(CompileContext& ctx, const std::string& src);
void Not_WD_To_BT(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_WD_To_WD(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_WD_To_DW(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_WD_To_BI(CompileContext& ctx, const std::string& src, const std::string& dest,
                  int dest_bit);
void Not_DW_To_WR(CompileContext& ctx, const std::string& src);
void Not_DW_To_BT(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_DW_To_WD(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_DW_To_DW(CompileContext& ctx, const std::string& src, const std::string& dest);
void Not_DW_To_BI(CompileContext& ctx, const std::string& src, const std::string& dest,
                  int dest_bit);
void Not_BI_To_WR(CompileContext& ctx, const std::string& src, int src_bit);
void Not_BI_To_BT(CompileContext& ctx, const std::string& src, int src_bit,
                  const std::string& dest);
void Not_BI_To_WD(CompileContext& ctx, const std::string& src, int src_bit,
                  const std::string& dest);
void Not_BI_To_DW(CompileContext& ctx, const std::string& src, int src_bit,
                  const std::string& dest);
void Not_BI_To_BI(CompileContext& ctx, const std::string& src, int src_bit, const std::string& dest,
                  int dest_bit);
void Not_NM_To_WR(CompileContext& ctx, const std::string& text);
void Not_NM_To_BT(CompileContext& ctx, const std::string& text, const std::string& dest);
void Not_NM_To_WD(CompileContext& ctx, const std::string& text, const std::string& dest);
void Not_NM_To_DW(CompileContext& ctx, const std::string& text, const std::string& dest);
void Not_NM_To_BI(CompileContext& ctx, const std::string& text, const std::string& dest,
                  int dest_bit);

void Negate_BT_To_WR(CompileContext& ctx, const std::string& src);
void Negate_BT_To_BT(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_BT_To_WD(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_BT_To_DW(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_BT_To_BI(CompileContext& ctx, const std::string& src, const std::string& dest,
                     int dest_bit);
void Negate_WD_To_WR(CompileContext& ctx, const std::string& src);
void Negate_WD_To_BT(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_WD_To_WD(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_WD_To_DW(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_WD_To_BI(CompileContext& ctx, const std::string& src, const std::string& dest,
                     int dest_bit);
void Negate_DW_To_WR(CompileContext& ctx, const std::string& src);
void Negate_DW_To_BT(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_DW_To_WD(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_DW_To_DW(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_DW_To_BI(CompileContext& ctx, const std::string& src, const std::string& dest,
                     int dest_bit);
void Negate_BI_To_WR(CompileContext& ctx, const std::string& src, int src_bit);
void Negate_BI_To_BT(CompileContext& ctx, const std::string& src, int src_bit,
                     const std::string& dest);
void Negate_BI_To_WD(CompileContext& ctx, const std::string& src, int src_bit,
                     const std::string& dest);
void Negate_BI_To_DW(CompileContext& ctx, const std::string& src, int src_bit,
                     const std::string& dest);
void Negate_BI_To_BI(CompileContext& ctx, const std::string& src, int src_bit,
                     const std::string& dest, int dest_bit);
void Negate_NM_To_WR(CompileContext& ctx, const std::string& text);
void Negate_NM_To_BT(CompileContext& ctx, const std::string& text, const std::string& dest);
void Negate_NM_To_WD(CompileContext& ctx, const std::string& text, const std::string& dest);
void Negate_NM_To_DW(CompileContext& ctx, const std::string& text, const std::string& dest);
void Negate_NM_To_BI(CompileContext& ctx, const std::string& text, const std::string& dest,
                     int dest_bit);

// W alone, and FLOAT negation.
void Not_WR(CompileContext& ctx);
void Negate_WR(CompileContext& ctx);
void Negate_FL_To_BT(CompileContext& ctx, const std::string& src, const std::string& dest);
void Negate_FL_To_BI(CompileContext& ctx, const std::string& src, const std::string& dest,
                     int dest_bit);
void Negate_FL_To_FL(CompileContext& ctx, const std::string& src, const std::string& dest);

}  // namespace kestra
