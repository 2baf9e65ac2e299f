// What the bus statements (OREAD/OWRITE, SHIN/SHOUT, BUSIN/BUSOUT and their
// MSSP forms) share: the STR list with its count checked, the element loop
// that sends an array one byte a call, the store of a received byte into
// an item or a value function's destination, and the refused formatting
// modifiers of the send statements.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "state/operand.h"
#include "statements/text_io/input_items.h"

namespace kestra {

struct CompileContext;

// STR name[\count] at the scan: the BYTE array and the count. A count of
// 0, or one past the array's size, is refused (empty).
struct Bus_Str {
  std::string array;
  uint32_t count = 0;
};
std::optional<Bus_Str> Read_Bus_Str(CompileContext& ctx);
// STR next at the scan (peeked, not taken).
bool Bus_Str_Ahead(CompileContext& ctx);
// Read_Bus_Str where the core's library has STR items; refused elsewhere.
std::optional<Bus_Str> Read_Bus_Str_Item(CompileContext& ctx);

// A receive call without time-out or parity tests.
ReceiveCall Bus_Receive_Call(const std::string& routine, uint8_t LibraryRequestFlags::*flag);

// The first `count` elements of the array, each into W and then `send`.
void Str_Send_Loop(CompileContext& ctx, const std::string& array, uint32_t count,
                   const std::function<void()>& send);

// The byte a library routine received (in W; on a core whose routines
// leave it only in `reg`, there) into an item named by `text`: a variable
// by its kind, an array element (its index next in the source). A
// constant is no register: error 21. False after an error.
bool Store_Received_Item(CompileContext& ctx, const Operand& item, const std::string& text,
                         const std::string& reg);
// The same into a value function's destination (W included).
void Store_Received_Value(CompileContext& ctx, const Operand& dest, const std::string& reg);
// One received byte into the byte `name`.
void Store_Received_Byte(CompileContext& ctx, const std::string& name, const std::string& reg);

// The text modifiers a send statement refuses (SDEC ... REP, "@" and "#"):
// true, after the report, when the item at the scan (first character c)
// is one.
bool Refuse_Text_Modifier(CompileContext& ctx, char c, const std::string& statement);

// The word names a label the program defines (asked without a report).
bool Is_Program_Label(CompileContext& ctx, const std::string& word);

}  // namespace kestra
