// The input items that RSIN, HRSIN, HSERIN and SERIN share (HEX, DEC, BIN,
// STR, SKIP, WAIT and a plain variable), and the one item loop that each of
// them runs with its own receive call. Item generators return true when the
// item was compiled and false after a reported error, which ends the
// statement.
#pragma once

#include <cstdint>
#include <string>

#include "state/operand.h"
#include "state/request_flags.h"
#include "statements/text_io/item_list.h"

namespace kestra {

struct CompileContext;

// How a statement receives one byte: the library routine, the tests that
// follow each call, and where the byte is after it.
struct ReceiveCall {
  std::string routine;                                // "Rsin", "HRsin2", "Srin@f" ...
  uint8_t LibraryRequestFlags::*flag = nullptr;       // set wherever the call is emitted
  TimeoutTest timeout;                                // to its label on a clear carry
  TimeoutTest parity;                                 // to its label when PP4 bit 0 is set
  uint8_t source_code = 7;                            // RPFH: the routine ch@rcv reaches
  // The USART routines leave the byte only in W: a second read of RCREG
  // would take the next byte of its FIFO. The items that store from a
  // register keep a copy of W in PP1 instead.
  bool byte_only_in_w = false;
  // A STR loop calls this after every byte but the last (an I2C read that
  // the program ends itself acknowledges each byte it wants more after).
  std::string ack{};
  uint8_t LibraryRequestFlags::*ack_flag = nullptr;
};

// The call, its time-out test, its parity test.
void Emit_Receive_Call(CompileContext& ctx, const ReceiveCall& call);

struct InputStatement {
  ReceiveCall call;
  bool bracketed = false;  // HSERIN, SERIN: the items stand in "[" and "]"
};

// Runs the items from the scan position to the end of the statement (or,
// bracketed, the "]").
void Input_Item_Loop(CompileContext& ctx, const InputStatement& s);

// `count` bytes into elements 0 to count - 1 of the BYTE array, the first
// one first, each through one receive call.
void Str_Receive_Loop(CompileContext& ctx, const std::string& array, const ReceiveCall& call,
                      uint32_t count);
// The element named by `array` and the index that follows in the source
// := `value` (a BYTE, or a WORD for a WORD element). An index compiled
// into W may use the registers the value is in: the value then waits in a
// temporary.
void Store_Into_Element(CompileContext& ctx, const Operand& array, const Operand& value);
// As many receive calls as GEN4H says (0: none).
void Skip_Bytes_Loop(CompileContext& ctx, const ReceiveCall& call);

}  // namespace kestra
