/*
 * Walks the assembler listing of a compiled program and reports instructions whose register
 * operand, with the bank selected at that point, lands on another byte than the one the operand
 * names. Tracker holds the decoding for three PIC cores: it finds the register field of a word,
 * turns it into a data address with the current bank, then updates its idea of the bank and of W.
 * One check runs straight down the startup lines. The other rebuilds the code by address from the
 * listing and the HEX file and follows jumps, skips and calls, merging what is known wherever
 * paths meet. Both return fault texts, so an empty vector means that nothing was found.
 */
#include "statements/startup_writes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "state/device.h"
#include "support/process.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace compiled_program {

namespace {

using kestra::BankSelect;

std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

std::string upper(std::string s) {
  // The cast matters because toupper on a negative char value is undefined.
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The listing's symbol table: name to value.
std::map<std::string, uint32_t> symbols(const Lines& lst) {
  std::map<std::string, uint32_t> out;
  bool in = false;
  for (const std::string& l : lst) {
    // Lines ahead of this heading belong to the listing proper and would give false names, so
    // nothing is collected before it.
    if (l.rfind("SYMBOL TABLE", 0) == 0) {
      in = true;
      continue;
    }
    if (!in) continue;
    const size_t sp = l.find(' ');
    // An entry needs a name in column 0 followed by a blank, so indented lines and single words
    // are passed over.
    if (sp == 0 || sp == std::string::npos) continue;
    const std::string value = trim(l.substr(sp));
    // stoul throws on text that is not a number, hence the test of the first character before the
    // conversion.
    if (value.empty() || !std::isxdigit(static_cast<unsigned char>(value[0]))) continue;
    // Values are hexadecimal, unlike operands in the source: a line "PORTB 00000006" gives 6. A
    // repeated name keeps its last value.
    out[l.substr(0, sp)] = uint32_t(std::stoul(value, nullptr, 16));
  }
  return out;
}

// A number in the listing's decimal radix, or a symbol, with an added
// constant.
std::optional<uint32_t> operand_value(std::string text,
                                      const std::map<std::string, uint32_t>& names) {
  text = trim(text);
  uint32_t add = 0;
  // Splits at the first plus and lets the recursion add up the rest, so X+1+2 becomes X plus 3. If
  // a part cannot be read, the whole operand is unknown.
  if (const size_t plus = text.find('+'); plus != std::string::npos) {
    const auto rest = operand_value(text.substr(plus + 1), names);
    if (!rest) return std::nullopt;
    add = *rest;
    text = trim(text.substr(0, plus));
  }
  if (text.empty()) return std::nullopt;
  const std::string u = upper(text);
  // The 0x prefix is tested before the suffixes, or 0x1B would be taken for a binary number
  // because of its last letter; it gives 27.
  if (u.rfind("0X", 0) == 0) return uint32_t(std::stoul(u.substr(2), nullptr, 16)) + add;
  // The suffix picks the base: 101B is 5, 10H is 16 and a plain 10 is ten.
  if (std::isdigit(static_cast<unsigned char>(u[0]))) {
    if (u.back() == 'B') return uint32_t(std::stoul(u.substr(0, u.size() - 1), nullptr, 2)) + add;
    if (u.back() == 'H') return uint32_t(std::stoul(u.substr(0, u.size() - 1), nullptr, 16)) + add;
    return uint32_t(std::stoul(u)) + add;
  }
  // Symbols are looked up in the spelling given, not in the upper-case copy, so letter case must
  // match the symbol table here.
  if (auto it = names.find(text); it != names.end()) return it->second + add;
  return std::nullopt;
}

// The bank state of the three cores and the file register each listed
// word writes.
bool same_byte(const kestra::DeviceState& dev, BankSelect how, uint32_t a, uint32_t b);

// Which members count depends on the core: StatusBits and Movlb use `bank`, FsrBits uses `fsr`.
// The callers fill the struct by position, so the order of the fields must stay as it is.
struct Tracker {
  BankSelect how;
  uint32_t access_split;  // 16-bit: first access-bank offset of the registers
  std::optional<uint32_t> w, bank;  // W and STATUS / BSR / FSR; unset: unknown
  // Holds the full register rather than a bank number; reached() takes only bits 5 and 6 from it.
  std::optional<uint32_t> fsr = 0;
  const kestra::DeviceState* dev = nullptr;

  struct Write {
    uint32_t f;
    bool banked;  // 16-bit: a = 1
  };

  // The file register field of a word that writes one: on the 12- and
  // 14-bit cores every instruction with a file destination and the bit
  // instructions; on the 16-bit core movwf, clrf, setf, bsf and bcf.
  std::optional<Write> written(uint32_t word) const {
    // A set destination bit marks a result that goes to the file register: bit 7 on the 14-bit
    // core, bit 5 on the 12-bit one. So 0x0086, a movwf, gives offset 6, and a nop gives nothing.
    switch (how) {
      case BankSelect::StatusBits:
        if ((word & 0x3000) == 0 && (word & 0x80) != 0) return Write{word & 0x7F, false};
        if ((word & 0x3C00) == 0x1000 || (word & 0x3C00) == 0x1400) return Write{word & 0x7F, false};
        return std::nullopt;
      case BankSelect::FsrBits:
        if ((word & 0xC00) == 0 && (word & 0x020) != 0) return Write{word & 0x1F, false};
        if ((word & 0xF00) == 0x400 || (word & 0xF00) == 0x500) return Write{word & 0x1F, false};
        return std::nullopt;
      // The low eight bits are the offset and bit 8 chooses the BSR's bank: 0x6F20 is a movwf to
      // offset 0x20 of that bank, 0x6E20 one to the access bank.
      case BankSelect::Movlb: {
        const uint32_t op = word & 0xFE00;
        if (op == 0x6E00 || op == 0x6A00 || op == 0x6800)  // movwf, clrf, setf
          return Write{word & 0xFF, (word & 0x100) != 0};
        if ((word & 0xE000) == 0x8000) return Write{word & 0xFF, (word & 0x100) != 0};  // bsf, bcf
        if ((word & 0xF000) == 0x7000) return Write{word & 0xFF, (word & 0x100) != 0};  // btg
        // Byte operations with the result in f (d = 1).
        // Not mulwf, the literal operations, nor movf (a test in place).
        if ((word & 0x0200) != 0 && word < 0x6000 && (word & 0xFC00) != 0x0000 &&
            (word & 0xF800) != 0x0800 && (word & 0xFC00) != 0x5000)
          return Write{word & 0xFF, (word & 0x100) != 0};
        return std::nullopt;  // movff names whole addresses
      }
    }
    return std::nullopt;
  }

  // The file register field of a word that reads or writes one (not
  // movff, which names whole addresses).
  std::optional<Write> accessed(uint32_t word) const {
    // Writes are settled first, so the ranges below add the remaining words: results that go to W,
    // and bit tests. The lower limits keep out nop, clrw and the control words, which have no
    // register field.
    if (const auto wr = written(word)) return wr;
    switch (how) {
      case BankSelect::StatusBits:
        if ((word >= 0x0200 && word < 0x1000) || (word & 0x3000) == 0x1000) return Write{word & 0x7F, false};
        return std::nullopt;
      case BankSelect::FsrBits:
        if (word >= 0x080 && word < 0x800) return Write{word & 0x1F, false};
        return std::nullopt;
      case BankSelect::Movlb:
        if ((word >= 0x0200 && word < 0x0800) || (word >= 0x1000 && word < 0xC000))
          return Write{word & 0xFF, (word & 0x100) != 0};
        return std::nullopt;
    }
    return std::nullopt;
  }

  // The data address a write reaches, with the bank selected now.
  std::optional<uint32_t> reached(const Write& wr) const {
    switch (how) {
      case BankSelect::StatusBits:
        if (!bank) return std::nullopt;
        // Banks are 128 bytes apart, so offset 6 is address 6 in bank 0 and 134 in bank 1.
        return *bank * 128 + wr.f;
      case BankSelect::FsrBits:
        // Only the two bank bits of FSR count: 0x25 in FSR and offset 0x10 give address 0x30.
        if (fsr) return (*fsr & 0x60) | wr.f;
        // An unknown bank: where every bank shows the same byte.
        for (uint32_t b = wr.f; b <= kestra::Highest_Data_Address(*dev); b += 0x20)
          if (!same_byte(*dev, how, b, wr.f)) return std::nullopt;
        // Reached only when the loop found no bank that differs, so the bank-0 address can stand
        // for them all.
        return wr.f;
      case BankSelect::Movlb:
        // The access bank is in two pieces. With a split of 0x80, offset 0x20 stays 0x20 while
        // 0x93 becomes 0xF93, and neither depends on the BSR, so an unknown bank does no harm
        // here.
        if (!wr.banked) return wr.f >= access_split ? 0xF00 | wr.f : wr.f;
        if (!bank) return std::nullopt;
        return *bank * 256 + wr.f;
    }
    return std::nullopt;
  }

  // The word's effect on W and the bank register, after its write.
  void step(uint32_t word, std::optional<uint32_t> reached_address) {
    // Must run after reached(), since a write that changes the bank still goes out under the old
    // one. Whatever cannot be computed becomes unset rather than keeping a stale value.
    switch (how) {
      case BankSelect::StatusBits: {
        if ((word & 0x3C00) == 0x3000) {  // movlw
          w = word & 0xFF;
          return;
        }
        if ((word & 0x3F80) == 0x0100) {  // clrw
          w = 0;
          return;
        }
        // STATUS appears at offset 3 of each bank, so the bank part of the address is masked off.
        const bool status = reached_address && (*reached_address & 0x7F) == 3;
        if (!status) {
          if ((word & 0x3000) == 0 && (word & 0x80) == 0 && word != 0) w.reset();  // result in W
          if ((word & 0x3800) == 0x2000) w.reset();  // call: its retlw's value
          return;
        }
        // Bits 5 and 6 of STATUS are bits 0 and 1 of the bank number. The word 0x1683 sets bit 5
        // of register 3, which takes bank 0 to bank 1. Changes to other bits, such as carry, leave
        // the bank alone.
        const uint32_t b = (word >> 7) & 7;
        if ((word & 0x3C00) == 0x1400 && bank && (b == 5 || b == 6)) *bank |= 1u << (b - 5);
        else if ((word & 0x3C00) == 0x1000 && bank && (b == 5 || b == 6)) *bank &= ~(1u << (b - 5));
        else if ((word & 0x3F80) == 0x0180) bank = 0;  // clrf
        else if ((word & 0x3F80) == 0x0080) bank = w ? std::optional<uint32_t>((*w >> 5) & 3) : std::nullopt;
        else if ((word & 0x3000) == 0) bank.reset();
        return;
      }
      case BankSelect::FsrBits: {
        if ((word & 0xF00) == 0xC00) {  // movlw
          w = word & 0xFF;
          return;
        }
        if (word == 0x040) {  // clrw
          w = 0;
          return;
        }
        const bool to_fsr = reached_address && *reached_address == 4;
        if (!to_fsr) {
          if ((word & 0xC00) == 0 && (word & 0x020) == 0 && word >= 0x040) w.reset();
          if ((word & 0xC00) == 0x800 && (word & 0xF00) == 0x800) w.reset();  // retlw
          if ((word & 0xF00) == 0x900) w.reset();  // call: its retlw's value
          return;
        }
        // Bit instructions edit the tracked FSR value in place, which needs a known value to start
        // from; a movwf copies W, known or not, and other byte results make FSR unknown.
        const uint32_t b = (word >> 5) & 7;
        if ((word & 0xF00) == 0x500 && fsr) *fsr |= 1u << b;
        else if ((word & 0xF00) == 0x400 && fsr) *fsr &= ~(1u << b);
        else if ((word & 0xFE0) == 0x060) fsr = 0;
        else if ((word & 0xFE0) == 0x020) fsr = w;
        else fsr.reset();
        return;
      }
      case BankSelect::Movlb: {
        if ((word & 0xFF00) == 0x0E00) {  // movlw
          w = word & 0xFF;
          return;
        }
        if ((word & 0xFFF0) == 0x0100) {  // movlb
          bank = word & 0xF;
          return;
        }
        // Only movwf and clrf give a BSR value that can be followed; another write to it leaves
        // the bank unknown until the next movlb or such a write.
        if (reached_address && *reached_address == 0xFE0) {  // BSR
          const uint32_t op = word & 0xFE00;
          if (op == 0x6E00) bank = w;
          else if (op == 0x6A00) bank = 0;
          else bank.reset();
          return;
        }
        // Lists the shapes that keep W known: movwf, clrf, setf and the bit set, clear and test
        // instructions. Anything else forgets W, even a nop, which loses knowledge but cannot
        // invent a value.
        const uint32_t op = word & 0xFE00;
        if (op != 0x6E00 && op != 0x6A00 && op != 0x6800 && (word & 0xE000) != 0x8000 &&
            (word & 0xE000) != 0xA000)
          w.reset();
        return;
      }
    }
  }
};

// The register a 12-bit data address shows: the one the part's header
// names there, else the bank-0 register at its offset, as the data sheets
// map the rest of banks 1 to 3 back to bank 0.
uint32_t shown_register_12(const kestra::DeviceState& dev, uint32_t a) {
  // If the part has no register named at 0x26, for example, that address shows register 6.
  for (const auto& [name, address] : sim::device_registers(dev.Device_Name))
    if (address == a) return a;
  return a & 0x1F;
}

// The same byte: a core register seen in every bank, or a mirror of RAM.
bool same_byte(const kestra::DeviceState& dev, BankSelect how, uint32_t a, uint32_t b) {
  if (a == b) return true;
  if (how == BankSelect::StatusBits) {
    // These offsets are INDF, PCL, STATUS, FSR, PCLATH and INTCON, which the 14-bit core repeats
    // in its banks; 0x83 and 0x03 are therefore one register.
    const uint32_t off = a & 0x7F;
    if (off == (b & 0x7F) && (off == 0 || off == 2 || off == 3 || off == 4 || off == 10 || off == 11))
      return true;
  }
  const kestra::DataByte x = kestra::Data_Byte_At(dev, a), y = kestra::Data_Byte_At(dev, b);
  if (how == BankSelect::FsrBits && x.what == kestra::DataBehind::Register &&
      y.what == kestra::DataBehind::Register)
    return shown_register_12(dev, a) == shown_register_12(dev, b);
  // Two different RAM addresses match only when both show the same underlying byte, as mirrored
  // locations do. A RAM address never matches a register.
  return x.what == kestra::DataBehind::Ram && y.what == kestra::DataBehind::Ram && x.byte == y.byte;
}

}  // namespace

// Goes through the lines between Start@ and the first label beginning with F1_SOF in listing
// order, without following jumps. For each word it works out the address reached, compares it with
// the operand, and only then advances the tracked state.
std::vector<std::string> Misplaced_Startup_Writes(const Compiled& c) {
  std::vector<std::string> faults;
  const Lines lst = testing_support::Split_Lines(testing_support::Read_File(c.dir / "PROG.LST"));
  const auto names = symbols(lst);
  const kestra::DeviceState& dev = c.ctx->dev;
  // The walk begins with bank 0 selected and W unknown. The split is one past the end of access
  // RAM, so an end of 0x7F gives 0x80.
  Tracker t{kestra::Core_Target(*c.ctx).bank_select, uint32_t(dev.Access_Ram_End) + 1, std::nullopt,
            0u, 0u, &dev};
  bool in = false, ended = false;
  for (const std::string& l : lst) {
    if (l.rfind("SYMBOL TABLE", 0) == 0) break;
    // LOC (6) OBJECT CODE (from 7) LINE (from 22) SOURCE (from 28)
    if (l.size() < 28 || !std::isdigit(static_cast<unsigned char>(l[22]))) continue;
    // Safe to cut here because shorter lines were dropped above. A line without a label starts
    // with a blank, which leaves `first` empty.
    const std::string source = l.substr(28);
    const std::string first = source.substr(0, source.find_first_of(" \t;"));
    if (!in) {
      in = first == "Start@";
      continue;
    }
    if (first.rfind("F1_SOF", 0) == 0) {
      ended = true;
      break;
    }
    const std::string code = trim(l.substr(7, 15));
    // Source lines that produce no code, such as comments, have nothing to decode in this field.
    if (code.size() < 4 || !std::isxdigit(static_cast<unsigned char>(code[0]))) continue;
    // Only the first word is decoded, even where the listing shows two.
    const uint32_t word = uint32_t(std::stoul(code.substr(0, 4), nullptr, 16));
    const auto wr = t.written(word);
    std::optional<uint32_t> at;
    if (wr) {
      at = t.reached(*wr);
      // The operand names the register: the instruction's first operand.
      std::istringstream in_line(source.substr(0, source.find(';')));
      std::string label, mnemonic, text;
      // Text in column 0 is a label and has to be taken off first, or it would be read as the
      // mnemonic.
      if (!std::isspace(static_cast<unsigned char>(source[0]))) in_line >> label;
      in_line >> mnemonic;
      std::getline(in_line, text);
      // Cuts off the bit number or destination: STATUS,5 leaves STATUS.
      text = text.substr(0, text.find(','));
      const auto named = operand_value(text, names);
      // An operand or bank that cannot be determined is itself a fault, so an unreadable line does
      // not pass unnoticed.
      if (!named) faults.push_back("operand not read: " + l);
      else if (!at) faults.push_back("bank not known: " + l);
      else if (!same_byte(dev, t.how, *at, *named))
        faults.push_back(trim(source) + " reaches " + std::to_string(*at) + ", names " +
                         std::to_string(*named));
    }
    // Uses the address really reached, not the one named. A write meant for STATUS that lands
    // elsewhere must not change the tracked bank.
    t.step(word, at);
  }
  // Without these two faults, a listing that lacks either label would give the same empty result
  // as a correct one.
  if (!in) faults.push_back("no Start@ in the listing");
  else if (!ended) faults.push_back("no program start after Start@");
  return faults;
}


namespace {

// One listed instruction: its address (bytes on the 16-bit core), words
// and source text.
struct Listed {
  // `word2` stays zero for one-word instructions; for two-word jumps and calls it holds the upper
  // part of the target.
  uint32_t word = 0, word2 = 0;
  uint32_t size = 1;  // address units to the next instruction
  std::string source, line;
  // False for a word taken from the HEX file, which has no source text. Its unreadable operand is
  // then not reported.
  bool listed = true;
};

// The bank bits a path has selected: `known` marks the bits it knows
// (STATUS RP0/RP1 or FSR bits 5/6 as bits 0/1; the BSR), W where known.
struct PathState {
  // Bank bits outside `known` are kept at zero. The comparison below relies on that, because it
  // decides whether a merge changed anything.
  uint32_t bank = 0, known = 0;
  std::optional<uint32_t> w;
  bool operator==(const PathState&) const = default;
};

// Keeps only what both paths agree on. Bank 1 met by bank 3, both fully known, differ in bit 1, so
// the result knows bit 0 alone, with value 1. W survives only if it is equal on both sides.
PathState merged(const PathState& a, const PathState& b) {
  PathState m;
  m.known = a.known & b.known & ~(a.bank ^ b.bank);
  m.bank = a.bank & m.known;
  if (a.w == b.w) m.w = a.w;
  return m;
}

// Same cutting as in the startup check: a line with "bsf STATUS,5" gives STATUS, and a line
// without operand gives an empty string.
std::string first_operand(const std::string& source) {
  std::istringstream in(source.substr(0, source.find(';')));
  std::string label, mnemonic, text;
  if (!source.empty() && !std::isspace(static_cast<unsigned char>(source[0]))) in >> label;
  in >> mnemonic;
  std::getline(in, text);
  return trim(text.substr(0, text.find(',')));
}

// The routines reach a port's direction register through the port's name
// with the bank of the direction register selected.
bool direction_of_port(const std::map<std::string, uint32_t>& names, uint32_t port,
                       uint32_t reached) {
  // With PORTB at 6 and TRISB at 134, an operand PORTB that reaches 134 is accepted. The letters
  // must agree, so PORTB reaching TRISC is still a fault.
  for (const char* letter : {"A", "B", "C", "D", "E", "F", "G"}) {
    const auto p = names.find(std::string("PORT") + letter);
    const auto t = names.find(std::string("TRIS") + letter);
    if (p != names.end() && t != names.end() && p->second == port && t->second == reached)
      return true;
  }
  const auto g = names.find("GPIO"), t = names.find("TRISIO");
  return g != names.end() && t != names.end() && g->second == port && t->second == reached;
}

}  // namespace

namespace {

// The routines' code from each call's target, or the program's from its
// first line, followed through its paths; `reads` checks the reads too.
std::vector<std::string> misplaced(const Compiled& c, bool program, bool reads) {
  // Works in three stages: collect the instructions by address, queue the entry points with bank 0
  // selected, then take addresses off the queue until no state changes. An instruction may be
  // examined several times, each time with less known about its bank.
  std::vector<std::string> faults;
  const Lines lst = testing_support::Split_Lines(testing_support::Read_File(c.dir / "PROG.LST"));
  const auto names = symbols(lst);
  const kestra::DeviceState& dev = c.ctx->dev;
  const BankSelect how = kestra::Core_Target(*c.ctx).bank_select;
  // The 16-bit core counts addresses in bytes and the other two in words, so sizes and HEX offsets
  // below depend on this flag.
  const bool bytes = how == BankSelect::Movlb;
  // The mask of bank bits that must be known for the bank to count as known: the whole BSR, or the
  // two bits in STATUS or FSR.
  const uint32_t all_bits = bytes ? 0xFFu : 3u;
  // A template with no bank selected; the loop below copies it and fills in the bank under test.
  const Tracker decode{how, uint32_t(dev.Access_Ram_End) + 1, std::nullopt, std::nullopt, std::nullopt, &dev};

  std::map<uint32_t, Listed> code;
  for (const std::string& l : lst) {
    if (l.rfind("SYMBOL TABLE", 0) == 0) break;
    if (l.size() < 28 || !std::isdigit(static_cast<unsigned char>(l[22]))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(l[0]))) continue;
    std::istringstream words(l.substr(7, 15));
    std::string w1, w2;
    words >> w1 >> w2;
    // A field that does not open with a four-digit word is no instruction, for example on a line
    // that only defines a symbol.
    if (w1.size() != 4 || !std::isxdigit(static_cast<unsigned char>(w1[0]))) continue;
    Listed in;
    in.word = uint32_t(std::stoul(w1, nullptr, 16));
    if (w2.size() == 4 && std::isxdigit(static_cast<unsigned char>(w2[0])))
      in.word2 = uint32_t(std::stoul(w2, nullptr, 16));
    // A two-word instruction takes four bytes. The size must be right, since both the next address
    // and the target of a skip are computed from it.
    in.size = bytes ? (w2.size() == 4 ? 4 : 2) : 1;
    in.source = l.substr(28);
    in.line = l;
    code[uint32_t(std::stoul(l.substr(0, l.find(' ')), nullptr, 16))] = in;
  }

