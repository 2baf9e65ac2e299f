#include "operators/member_program.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "state/context.h"
#include "front_end/operand_lookup.h"
#include "emit/emitter_reset.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/emitter_fixture.h"
#include "state/diagnostics.h"
#include "emit/instructions.h"
#include "expression/operator_dispatch.h"
#include "operators/member_library.h"
#include "sim/sim.h"
#include "state/request_flags.h"
#include "target/core_target.h"
#include "support/process.h"

namespace member_sim {

using namespace kestra;

// ---- devices ----------------------------------------------------------------------

const Device& Device_16F877A() {
  static const Device d{"16F877A", 14, 3,
                        {{0x20, 0x7F}, {0xA0, 0xEF}, {0x110, 0x16F}, {0x190, 0x1EF}},
                        0, 0x70, 2000};
  return d;
}

const Device& Device_16F84() {
  static const Device d{"16F84", 14, 1, {{0x0C, 0x4F}}, 0, 0x0C, 1000};
  return d;
}

// 12-bit core, four banks of 16 bytes; 0x08-0x0F reach every bank.
const Device& Device_16F505() {
  static const Device d{"16F505", 12, 3,
                        {{0x10, 0x1F}, {0x30, 0x3F}, {0x50, 0x5F}, {0x70, 0x7F}},
                        0, 0x08, 480};
  return d;
}

const Device& Device_18F452() {
  static const Device d{"18F452", 18, 15,
                        {{0x000, 0x0FF}, {0x100, 0x1FF}, {0x200, 0x2FF}, {0x300, 0x3FF}},
                        0x7F, 0x00, 14000};
  return d;
}

namespace {

// ---- operands and their variables ------------------------------------------------

int tag_bytes(Tag t) {
  switch (t) {
    case Tag::BT: case Tag::BI: return 1;
    case Tag::WD: return 2;
    case Tag::DW: return 4;
    default: return 0;
  }
}

int result_bytes(Tag t) {
  switch (t) {
    case Tag::WR: case Tag::BT: case Tag::BI: return 1;
    case Tag::WD: return 2;
    case Tag::DW: case Tag::FL: return 4;
    default: return 1;
  }
}

Tag as_operand(Tag t) {
  switch (t) {
    case Tag::BT: return Tag::BT;
    case Tag::BI: return Tag::BI;
    case Tag::WD: return Tag::WD;
    default: return Tag::DW;
  }
}

// Variable names per role: left "OPL", right "OPR", destination "DST".
std::string var_name(const std::string& role, Tag t) {
  switch (t) {
    case Tag::BT: return role;
    case Tag::WD: return role + "W";
    case Tag::DW: case Tag::FL: return role + "D";
    case Tag::BI: return role + "B";
    default: return "";
  }
}

constexpr int kLeftBit = 3, kRightBit = 5, kDestBit = 6;
constexpr uint8_t kHolderPattern = 0xA5, kDestPattern = 0x5A;

uint32_t masked(Tag t, uint32_t v) {
  switch (t) {
    case Tag::BT: return v & 0xFF;
    case Tag::BI: return v & 1;
    case Tag::WD: return v & 0xFFFF;
    default: return v;
  }
}

uint32_t operand_value(Tag t, const std::string& text) {
  return masked(t, Decimal_Text_Value(text));
}

// ---- placement -----------------------------------------------------------------

// The bytes of one group, in order.
std::vector<std::string> group_bytes(const std::string& role) {
  const std::string b = role, w = role + "W", d = role + "D";
  return {b, w, w + "H", d, d + "H", d + "HH", d + "HHH", role + "B"};
}

// The system bytes the members name; units that call routines add their
// work registers (loop counters first) and the registers of the FLOAT
// accumulator. The 12-bit core's routines reach their registers in bank
// 0, where only the 16-bit registers of its library fit.
const std::vector<std::string>& system_bytes(bool routines, int core) {
  static const std::vector<std::string> with_routines_12{
      "PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H", "PP4", "PP4H", "GPR"};
  if (routines && core == 12) return with_routines_12;
  static const std::vector<std::string> names{"PP2", "PP2H", "PP2HH", "PP2HHH",
                                              "PP3", "PP3H", "PP4",  "PP4H"};
  static const std::vector<std::string> with_routines{
      "PP0", "PP0H", "PP0HH", "PP0HHH", "PP1", "PP1H", "PP2", "PP2H", "PP2HH", "PP2HHH",
      "PP3", "PP3H", "PP4", "PP4H", "PP6H", "PPZ", "PPZH", "PPZHH", "PPZHHH", "GPR",
      // the FLOAT accumulator
      "_SIGN", "_FP_FLAGS", "_FP_TEMP", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH",
      "KVL_AARG", "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH", "KVL_BARG"};
  return routines ? with_routines : names;
}

// Library routines name their registers with bank 0 selected, where the
// compiler puts them: units that call routines keep them there, ahead of
// the rest.
std::map<std::string, uint32_t> place_bytes(const Device& dev, Placement p, bool routines) {
  const size_t nb = dev.banks.size();
  std::vector<uint32_t> cursor;
  for (auto [start, end] : dev.banks) cursor.push_back(start);
  auto take = [&](size_t bank) {
    for (size_t tries = 0; tries < nb; ++tries, bank = (bank + 1) % nb) {
      uint32_t& c = cursor[bank];
      while (c >= dev.shared && c < dev.shared + 5) ++c;
      if (c <= dev.banks[bank].second) return c++;
    }
    throw std::runtime_error("test RAM full");
  };
  std::map<std::string, uint32_t> at;
  if (routines)
    for (const std::string& name : system_bytes(true, dev.core)) at[name] = take(0);
  const std::vector<std::vector<std::string>> groups{
      group_bytes("OPL"), group_bytes("OPR"), group_bytes("DST"),
      routines ? std::vector<std::string>{} : system_bytes(false, dev.core)};
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t i = 0; i < groups[g].size(); ++i) {
      size_t bank = 0;
      if (p == Placement::Spread) bank = (g + 1) % nb;  // the system bytes in bank 0
      if (p == Placement::Scattered) bank = (g + i) % nb;
      at[groups[g][i]] = take(p == Placement::Compact ? 0 : bank);
    }
  const char* misc[] = {"CASENO", "FAILMARK", "ENDMARK", "WCAP", "CASENOH"};
  for (int i = 0; i < 5; ++i) at[misc[i]] = dev.shared + uint32_t(i);
  return at;
}

void add_var(CompileContext& ctx, const std::string& name, uint32_t address, int vk) {
  ctx.sym.Next_Ram_Address = address;
  Add_Variable_Entry(ctx, name, vk);
}

// A pass-4 context for the device with the test's variables in place. The
// left operand's bytes also answer to "ALIASL" (an alias at the same RAM).
void set_up(CompileContext& ctx, const Device& dev, Placement p, int pages, bool system_vars,
            bool routines) {
  ctx.drv.Compile_Pass = 4;
  ctx.settings.Optimise_Bit_Test = 0;
  ctx.dev.Device_Name = dev.name;
  ctx.dev.Device_Core = dev.core;
  ctx.dev.Actual_Banks = dev.actual_banks;
  ctx.dev.Code_Page_Count = pages;
  ctx.dev.Access_Ram_End = dev.access_end;
  ctx.dev.Ram_Capacity = 4096;
  for (size_t b = 0; b < dev.banks.size(); ++b) {
    ctx.dev.Bank_Start[b] = dev.banks[b].first;
    ctx.dev.Bank_End[b] = dev.banks[b].second;
  }
  if (dev.core == 18) {
    for (size_t b = dev.banks.size(); b < 16; ++b) {
      ctx.dev.Bank_Start[b] = uint32_t(b) * 256;
      ctx.dev.Bank_End[b] = uint32_t(b) * 256 + 255;
    }
    add_var(ctx, "STATUS", 0xFD8, var_kind::HARDWARE);
    add_var(ctx, "WREG", 0xFE8, var_kind::HARDWARE);
    add_var(ctx, "PRODL", 0xFF3, var_kind::HARDWARE);
    add_var(ctx, "PRODH", 0xFF4, var_kind::HARDWARE);
  } else {
    add_var(ctx, "STATUS", 3, var_kind::HARDWARE);
    add_var(ctx, "FSR", 4, var_kind::HARDWARE);
  }
  // Which addresses every bank shows comes from the description's ranges.
  if (dev.core == 12) emitter_test::Use_Data_Memory_Of(ctx.dev, dev.name);
  const auto at = place_bytes(dev, p, routines);
  const auto& system = system_bytes(routines, dev.core);
  const std::set<std::string> sys(system.begin(), system.end());
  for (const auto& [name, address] : at) {
    if (sys.count(name) && !system_vars) continue;
    add_var(ctx, name, address, sys.count(name) ? var_kind::SYSTEM : var_kind::USER);
  }
  for (const std::string part : {"", "H", "HH", "HHH"})
    for (const std::string& role : {std::string("OPLW"), std::string("OPLD"), std::string("OPL"),
                                    std::string("OPLB")}) {
      if (!at.count(role + part)) continue;
      const std::string alias = "ALIAS" + role.substr(3) + "L" + part;
      add_var(ctx, alias, at.at(role + part), var_kind::USER);
    }
  // Declarations made by the members land past every test byte.
  uint32_t next = dev.banks.back().second - 8;
  for (const auto& [name, address] : at)
    if (address >= dev.banks.back().first && address <= dev.banks.back().second)
      next = std::max(next, address + 1);
  ctx.sym.Next_Ram_Address = next;
}

// The operands a member gets for the case.
struct Operands {
  Operand left, right, dest;
};

Operands operands_of(const Case& c) {
  const Operation_Key& k = c.key;
  Operands o{Operand_For(k.left, k.left == Tag::NM ? c.left : var_name("OPL", k.left), kLeftBit),
             Operand_For(k.right, k.right == Tag::NM ? c.right : var_name("OPR", k.right),
                         kRightBit),
             Operand_For(k.result, "", 0)};
  if (k.result != Tag::WR)
    o.dest = Operand_For(k.result, var_name("DST", as_operand(k.result)), kDestBit);
  // The narrower of the two is renamed to the wider one's byte `part`.
  const auto share_part = [&](Operand& operand, Tag tag) {
    if (result_bytes(k.result) > tag_bytes(tag))
      operand.name = Byte_Part_Name(o.dest.name, c.part);
    else
      o.dest.name = Byte_Part_Name(operand.name, c.part);
  };
  switch (c.in_place) {
    case InPlace::None: break;
    case InPlace::Left: o.dest = Operand_For(k.result, o.left.name, o.left.bit); break;
    case InPlace::Left_Alias:
      o.dest = Operand_For(k.result, "ALIAS" + o.left.name.substr(3) + "L", o.left.bit);
      break;
    case InPlace::Right: o.dest = Operand_For(k.result, o.right.name, o.right.bit); break;
    case InPlace::Left_Part: share_part(o.left, k.left); break;
    case InPlace::Right_Part: share_part(o.right, k.right); break;
  }
  if (c.other_part >= 0) {
    const bool left_placed = c.in_place == InPlace::Left || c.in_place == InPlace::Left_Part;
    Operand& other = left_placed ? o.right : o.left;
    other.name = Byte_Part_Name(o.dest.name, c.other_part);
  }
  return o;
}

void run_member(CompileContext& ctx, const Case& c) {
  const Operands o = operands_of(c);
  Run_Member(ctx, c.unit->unit(), c.key, o.left, o.right, o.dest);
}

bool routines(const Case& c) { return c.unit->routines; }

// ---- program text ------------------------------------------------------------------

size_t words_of(const std::vector<std::string>& lines, int core) {
  size_t n = 0;
  for (const auto& l : lines) {
    if (l.empty() || l[0] != '\t') continue;
    if (l.rfind("\tset@page", 0) == 0) continue;
    const bool two = core == 18 && (l.rfind("\tGoto", 0) == 0 || l.rfind("\tMovff", 0) == 0 ||
                                    l.rfind("\tgoto", 0) == 0 || l.rfind("\tCall", 0) == 0 ||
                                    l.rfind("\tcall", 0) == 0 || l.rfind("\tlfsr", 0) == 0 ||
                                    l.rfind("\tmovff", 0) == 0);
    n += two ? 2 : 1;
  }
  return n;
}

std::string header(const Device& dev, int pages) {
  std::string lower = dev.name;
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  std::string t = "\tlist p=" + lower + ", r=dec\n\t#include <p" + lower + ".inc>\n";
  if (dev.core == 18) t += "\t__config _CONFIG2H, _WDT_OFF_2H\n";
  else t += "\t__config _WDT_OFF\n";
  t += "ram_bank = 0\n";
  if (dev.core == 18)
    t += "Movfw macro reg_\n\tmovf reg_,W\n\tendm\n"
         "Rlf macro reg_,dst_\n\trlcf reg_,dst_\n\tendm\n"
         "Rrf macro reg_,dst_\n\trrcf reg_,dst_\n\tendm\n";
  if (pages > 1)  // the test code stays in page 0
    t += "set@page macro lab_\n\tvariable page_dummy_ = 0\n\tendm\n"  // gpasm: no empty macro
         "F@Jump macro lab_\n\tgoto lab_\n\tendm\n"
         "F@Call macro lab_\n\tcall lab_\n\tendm\n";
  return t;
}

void load(CompileContext& ctx, const std::string& name, uint32_t byte) {
  if (byte == 0) return Emit_Clrf(ctx, name);
  Emit_Movlw(ctx, std::to_string(byte));
  Emit_Movwf(ctx, name);
}

void check(CompileContext& ctx, const std::string& name, uint32_t byte) {
  Emit_Movlw(ctx, std::to_string(byte));
  Emit_Xorwf_W(ctx, name);
  Emit_Btfss_Nobank(ctx, "STATUS", 2);
  Emit_Goto(ctx, "case_failed");
}

// The byte with bit `bit` set to bit 0 of value.
uint32_t with_bit(uint32_t byte, int bit, uint32_t value) {
  return (byte & ~(1u << bit)) | ((value & 1) << bit);
}

struct Bytes {
  std::vector<std::pair<std::string, uint32_t>> list;
};

// The bytes a variable operand holds for the case.
Bytes operand_bytes(Tag t, const std::string& name, int bit, uint32_t v) {
  Bytes b;
  if (t == Tag::NM) return b;
  if (t == Tag::BI) {
    b.list.push_back({name, with_bit(kHolderPattern, bit, v)});
    return b;
  }
  for (int i = 0; i < tag_bytes(t); ++i)
    b.list.push_back({Byte_Part_Name(name, i), (v >> (8 * i)) & 255});
  return b;
}

// RAM as the case leaves it, by address (an alias and its variable are one
// byte): the name a check reads it by and the value.
using Ram = std::map<uint32_t, std::pair<std::string, uint32_t>>;

// One case: operands in, the member, the checks of every byte it may touch.
void emit_case(CompileContext& ctx, const Case& c, size_t number) {
  const Operation_Key& k = c.key;
  const Operands ops = operands_of(c);
  const uint32_t lv = operand_value(k.left, c.left), rv = operand_value(k.right, c.right);
  const Expected e = Expect(c);

  Ram ram;
  const auto put = [&](const std::string& name, uint32_t v) {
    load(ctx, name, v);
    ram[Variable_Address(ctx, name)] = {name, v};
  };
  const auto put_all = [&](const Bytes& b) {
    for (const auto& [n, v] : b.list) put(n, v);
  };

  load(ctx, "CASENO", uint32_t(number & 255));
  if (number % 256 == 0) load(ctx, "CASENOH", uint32_t(number >> 8));
  const Tag dt = as_operand(k.result);
  const bool own_dest = c.in_place == InPlace::None || c.in_place == InPlace::Left_Part ||
                        c.in_place == InPlace::Right_Part;
  // Bytes the member must overwrite (a BIT starts as the other value),
  // before the operands that may share them.
  if (k.result != Tag::WR && own_dest)
    for (int i = 0; i < result_bytes(k.result); ++i)
      put(Byte_Part_Name(ops.dest.name, i),
          dt == Tag::BI ? with_bit(kDestPattern, kDestBit, ~e.value) : kDestPattern);
  // An operand inside the in-place operand is loaded with it.
  const bool inside_whole = c.other_part >= 0 && !own_dest;
  if (!(inside_whole && c.in_place == InPlace::Right))
    put_all(operand_bytes(k.left, ops.left.name, ops.left.bit, lv));
  if (!(inside_whole && c.in_place != InPlace::Right))
    put_all(operand_bytes(k.right, ops.right.name, ops.right.bit, rv));

  // What the destination holds after the member.
  Ram after = ram;
  if (k.result != Tag::WR) {
    if (dt == Tag::BI) {
      auto& holder = after[Variable_Address(ctx, ops.dest.name)];
      holder = {ops.dest.name, with_bit(holder.second, ops.dest.bit, e.value)};
    } else {
      for (const auto& [n, v] : operand_bytes(dt, ops.dest.name, 0, e.value).list)
        after[Variable_Address(ctx, n)] = {n, v};
    }
  }

  for (int bit = 0; bit <= 2; ++bit) {
    if (c.flags_set) Emit_Bsf_Nobank(ctx, "STATUS", bit);
    else Emit_Bcf_Nobank(ctx, "STATUS", bit);
  }
  run_member(ctx, c);
  if (k.result == Tag::WR) Emit_Movwf(ctx, "WCAP");
  if (e.carry >= 0) {
    e.carry ? Emit_Btfss_Nobank(ctx, "STATUS", 0) : Emit_Btfsc_Nobank(ctx, "STATUS", 0);
    Emit_Goto(ctx, "case_failed");
  }
  if (e.zero >= 0) {
    e.zero ? Emit_Btfss_Nobank(ctx, "STATUS", 2) : Emit_Btfsc_Nobank(ctx, "STATUS", 2);
    Emit_Goto(ctx, "case_failed");
  }
  if (k.result == Tag::WR) check(ctx, "WCAP", e.value & 255);
  for (const auto& [address, byte] : after) check(ctx, byte.first, byte.second);
}

std::string equates(const CompileContext& ctx) {
  std::string t;
  for (const auto& r : ctx.sym.Var_Records)
    if (r.Var_Kind != var_kind::HARDWARE)
      t += r.Var_Name + " equ " + std::to_string(r.Var_Address) + "\n";
  return t;
}

std::vector<std::string> take_lines(CompileContext& ctx) {
  std::vector<std::string> out = ctx.buf.asmlist;
  ctx.buf.asmlist.clear();
  return out;
}

// The system variables a member names must be ones it declares itself.
std::string undeclared_names(const Device& dev, const Case& c) {
  CompileContext ctx;
  set_up(ctx, dev, c.placement, c.pages, false, routines(c));
  run_member(ctx, c);
  static const std::regex pp(R"(\bPP[0-9A-Z]*\b)");
  std::string missing;
  for (const auto& line : ctx.buf.asmlist)
    for (std::sregex_iterator i(line.begin(), line.end(), pp), end; i != end; ++i) {
      std::string name = i->str();
      if (!Find_Variable(ctx, false, name) && missing.find(name) == std::string::npos)
        missing += " " + i->str();
    }
  return missing;
}

// ---- run-time routines -------------------------------------------------------------

// Stand-ins of the conversions into FLOAT: the FLOAT result is checked as
// they leave it (Float_Stand_In), so that the integer part shows exactly.
const std::map<std::string, std::string>& doubles() {
  static const std::map<std::string, std::string> text{
      {"FLO@1632U",
       "FLO@1632U\tmovfw KVL_AARGH\n\tmovwf KVL_AARGHHH\n\tmovfw KVL_AARG\n"
       "\tmovwf KVL_AARGHH\n\tclrf KVL_AARGH\n\tmovlw 0x16\n\tmovwf _AEXP\n\treturn\n"},
      {"FLO@3232S", "FLO@3232S\tmovfw KVL_AARG\n\tmovwf _AEXP\n\treturn\n"},
  };
  return text;
}

std::string join(const std::vector<std::string>& lines) {
  std::string t;
  for (const auto& l : lines) t += l + "\n";
  return t;
}

// Whether some line of the text names the label (calls or jumps to it).
bool names_label(const std::string& text, const std::string& label) {
  const auto name_char = [&](size_t i) {
    return i < text.size() && (std::isalnum(uint8_t(text[i])) || text[i] == '_' || text[i] == '@');
  };
  for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1))
    if ((at == 0 || !name_char(at - 1)) && !name_char(at + label.size())) return true;
  return false;
}

