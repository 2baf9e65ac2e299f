#include "front_end/operand_lookup.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "target/core_target.h"
#include "state/branch_state.h"
#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "front_end/number_literals.h"
#include "front_end/scanner.h"

namespace kestra {

namespace {

// Working registers that Find_Variable declares on first use.
constexpr std::array<std::string_view, 56> kSystemNameList = {
    "GEN",        "GENH",       "GEN2",       "GEN2H",       "GEN3",       "GEN3H",
    "GENL",       "GEN2L",      "GPR",        "BPF",         "BPFH",       "PP0",
    "PP0H",       "PP1",        "PP1H",       "PP2",         "PP2H",       "PP3",
    "PP3H",       "PP4",        "PP4H",       "PP5",         "PP5H",       "PP6",
    "PP6H",       "PP7",        "PP7H",       "GLCD_XPOS",   "GLCD_FONT",  "GLCD_FLAG",
    "PP7HH",      "PP7HHH",     "PP8",        "PP8H",        "KVL@VAR0",   "KVL@VAR0H",
    "KVL_AARG",   "KVL_AARGH",  "KVL_AARGHH", "KVL_AARGHHH", "KVL_BARG",   "KVL_BARGH",
    "KVL_BARGHH", "KVL_BARGHHH", "_AARGB3",   "_AARGB4",     "_AARGB5",    "_BARGB3",
    "_BARGB4",    "_SIGN",      "_FP_FLAGS",  "_FP_TEMP",    "_FP_TEMPB0", "_FP_TEMPB1",
    "_FP_TEMPB2", "_FP_TEMPB3"};


// The name as the user wrote it: the one-letter and "#" guards taken off.
std::string unguarded(const std::string& name) {
  if (name.size() < 2 || name[0] != '_') return name;
  const std::string rest = name.substr(1);
  bool guarded = (rest.size() == 1 && (Is_Letter(rest[0]) || rest[0] == '_')) ||
                 (rest.size() >= 2 && rest[1] == '#');
  return guarded ? rest : name;
}

// The ".WORD", ".LOWBYTE", ... parts of a variable that Find_Variable found.
Operand apply_part_suffix(CompileContext& ctx, const std::string& name, const std::string& part,
                          const Operand& found) {
  const Kind k = found.kind;
  const bool is_bit = k == kind::BIT, is_byte = k == kind::BYTE, is_word = k == kind::WORD;
  const bool four_bytes = k == kind::DWORD || k == kind::FLOAT;
  auto give = [&](Kind new_kind, const std::string& new_name) {
    Operand o = found;
    o.kind = new_kind;
    o.name = new_name;
    o.bit = 0;
    return o;
  };
  auto refuse = [&](Message message, std::initializer_list<std::string_view> parts = {}) {
    Report_Error(ctx, message, parts);
    return found;
  };

  if (part == "WORD") return give(kind::WORD, name);
  if (part == "LOWWORD" || part == "WORD0") {
    if (is_bit) return refuse(Message::Cannot_Extract_From_Type_Variable, {"LOWWORD", "BIT"});
    if (is_byte) return refuse(Message::Cannot_Extract_From_Type_Variable, {"LOWWORD", "BYTE"});
    return give(kind::WORD, name);
  }
  if (part == "HIGHWORD" || part == "WORD1") {
    if (is_bit) return refuse(Message::Cannot_Extract_From_Type_Variable, {"HIGHWORD", "BIT"});
    if (is_byte) return refuse(Message::Cannot_Extract_From_Type_Variable, {"HIGHWORD", "BYTE"});
    if (is_word) return refuse(Message::Cannot_Extract_From_Type_Variable, {"HIGHWORD", "WORD"});
    return give(kind::WORD, name + "HH");
  }
  if (part == "BYTE0" || part == "LOWBYTE") {
    if (is_bit) return refuse(Message::Cannot_Extract_From_Type_Variable, {"LOWBYTE", "BIT"});
    return give(kind::BYTE, found.name);
  }
  if (part == "HIGHBYTE") {
    if (is_bit) return refuse(Message::Cannot_Extract_From_Type_Variable, {"HIGHBYTE", "BIT"});
    if (is_byte) return refuse(Message::Cannot_Extract_From_Type_Variable, {"HIGHBYTE", "BYTE"});
    return give(kind::BYTE, found.name + (four_bytes ? "HHH" : "H"));
  }
  if (part == "BYTE1") return give(kind::BYTE, name + "H");
  if (part == "BYTE2") {
    if (!four_bytes)
      return refuse(Message::Cannot_Extract_Byte_Other_Than_Dword, {"BYTE2"});
    return give(kind::BYTE, name + "HH");
  }
  if (part == "BYTE3") {
    if (!four_bytes)
      return refuse(Message::Cannot_Extract_Byte_Other_Than_Dword, {"BYTE3"});
    return give(kind::BYTE, name + "HHH");
  }
  return refuse(Message::Unrecognised_Extension_Variable);
}

// A ".n" bit suffix: the bit moves into the byte part that holds it.
Operand apply_bit_suffix(CompileContext& ctx, const std::string& suffix, Operand o) {
  const Kind k = o.kind;
  const std::string& word = ctx.scan.Current_Word;
  if (k == kind::BIT) {
    Report_Error(ctx, Message::Variable_Already_Bit_Type, {word});
    return o;
  }
  if (k == kind::CONSTANT || k == kind::FLOAT_CONSTANT) {
    Report_Error(ctx, Message::Cannot_Assign_Bit_Constant_Value);
    return o;
  }
  const uint32_t n = Parse_Number(ctx, suffix);
  uint32_t highest = 0xFFFFFFFFu;
  if (k == kind::BYTE) highest = 7;
  else if (k == kind::WORD) highest = 15;
  else if (k == kind::DWORD || k == kind::FLOAT) highest = 31;
  if (n > highest) {
    Report_Error(ctx, Message::Bit_Value_Too_Large_Variable, {word});
    return o;
  }

  if (k == kind::BYTE || k == kind::WORD || k == kind::DWORD || k == kind::FLOAT) {
    o.name = o.byte(int(n / 8));
    o.bit = int(n % 8);
  } else {
    o.bit = int(n);
  }
  o.kind = kind::BIT;
  return o;
}

// Negation and complement at the width the constant needs.
uint32_t apply_constant_sign(char sign, uint32_t v) {
  if (sign == '-') {
    if (v < 256) return (256u - v) & 255u;  // -0 stays 0
    if (v < 65536) return 65536u - v;
    return 0u - v;
  }
  if (sign == '~') {
    if (v < 256) return 255u - v;
    if (v < 65536) return 65535u - v;
    return ~v;
  }
  return v;
}

int bank_of(const DeviceState& dev, uint32_t address) {
  const int banks = Core_Target(dev).bank_limit;
  for (int n = 0; n < banks; ++n)
    if (uint32_t(dev.Bank_Start[n]) <= address && address <= uint32_t(dev.Bank_End[n])) return n;
  return -1;
}

}  // namespace

bool Is_Working_Register_Name(std::string_view name) {
  return std::ranges::find(kSystemNameList, name) != kSystemNameList.end();
}

std::optional<Operand> Find_Variable(CompileContext& ctx, bool report, std::string& name) {
  std::string unsigned_name = name;
  if (!unsigned_name.empty() && (unsigned_name[0] == '-' || unsigned_name[0] == '~'))
    unsigned_name.erase(0, 1);
  auto found = Search_Variable_Table(ctx, name);
  if (!report) return found;

  if (ctx.drv.Compile_Pass < 4 && Is_Working_Register_Name(unsigned_name)) {
    Declare_System_Variable(ctx, unsigned_name);
    if (!found) {
      std::string exact = unsigned_name;
      found = Search_Variable_Table(ctx, exact);
    }
    return found;
  }
  if (found) return found;
  Report_Error(ctx,
               Declared_Only_Where_Never_Kept(ctx, name) ? Message::Name_Only_In_Arm_Never_Kept
                                                         : Message::Variable_Not_Defined,
               {unguarded(name)});
  return found;
}

std::optional<Operand> Lookup_Operand(CompileContext& ctx, bool report, const std::string& text) {
  std::string copy = text;
  char sign = 0;
  if (!copy.empty() && (copy[0] == '-' || copy[0] == '~')) {
    sign = copy[0];
    copy.erase(0, 1);
  }

  // A number with a point is a floating constant, kept as written.
  if (!copy.empty() && (Is_Number_Start(copy[0]) || copy[0] == '.') &&
      copy.find('.') != std::string::npos) {
    Operand f;
    f.kind = kind::FLOAT_CONSTANT;
    f.name = text;
    return f;
  }

  std::string name = copy, part, bit_suffix;
  bool has_bit_suffix = false;
  if (size_t dot = copy.find('.'); dot != std::string::npos) {
    name = copy.substr(0, dot);
    const char next = dot + 1 < copy.size() ? copy[dot + 1] : '\0';
    if (next != '\0' && Is_Number_Start(next)) {
      bit_suffix = copy.substr(dot + 1);
      has_bit_suffix = true;
    } else if (next != '\0' && Is_Name_Start(next)) {
      size_t end = dot + 1;
      while (end < copy.size() && Is_Word_Char(copy[end])) ++end;
      part = copy.substr(dot + 1, end - dot - 1);
    }
  }

  if (Find_Label(ctx, false, name) == 1) {
    Operand label;
    label.kind = kind::LABEL;
    label.name = name;
    return label;
  }

  if (!part.empty()) {
    const auto found = Find_Variable(ctx, report, name);
    if (!found) return std::nullopt;
    return apply_part_suffix(ctx, name, part, *found);
  }

  std::optional<Operand> o;
  if (!name.empty() && Is_Number_Start(name[0])) {
    const uint32_t v = apply_constant_sign(sign, Parse_Number(ctx, name));
    o.emplace();
    o->kind = kind::CONSTANT;
    // Unsigned as written; a negated or complemented one signed.
    o->name = sign ? std::to_string(int32_t(v)) : std::to_string(v);
  } else if (!name.empty() && Is_Name_Start(name[0])) {
    o = Find_Variable(ctx, report, name);
  }
  if (o && has_bit_suffix) return apply_bit_suffix(ctx, bit_suffix, *o);
  return o;
}

uint32_t Variable_Address(CompileContext& ctx, const std::string& name) {
  const auto o = Lookup_Operand(ctx, true, name);
  if (!o) return 0;
  // A number written as a register (SET 160, PEEK 12) is its own address.
  if (o->kind == kind::CONSTANT && !name.empty() && Is_Number_Start(name[0]))
    return Decimal_Text_Value(o->name);
  // A variable's name that the program's assembler text defines again
  // (@ #define XBASE 0x53) is, from there on, where the assembler writes
  // it: every use of the name's register follows the program's value.
  // Where such a define may hold but its value is not known here (an arm
  // the compiler cannot judge, a value only the assembler works out), no
  // address is the right one: refused, as an in-line operand is.
  auto& reading = ctx.line.Addresses_Being_Read;
  if (o->kind != kind::CONSTANT && o->kind != kind::LABEL && ctx.line.Assembler_Text_Value &&
      Is_Program_Symbol(ctx, o->name)) {
    if (std::ranges::find(reading, o->name) != reading.end()) {
      ctx.line.Address_Read_Again = true;
      return o->address;
    }
    const bool outer = std::exchange(ctx.line.Address_Read_Again, false);
    reading.push_back(o->name);
    const auto v = ctx.line.Assembler_Text_Value(ctx, o->name);
    reading.pop_back();
    if (v && !std::exchange(ctx.line.Address_Read_Again, outer)) return *v;
    ctx.line.Address_Read_Again = outer;
    if (Program_Define_May_Hold(ctx, o->name, Symbol_Use_Here(ctx)))
      Report_Error(ctx, Message::Offset_Must_Be_Constant);
  }
  return o->address;
}

bool Same_Ram_Bank(CompileContext& ctx, const std::string& name1, const std::string& name2) {
  const int a = bank_of(ctx.dev, Variable_Address(ctx, name1));
  const int b = bank_of(ctx.dev, Variable_Address(ctx, name2));
  return a >= 0 && a == b;
}

bool Check_Duplicate_Variable(CompileContext& ctx, const std::string& name) {
  std::string guarded = name;
  const bool found = Find_Variable(ctx, false, guarded).has_value();
  // Where the assembler never reads it, a declaration is none: the name
  // keeps what it names.
  if (found && Never_Kept(ctx)) {
    Skip_Statement(ctx);
    return true;
  }
  if (!found) {
    // A label met earlier in the pass, by the name as written too (an
    // assembler label "A" is BASIC's A).
    const std::string written = unguarded(guarded);
    const auto& met = ctx.sym.Labels_Met;
    if (!met.contains(guarded) && !met.contains(written)) return false;
    Report_Error(ctx, Message::Duplicate_Label_Variable_Name_Found, {written});
    return true;
  }
  const auto& regs = ctx.dev.Hardware_Registers;
  const bool device_register =
      std::ranges::any_of(regs, [&](const HardwareRegister& r) { return r.name == guarded; });
  Report_Error(ctx, device_register ? Message::Name_Is_Device_Register : Message::Duplicate_Variable,
               {guarded});
  return true;
}

// A GPIO device names its direction register TRISIO; TRISB stands in for
// it where the device has no such register.
std::string Port_Tris_Name(CompileContext& ctx, const std::string& port) {
  if (port == "GPIO") {
    std::string trisio = "TRISIO";
    return Find_Variable(ctx, false, trisio) ? "TRISIO" : "TRISB";
  }
  if (port.size() == 5 && port.rfind("PORT", 0) == 0 && port[4] >= 'A' && port[4] <= 'G')
    return std::string("TRIS") + port[4];
  Report_Error(ctx, Message::Unknown_Port);
  return "TRISB";
}


}  // namespace kestra
