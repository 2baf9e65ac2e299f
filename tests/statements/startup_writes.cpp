#include "statements/startup_writes.h"

#include <cctype>
#include <map>
#include <optional>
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
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The listing's symbol table: name to value.
std::map<std::string, uint32_t> symbols(const Lines& lst) {
  std::map<std::string, uint32_t> out;
  bool in = false;
  for (const std::string& l : lst) {
    if (l.rfind("SYMBOL TABLE", 0) == 0) {
      in = true;
      continue;
    }
    if (!in) continue;
    const size_t sp = l.find(' ');
    if (sp == 0 || sp == std::string::npos) continue;
    const std::string value = trim(l.substr(sp));
    if (value.empty() || !std::isxdigit(static_cast<unsigned char>(value[0]))) continue;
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
  if (const size_t plus = text.find('+'); plus != std::string::npos) {
    const auto rest = operand_value(text.substr(plus + 1), names);
    if (!rest) return std::nullopt;
    add = *rest;
    text = trim(text.substr(0, plus));
  }
  if (text.empty()) return std::nullopt;
  const std::string u = upper(text);
  if (u.rfind("0X", 0) == 0) return uint32_t(std::stoul(u.substr(2), nullptr, 16)) + add;
  if (std::isdigit(static_cast<unsigned char>(u[0]))) {
    if (u.back() == 'B') return uint32_t(std::stoul(u.substr(0, u.size() - 1), nullptr, 2)) + add;
    if (u.back() == 'H') return uint32_t(std::stoul(u.substr(0, u.size() - 1), nullptr, 16)) + add;
    return uint32_t(std::stoul(u)) + add;
  }
  if (auto it = names.find(text); it != names.end()) return it->second + add;
  return std::nullopt;
}

// The bank state of the three cores and the file register each listed
// word writes.
struct Tracker {
  BankSelect how;
  uint32_t access_split;  // 16-bit: first access-bank offset of the registers
  std::optional<uint32_t> w, bank;  // W and STATUS / BSR / FSR; unset: unknown
  std::optional<uint32_t> fsr = 0;

  struct Write {
    uint32_t f;
    bool banked;  // 16-bit: a = 1
  };

  // The file register field of a word that writes one: on the 12- and
  // 14-bit cores every instruction with a file destination and the bit
  // instructions; on the 16-bit core movwf, clrf, setf, bsf and bcf.
  std::optional<Write> written(uint32_t word) const {
    switch (how) {
      case BankSelect::StatusBits:
        if ((word & 0x3000) == 0 && (word & 0x80) != 0) return Write{word & 0x7F, false};
        if ((word & 0x3C00) == 0x1000 || (word & 0x3C00) == 0x1400) return Write{word & 0x7F, false};
        return std::nullopt;
      case BankSelect::FsrBits:
        if ((word & 0xC00) == 0 && (word & 0x020) != 0) return Write{word & 0x1F, false};
        if ((word & 0xF00) == 0x400 || (word & 0xF00) == 0x500) return Write{word & 0x1F, false};
        return std::nullopt;
      case BankSelect::Movlb: {
        const uint32_t op = word & 0xFE00;
        if (op == 0x6E00 || op == 0x6A00 || op == 0x6800)  // movwf, clrf, setf
          return Write{word & 0xFF, (word & 0x100) != 0};
        if ((word & 0xE000) == 0x8000) return Write{word & 0xFF, (word & 0x100) != 0};  // bsf, bcf
        return std::nullopt;  // movff names whole addresses
      }
    }
    return std::nullopt;
  }

  // The data address a write reaches, with the bank selected now.
  std::optional<uint32_t> reached(const Write& wr) const {
    switch (how) {
      case BankSelect::StatusBits:
        if (!bank) return std::nullopt;
        return *bank * 128 + wr.f;
      case BankSelect::FsrBits:
        if (wr.f < 0x10) return wr.f;  // the same in every bank
        if (!fsr) return std::nullopt;
        return (*fsr & 0x60) | wr.f;
      case BankSelect::Movlb:
        if (!wr.banked) return wr.f >= access_split ? 0xF00 | wr.f : wr.f;
        if (!bank) return std::nullopt;
        return *bank * 256 + wr.f;
    }
    return std::nullopt;
  }

  // The word's effect on W and the bank register, after its write.
  void step(uint32_t word, std::optional<uint32_t> reached_address) {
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
        const bool status = reached_address && (*reached_address & 0x7F) == 3;
        if (!status) {
          if ((word & 0x3000) == 0 && (word & 0x80) == 0 && word != 0) w.reset();  // result in W
          if ((word & 0x3800) == 0x2000) w.reset();  // call: its retlw's value
          return;
        }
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
        if (reached_address && *reached_address == 0xFE0) {  // BSR
          const uint32_t op = word & 0xFE00;
          if (op == 0x6E00) bank = w;
          else if (op == 0x6A00) bank = 0;
          else bank.reset();
          return;
        }
        const uint32_t op = word & 0xFE00;
        if (op != 0x6E00 && op != 0x6A00 && op != 0x6800 && (word & 0xE000) != 0x8000 &&
            (word & 0xE000) != 0xA000)
          w.reset();
        return;
      }
    }
  }
};

