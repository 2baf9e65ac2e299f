// RAM arrangement: every record of the variable table gets its address and
// the table is rebuilt in placement order (hardware registers, system
// variables, program variables, AT variables, context-save and USB records,
// then constants and aliases); and the program's declarations written at the
// top of the program text.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/symbol_tables.h"
#include "driver/passes.h"
#include "state/diagnostics.h"
#include "target/core_target.h"
#include "target/ram_layout.h"
#include "statements/core/declarations.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

bool owns_no_ram(int vk) {
  return vk == var_kind::CONSTANT || vk == var_kind::CONSTANT_NO_LIST || vk == var_kind::ALIAS;
}

// Bank limits compare as unsigned numbers.
uint32_t bank_start(const DeviceState& dev, int k) { return uint32_t(dev.Bank_Start[k]); }
uint32_t bank_end(const DeviceState& dev, int k) { return uint32_t(dev.Bank_End[k]); }

// A bank the device describes. Pairs beyond the described banks are zero
// and are never used in address arithmetic.
bool bank_in_use(const DeviceState& dev, int k) {
  if (k < 0 || k >= 16 || k >= dev.Ram_Banks) return false;
  if (k >= Core_Target(dev).bank_limit) return false;
  if (bank_end(dev, k) < bank_start(dev, k)) return false;
  return k == 0 || dev.Bank_Start[k] != 0;
}

std::string boundary_text(int k) {
  return "' Crossing Bank boundary " + std::to_string(k) + "-" + std::to_string(k + 1);
}

// Multi-byte variables whose bytes straddle a bank boundary.
void bank_crossing_warnings(CompileContext& ctx, const Var_Record& r, uint32_t a) {
  const auto& dev = ctx.dev;
  const bool word = r.Var_Type == kind::WORD && r.Var_Kind != var_kind::WORD_ARRAY_ELEMENT;
  const bool four = r.Var_Type == kind::DWORD || r.Var_Type == kind::FLOAT;
  if (!word && !four) return;
  const std::string prefix = r.Var_Type == kind::WORD    ? "WORD Variable '"
                             : r.Var_Type == kind::DWORD ? "DWORD Variable '"
                                                         : "FLOAT Variable '";
  // A WORD's high byte lies one past a; a DWORD's or FLOAT's three past.
  auto crosses = [&](uint32_t end) { return word ? end == a : end >= a && end - a <= 2; };
  const CoreTarget& core = Core_Target(dev);
  if (core.access_bank) {
    if (a == 0) return;
    if (crosses(uint32_t(dev.Access_Ram_End)))
      Report_Warning(ctx, Warning_Kind::Bare, prefix + r.Var_Target + "' Crossing ACCESS Bank boundary");
  }
  // A boundary between each bank and the next.
  for (int k = 0; k + 1 < core.bank_limit; ++k)
    if (bank_in_use(dev, k) && crosses(bank_end(dev, k)))
      Report_Warning(ctx, Warning_Kind::Bare, prefix + r.Var_Target + boundary_text(k));
}

// After a WORD array's "H" record stepped over a bank gap, brings the next
// address back so that element 0 starts at the head. Only gaps between
// banks that exist and are at least two bytes wide.
void pull_back_across_gap(const DeviceState& dev, uint32_t& next) {
  for (int k = 0; k < 3; ++k) {
    if (!bank_in_use(dev, k) || !bank_in_use(dev, k + 1)) continue;
    const uint32_t end = bank_end(dev, k), start = bank_start(dev, k + 1);
    if (start < 2 || end == 0) continue;
    if (end + 1 <= next && next <= start - 2) next = end - 1;
  }
}

