// Operator members run in gpsim: each case loads its operands, runs one
// member's emitted code and checks the destination (and the operands that
// must stay as they were, and the flags some callers read) against a value
// that the unit's model, written in the test, computes. Cases are packed into
// self-checking .asm programs: a mismatch stores 1 in FAILMARK and stops,
// with the case number in CASENO (its high byte in CASENOH). The programs
// of a test share one gpsim process.
//
// A unit is tested by one row: the unit, its model, the devices it runs on
// and the named cases of its own (operator_members_sim_test.cpp). The cases
// of a row are every key the dispatcher sends to the unit (the cases its
// member refuses aside: refused keys, constants out of the member's range,
// constant divisors of 0) with the boundary values of its operands,
// in place on each operand the destination can share, with the flags set
// and clear, in one bank, spread over the banks and scattered byte by
// byte, and over two code pages; a row may add random operand values and
// destinations that share only part of their bytes with an operand (at
// every byte, with one operand or both: D = X + D.LOWWORD,
// D = D.HIGHWORD + D.WORD0, D = D + D.BYTE1).
//
// Members that call library routines run with their core's library: the
// routines the cases requested are written by the library writer and
// assembled with them (ahead of the cases on the 12-bit core, whose calls
// reach only the first half of a page), and the system bytes lie in bank
// 0, as the compiler places them; stand-ins take the place of the FLOAT
// conversions.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "operators/operator_unit.h"

namespace member_sim {

using kestra::Operation_Key;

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

// The destination is the left or right operand (by its name or an alias
// at its address), or shares part of its bytes with it (Case::part).
enum class InPlace { None, Left, Left_Alias, Right, Left_Part, Right_Part };

struct Case;

// What a member must leave: its result as 32 bits (the harness keeps what
// the destination holds) and, where callers read them, the carry and zero
// flags (-1: not checked).
struct Expected {
  uint32_t value = 0;
  int carry = -1;
  int zero = -1;
};

// A unit's model: the result for the values the operands hold (a BIT 0 or
// 1, a BYTE 8 bits, a WORD 16, a constant its 32-bit value). Written in the
// test, never with the compiler's own folding.
using Model = Expected (*)(const Case& c, uint32_t left, uint32_t right);

// A unit under test: the name its tests carry ("Add"), the unit, its
// model and what its cases need.
struct TestedUnit {
  const char* name;
  const kestra::Unit& (*unit)();
  Model model;
  // The members call run-time routines: on the 14-bit core the programs
  // carry the library's blocks for them, with every routine register in
  // bank 0.
  bool routines = false;
  // Values of the right operand by its tag (shift counts, digit numbers);
  // nullptr: the common lists.
  std::vector<std::string> (*right_values)(kestra::Tag t) = nullptr;
  // The keys under test; nullptr: the 125 integer keys.
  std::span<const Operation_Key> (*keys)() = nullptr;
};
inline void PrintTo(const TestedUnit* u, std::ostream* os) { *os << u->name; }

// The 25 keys of integer operands into a FLOAT.
std::span<const Operation_Key> Float_Result_Keys();

// The stand-ins of the conversions into FLOAT that the programs carry:
// "FLO@1632U" leaves exponent 0x16 and the 16-bit value as the mantissa's
// two high bytes, "FLO@3232S" the four bytes of the value rearranged.
// What the FLOAT destination holds after either, as its four bytes (its
// own byte lowest).
uint32_t Float_Stand_In(uint32_t value, bool dword);

struct Case {
  const TestedUnit* unit = nullptr;
  Operation_Key key;
  std::string left, right;  // constant texts, or decimal values of variables
  InPlace in_place = InPlace::None;
  bool flags_set = false;   // C, DC and Z set (else clear) before the member
  Placement placement = Placement::Compact;
  int pages = 1;            // Code_Page_Count the members see
  // Left_Part, Right_Part: the byte of the wider of destination and
  // operand at which the narrower one lies (a WORD's high byte as a BYTE
  // operand: 1; a DWORD's HIGHWORD: 2).
  int part = 0;
  // The other operand lies in the destination too, from this byte on (-1:
  // it does not): beside an operand at `part`, or inside the operand that
  // is the destination (Left, Right), its value then read from that one's.
  int other_part = -1;
};

// The callers that read a member's flags: the DWORD steps of NEXT (an
// in-place DWORD member with a DWORD left and no BIT right: the carry) and
// the increment and decrement mnemonics (a BYTE stepped in place by the
// constant 1: the zero flag).
bool In_Place_Left(const Case& c);  // by the left operand's name or an alias
bool Next_Step(const Case& c);
bool Byte_Step_By_One(const Case& c);

std::string Describe(const Case& c);

// The model's expectation, reduced to what the destination holds.
Expected Expect(const Case& c);

// Cases its row names for a unit beyond the generated ones: results that
// once went wrong, flags callers read. Each runs with the flags clear and
// set, in every placement.
struct NamedCase {
  Operation_Key key;
  const char* left;
  const char* right;
  InPlace in_place = InPlace::None;
};

// What a row adds to the cases of every key.
struct Extras {
  size_t random = 0;   // operand values drawn at random (a fixed seed) per key
  bool parts = false;  // destinations sharing part of an operand's bytes
};

// Every key of the unit (in member-table order), then the named cases, in
// runs of one placement and page count. `full` gives the members of their
// own code the full set of values; members that only pass their operands on
// (swaps, narrowings, widenings, folds) get a few.
std::vector<Case> Unit_Cases(const TestedUnit& unit, const Device& device, bool full,
                             std::span<const NamedCase> named, Extras extras = {});

// Builds and runs the cases on the device (as many programs as their size
// needs). Returns a description of every failure, empty when all pass.
std::vector<std::string> Run_Cases(const Device& device, const std::vector<Case>& cases);
// The same programs without checks, only assembled, each routine they call
// a bare return: gpasm's errors, empty when it takes them all.
std::vector<std::string> Assemble_Cases(const Device& device, const std::vector<Case>& cases);

// The lines one member writes for the case on the device, in pass 4, with
// its operands in place: for exact-text checks and failure reports.
std::vector<std::string> Member_Lines(const Device& device, const Case& c);

// The member of the case calls a run-time routine.
bool Calls_Routine(const Device& device, const Case& c);

}  // namespace member_sim
