// Routine selection shared by the library writers. Each core keeps one
// ordered table of routine blocks. A block is written when its request flag
// (or a writer mark) is set at the moment the writer reaches it; it then
// requests the routines it calls. Blocks are never revisited, so every
// routine stands after the routines that request it, unless the pre-pass,
// a one-line setter or the generators themselves request it in time; a
// routine that runs into another without a return stands right before it.
// The rows say all this as data: what a block requests, what it falls
// into, what the generators request together with it, the system
// variables its text names, which the compile declares before it arranges
// RAM for the last pass, and its other labels, which a conditional on
// them must not read as undefined.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/frame/routine_text.h"
#include "state/request_flags.h"
#include "target/serial_timing.h"

namespace kestra {

struct CompileContext;

using RequestFlag = uint8_t LibraryRequestFlags::*;

// Blocks that only other blocks select, through the writer itself.
enum class WriterMark : uint8_t {
  in_bnf, in_bnf32, h_dig, read_status, x_insl, x_otlt, x_zn, e_sleep, s_tg, ow_slt
};
inline constexpr size_t kWriterMarkCount = 10;

namespace routine_names {

inline constexpr std::string_view kFlags[] = {
#define KESTRA_ROUTINE_FLAG_NAME(name) #name,
    KESTRA_REQUEST_FLAGS(KESTRA_ROUTINE_FLAG_NAME)
#undef KESTRA_ROUTINE_FLAG_NAME
};
inline constexpr RequestFlag kFlagMembers[] = {
#define KESTRA_ROUTINE_FLAG_MEMBER(name) &LibraryRequestFlags::Need_##name,
    KESTRA_REQUEST_FLAGS(KESTRA_ROUTINE_FLAG_MEMBER)
#undef KESTRA_ROUTINE_FLAG_MEMBER
};
inline constexpr std::string_view kMarks[kWriterMarkCount] = {
    "in_bnf", "in_bnf32", "h_dig", "read_status", "x_insl", "x_otlt", "x_zn", "e_sleep", "s_tg",
    "ow_slt"};

}  // namespace routine_names

// A routine as the order knows it: by its request flag, or by the writer
// mark of a block that only other blocks select. Rows name it by the flag's
// name without "Need_" ("c_pin") or by the mark's name; a name that is
// neither does not compile.
class Routine {
 public:
  constexpr Routine() = default;
  consteval Routine(const char* name) {
    const std::string_view n = name;
    for (size_t i = 0; i < std::size(routine_names::kFlags); ++i)
      if (routine_names::kFlags[i] == n) {
        index_ = int16_t(i);
        return;
      }
    for (size_t i = 0; i < kWriterMarkCount; ++i)
      if (routine_names::kMarks[i] == n) {
        index_ = int16_t(kMarkBase + i);
        return;
      }
    throw "no request flag or writer mark of this name";
  }

  constexpr bool empty() const { return index_ < 0; }
  constexpr bool is_mark() const { return index_ >= kMarkBase; }
  constexpr RequestFlag flag() const { return routine_names::kFlagMembers[index_]; }
  constexpr WriterMark mark() const { return WriterMark(index_ - kMarkBase); }
  constexpr std::string_view name() const {
    if (empty()) return "";
    return is_mark() ? routine_names::kMarks[index_ - kMarkBase] : routine_names::kFlags[index_];
  }
  friend constexpr bool operator==(Routine, Routine) = default;