  // The words the listing leaves out (a macro's), from the HEX file: their
  // banks are followed, their operands not known.
  const std::map<uint32_t, uint8_t> bytes_at = testing_support::Hex_Bytes(c.dir / "PROG.HEX");
  // The low byte comes first: 0x83 followed by 0x16 is the word 0x1683. A word with one byte
  // absent counts as absent.
  auto hex_word = [&](uint32_t byte) -> std::optional<uint32_t> {
    const auto lo = bytes_at.find(byte), hi = bytes_at.find(byte + 1);
    if (lo == bytes_at.end() || hi == bytes_at.end()) return std::nullopt;
    return lo->second | (hi->second << 8);
  };
  {
    // Holds the second word of a listed two-word instruction too, so that word is not taken for an
    // instruction of its own.
    std::set<uint32_t> covered;
    for (const auto& [at, in] : code)
      for (uint32_t u = 0; u < in.size; u += bytes ? 2 : 1) covered.insert(at + u);
    // The limit is in address units, hence the doubling below where two bytes make one word: byte
    // 0x10 is word 8. Data above it is not program code.
    const uint32_t code_end = bytes ? 0x200000 : 0x2000;
    for (const auto& [byte, value] : bytes_at) {
      if ((byte & 1) != 0 || byte >= (bytes ? code_end : 2 * code_end)) continue;
      const uint32_t at = bytes ? byte : byte / 2;
      if (covered.count(at)) continue;
      const auto w = hex_word(byte);
      if (!w) continue;
      Listed in;
      in.word = *w;
      if (bytes) {
        // The two-word instructions are movff, call, goto and lfsr.
        const bool two = (*w & 0xF000) == 0xC000 || (*w & 0xFE00) == 0xEC00 ||
                         (*w & 0xFF00) == 0xEF00 || (*w & 0xFFC0) == 0xEE00;
        if (two) in.word2 = hex_word(byte + 2).value_or(0);
        in.size = two ? 4 : 2;
      }
      in.listed = false;
      code[at] = in;
    }
  }