// The library's blocks for the routines the members asked for, then the
// stand-ins. A block the library does not write yet, which the members or the blocks
// name, is named in `missing`.
std::string routine_text(CompileContext& ctx, const Device& dev,
                         const std::vector<std::string>& body, std::string& missing) {
  std::vector<std::string> wanted;
  for (auto [flag, label] : {std::pair{&LibraryRequestFlags::Need_WORD_TO_FLOAT, "FLO@1632U"},
                             std::pair{&LibraryRequestFlags::Need_DWORD_TO_FLOAT, "FLO@3232S"}})
    if (std::exchange(ctx.requests.*flag, 0)) wanted.push_back(label);
  std::vector<std::string> pending;
  std::string text = dev.core == 18   ? Library_Routines_18(ctx, pending)
                     : dev.core == 12 ? Library_Routines_12(ctx, pending)
                                      : Library_Routines_14(ctx, pending);
  const std::string program = join(body) + text;
  for (const std::string& p : std::set<std::string>(pending.begin(), pending.end()))
    if (names_label(program, p)) wanted.push_back(p);
  for (const std::string& label : wanted) {
    const auto it = doubles().find(label);
    if (it == doubles().end()) missing += " " + label;
    else text += it->second;
  }
  return text;
}

// CASENO and CASENOH number the cases of a program.
constexpr size_t kMaxCases = 65535;

