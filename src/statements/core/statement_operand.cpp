/*
 * Reads one word and turns it into an operand, giving nothing back once either step has raised an
 * error.
 */
#include "statements/core/statement_operand.h"

#include "emit/operand_lookup.h"
#include "emit/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"

namespace kestra {

std::optional<Operand> Read_Statement_Operand(CompileContext& ctx, std::string& word) {
  Read_Operand_Word(ctx);
  word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  // Counted just before the lookup, so that errors from earlier statements do not refuse this
  // operand.
  const uint32_t errors = ctx.diag.Errors_Raised;
  auto o = Lookup_Operand(ctx, true, word);
  if (ctx.diag.Errors_Raised != errors) return std::nullopt;
  return o;
}

}  // namespace kestra