  // Labels in any letter case, as the assembler takes them.
  std::map<std::string, uint32_t> labels;
  // Jump targets are matched through this upper-case copy, while operands of register instructions
  // still use `names`.
  for (const auto& [name, value] : names) labels[upper(name)] = value;
  // Where a jump or call goes: its label, else the address in its word
  // within the current page.
  auto target = [&](uint32_t at, const Listed& in) -> std::optional<uint32_t> {
    // The label is preferred because the shorter cores hold only the low part of an address in the
    // word, and the page must then be taken from where the jump stands.
    if (const auto it = labels.find(upper(first_operand(in.source))); it != labels.end())
      return it->second;
    switch (how) {
      // Eleven bits come from the word: 0x2810 at address 0x0805 goes to 0x0810.
      case BankSelect::StatusBits: return (at & ~0x7FFu) | (in.word & 0x7FF);
      case BankSelect::FsrBits:
        // A goto holds nine address bits on this core but a call only eight, so a call always
        // lands in the lower half of a page.
        return (in.word & 0xE00) == 0xA00 ? (at & ~0x1FFu) | (in.word & 0x1FF)
                                          : (at & ~0x1FFu) | (in.word & 0xFF);
      // The second word holds the upper twelve bits, and the result is doubled to get bytes:
      // 0xEF10 with 0xF001 goes to 0x220. Relative branches do not fit this form and are worked
      // out where they occur.
      case BankSelect::Movlb: return (((in.word2 & 0xFFF) << 8) | (in.word & 0xFF)) * 2;
    }
    return std::nullopt;
  };
  auto is_call = [&](const Listed& in) {
    switch (how) {
      case BankSelect::StatusBits: return (in.word & 0x3800) == 0x2000;
      case BankSelect::FsrBits: return (in.word & 0xF00) == 0x900;
      case BankSelect::Movlb: return (in.word & 0xFE00) == 0xEC00 || (in.word & 0xF800) == 0xD800;
    }
    return false;
  };

