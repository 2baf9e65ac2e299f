// A call of a run-time library routine and its register contract, shared by
// operator units and statements: which register each operand goes to and
// at which width, the routine, what requests it, and where the result comes
// back.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/operand.h"
#include "state/request_flags.h"

namespace kestra {

struct CompileContext;

struct Routine_Call {
  std::string_view name = {};  // "l@div"
  // Declares the routine's work registers and sets its request flag; a
  // routine with no registers of its own names just its flag.
  void (*require)(CompileContext& ctx) = nullptr;
  // WREG, BYTE, WORD or DWORD: the width both operands are moved at.
  Kind width = kind::WORD;
  // The registers the first and the second operand go to, and the one the
  // result comes back in.
  std::string_view left = {}, right = {}, result = {};
  // On the 14- and 16-bit cores the routine also returns the result's low
  // byte in W (the 12-bit core returns through Retlw).
  bool result_in_w = false;
  uint8_t LibraryRequestFlags::*flag = nullptr;
};

// Sets the routine's flag and runs its require, whichever it names.
void Request_Routine(CompileContext& ctx, const Routine_Call& call);

}  // namespace kestra