// Where a run of records lands from `next` on: each after the bank gaps, an
// array's head sharing element 0's byte (a WORD array's "H" record too).
// `next` ends past the run.
std::vector<uint32_t> run_addresses(CompileContext& ctx, const std::vector<Var_Record>& table,
                                    size_t from, size_t to, uint32_t& next) {
  std::vector<uint32_t> at;
  uint32_t& cursor = ctx.sym.Next_Ram_Address;
  const uint32_t saved = cursor;
  cursor = next;
  for (size_t i = from; i < to; ++i) {
    Skip_Reserved_Ram(ctx);
    at.push_back(cursor);
    if (table[i].Var_Kind == var_kind::BYTE_ARRAY_HEAD) {
      cursor--;
    } else if (table[i].Var_Kind == var_kind::WORD_ARRAY_HIGH) {
      cursor -= 2;
      if (!Core_Target(ctx).access_bank) pull_back_across_gap(ctx.dev, cursor);
    }
    cursor++;
  }
  next = cursor;
  cursor = saved;
  return at;
}

uint32_t last_ram_address(const DeviceState& dev) {
  uint32_t last = 0;
  for (int k = 0; k < 16; ++k)
    if (bank_in_use(dev, k)) last = std::max(last, bank_end(dev, k));
  return last;
}

// Bytes of a variable's record: a WORD's two, a DWORD's or FLOAT's four;
// 1 for the records of arrays, whose elements are reached by address.
uint32_t record_bytes(const Var_Record& r) {
  if (r.Var_Kind != var_kind::USER && r.Var_Kind != var_kind::NO_LIST) return 1;
  if (r.Var_Type == kind::WORD) return 2;
  if (r.Var_Type == kind::DWORD || r.Var_Type == kind::FLOAT) return 4;
  return 1;
}

// A WORD, DWORD or FLOAT variable of the run whose bytes the gap between
// two banks splits.
bool splits_a_value(const std::vector<Var_Record>& table, size_t from,
                    const std::vector<uint32_t>& at) {
  for (size_t n = 0; n < at.size(); ++n) {
    const uint32_t bytes = record_bytes(table[from + n]);
    if (bytes > 1 && n + bytes <= at.size() && at[n + bytes - 1] - at[n] != bytes - 1) return true;
  }
  return false;
}

// Bytes of RAM a run's records own.
uint32_t owned_bytes(const std::vector<Var_Record>& table, size_t from, size_t count) {
  uint32_t n = 0;
  for (size_t i = from; i < from + count; ++i) n += var_kind::Owns_A_Byte(table[i].Var_Kind);
  return n;
}

// An array whose elements do not follow each other from its head: where
// the data pointer reaches all of RAM, an index counts on from the head
// over whatever lies between.
bool splits_an_array(const std::vector<Var_Record>& table, size_t from,
                     const std::vector<uint32_t>& at) {
  const int vk = table[from].Var_Kind;
  if (vk != var_kind::BYTE_ARRAY_HEAD && vk != var_kind::WORD_ARRAY_HEAD) return false;
  return at.back() - at.front() + 1 != owned_bytes(table, from, at.size());
}

// A run the core cannot use: a value split by a bank gap where the core
// keeps a value in one bank, or an array split where an index does not
// step over the gaps.
bool broken_run(const CompileContext& ctx, const std::vector<Var_Record>& table, size_t from,
                const std::vector<uint32_t>& at) {
  const CoreTarget& core = Core_Target(ctx.dev);
  return (core.multi_byte_in_one_bank && splits_a_value(table, from, at)) ||
         (core.pointer_reaches_all_ram && splits_an_array(table, from, at));
}

// The first place from `Next_Ram_Address` on where the run's bytes miss
// every byte in `taken` (the bytes AT declarations and the fixed registers
// hold), so that a variable is never split around one of them. With
// `holes`, no run the core cannot use is taken either (broken_run): the
// run moves on a byte at a time, and the bytes it leaves behind go into
// `holes`. Returns the run's addresses; `Next_Ram_Address` is left past
// the run.
std::vector<uint32_t> free_run(CompileContext& ctx, const std::vector<Var_Record>& table,
                               size_t from, size_t to, const std::set<uint32_t>& taken,
                               std::set<uint32_t>* holes = nullptr) {
  uint32_t& next = ctx.sym.Next_Ram_Address;
  const uint32_t last = last_ram_address(ctx.dev);
  std::optional<uint32_t> moved_from;
  for (;;) {
    uint32_t end = next;
    std::vector<uint32_t> at = run_addresses(ctx, table, from, to, end);
    const auto hit = std::find_if(at.begin(), at.end(), [&](uint32_t a) { return taken.count(a); });
    if (hit != at.end()) {
      next = *hit + 1;
      continue;
    }
    if (holes && at.front() <= last && broken_run(ctx, table, from, at)) {
      if (!moved_from) moved_from = at.front();
      next = at.front() + 1;
      continue;
    }
    if (moved_from)
      for (uint32_t a = *moved_from; a < at.front(); a = Past_Reserved_Ram(ctx.dev, a + 1))
        if (!taken.count(a)) holes->insert(a);
    next = end;
    return at;
  }
}

