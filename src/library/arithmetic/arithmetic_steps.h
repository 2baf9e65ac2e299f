// Steps of the arithmetic, shift and value-function routines shared by the
// cores' writers. The texts differ in the core's jump, call, flag-jump and
// rotate forms (RoutineText), in movff where the core has it, and in the
// places a loop jumps to: named by a label where the core branches, "$ - n"
// from the jump elsewhere.
#pragma once

#include <array>
#include <span>
#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// The four bytes of a 32-bit register, low first: the named registers as
// their addresses, the others by name or, with `addresses`, as looked up
// now.
using Dword_Bytes = std::array<std::string, 4>;
Dword_Bytes Dword_Bytes_Of(RoutineWriter& w, const std::string& name, bool addresses);

// A place a jump goes to, `words` program words from the jump: its label
// where the core branches, "$ + n" / "$ - n" elsewhere.
std::string Jump_Place(const RoutineWriter& w, const std::string& label, int words);
// That label, where the core branches: on the next instruction's line, or
// with `own_line` alone on its line.
void Mark_Place(RoutineWriter& w, const std::string& label, bool own_line = false);

// Each register rotated through the carry, in the order given.
void Rotate(RoutineWriter& w, bool left, std::initializer_list<std::string> regs);
void Rotate(RoutineWriter& w, bool left, std::span<const std::string> regs);

// to := to + from (addwf) or to - from (subwf), byte by byte from the
// lowest, each higher byte taking the carry or borrow of the one below:
// addwfc/subwfb where the core has them; elsewhere a carry into a byte of
// 255 skips its add and carries on.
void Carry_Chain(RoutineWriter& w, const std::string& op, std::span<const std::string> from,
                 std::span<const std::string> to);

// Two's complement, as subtract one then complement, byte by byte: a byte
// that was not 0 leaves the carry set, and no byte above it changes.
void Negate_Dword(RoutineWriter& w, const Dword_Bytes& v);

// "clrwdt" with WATCHDOG.
void Watchdog_Clear(RoutineWriter& w);

// DIV32_SRC.INC, counted at `words` (the file pads itself to it); a missing
// file is reported and stops the writer.
void Div32_Include(RoutineWriter& w, uint32_t words);

// ---- value functions --------------------------------------------------------

// abs@w / abs@w32 (`suffix` "" or "32"): the value made positive through
// n@gt (n@gt32) when `sign` ("REG,7") is set.
void Abs_Entries(RoutineWriter& w, const std::string& suffix, const std::string& sign);
// n@gt32: two's complement of PP0..PP0HHH in place, W unchanged; `wrapped`
// skips the next byte's increment unless the one below wrapped to 0.
void Negate_Dword_Value(RoutineWriter& w, const std::string& wrapped);
// n@gt: PP0H:PP0 complemented, on into i@pp0.
void Negate_Word(RoutineWriter& w);
// i@pp0: PP0H:PP0 + 1.
void Increment_Pp0(RoutineWriter& w);
// dc@d: PP0H:PP0 := 1 << (W & 15); c@bt gives the mask of the low three
// bits, bit 3 picks the byte it goes to.
void Decode_Word(RoutineWriter& w);
// ncd@w: W counts down from 17 while the value rotates left; the first set
// bit to leave the top stops it with its number + 1, a value of 0 after 17
// passes with 0. The count is in W where the core adds a literal to it,
// else in `counter`.
void Encode_Word(RoutineWriter& w, const std::string& counter);
// ma@x, which jumps over MIN's entries to the shared tail when they stand
// between.
void Max_Entry(RoutineWriter& w);
// max@min: Z clear (the relation held) puts the second operand PP1H:PP1
// in place of the first, copied high byte first or, with `low_first`, low.
void Max_Min_Tail(RoutineWriter& w, bool low_first);
// sqr@w up to the trial's subtraction: the entries, the clears, the pass
// count, the root's new trial bit and two value bits into the remainder;
// then W := PP2 - PP1 with the carry, PP1H in W and the carry tested.
void Square_Root_Head(RoutineWriter& w);
// dig: position + 1 divisions by 10 through d@vd, the digit in PP2.
void Digit(RoutineWriter& w);
// The dig@32 loop after its label: position + 1 divisions of
// PP0..PP0HHH by 10 through l@div, the digit in PP2.
void Dword_Digit(RoutineWriter& w);