struct Program {
  std::string text;
  std::vector<size_t> cases;  // indexes into the case list, by CASENO
};

}  // namespace

bool In_Place_Left(const Case& c) {
  return c.in_place == InPlace::Left || c.in_place == InPlace::Left_Alias;
}

bool Next_Step(const Case& c) {
  const Operation_Key& k = c.key;
  return In_Place_Left(c) && k.left == Tag::DW && k.result == Tag::DW && k.right != Tag::BI;
}

bool Byte_Step_By_One(const Case& c) {
  const Operation_Key& k = c.key;
  return In_Place_Left(c) && k.left == Tag::BT && k.right == Tag::NM && k.result == Tag::BT &&
         c.right == "1";
}

std::string Describe(const Case& c) {
  static const char* places[] = {"compact", "spread", "scattered"};
  static const char* modes[] = {"", " in place on left", " in place on left (alias)",
                                " in place on right", " sharing byte part of left",
                                " sharing byte part of right"};
  std::string mode = modes[int(c.in_place)];
  if (const size_t at = mode.find("part"); at != std::string::npos)
    mode.replace(at, 4, std::to_string(c.part));
  if (c.other_part >= 0) mode += ", the other operand at its byte " + std::to_string(c.other_part);
  std::ostringstream s;
  s << Member_Name(c.unit->unit().properties().id, c.key) << " left=" << c.left
    << " right=" << c.right << mode << ", flags "
    << (c.flags_set ? "set" : "clear") << ", " << places[int(c.placement)] << ", pages "
    << c.pages;
  return s.str();
}