// The lowest place from the start of RAM where a run fits below the end
// of RAM, clear of the bytes in `busy`, not a run the core cannot use.
// Only for a run that ran out of RAM where the placement reached: a
// program that fits keeps its addresses.
std::optional<std::vector<uint32_t>> lowest_free_run(CompileContext& ctx,
                                                     const std::vector<Var_Record>& table,
                                                     size_t from, size_t to,
                                                     const std::set<uint32_t>& busy) {
  const uint32_t last = last_ram_address(ctx.dev);
  for (uint32_t c = System_Ram_Start(ctx.dev); c <= last; ++c) {
    uint32_t end = c;
    std::vector<uint32_t> at = run_addresses(ctx, table, from, to, end);
    if (at.back() > last) return std::nullopt;
    if (at.front() != c) continue;  // a gap: its first byte comes later
    const bool clear = std::none_of(at.begin(), at.end(), [&](uint32_t a) { return busy.count(a); });
    if (clear && !broken_run(ctx, table, from, at)) return at;
  }
  return std::nullopt;
}

// A program variable's declaration: its records [from, to) of the table
// and the address each is given.
struct Declaration {
  size_t from, to;
  std::vector<uint32_t> at;
};

// Declaration order: each declaration after the one before, round the AT
// bytes; a one-byte variable fills the first byte a value moved past a
// bank gap left. A declaration that runs past the end of RAM takes the
// lowest free bytes it fits, clear of every byte given before.
void place_in_order(CompileContext& ctx, const std::vector<Var_Record>& table,
                    std::vector<Declaration>& declarations, const std::set<uint32_t>& taken,
                    std::set<uint32_t> busy) {
  const uint32_t last_ram = last_ram_address(ctx.dev);
  std::set<uint32_t> holes;
  for (Declaration& d : declarations) {
    const Var_Record& first = table[d.from];
    if (d.to == d.from + 1 && !holes.empty() &&
        (first.Var_Kind == var_kind::USER || first.Var_Kind == var_kind::NO_LIST) &&
        record_bytes(first) == 1) {
      d.at = {*holes.begin()};
      holes.erase(holes.begin());
    } else {
      d.at = free_run(ctx, table, d.from, d.to, taken, &holes);
      if (d.at.back() > last_ram)
        if (auto lower = lowest_free_run(ctx, table, d.from, d.to, busy)) {
          d.at = std::move(*lower);
          for (uint32_t a : d.at) holes.erase(a);
        }
    }
    busy.insert(d.at.begin(), d.at.end());
  }
}

