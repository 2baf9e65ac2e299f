// Operator members run in gpsim: each case loads its operands, runs one
// member's emitted code and checks the destination (and the operands that
// must stay as they were, and the flags some callers read) against a value
// the test computes itself. Cases are packed into self-checking .asm
// programs: a mismatch stores 1 in FAILMARK and stops, with the case number
// in CASENO.
//
// Once BASIC assignment of expressions compiles end to end, the same cases
// can be written as BASIC programs ("DIM a AS WORD ... c = a + 300" with
// "' sim: expect16 C = ..." lines) from the same tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "operators/operator_unit.h"

namespace member_sim {

using kestra::Operation_Key;
using kestra::Operator_Unit;

// A device as the members see it, and where the test's variables go.
struct Device {
  std::string name;        // gpsim / gpasm name: "16F877A"
  int core = 14;
  uint32_t actual_banks = 0;
  std::vector<std::pair<uint32_t, uint32_t>> banks;  // RAM ranges, bank 0 up
  uint32_t access_end = 0;                           // 16-bit core
  uint32_t shared = 0;     // first free unbanked byte for the harness's own bytes
  size_t max_words = 0;    // program size that plain Goto still reaches
};
const Device& Device_16F877A();
const Device& Device_16F84();
const Device& Device_16F505();
const Device& Device_18F452();

// Where the operand, destination and system bytes lie.
enum class Placement {
  Compact,    // all in bank 0
  Spread,     // left, right, destination, system bytes each in a bank of their own
  Scattered,  // the bytes of one variable in different banks
};

enum class In_Place { None, Left, Left_Alias, Right };

struct Case {
  Operator_Unit unit = Operator_Unit::Integer_addition;
  Operation_Key key;
  std::string left, right;  // constant texts, or decimal values of variables
  In_Place in_place = In_Place::None;
  bool flags_set = false;   // C, DC and Z set (else clear) before the member
  Placement placement = Placement::Compact;
  int pages = 1;            // Code_Page_Count the members see
};

std::string Describe(const Case& c);

// The model: the destination's value and, for the callers that read them,
// the carry and zero flags (-1: not checked).
struct Expected {
  uint32_t value = 0;
  int carry = -1;
  int zero = -1;
};
Expected Model(const Case& c);

// Builds and runs the cases on the device (as many programs as their size
// needs); returns a description of every failure, empty when all pass.
std::vector<std::string> Run_Cases(const Device& device, const std::vector<Case>& cases);

// The lines one member writes for the case on the device, in pass 4, with
// its operands in place: for exact-text checks and failure reports.
std::vector<std::string> Member_Lines(const Device& device, const Case& c);

}  // namespace member_sim