Expected Expect(const Case& c) {
  const Operation_Key& k = c.key;
  Expected e = c.unit->model(c, operand_value(k.left, c.left), operand_value(k.right, c.right));
  switch (k.result) {
    case Tag::WR: case Tag::BT: e.value &= 0xFF; break;
    case Tag::BI:
      // Two constants fold into a constant load, where a low byte above 1
      // counts as 1 (with a warning), as in any constant-to-BIT assignment.
      e.value = c.unit->unit().member(k).shape == kestra::Shape::Fold ? (e.value & 255) != 0
                                                                      : e.value & 1;
      break;
    case Tag::WD: e.value &= 0xFFFF; break;
    default: break;
  }
  return e;
}

// ---- the cases of a unit ------------------------------------------------------------

namespace {

// Values of variables by kind, smallest first, with the carry and borrow
// boundaries of every byte.
std::vector<std::string> values_of(Tag t, bool dword_context) {
  switch (t) {
    case Tag::BT: return {"0", "1", "127", "128", "200", "255"};
    case Tag::BI: return {"0", "1"};
    case Tag::WD: return {"0", "1", "255", "256", "32768", "40000", "65280", "65535"};
    case Tag::DW:
      return {"0", "1", "255", "256", "65535", "65536", "16777215", "16777216",
              "2147483648", "4294967040", "4294967295"};
    default:
      if (dword_context)
        return {"0", "1", "2", "255", "256", "257", "65535", "65536", "70000", "16777216",
                "-1", "-256", "-65536", "-2147483648", "2147483647"};
      return {"0", "1", "2", "255", "256", "257", "300", "511", "65535", "65536", "70000"};
  }
}

bool has_dword(const Operation_Key& k) {
  return k.left == Tag::DW || k.right == Tag::DW || k.result == Tag::DW;
}

std::vector<std::string> right_values_of(const TestedUnit& unit, const Operation_Key& k) {
  if (unit.right_values) {
    auto v = unit.right_values(k.right);
    if (!v.empty()) return v;
  }
  return values_of(k.right, has_dword(k));
}

// Value pairs of a key: `count` pairs walking both value lists (7 is prime
// to every list length, so the right side visits its whole list), then the
// carry and borrow edges: each side at its extremes against 1 and the top.
std::vector<std::pair<std::string, std::string>> pairs_of(const TestedUnit& unit,
                                                          const Operation_Key& k, size_t count,
                                                          bool all_edges) {
  const auto lv = values_of(k.left, has_dword(k)), rv = right_values_of(unit, k);
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t i = 0; i < count; ++i)
    out.push_back({lv[i % lv.size()], rv[(i * 7 + 1) % rv.size()]});
  out.push_back({lv.back(), rv[1]});
  out.push_back({lv.front(), rv[1]});
  if (all_edges)
    for (const std::string& l : {lv[1], lv[lv.size() / 2], lv.back()})
      out.push_back({l, rv.back()});
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool own_code(const kestra::Unit& unit, const Operation_Key& k) {
  const kestra::Shape shape = unit.member(k).shape;
  return shape == kestra::Shape::Own || shape == kestra::Shape::W_Form;
}

// A case whose member refuses it (a refused key, a constant out of the
// member's range, a constant divisor of 0) has nothing to run. Any other
// error stays a case, and fails.
bool refused(const Device& dev, const Case& c) {
  CompileContext ctx;
  set_up(ctx, dev, c.placement, c.pages, true, routines(c));
  ctx.drv.Compile_Pass = 3;
  run_member(ctx, c);
  for (const std::string& line : ctx.buf.ErrorMemo)
    for (std::string_view refusal : {std::string_view("This type of expression not supported in "),
                                     std::string_view("Unsupported "),
                                     std::string_view("Arithmetic overflow in expression"),
                                     kDivisionByZero})
      if (line.find(refusal) != std::string::npos) return true;
  return false;
}

// Whether the dispatcher calls the unit's member of the key.
bool dispatched(const kestra::Unit& unit, const Operation_Key& k) {
  for (size_t column = 0; column < kOperatorColumnCount; ++column) {
    const DispatchCell& cell = Dispatch_Table_Cell(k, column);
    if (cell.Kind == CellKind::Member && cell.Unit == unit.properties().id) return true;
  }
  return false;
}

// A value drawn for an operand of the tag: a constant of any size.
std::string random_value(Tag t, std::mt19937& rng) {
  const uint32_t v = rng();
  switch (t) {
    case Tag::BT: return std::to_string(v & 255);
    case Tag::BI: return std::to_string(v & 1);
    case Tag::WD: return std::to_string(v & 65535);
    case Tag::DW: return std::to_string(v);
    default: {
      static const uint32_t masks[] = {255, 65535, 0xFFFFFFFF, 15};
      return std::to_string(v & masks[(v >> 29) & 3]);
    }
  }
}

// The byte parts at which a destination and an operand of another size
// or kind may overlap: the narrower at each byte of the wider one.
std::vector<int> shared_parts(Tag operand, Tag result) {
  if (operand == Tag::NM || result == Tag::WR || operand == as_operand(result)) return {};
  const int a = tag_bytes(operand), b = result_bytes(result);
  std::vector<int> parts;
  for (int p = 0; p <= std::max(a, b) - std::min(a, b); ++p) parts.push_back(p);
  return parts;
}

// The bytes at which an operand lies inside a wider destination.
std::vector<int> inner_parts(Tag operand, Tag result) {
  if (result_bytes(result) <= tag_bytes(operand)) return {};
  return shared_parts(operand, result);
}

// The value of a BYTE, WORD or BIT lying at byte `at` of a variable that
// holds `whole`.
std::string part_value(const std::string& whole, Tag t, int at, int bit) {
  const uint32_t v = Decimal_Text_Value(whole) >> (8 * at);
  if (t == Tag::BI) return std::to_string((v >> bit) & 1);
  return std::to_string(t == Tag::WD ? v & 0xFFFF : v & 0xFF);
}

}  // namespace