// Largest first: each declaration into the free stretch of RAM it fits
// best, trying the others in turn where the rest then find no room (a
// bounded search). The declarations keep their addresses when no packing
// is found.
void pack_largest_first(CompileContext& ctx, const std::vector<Var_Record>& table,
                        std::vector<Declaration>& declarations, const std::set<uint32_t>& fixed) {
  const DeviceState& dev = ctx.dev;
  const bool unsplit = Core_Target(dev).multi_byte_in_one_bank;
  const uint32_t last = last_ram_address(dev);
  // The RAM in order, the gaps between banks stepped over as an array
  // steps over them.
  std::vector<uint32_t> slots;
  for (uint32_t a = Past_Reserved_Ram(dev, System_Ram_Start(dev)); a <= last;
       a = Past_Reserved_Ram(dev, a + 1))
    slots.push_back(a);
  std::unordered_map<uint32_t, size_t> slot_of;
  std::vector<char> open(slots.size());
  size_t free_count = 0;
  for (size_t k = 0; k < slots.size(); ++k) {
    slot_of[slots[k]] = k;
    open[k] = !fixed.count(slots[k]);
    free_count += open[k];
  }

  struct Item {
    Declaration* d;
    size_t bytes;
    bool one_bank;
  };
  std::vector<Item> items;
  size_t needed = 0;
  for (Declaration& d : declarations) {
    Item it{&d, 0, false};
    for (size_t n = d.from; n < d.to; ++n) {
      it.bytes += var_kind::Owns_A_Byte(table[n].Var_Kind);
      it.one_bank = it.one_bank || (unsplit && record_bytes(table[n]) > 1);
    }
    needed += it.bytes;
    items.push_back(it);
  }
  if (needed > free_count) return;
  std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
    return x.bytes != y.bytes ? x.bytes > y.bytes : x.one_bank && !y.one_bank;
  });

  // The run's addresses from slot k, when every byte is free and no value
  // is split.
  auto fits_at = [&](const Item& it, size_t k) -> std::optional<std::vector<uint32_t>> {
    uint32_t next = slots[k];
    std::vector<uint32_t> at = run_addresses(ctx, table, it.d->from, it.d->to, next);
    if (at.front() != slots[k] || at.back() > last) return std::nullopt;
    for (uint32_t a : at) {
      const auto s = slot_of.find(a);
      if (s == slot_of.end() || !open[s->second]) return std::nullopt;
    }
    if (broken_run(ctx, table, it.d->from, at)) return std::nullopt;
    return at;
  };
  auto mark = [&](const std::vector<uint32_t>& at, char value) {
    for (uint32_t a : at) open[slot_of[a]] = value;
  };

  int budget = 4000;
  auto place = [&](auto& self, size_t n) -> bool {
    if (n == items.size()) return true;
    if (--budget < 0) return false;
    const Item& it = items[n];
    // The lowest place in each free stretch, the tightest stretch first.
    struct Candidate {
      size_t room;
      std::vector<uint32_t> at;
    };
    std::vector<Candidate> candidates;
    for (size_t s = 0; s < slots.size();) {
      size_t e = s;
      while (e < slots.size() && open[e]) ++e;
      for (size_t k = s; e - k >= it.bytes && e > k; ++k)
        if (auto at = fits_at(it, k)) {
          candidates.push_back({e - s, std::move(*at)});
          break;
        }
      s = e + 1;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.room < y.room; });
    // A one-byte variable fits anywhere equally.
    if (it.bytes == 1 && !candidates.empty()) candidates.resize(1);
    for (Candidate& c : candidates) {
      mark(c.at, 0);
      if (self(self, n + 1)) {
        it.d->at = std::move(c.at);
        return true;
      }
      mark(c.at, 1);
    }
    return false;
  };
  std::vector<std::vector<uint32_t>> before;
  for (const Declaration& d : declarations) before.push_back(d.at);
  if (!place(place, 0))
    for (size_t i = 0; i < declarations.size(); ++i) declarations[i].at = std::move(before[i]);
}

// The RAM byte an address holds: the one a window onto RAM shows, else
// the address itself.
uint32_t ram_byte(const DeviceState& dev, uint32_t a) {
  const DataByte b = Data_Byte_At(dev, a);
  return b.what == DataBehind::Ram ? b.byte : a;
}

}  // namespace

std::string Shared_Ram_Byte(const CompileContext& ctx) {
  const auto& records = ctx.sym.Var_Records;
  // Bytes the program fixed: AT variables (they may share bytes, the
  // program says so), the context-save and USB registers.
  std::unordered_map<uint32_t, const Var_Record*> owner;
  for (const auto& r : records)
    if ((var_kind::Is_At(r.Var_Kind) && r.Var_Follows.empty()) ||
        r.Var_Kind == var_kind::CONTEXT_SAVE || r.Var_Kind == var_kind::USB_BLOCK)
      if (var_kind::Owns_A_Byte(r.Var_Kind)) owner.emplace(ram_byte(ctx.dev, r.Var_Address), &r);
  for (const auto& r : records) {
    if (!var_kind::Is_Arranged(r.Var_Kind) || !var_kind::Owns_A_Byte(r.Var_Kind)) continue;
    const uint32_t byte = ram_byte(ctx.dev, r.Var_Address);
    const auto [it, fresh] = owner.emplace(byte, &r);
    if (!fresh)
      return "variables " + it->second->Var_Name + " and " + r.Var_Name + " share RAM byte " +
             std::to_string(byte);
  }
  return {};
}