// The same byte: a core register seen in every bank, or a mirror of RAM.
bool same_byte(const kestra::DeviceState& dev, BankSelect how, uint32_t a, uint32_t b) {
  if (a == b) return true;
  if (how == BankSelect::StatusBits) {
    const uint32_t off = a & 0x7F;
    if (off == (b & 0x7F) && (off == 0 || off == 2 || off == 3 || off == 4 || off == 10 || off == 11))
      return true;
  }
  const kestra::DataByte x = kestra::Data_Byte_At(dev, a), y = kestra::Data_Byte_At(dev, b);
  return x.what == kestra::DataBehind::Ram && y.what == kestra::DataBehind::Ram && x.byte == y.byte;
}

}  // namespace

std::vector<std::string> Misplaced_Startup_Writes(const Compiled& c) {
  std::vector<std::string> faults;
  const Lines lst = testing_support::Split_Lines(testing_support::Read_File(c.dir / "PROG.LST"));
  const auto names = symbols(lst);
  const kestra::DeviceState& dev = c.ctx->dev;
  Tracker t{kestra::Core_Target(*c.ctx).bank_select, uint32_t(dev.Access_Ram_End) + 1, std::nullopt,
            0u};
  bool in = false, ended = false;
  for (const std::string& l : lst) {
    if (l.rfind("SYMBOL TABLE", 0) == 0) break;
    // LOC (6) OBJECT CODE (from 7) LINE (from 22) SOURCE (from 28)
    if (l.size() < 28 || !std::isdigit(static_cast<unsigned char>(l[22]))) continue;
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
    if (code.size() < 4 || !std::isxdigit(static_cast<unsigned char>(code[0]))) continue;
    const uint32_t word = uint32_t(std::stoul(code.substr(0, 4), nullptr, 16));
    const auto wr = t.written(word);
    std::optional<uint32_t> at;
    if (wr) {
      at = t.reached(*wr);
      // The operand names the register: the instruction's first operand.
      std::istringstream in_line(source.substr(0, source.find(';')));
      std::string label, mnemonic, text;
      if (!std::isspace(static_cast<unsigned char>(source[0]))) in_line >> label;
      in_line >> mnemonic;
      std::getline(in_line, text);
      text = text.substr(0, text.find(','));
      const auto named = operand_value(text, names);
      if (!named) faults.push_back("operand not read: " + l);
      else if (!at) faults.push_back("bank not known: " + l);
      else if (!same_byte(dev, t.how, *at, *named))
        faults.push_back(trim(source) + " reaches " + std::to_string(*at) + ", names " +
                         std::to_string(*named));
    }
    t.step(word, at);
  }
  if (!in) faults.push_back("no Start@ in the listing");
  else if (!ended) faults.push_back("no program start after Start@");
  return faults;
}

}  // namespace compiled_program
