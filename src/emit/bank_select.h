// RAM-bank tracking and switching. The emitters call Select_Ram_Bank with
// their register before writing the instruction; every transfer of control
// (label, call, jump, return) brings the selection back to bank 0.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;

// Bank of a RAM address on the given core (12, 14 or 18).
int32_t Ram_Bank_Of_Address(int core, uint32_t address);

// True when an access to the register needs no bank selection.
bool Is_Unbanked_Register(CompileContext& ctx, const std::string& name);

// Makes sure the bank of `name` is selected; writes the switch and the
// "ram_bank = " line only when the bank changes. A register in a bank that
// the device cannot select is reported as an error.
void Select_Ram_Bank(CompileContext& ctx, const std::string& name);
// The same for a RAM address written as a number.
void Select_Ram_Bank_Of_Address(CompileContext& ctx, uint32_t address);

// Back to bank 0.
void Reset_Ram_Bank(CompileContext& ctx);

// 12-bit core, just before "Movwf FSR" of an array address: that store
// selects the array's bank (FSR bits 5 and 6), so only the state moves.
void Select_Indirect_Bank(CompileContext& ctx, const std::string& name);

}  // namespace kestra