// Devices of several banks take the three placements in turn; every
// seventh case runs as if the code spanned two pages (the 16-bit core's
// branches reach anywhere).
std::vector<Case> Unit_Cases(const TestedUnit& unit, const Device& device, bool full,
                             std::span<const NamedCase> named, Extras extras) {
  std::vector<Case> out;
  const kestra::Unit& u = unit.unit();
  const bool banks = device.banks.size() > 1;
  size_t n = 0;
  const auto keys = unit.keys ? unit.keys() : std::span<const Operation_Key>(Integer_Unit_Keys());
  // A core without DWORD and FLOAT variables never meets their keys.
  const bool wide = kestra::Core_Target_Of(device.core).dword_and_float;
  const auto narrow = [](const Operation_Key& k) {
    for (Tag t : {k.left, k.right, k.result})
      if (t == Tag::DW || t == Tag::FL) return false;
    return true;
  };
  for (const Operation_Key& k : keys) {
    if (!dispatched(u, k) || u.member(k).shape == kestra::Shape::Refusal) continue;
    if (!wide && !narrow(k)) continue;
    // Operands sharing the destination's bytes need them contiguous: never
    // scattered.
    auto add = [&](const std::string& l, const std::string& r, InPlace ip, int part = 0,
                   int other_part = -1) {
      const bool shares = ip == InPlace::Left_Part || ip == InPlace::Right_Part || other_part >= 0;
      const Case c{&unit, k, l, r, ip, n % 2 == 1,
                   !banks ? Placement::Compact : Placement(n % (shares ? 2 : 3)),
                   n % 7 == 3 && device.core != 18 ? 2 : 1, part, other_part};
      if (refused(device, c)) return;
      out.push_back(c);
      ++n;
    };
    const bool all = full && own_code(u, k);
    // Every constant (or count) of the list: the members choose their code
    // by it.
    const bool constant = k.left == Tag::NM || k.right == Tag::NM;
    const size_t count = unit.right_values ? 3 * right_values_of(unit, k).size()
                         : constant       ? values_of(Tag::NM, has_dword(k)).size()
                                          : 5;
    for (const auto& [l, r] : pairs_of(unit, k, all ? count : 3, all)) add(l, r, InPlace::None);
    if (k.result == k.left) {
      int j = 0;
      for (const auto& [l, r] : pairs_of(unit, k, all ? count : 2, all))
        add(l, r, j++ % 2 ? InPlace::Left_Alias : InPlace::Left);
    }
    if (k.result == k.right)
      for (const auto& [l, r] : pairs_of(unit, k, all ? count : 2, all))
        add(l, r, InPlace::Right);
    if (extras.parts) {
      // One pair of values each (the largest left operand): a byte read
      // after it was overwritten shows with any.
      const auto [pl, pr] = pairs_of(unit, k, 2, false).back();
      for (int part : shared_parts(k.left, k.result)) add(pl, pr, InPlace::Left_Part, part);
      for (int part : shared_parts(k.right, k.result)) add(pl, pr, InPlace::Right_Part, part);
      // Both operands in the destination's bytes, where they do not meet.
      for (int lp : inner_parts(k.left, k.result))
        for (int rp : inner_parts(k.right, k.result))
          if (lp >= rp + tag_bytes(k.right) || rp >= lp + tag_bytes(k.left))
            add(pl, pr, InPlace::Left_Part, lp, rp);
      // The destination in place on one operand, the other inside it.
      if (k.result == k.left)
        for (int rp : inner_parts(k.right, k.result))
          add(pl, part_value(pl, k.right, rp, kRightBit), InPlace::Left, 0, rp);
      if (k.result == k.right)
        for (int lp : inner_parts(k.left, k.result))
          add(part_value(pr, k.left, lp, kLeftBit), pr, InPlace::Right, 0, lp);
    }
    std::mt19937 rng(uint32_t(kestra::Key_Index(k)) * 7919u + 1u);
    for (size_t i = 0; i < extras.random; ++i) {
      const std::string l = random_value(k.left, rng), r = random_value(k.right, rng);
      add(l, r, InPlace::None);
    }
  }
  for (const NamedCase& x : named)
    for (int variant = 0; variant < (banks ? 6 : 2) && (wide || narrow(x.key)); ++variant) {
      const Case c{&unit, x.key, x.left, x.right, x.in_place, variant % 2 == 1,
                   Placement(variant / 2), 1};
      if (!refused(device, c)) out.push_back(c);
    }
  // Programs are made of runs of one placement and page count.
  std::stable_sort(out.begin(), out.end(), [](const Case& a, const Case& b) {
    return std::pair(int(a.placement), a.pages) < std::pair(int(b.placement), b.pages);
  });
  return out;
}