bool Arrange_Variables(CompileContext& ctx) {
  auto& sym = ctx.sym;
  auto& ram = ctx.ram;
  const auto& dev = ctx.dev;
  const CoreTarget& core = Core_Target(dev);
  const std::vector<Var_Record>& table = sym.Var_Records;
  // Readers of the table stop at the first nameless record.
  size_t used = 0;
  while (used < table.size() && !table[used].Var_Name.empty()) ++used;

  ram.All_Vars_One_Bank = true;
  bool fits = true;
  const uint32_t start = System_Ram_Start(dev);
  sym.Next_Ram_Address = start;
  ram.System_Variable_Count = 0;
  std::vector<Var_Record> placed;
  placed.reserve(used);

  auto place = [&](const Var_Record& r, uint32_t address) {
    placed.push_back(r);
    placed.back().Var_Address = address;
  };

  for (size_t i = 0; i < used; ++i)
    if (table[i].Var_Kind == var_kind::HARDWARE) placed.push_back(table[i]);

  // Bytes that keep their addresses: the arranged variables go round them.
  std::set<uint32_t> taken;
  for (size_t i = 0; i < used; ++i) {
    const Var_Record& r = table[i];
    if (var_kind::Is_At(r.Var_Kind) && r.Var_Follows.empty()) {
      const uint32_t a = r.Var_Address;
      taken.insert(a);
      // An address in a window onto RAM holds the RAM byte it shows.
      if (const DataByte b = Data_Byte_At(dev, a); b.what == DataBehind::Ram) taken.insert(b.byte);
    } else if (r.Var_Kind == var_kind::CONTEXT_SAVE || r.Var_Kind == var_kind::USB_BLOCK)
      taken.insert(r.Var_Address);
  }

  // System variables, packed from the start of bank 0 (the access bank);
  // sorted by name except where the core's registers keep their declared
  // places.
  std::vector<Var_Record> system;
  for (size_t i = 0; i < used; ++i)
    if (table[i].Var_Kind == var_kind::SYSTEM) system.push_back(table[i]);
  if (!core.system_variables_in_order)
    std::stable_sort(system.begin(), system.end(), [](const Var_Record& x, const Var_Record& y) {
      return x.Var_Name < y.Var_Name;
    });
  // A name and the "H" parts that follow it stay together. The bytes a
  // name with parts steps over (round an AT byte) go to the one-byte
  // names after it.
  uint32_t system_end = start;
  std::set<uint32_t> system_holes;
  for (size_t i = 0, j; i < system.size(); i = j) {
    for (j = i + 1; j < system.size() && system[j].Var_Name == system[j - 1].Var_Name + "H"; ++j) {
    }
    std::vector<uint32_t> at;
    if (j == i + 1 && !system_holes.empty()) {
      at = {*system_holes.begin()};
      system_holes.erase(system_holes.begin());
    } else {
      const uint32_t from = sym.Next_Ram_Address;
      at = free_run(ctx, system, i, j, taken);
      for (uint32_t a = Past_Reserved_Ram(dev, from); a < at.front(); a = Past_Reserved_Ram(dev, a + 1))
        if (!taken.count(a)) system_holes.insert(a);
      system_end = std::max(system_end, at.back());
    }
    for (size_t n = i; n < j; ++n) place(system[n], at[n - i]);
    ram.System_Variable_Count += uint32_t(j - i);
  }
  const uint32_t room = core.access_bank ? uint32_t(dev.Access_Ram_End - dev.Access_Ram_Start) + 1
                                         : bank_end(dev, 0) - bank_start(dev, 0) + 1;
  const uint32_t last = core.access_bank ? uint32_t(dev.Access_Ram_End) : bank_end(dev, 0);
  ram.System_Area_At.clear();
  if (ram.System_Variable_Count > room || (!system.empty() && system_end > last)) {
    // AT bytes in the bank count as used too, and so do the bytes the
    // names with parts could not use.
    ram.System_Variable_Overflow = ram.System_Variable_Count;
    if (start <= last)
      ram.System_Variable_Overflow +=
          uint32_t(std::distance(taken.lower_bound(start), taken.upper_bound(last)));
    ram.System_Variable_Overflow += uint32_t(system_holes.size());
    // The AT variables that take bytes of the bank.
    std::string declared;
    for (size_t i = 0; i < used; ++i) {
      const Var_Record& r = table[i];
      if (!var_kind::Is_At(r.Var_Kind) || !r.Var_Follows.empty()) continue;
      if (r.Var_Listed) declared = r.Var_Name;
      const uint32_t byte = ram_byte(dev, r.Var_Address);
      if (var_kind::Owns_A_Byte(r.Var_Kind) && start <= byte && byte <= last && !declared.empty() &&
          (ram.System_Area_At.empty() || ram.System_Area_At.back() != declared))
        ram.System_Area_At.push_back(declared);
    }
    fits = false;
  }

  // A declaration's records (its first listed, then its parts or
  // elements) are placed together, in declaration order. Where that runs
  // out of RAM, the declarations are packed again largest first.
  std::vector<Declaration> declarations;
  for (size_t i = 0, j; i < used; i = j) {
    j = i + 1;
    if (!var_kind::Is_Program_Variable(table[i].Var_Kind)) continue;
    while (j < used && var_kind::Is_Program_Variable(table[j].Var_Kind) && table[j].Var_Listed == 0) ++j;
    declarations.push_back({i, j, {}});
  }
  std::set<uint32_t> fixed = taken;  // bytes no program variable may take
  for (const auto& r : placed)
    if (r.Var_Kind == var_kind::SYSTEM) fixed.insert(r.Var_Address);
  const uint32_t last_ram = last_ram_address(dev);
  auto past_ram = [&](const Declaration& d) { return d.at.back() > last_ram; };
  place_in_order(ctx, table, declarations, taken, fixed);
  if (std::any_of(declarations.begin(), declarations.end(), past_ram))
    pack_largest_first(ctx, table, declarations, fixed);
  for (const Declaration& d : declarations) {
    for (size_t n = d.from; n < d.to; ++n) {
      const Var_Record& r = table[n];
      place(r, d.at[n - d.from]);
      if (var_kind::Owns_A_Byte(r.Var_Kind)) ram.System_Variable_Count++;
      bank_crossing_warnings(ctx, r, d.at[n - d.from]);
    }
    if (past_ram(d)) ctx.drv.Ram_Exhausted = true;
  }

  // AT variables keep their addresses; one AT another variable's name
  // shares the final byte of what it names (resolved in declaration order,
  // so a name it follows through any number of levels has its bytes).
  std::unordered_map<std::string, uint32_t> arranged;
  for (const auto& r : placed) arranged.emplace(r.Var_Name, r.Var_Address);
  const uint32_t bank0_top = core.access_bank ? core.bank_size - 1 : bank_end(dev, 0);
  ram.At_Name_Refusals.clear();
  std::unordered_map<std::string, size_t> index_of;
  for (size_t i = 0; i < used; ++i) index_of.emplace(table[i].Var_Name, i);
  // The records holding each byte of a declaration, by its listed name.
  std::unordered_map<std::string, std::vector<std::string>> holders;
  auto byte_holder = [&](const std::string& head, uint32_t byte) -> const std::string* {
    auto h = holders.find(head);
    if (h == holders.end()) {
      std::vector<std::string> names;
      if (const auto i = index_of.find(head); i != index_of.end()) {
        const auto [from, to] = Declaration_Records(table, i->second);
        for (size_t k = from; k < to; ++k)
          if (var_kind::Owns_A_Byte(table[k].Var_Kind)) names.push_back(table[k].Var_Name);
      }
      h = holders.emplace(head, std::move(names)).first;
    }
    return byte < h->second.size() ? &h->second[byte] : nullptr;
  };
  // Aliases refused at their line for reaching past what they name.
  std::set<std::string> unresolved;
  for (size_t i = 0; i < used; ++i) {
    const Var_Record& r = table[i];
    if (!var_kind::Is_At(r.Var_Kind)) continue;
    uint32_t a = r.Var_Address;
    if (!r.Var_Follows.empty()) {
      const std::string* holder = byte_holder(r.Var_Follows, r.Var_Offset);
      const auto final = holder ? arranged.find(*holder) : arranged.end();
      if (final != arranged.end()) a = final->second;
      else unresolved.insert(table[Declaration_Records(table, i).first].Var_Name);
    }
    place(r, a);
    arranged[r.Var_Name] = a;
    if (a > bank0_top) ram.All_Vars_One_Bank = false;
    // Array heads and the "H" record share their bytes with the elements;
    // a variable AT a name owns none.
    if (var_kind::Owns_A_Byte(r.Var_Kind) && r.Var_Follows.empty()) ram.System_Variable_Count++;
  }
  // Each variable AT a name, judged on the bytes it finally shares (what
  // ran past the end of RAM is refused as such).
  for (size_t i = 0; i < used && !ctx.drv.Ram_Exhausted; ++i) {
    const Var_Record& r = table[i];
    if (!var_kind::Is_At(r.Var_Kind) || r.Var_Follows.empty() || r.Var_Listed == 0 ||
        unresolved.count(r.Var_Name))
      continue;
    const auto [from, to] = Declaration_Records(table, i);
    std::vector<uint32_t> bytes;
    for (size_t k = from; k < to; ++k)
      if (var_kind::Owns_A_Byte(table[k].Var_Kind)) bytes.push_back(arranged[table[k].Var_Name]);
    const bool array = r.Var_Kind == var_kind::BYTE_ARRAY_AT || r.Var_Kind == var_kind::WORD_ARRAY_AT;
    const std::string refusal = At_Name_Bytes_Refusal(ctx, r.Var_Name, bytes, array);
    if (!refusal.empty())
      ram.At_Name_Refusals.push_back(Error_Line_At(r.Var_Line, r.Var_File, refusal));
  }

  for (int vk : {var_kind::CONTEXT_SAVE, var_kind::USB_BLOCK})
    for (size_t i = 0; i < used; ++i)
      if (table[i].Var_Kind == vk) {
        placed.push_back(table[i]);
        ram.System_Variable_Count++;
      }

  // Constants and aliases own no RAM. An alias or BIT variable takes the
  // final address of the storage it names (its own address was the
  // provisional one of the pass that declared it).
  std::unordered_map<std::string, uint32_t> storage;
  for (const auto& r : placed) storage.emplace(r.Var_Name, r.Var_Address);
  for (size_t i = 0; i < used; ++i) {
    const Var_Record& r = table[i];
    if (!owns_no_ram(r.Var_Kind)) continue;
    placed.push_back(r);
    if (r.Var_Kind == var_kind::ALIAS && r.Var_Type != kind::LABEL) {
      auto it = storage.find(r.Var_Target);
      if (it != storage.end()) placed.back().Var_Address = it->second;
    }
  }

  // Whether each array's elements are one run, now that they have their
  // bytes.
  for (size_t i = 0; i < placed.size(); ++i)
    switch (placed[i].Var_Kind) {
      case var_kind::BYTE_ARRAY_HEAD:
      case var_kind::WORD_ARRAY_HEAD:
      case var_kind::BYTE_ARRAY_AT:
      case var_kind::WORD_ARRAY_AT:
        Record_Array_Run(placed, i);
        break;
      default:
        break;
    }
  sym.Var_Records = std::move(placed);
  sym.Next_Ram_Address = start;
  // No placement rule may put two variables on one byte (what ran past
  // the end of RAM is refused as such).
  ram.Shared_Ram_Byte = ctx.drv.Ram_Exhausted ? "" : Shared_Ram_Byte(ctx);

  if (ram.All_Vars_One_Bank) {
    const uint32_t total = ram.User_Ram_Used + ram.System_Variable_Count;
    ram.All_Vars_One_Bank =
        core.access_bank ? total < core.bank_size
                         : total <= bank_end(dev, 0) - bank_start(dev, 0) + 1;
  }
  return fits;
}