  // What is known on arrival at each address, merged over the paths found so far; `open` lists the
  // addresses whose state is new or has changed.
  std::map<uint32_t, PathState> state;
  std::vector<uint32_t> open;
  auto reach = [&](uint32_t at, const PathState& s) {
    // A target outside the collected code is dropped silently.
    if (!code.count(at)) return;
    const auto it = state.find(at);
    if (it == state.end()) {
      state[at] = s;
    } else {
      const PathState m = merged(it->second, s);
      // An unchanged state is not queued again. Since a merge can only remove knowledge, each
      // address changes a limited number of times and loops in the code come to an end.
      if (m == it->second) return;
      it->second = m;
    }
    open.push_back(at);
  };
  // Routines and the program alike are assumed to start with bank 0 selected and W unknown. The
  // checks on calls and returns further down hold the code to the same rule.
  const PathState entry{0, all_bits, std::nullopt};
  if (program) {
    if (const auto it = labels.find("F1_SOF"); it != labels.end()) reach(it->second, entry);
    else faults.push_back("no program start in the listing");
  }
  // Calls through the page macros, whose words the listing leaves out.
  for (const std::string& l : lst) {
    if (program) break;
    if (l.rfind("SYMBOL TABLE", 0) == 0) break;
    if (l.size() < 28 || !std::isdigit(static_cast<unsigned char>(l[22]))) continue;
    const std::string source = l.substr(28);
    std::istringstream in(source.substr(0, source.find(';')));
    std::string label, mnemonic, operand;
    if (!source.empty() && !std::isspace(static_cast<unsigned char>(source[0]))) in >> label;
    in >> mnemonic >> operand;
    // The macro is written F@Call in the source, so the comparison needs one letter case.
    mnemonic = upper(mnemonic);
    if (mnemonic != "F@CALL" && mnemonic != "GOSUB") continue;
    if (const auto it = labels.find(upper(operand)); it != labels.end()) reach(it->second, entry);
  }
  for (const auto& [at, in] : code) {
    if (program || !is_call(in)) continue;
    std::optional<uint32_t> to;
    // A relative call has a signed 11-bit distance in words, counted from the next instruction.
    // The word 0xDFFE at 0x100 means -2, which leads to 0x100 + 2 - 4 = 0xFE.
    if ((in.word & 0xF800) == 0xD800 && bytes) {
      const int32_t n = int32_t(in.word & 0x7FF) - ((in.word & 0x400) ? 0x800 : 0);
      to = uint32_t(int32_t(at) + 2 + 2 * n);
    } else {
      to = target(at, in);
    }
    if (to) reach(*to, entry);
  }