// ---- multiply and divide ----------------------------------------------------

// dv@32w: W the divisor's low byte; the dividend's words exchanged so that
// its high word starts as remainder; on into d@vd2, past d@vd's clears.
void Exchange_Dividend_Words(RoutineWriter& w);
// d@vd and d@vd2 up to the first bit shifted into the remainder PP2H:PP2;
// the shift with `loop` ("" none) as its label.
void Divide_Start(RoutineWriter& w, const std::string& loop);
// d@vd: restoring division of PP0H:PP0 by PP1H:PP1, 16 passes; a bit
// shifted out of PP2H makes the remainder a 17-bit value above any divisor,
// subtracted without a test.
void Divide_Word(RoutineWriter& w);
// m@py by shift and add: PP3H:PP3 times PP1H:PP1 into PP0H:PP0:PP2H:PP2,
// `counter` counting the passes.
void Shift_Add_Multiply(RoutineWriter& w, const std::string& counter);
// l@div and l@mod, signed: both operands made positive, PP3 bit 7 the
// quotient's sign and bit 6 the dividend's, a divisor of 0 to ret@zero;
// with `mod_on_line`, l@mod on the clear's line. Ends in the jump to
// s@lop1.
void Signed_Divide_Operands(RoutineWriter& w, bool mod_on_line);
// ret@zero: PP0..PP0HHH cleared; the writer writes its exit.
void Zero_Dword_Result(RoutineWriter& w);
// The divisor shifted up until its top bit is set, then one quotient bit a
// pass into PPZ; ends with the remainder in PP2 and the quotient in PP0,
// the remainder's sign given.
void Signed_Divide_Loop(RoutineWriter& w);
// al@mul, unsigned: 33 rotations of PP0 through the carry, 32 of them with
// the multiplicand added into PPZ when the bit that left was set. Labels
// stand on their own lines or, with `labels_on_line`, on the instruction's.
void Unsigned_Dword_Multiply(RoutineWriter& w, bool labels_on_line);

// ---- shifts and reversal ----------------------------------------------------

// l@sh / r@sh: PP0H:PP0 shifted W times; the body stands before the entry
// (its label after `separator`), so the count is tested first.
void Word_Shift(RoutineWriter& w, const std::string& loop, const std::string& label, bool left,
                char separator);
// ll@sll / ll@slr: PP2..PP2HHH shifted W times, PP4 counting; a count of 0
// returns at once. `clear_carry` is the writer's clear of the carry.
void Dword_Shift(RoutineWriter& w, const std::string& label, bool left,
                 const std::string& clear_carry);
// r@bs / r@bs32: bit 0 of the value leaves by the carry into bit 0 of the
// result, W times; the carry is cleared before each pass, so that past the
// value's width zeros enter. The count is in W where the core adds a
// literal to it, else `counter` (one up) counts.
void Reversal_Loop(RoutineWriter& w, const std::string& loop, const std::string& test,
                   std::span<const std::string> value, std::span<const std::string> result,
                   const std::string& counter);
// r@bs: the result built in PP1H:PP1, then copied over the value; W the
// count, in `counter` where the core adds no literal to W.
void Reverse_Word(RoutineWriter& w, const std::string& counter);
// r@bs32: the result built in PP0..PP0HHH from PP2..PP2HHH.
void Reverse_Dword(RoutineWriter& w);

// rn@dm: one step of a 16-bit linear-feedback shift register (x^16 + x^5 +
// x^3 + x^2 + 1) over KVL@RNDH:KVL@RND: the feedback V15 ^ V4 ^ V2 ^ V1 is
// gathered in bit 15, then the state shifts left with it entering bit 0. A
// zero state becomes 1 first. W = the new low byte. 23 cycles on every path
// of the 14-bit core, the exit's return included.
void Write_Random_Step(RoutineWriter& w);

}  // namespace kestra