void Emit_Variable_Declarations(CompileContext& ctx) {
  const auto& records = ctx.sym.Var_Records;
  const auto& dev = ctx.dev;
  auto equate = [&](const Var_Record& r) {
    Emit_Asm_Line(ctx, r.Var_Name + " Equ " + std::to_string(r.Var_Address));
  };
  auto definition = [&](const Var_Record& r, const std::string& value) {
    Emit_Asm_Line(ctx, "\t#Define " + r.Var_Name + " " + value);
  };
  auto bit_definition = [&](const Var_Record& r) {
    definition(r, r.Var_Target + "," + std::to_string(uint16_t(r.Var_Size)));
  };
  auto equate_or_bit = [&](const Var_Record& r) {
    if (r.Var_Type == kind::BIT) bit_definition(r);
    else equate(r);
  };

  // Arrays above address 255 that run past the end of bank 2 or 3.
  auto array_warnings = [&](const Var_Record& r) {
    const int vk = r.Var_Kind;
    const uint32_t first = r.Var_Address;
    if (first <= 255) return;
    const bool words = vk == var_kind::WORD_ARRAY_HEAD || vk == var_kind::WORD_ARRAY_AT;
    const uint32_t n = r.Var_Size;
    const uint32_t last = first + (words ? 2 * n : n) - 1;
    const std::string prefix = vk == var_kind::BYTE_ARRAY_HEAD ? "BYTE array ' "
                               : words                         ? "WORD array ' "
                                                               : "Array ' ";
    const std::string text = prefix + r.Var_Name + " ' is declared at address " +
                             std::to_string(first) +
                             ". Which is over the 255 RAM address boundary and crosses BANK3 "
                             "boundary";
    for (int k : {2, 3})
      if (bank_start(dev, k) <= first && first <= bank_end(dev, k) && last > bank_end(dev, k))
        Report_Warning(ctx, Warning_Kind::Bare, text);
  };

  size_t i = 0;
  while (i < records.size() && i < kMaxVariables && !records[i].Var_Name.empty()) {
    const Var_Record& r = records[i];
    switch (r.Var_Kind) {
      case var_kind::USER:
      case var_kind::WORD_ARRAY_HIGH:
        equate_or_bit(r);
        break;
      case var_kind::BYTE_ARRAY_HEAD:
      case var_kind::WORD_ARRAY_HEAD:
      case var_kind::BYTE_ARRAY_AT:
      case var_kind::WORD_ARRAY_AT:
        equate_or_bit(r);
        array_warnings(r);
        break;
      case var_kind::AT_ADDRESS:
        equate_or_bit(r);
        break;
      case var_kind::BYTE_ARRAY_ELEMENT:
      case var_kind::WORD_ARRAY_ELEMENT:
      case var_kind::BYTE_ARRAY_AT_ELEMENT:
      case var_kind::WORD_ARRAY_AT_ELEMENT: {
        // A run of element records, six to a line.
        const uint8_t run_kind = r.Var_Kind;
        std::string line;
        int entries = 0;
        while (i < records.size() && records[i].Var_Kind == run_kind &&
               !records[i].Var_Name.empty()) {
          line += (entries == 0 ? "Variable " : ",") + records[i].Var_Name + "=" +
                  std::to_string(records[i].Var_Address);
          if (++entries == 6) {
            Emit_Asm_Line(ctx, line);
            line.clear();
            entries = 0;
          }
          ++i;
        }
        if (entries > 0) Emit_Asm_Line(ctx, line);
        continue;
      }
      case var_kind::ALIAS:
        if (r.Var_Type == kind::BIT) bit_definition(r);
        else definition(r, r.Var_Target);
        break;
      case var_kind::CONSTANT:
        definition(r, std::to_string(r.Var_Address));
        break;
      default:
        break;
    }
    ++i;
  }
}

}  // namespace kestra