std::span<const Operation_Key> Float_Result_Keys() {
  static const std::vector<Operation_Key> keys = [] {
    std::vector<Operation_Key> out;
    for (Tag l : {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW})
      for (Tag r : {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW}) out.push_back({l, r, Tag::FL});
    return out;
  }();
  return keys;
}

uint32_t Float_Stand_In(uint32_t v, bool dword) {
  const auto b = [v](int i) { return (v >> (8 * i)) & 255; };
  // The destination's bytes: _AEXP, then KVL_AARGHHH, KVL_AARGHH, KVL_AARGH.
  if (dword) return b(0) | b(3) << 8 | b(2) << 16 | b(1) << 24;
  return 0x16 | b(1) << 8 | b(0) << 16;
}

bool Calls_Routine(const Device& device, const Case& c) {
  for (const std::string& l : Member_Lines(device, c))
    if (l.rfind("\tCall ", 0) == 0 || l.rfind("\tF@Call ", 0) == 0) return true;
  return false;
}

std::vector<std::string> Member_Lines(const Device& device, const Case& c) {
  CompileContext ctx;
  set_up(ctx, device, c.placement, c.pages, true, routines(c));
  run_member(ctx, c);
  return take_lines(ctx);
}

namespace {

// A label for every routine the lines call and no line places: a return.
std::string routine_labels(const std::vector<std::string>& lines, int core) {
  std::set<std::string> called;
  for (const std::string& l : lines)
    for (const char* call : {"\tCall ", "\tF@Call "})
      if (l.rfind(call, 0) == 0) called.insert(l.substr(std::string(call).size()));
  std::string text;
  for (const std::string& label : called)
    text += label + (core == 12 ? "\tretlw 0\n" : "\treturn\n");
  return text;
}

// The words of the routines that any program of the cases may carry: those
// all of them request together, as gpasm counts them (some come from
// include files). 266 when they do not assemble alone.
size_t routine_words(const Device& dev, const std::vector<Case>& cases) {
  CompileContext ctx;
  set_up(ctx, dev, cases.front().placement, 2, true, true);
  for (const Case& c : cases) run_member(ctx, c);
  const std::vector<std::string> body = take_lines(ctx);
  std::string missing;
  const std::string routines = routine_text(ctx, dev, body, missing);
  sim::TempDir dir;
  const auto file = dir.path() / "routines.asm";
  testing_support::Write_File(
      file, header(dev, 2) + equates(ctx) + "\torg 0\n" + routines + "\tend\n");
  const sim::AsmResult a = sim::assemble(file, dev.name);
  static const std::regex used(R"(Program Memory (Words|Bytes) Used:\s*(\d+))");
  std::smatch m;
  const std::string listing = a.ok ? testing_support::Read_File(a.lst) : "";
  if (!std::regex_search(listing, m, used)) return 266;
  const size_t n = std::stoul(m[2].str());
  return m[1].str() == "Bytes" ? n / 2 : n;
}

// The cases in programs of one placement and page count each. Run: each
// program checks its cases in gpsim against the model. Not run: each
// program is only assembled, every routine a bare return.
std::vector<std::string> build_programs(const Device& dev, const std::vector<Case>& cases,
                                        bool run) {
  std::vector<std::string> failures;
  std::vector<sim::TextProgram> to_run;
  std::vector<Program> programs;
  // Room for the routines and the end.
  const size_t reserve = 16 + (run && !cases.empty() && routines(cases.front())
                                   ? routine_words(dev, cases)
                                   : 0);
  size_t next = 0;
  while (next < cases.size()) {
    const Placement placement = cases[next].placement;
    const int pages = cases[next].pages;
    CompileContext ctx;
    const bool with_routines = routines(cases[next]);
    set_up(ctx, dev, placement, pages, true, with_routines);
    if (dev.core == 12) {  // the bank bits of FSR are not cleared by a reset
      Emit_Bcf_Nobank(ctx, "FSR", 5);
      Emit_Bcf_Nobank(ctx, "FSR", 6);
    }
    load(ctx, "FAILMARK", 0);
    load(ctx, "ENDMARK", 0);
    Program prog;
    std::vector<std::string> body = take_lines(ctx);
    size_t words = words_of(body, dev.core);
    while (next < cases.size() && cases[next].placement == placement &&
           cases[next].pages == pages && prog.cases.size() < kMaxCases) {
      const int32_t bank = ctx.emit.Current_Ram_Bank;
      if (run) emit_case(ctx, cases[next], prog.cases.size());
      else run_member(ctx, cases[next]);
      std::vector<std::string> lines = take_lines(ctx);
      const size_t more = words_of(lines, dev.core);
      if (words + more + reserve > dev.max_words && !prog.cases.empty()) {
        ctx.emit.Current_Ram_Bank = bank;
        break;
      }
      body.insert(body.end(), lines.begin(), lines.end());
      words += more;
      prog.cases.push_back(next++);
    }
    load(ctx, "ENDMARK", 0x5A);
    Emit_Goto(ctx, "test_done");
    for (auto& l : take_lines(ctx)) body.push_back(l);
    std::string bank0 = dev.core == 18 ? "\tmovlb 0\n"
                        : dev.core == 12 ? "\tbcf FSR,5\n\tbcf FSR,6\n"
                                         : "\tbcf STATUS,5\n\tbcf STATUS,6\n";
    std::string missing;
    const std::string routine_blocks = !run           ? routine_labels(body, dev.core)
                                       : with_routines ? routine_text(ctx, dev, body, missing)
                                                       : "";
    if (!missing.empty()) {
      failures.push_back("no text for the routines" + missing);
      continue;
    }
    // A 12-bit call reaches the first 256 words of a page: the routines
    // come first there.
    const std::string checks = join(body) + "case_failed\n" + bank0 +
                               "\tmovlw 1\n\tmovwf FAILMARK\ntest_done\n\tgoto test_done\n";
    prog.text = header(dev, pages) + equates(ctx) + "\torg 0\n" +
                (dev.core == 12 ? "\tgoto cases@start\n" + routine_blocks + "cases@start\n" + checks
                                : checks + routine_blocks) +
                "\tend\n";
    const std::string from = Describe(cases[prog.cases.front()]);
    if (!run) {
      sim::TempDir dir;
      const auto file = dir.path() / "members.asm";
      testing_support::Write_File(file, prog.text);
      const sim::AsmResult a = sim::assemble(file, dev.name);
      if (!a.ok) {
        dir.keep();
        failures.push_back("program of cases from " + from + " does not assemble:\n" + a.errors);
      }
      continue;
    }

    sim::Plan plan;
    plan.device = dev.name;
    plan.cycles = 4000000;
    plan.expects.push_back({"FAILMARK", 1, 0});
    plan.expects.push_back({"ENDMARK", 1, 0x5A});
    to_run.push_back({prog.text, "members.asm", plan});
    programs.push_back(std::move(prog));
  }
  // One gpsim process for all the programs.
  const std::vector<sim::Outcome> outcomes = sim::run_texts(to_run);
  for (size_t p = 0; p < programs.size(); ++p) {
    const sim::Outcome& o = outcomes[p];
    const Program& prog = programs[p];
    if (o.passed) continue;
    const auto caseno = o.value("CASENO", 2);
    const auto failed = o.value("FAILMARK");
    if (o.build.ok && failed && *failed == 1 && caseno && *caseno < prog.cases.size()) {
      const Case& c = cases[prog.cases[*caseno]];
      failures.push_back(Describe(c) + " gives a wrong result; the member writes:\n" +
                         join(Member_Lines(dev, c)));
    } else {
      failures.push_back("program of " + std::to_string(prog.cases.size()) + " cases from " +
                         Describe(cases[prog.cases.front()]) + " did not run: " + o.report);
    }
  }
  return failures;
}

}  // namespace

std::vector<std::string> Run_Cases(const Device& dev, const std::vector<Case>& all_cases) {
  std::vector<std::string> failures;
  for (const Case& c : all_cases)
    if (const std::string m = undeclared_names(dev, c); !m.empty())
      failures.push_back(Describe(c) + ": names not declared:" + m);
  for (std::string& f : build_programs(dev, all_cases, true)) failures.push_back(std::move(f));
  return failures;
}

std::vector<std::string> Assemble_Cases(const Device& dev, const std::vector<Case>& cases) {
  return build_programs(dev, cases, false);
}

}  // namespace member_sim