  std::set<std::string> seen;
  // An address can be visited more than once, so identical texts are reported a single time.
  auto fault = [&](const std::string& text) {
    if (seen.insert(text).second) faults.push_back(text);
  };
  auto bank_text = [&](const PathState& s) {
    return (s.known & all_bits) == all_bits ? std::to_string(s.bank) : std::string("unknown");
  };

  while (!open.empty()) {
    const uint32_t at = open.back();
    open.pop_back();
    const Listed& in = code.at(at);
    // Has to be a copy: reaching an address again, as in a loop onto itself, can change the stored
    // state while this step still needs the old one.
    PathState s = state.at(at);
    const uint32_t word = in.word;
    const uint32_t next = at + in.size;
    std::ostringstream hex;
    hex << std::hex << at;
    const std::string where = trim(in.source) + " (at " + hex.str() + ")";

    // The write: every bank the path may have selected must reach the
    // register the operand names.
    std::optional<uint32_t> reached_address;
    if (const auto wr = reads ? decode.accessed(word) : decode.written(word)) {
      const auto named = operand_value(first_operand(in.source), names);
      std::set<uint32_t> places;
      const uint32_t unknown = all_bits & ~s.known;
      // Tries each bank that agrees with the known bits. With only bit 0 known to be 1, banks 1
      // and 3 are tried, and the access must be right in both.
      for (uint32_t b = 0; b <= all_bits; ++b) {
        if ((b & s.known) != (s.bank & s.known)) continue;
        // With an unknown BSR only the sixteen banks that movlb can select are tried.
        if (bytes && unknown && b > 15) break;
        Tracker t = decode;
        t.bank = b;
        // Both forms of the bank are set, so the same loop serves the core that reads `fsr` and
        // the two that read `bank`.
        t.fsr = b << 5;
        if (const auto a = t.reached(*wr)) places.insert(*a);
      }
      if (named) {
        for (uint32_t a : places)
          if (!same_byte(dev, how, a, *named) && !direction_of_port(names, *named, a)) {
            fault(where + " reaches " + std::to_string(a) + " in bank " + bank_text(s) + ", names " +
                  std::to_string(*named));
            // One wrong bank is enough; further ones would only repeat the fault for this
            // instruction.
            break;
          }
      } else if (in.listed && places.size() > 1) {
        // With a single possible address there is no doubt about the bank, so an operand that
        // cannot be read is reported only when several addresses remain.
        fault("operand not read, bank " + bank_text(s) + ": " + where);
      }
      // One byte in every bank the path may be in (STATUS, FSR ...).
      if (decode.written(word) && !places.empty() && std::all_of(places.begin(), places.end(), [&](uint32_t a) {
            return same_byte(dev, how, a, *places.begin());
          }))
        reached_address = *places.begin();
    }

    // The bank and W after it.
    Tracker t = decode;
    t.w = s.w;
    // Tracker knows a bank entirely or not at all, so a partly known one is handed over as
    // unknown.
    const bool bank_known = (s.known & all_bits) == all_bits;
    t.bank = bank_known ? std::optional<uint32_t>(s.bank) : std::nullopt;
    t.fsr = bank_known ? std::optional<uint32_t>(s.bank << 5) : std::nullopt;
    PathState after = s;
    const bool bank_register =
        reached_address && (how == BankSelect::Movlb    ? *reached_address == 0xFE0
                            : how == BankSelect::FsrBits ? (*reached_address & 0x1F) == 4
                                                         : (*reached_address & 0x7F) == 3);
    const bool bit_op = how == BankSelect::Movlb ? (word & 0xE000) == 0x8000
                        : how == BankSelect::FsrBits
                            ? ((word & 0xF00) == 0x400 || (word & 0xF00) == 0x500)
                            : ((word & 0x3C00) == 0x1000 || (word & 0x3C00) == 0x1400);
    // Handled here rather than in step() to keep single bits. From an unknown bank, setting bit 5
    // makes bit 0 known as 1; clearing bit 6 afterwards makes bit 1 known as 0, and the bank is
    // then fully known as 1.
    if (bank_register && bit_op && how != BankSelect::Movlb) {
      const uint32_t b = how == BankSelect::FsrBits ? (word >> 5) & 7 : (word >> 7) & 7;
      const bool set = how == BankSelect::FsrBits ? (word & 0xF00) == 0x500 : (word & 0x3C00) == 0x1400;
      if (b == 5 || b == 6) {
        const uint32_t m = 1u << (b - 5);
        after.known |= m;
        after.bank = set ? (after.bank | m) : (after.bank & ~m);
      }
    } else {
      t.step(word, reached_address);
      if (how == BankSelect::Movlb && (word & 0xFFF0) == 0x0100) {
        after.bank = word & 0xF;
        after.known = all_bits;
      } else if (bank_register) {
        // Takes the bank that step() worked out, for instance from a known W. If it has none, no
        // bank bits remain known.
        const auto now = how == BankSelect::FsrBits ? (t.fsr ? std::optional<uint32_t>((*t.fsr >> 5) & 3)
                                                             : std::nullopt)
                                                    : t.bank;
        after.known = now ? all_bits : 0;
        after.bank = now ? *now : 0;
      }
      after.w = t.w;
    }
    if (bytes && (word & 0xFF00) == 0x0E00) after.w = word & 0xFF;

    // Where it goes.
    auto to_next = [&](const PathState& st) { reach(next, st); };
    // A skip passes over the whole next instruction, so its size decides the landing address: four
    // bytes further for a two-word goto on the 16-bit core.
    auto skip_next = [&](const PathState& st) {
      if (const auto it = code.find(next); it != code.end()) reach(next + it->second.size, st);
    };
    // After a write to PCL the next address depends on computed data, so the path ends here
    // instead of running on into the lines that follow.
    if (reached_address &&
        (how == BankSelect::Movlb ? *reached_address == 0xFF9
                                  : (*reached_address & (how == BankSelect::FsrBits ? 0x1F : 0x7F)) == 2))
      continue;  // a computed jump
    if (is_call(in)) {
      // Routines are examined on the assumption of bank 0 at entry, so a call from another or an
      // unknown bank would make that examination invalid.
      if (!bank_known || s.bank != 0)
        fault("call in bank " + bank_text(s) + ": " + where);
      // The called code is not entered from here. The path resumes after the call with bank 0,
      // which the check on returns enforces, and with W unknown because the routine may have
      // changed it.
      PathState back{0, all_bits, std::nullopt};
      to_next(back);
      continue;
    }
    switch (how) {
      case BankSelect::StatusBits: {
        if ((word & 0x3800) == 0x2800) {  // goto
          if (const auto to = target(at, in)) reach(*to, after);
          continue;
        }
        if (word == 0x0008 || (word & 0x3C00) == 0x3400) {  // return, retlw
          // Callers go on in bank 0, so a routine has to select it again on each path that
          // returns.
          if (!bank_known || s.bank != 0) fault("returns in bank " + bank_text(s) + ": " + where);
          continue;
        }
        if (word == 0x0009) continue;  // retfie
        // Bit tests, decfsz and incfsz may or may not skip, so both following instructions receive
        // the same state.
        const uint32_t op = word & 0x3F00;
        if ((word & 0x3C00) == 0x1800 || (word & 0x3C00) == 0x1C00 || op == 0x0B00 || op == 0x0F00)
          skip_next(after);
        to_next(after);
        continue;
      }
      case BankSelect::FsrBits: {
        if ((word & 0xE00) == 0xA00) {  // goto
          if (const auto to = target(at, in)) reach(*to, after);
          continue;
        }
        if ((word & 0xF00) == 0x800) {  // retlw
          if (!bank_known || s.bank != 0) fault("returns in bank " + bank_text(s) + ": " + where);
          continue;
        }
        const uint32_t op = word & 0xFC0;
        if ((word & 0xF00) == 0x600 || (word & 0xF00) == 0x700 || op == 0x2C0 || op == 0x3C0)
          skip_next(after);
        to_next(after);
        continue;
      }
      case BankSelect::Movlb: {
        if ((word & 0xFF00) == 0xEF00) {  // goto
          if (const auto to = target(at, in)) reach(*to, after);
          continue;
        }
        if ((word & 0xF800) == 0xD000) {  // bra
          const int32_t n = int32_t(word & 0x7FF) - ((word & 0x400) ? 0x800 : 0);
          reach(uint32_t(int32_t(at) + 2 + 2 * n), after);
          continue;
        }
        if ((word & 0xF800) == 0xE000) {  // conditional branches
          // Conditional branches have a signed 8-bit distance in words: 0xE0FD at 0x40 means -3
          // and goes to 0x42 - 6 = 0x3C. The path that does not branch is followed as well.
          const int32_t n = int32_t(word & 0xFF) - ((word & 0x80) ? 0x100 : 0);
          reach(uint32_t(int32_t(at) + 2 + 2 * n), after);
          to_next(after);
          continue;
        }
        if (word == 0x0012 || word == 0x0013 || (word & 0xFF00) == 0x0C00) {  // return, retlw
          if (!bank_known || s.bank != 0) fault("returns in bank " + bank_text(s) + ": " + where);
          continue;
        }
        if (word == 0x0010 || word == 0x0011) continue;  // retfie
        // The instructions that may skip here: the two bit tests, the three compares with W,
        // tstfsz, and the four that count and skip on zero or non-zero.
        const uint32_t op = word & 0xFC00;
        if ((word & 0xF000) == 0xA000 || (word & 0xF000) == 0xB000 || (word & 0xFE00) == 0x6000 ||
            (word & 0xFE00) == 0x6200 || (word & 0xFE00) == 0x6400 || (word & 0xFE00) == 0x6600 ||
            op == 0x2C00 || op == 0x4C00 || op == 0x3C00 || op == 0x4800)
          skip_next(after);
        to_next(after);
        continue;
      }
    }
  }
  return faults;
}

}  // namespace

// Starts from the targets of the calls and checks writes only; an operand that is merely read from
// the wrong bank is not reported.
std::vector<std::string> Misplaced_Routine_Writes(const Compiled& c) { return misplaced(c, false, false); }

// Starts at F1_SOF and checks reads as well as writes. Called routines are not entered, so their
// code needs the routine check.
std::vector<std::string> Misplaced_Program_Accesses(const Compiled& c) { return misplaced(c, true, true); }

}  // namespace compiled_program