 private:
  static constexpr int16_t kMarkBase = int16_t(std::size(routine_names::kFlags));
  int16_t index_ = -1;
};

// The routines of one relation; unused places stay empty.
inline constexpr size_t kMaxRelated = 8;
using Routines = std::array<Routine, kMaxRelated>;

constexpr bool Contains(const Routines& list, Routine r) {
  for (Routine x : list)
    if (!r.empty() && x == r) return true;
  return false;
}

// Blocks that stand in one place of the order in two forms, chosen by a
// setting when the library is written.
enum class Variant : uint8_t {
  Any,
  Alphanumeric_Lcd,      // LCD_TYPE 0
  Graphic_Lcd,           // LCD_TYPE 1
  Unsigned_Dword_Terms,  // SIGNED_DWORD_TERMS off
  Signed_Dword_Terms,    // SIGNED_DWORD_TERMS on
  Xout_Translate,        // XOUT_TRANSLATE on (no form otherwise)
};

// What selects a row: its routine's flag or mark (none: always), in one
// variant or any.
struct BlockSelector {
  consteval BlockSelector(const char* name) : routine(name) {}
  constexpr BlockSelector(Routine r = {}, Variant v = Variant::Any) : routine(r), variant(v) {}
  Routine routine;
  Variant variant = Variant::Any;
};
inline constexpr BlockSelector kAlways{};
// Variants the 14- and 18-bit orders select.
inline constexpr BlockSelector kGraphic{"PRINT", Variant::Graphic_Lcd};
inline constexpr BlockSelector kAlphanumeric{"PRINT", Variant::Alphanumeric_Lcd};
inline constexpr BlockSelector kSignedDivide{"LONG_DIVIDE", Variant::Signed_Dword_Terms};
inline constexpr BlockSelector kUnsignedDivide{"LONG_DIVIDE", Variant::Unsigned_Dword_Terms};
inline constexpr BlockSelector kSignedMultiply{"LONG_MULTIPLY", Variant::Signed_Dword_Terms};
inline constexpr BlockSelector kUnsignedMultiply{"LONG_MULTIPLY", Variant::Unsigned_Dword_Terms};
inline constexpr BlockSelector kTranslatedCodes{"x_otlt", Variant::Xout_Translate};

// One row of a core's order. A row with a label is a routine block; one
// without writes no routine: a one-line setter (its requests, when
// selected) or a step of the file between blocks (its writer). A block
// whose writer is nullptr is not written by this build yet.
template <class Writer>
struct RoutineBlock {
  std::string_view label;      // the main entry label
  BlockSelector when;
  void (*write)(Writer&) = nullptr;
  Routines requests{};        // requested whenever the block is written
  Routine falls_into{};       // the block it runs into without a return
  Routines requested_with{};  // requested by the generators along with it
  std::string_view uses{};    // the system variables its text names: "PP0 PP0H"
  // The crystals it serves where not every one; a statement that takes it
  // in is refused at its line on another.
  const CrystalRange* crystals = nullptr;
  // Its text's other labels that hold no '@' (a second entry): "busin2".
  std::string_view labels{};
};

// Calls f with each name of a blank-separated list.
template <class F>
constexpr void For_Each_Name(std::string_view names, F f) {
  size_t at = 0;
  while (at < names.size()) {
    const size_t end = std::min(names.find(' ', at), names.size());
    if (end > at) f(names.substr(at, end - at));
    at = end + 1;
  }
}

// The compare entries of one relation r (e, ge, gt, le, lt, ne), as every
// core has them: "t@rb" runs into "t@rw", that into "t@r", which goes to
// t@st or, with `test` "t_st", runs into it.
#define KESTRA_COMPARE_ENTRIES(r, test) KESTRA_COMPARE_ENTRIES_BY(r, test, KESTRA_NO_WRITER)
#define KESTRA_NO_WRITER(entry) nullptr
#define KESTRA_NO_USES(entry) ""

// The same, each block written by writer(entry): entry is rb, rw or r.
#define KESTRA_COMPARE_ENTRIES_BY(r, test, writer) \
  KESTRA_COMPARE_ENTRIES_USING(r, test, writer, KESTRA_NO_USES)

// The same, each block's system variables given by uses(entry): entry is
// b, w or none, the same for every relation.
#define KESTRA_COMPARE_ENTRIES_USING(r, test, writer, uses)                            \
  {"t@" #r "b", "t_" #r "b", writer(r##b), {"t_" #r "w"}, "t_" #r "w", {}, uses(b)}, \
      {"t@" #r "w", "t_" #r "w", writer(r##w), {"t_" #r}, "t_" #r, {}, uses(w)},      \
      {"t@" #r, "t_" #r, writer(r), {"t_st"}, test, {}, uses()}

// The compare entries of the five relations that every core has, with the
// one-line setters that request t@gt and t@lt for mi@n and ma@x, which
// stand much later.
#define KESTRA_COMPARE_FAMILY KESTRA_COMPARE_FAMILY_BY(KESTRA_NO_WRITER)
#define KESTRA_COMPARE_FAMILY_BY(writer) KESTRA_COMPARE_FAMILY_USING(writer, KESTRA_NO_USES)
#define KESTRA_COMPARE_FAMILY_USING(writer, uses)                                        \
  KESTRA_COMPARE_ENTRIES_USING(e, {}, writer, uses),                                    \
      KESTRA_COMPARE_ENTRIES_USING(ge, {}, writer, uses), {"", "MIN", nullptr, {"t_gt"}}, \
      KESTRA_COMPARE_ENTRIES_USING(gt, {}, writer, uses),                               \
      KESTRA_COMPARE_ENTRIES_USING(le, {}, writer, uses), {"", "MAX", nullptr, {"t_lt"}}, \
      KESTRA_COMPARE_ENTRIES_USING(lt, {}, writer, uses)

// A one-line setter: when `from` is requested, request `to`.
template <class Writer>
constexpr RoutineBlock<Writer> Setter(Routine from, Routine to) {
  return {"", from, nullptr, {to}};
}

// The graphic character writer's routines that settings choose: the font's
// reader (c@read for the FONT table, else the routines of the I2C bus the
// font EEPROM is on) and, for the effects, the display read. Requested
// with the graphic "print", before the variables are declared.
bool Glcd_Font_On_Hardware_Bus(const CompileContext& ctx);
void Graphic_Print_Requests(const CompileContext& ctx, LibraryRequestFlags& need);
// The routines that a setting rather than a generator requests: hs@par
// for a declared parity. The header makes these requests; the variables
// are declared from them beforehand.
void Setting_Requests(const CompileContext& ctx, LibraryRequestFlags& need);

// Which blocks are selected: the request flags, read and set as blocks are
// reached, and the writer marks.
class RoutineSelection {
 public:
  RoutineSelection(CompileContext& ctx, LibraryRequestFlags& need) : ctx(ctx), need(need) {}
  CompileContext& ctx;
  LibraryRequestFlags& need;

  bool requested(Routine r) const;
  void request(Routine r);
  void request_all(const Routines& routines) {
    for (Routine r : routines)
      if (!r.empty()) request(r);
  }
  bool selected(const BlockSelector& s) const;

 private:
  std::array<bool, kWriterMarkCount> marks_{};
};

// State every core's writer has while it writes its routine blocks, and
// the routine text helper. Its selection works on the compile's flags.
class RoutineWriter : public RoutineText, public RoutineSelection {
 public:
  RoutineWriter(CompileContext& ctx, LibraryFile& file);

  // A device register looked up now, as its decimal address; the name when
  // the variable table does not hold it.
  std::string address_of(const std::string& name);

  // Bank selection inside a routine, from each register's address. The
  // bank an access to `address` needs: kNoBank where every bank reaches
  // it (the 16-bit access bank, the 12-bit registers below 16).
  static constexpr int kNoBank = -1;
  int bank_needed(uint32_t address) const;
  // Moves `at`, the bank the code is in (kNoBank: not known), to `to`:
  // the bank bits that differ (every bit from an unknown bank), or movlb.
  // Nothing for kNoBank.
  void select_bank(int& at, int to);
  // The bank of the named register selected from `at`; its address.
  std::string banked(int& at, const std::string& name);

  // A port the routine names (by name, or its decimal address) and its
  // direction register as the routine writes that register, from the
  // description: the port's own operand with bank 1 selected where the
  // register is its bank-1 mirror (14-bit core), the port + 18 where it
  // lies 18 above (16-bit core), else the register's decimal address; with
  // the bank it needs. The statements refuse the ports these routines do
  // not reach (Named_Pin_Direction_Reached).
  struct Direction {
    std::string reg;
    int bank = kNoBank;
  };
  Direction direction_of(const std::string& port);
  // The address of a named port's direction register, from the
  // description (where it names none, Port_Tris_Name's stand-in).
  uint32_t direction_address(const std::string& port);

  // The blocks written, in order: where each begins, its words and the
  // index of its first label in labels().
  struct WrittenBlock {
    std::string_view label;
    uint32_t address;
    uint32_t words;
    size_t first_label;
  };
  std::vector<WrittenBlock> written;
  // Selected blocks that this build does not write yet.
  std::vector<std::string_view> pending;
  // Set by a block that cannot be written (a missing support file): the
  // writer stops there.
  bool stopped = false;
};

// ---- the order as data ------------------------------------------------------

inline constexpr size_t kNotInOrder = size_t(-1);

// The pulse timers' edge wait (fl@st) by PULSIN_MAXIMUM M: below 1 it runs
// to its 65535th pass; else it gives up after T = M - 1 passes, one at
// least, counting up from 65536 - T and adding T + 1 back on success.
struct Pulse_Limit {
  bool limited = false;
  uint32_t start = 0, add_back = 0;
};
inline Pulse_Limit Pulse_Limit_Of(uint32_t maximum) {
  if (maximum < 1) return {};
  const uint32_t t = maximum > 1 ? maximum - 1 : 1;
  return {true, 65536 - t, t + 1};
}

// Index of the block that `r` selects (the first, for a block in two
// variants); kNotInOrder when no block does.
template <class Writer>
size_t Order_Position(std::span<const RoutineBlock<Writer>> order, Routine r) {
  for (size_t i = 0; i < order.size(); ++i)
    if (!order[i].label.empty() && order[i].when.routine == r) return i;
  return kNotInOrder;
}

// A one-line setter for `by` that requests `r` before r's block.
template <class Writer>
bool Set_In_Time_By_Setter(std::span<const RoutineBlock<Writer>> order, Routine by, Routine r) {
  const size_t at = Order_Position(order, r);
  for (size_t i = 0; i < order.size() && i < at; ++i)
    if (order[i].label.empty() && !order[i].write && order[i].when.routine == by &&
        Contains(order[i].requests, r))
      return true;
  return false;
}

// The requests the pre-pass makes before the first block: when a block is
// selected, the routines it requests that stand earlier in the order, and
// the later ones that in turn need such routines. Requests that a setter or
// the generators make in time are left to them.
template <class Writer>
std::vector<std::pair<BlockSelector, Routine>> Prepass_Requests(
    std::span<const RoutineBlock<Writer>> order) {
  std::vector<int> needs_earlier(order.size(), -1);  // memo: -1 unknown, 0 no, 1 yes
  std::vector<std::pair<BlockSelector, Routine>> out;
  auto early = [&](auto& self, size_t i, bool collect) -> bool {
    if (!collect && needs_earlier[i] >= 0) return needs_earlier[i] == 1;
    const auto& b = order[i];
    bool any = false;
    for (Routine r : b.requests) {
      if (r.empty() || Contains(b.requested_with, r) ||
          Set_In_Time_By_Setter(order, b.when.routine, r))
        continue;
      const size_t at = Order_Position(order, r);
      if (at == kNotInOrder || at == i) continue;
      if (at < i || self(self, at, false)) {
        any = true;
        if (collect) out.emplace_back(b.when, r);
      }
    }
    needs_earlier[i] = any ? 1 : 0;
    return any;
  };
  for (size_t i = 0; i < order.size(); ++i)
    if (!order[i].label.empty() && !order[i].when.routine.empty()) early(early, i, true);
  return out;
}

template <class Selection, class Writer>
void Run_Prepass(Selection& w, std::span<const RoutineBlock<Writer>> order) {
  const auto requests = Prepass_Requests(order);
  for (bool more = true; more;) {
    more = false;
    for (const auto& [when, r] : requests)
      if (w.selected(when) && !w.requested(r)) {
        w.request(r);
        more = true;
      }
  }
}

template <class Writer>
void Write_Routine_Blocks(Writer& w, std::span<const RoutineBlock<Writer>> order) {
  for (const auto& b : order) {
    if (!w.selected(b.when)) continue;
    if (b.label.empty()) {
      w.request_all(b.requests);
      if (b.write) b.write(w);
      if (w.stopped) return;
      continue;
    }
    if (!b.write) {
      w.pending.push_back(b.label);
      continue;
    }
    w.request_all(b.requests);
    const uint32_t start = w.words();
    const size_t first_label = w.labels().size();
    b.write(w);
    if (w.stopped) return;
    w.written.push_back({b.label, start, w.words() - start, first_label});
  }
}

// The rows that write text, as Write_Routine_Blocks will select them after
// the pre-pass; writes nothing.
template <class Writer>
std::vector<const RoutineBlock<Writer>*> Rows_To_Write(RoutineSelection& s,
                                                       std::span<const RoutineBlock<Writer>> order) {
  Run_Prepass(s, order);
  std::vector<const RoutineBlock<Writer>*> rows;
  for (const auto& b : order) {
    if (!s.selected(b.when)) continue;
    if (!b.label.empty() && !b.write) continue;
    s.request_all(b.requests);
    if (b.write) rows.push_back(&b);
  }
  return rows;
}

}  // namespace kestra
