/*
 * Gathers what gputils knows about PIC processors into plain structs. Run_Capture runs a command
 * and returns its standard output; Parse_Processor_Properties works on text already in memory,
 * while Read_Linker_Data and Read_Header each open one file. The three parsers go line by line,
 * remember which section or branch they are in, and skip lines they do not recognise. They keep no
 * data between calls, so their order is free. An unreadable file, a failed command or a number
 * without digits ends in an exception, not in a partial result.
 */
#include "gputils_data.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace devfiles {

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  // A blank string must leave here: substr would throw with npos as its start.
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> split_words(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

uint32_t parse_number(const std::string& s) {
  // Base 0 lets the prefix decide: "0x20" is 32, "32" is 32, but "020" is octal 16. stoul stops at
  // the first character that does not fit, so a unit after the number is ignored; text with no
  // leading number throws.
  return static_cast<uint32_t>(std::stoul(s, nullptr, 0));
}

}  // namespace

// The child writes into a pipe that the parent drains to its end before waiting. argv must hold at
// least the program name, which is searched for on PATH. A non-zero exit or death by a signal
// throws, and the output read so far is dropped.
std::string Run_Capture(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    // gpasm warns on stderr about processors it has no data for.
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp failed. _exit leaves without running the exit handlers or flushing
    // the stdio buffers copied from the parent; the parent sees the 127 as a failed command.
    _exit(127);
  }
  // The parent's copy of the write end must go first: while it is open, read would never report
  // end of file. Waiting before reading could also hang, because a child that fills the pipe
  // blocks until someone empties it.
  close(fds[1]);
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) out.append(buf, size_t(n));
    else if (n == 0 || errno != EINTR) break;
  }
  close(fds[0]);
  int status = 0;
  // A signal can interrupt waitpid before the child is reaped; retry, or status would stay 0 and
  // pass for success.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " failed (status " + std::to_string(status) + ")");
  return out;
}

// The bits a directive covers are the union of its option values: options 0x0000, 0x0001 and
// 0x0002 give 0x0003. Without options the mask is 0.
uint32_t ConfigDirective::mask() const {
  uint32_t m = 0;
  for (const ConfigOption& o : options) m |= o.value;
  return m;
}

// Finds the option an erased word selects. With erased = 0x3FFF and a mask of 0x0003 the field
// reads 0x0003, so the option of that value is returned, the first if several share it. Null means
// no option matches. The pointer leads into d and lives no longer than d's options.
const ConfigOption* ConfigWord::Erased_Option(const ConfigDirective& d) const {
  for (const ConfigOption& o : d.options)
    if (o.value == (erased & d.mask())) return &o;
  return nullptr;
}

namespace {

// The indented lines under "Config Word" (key and value already split):
//   Config Word  : address = 0x2007, mask = 0x3FFF, default = 0xFFFF
//       Directive: FOSC
//          Option:   XT    = 0x0001 (default)
void read_config_line(ProcessorProperties& p, const std::string& key, const std::string& value) {
  static const std::regex address(R"(address\s*=\s*(0x[0-9A-Fa-f]+))");
  static const std::regex erased(R"(default\s*=\s*(0x[0-9A-Fa-f]+))");
  static const std::regex option(R"(^(\S+)\s*=\s*(0x[0-9A-Fa-f]+))");
  std::smatch m;
  // Each level attaches to the last entry of the level above, so the order of the lines carries
  // the nesting. A directive before any word, or an option before any directive, is dropped.
  if (key == "Config Word" && std::regex_search(value, m, address)) {
    ConfigWord w;
    w.address = parse_number(m[1]);
    if (std::regex_search(value, m, erased)) w.erased = parse_number(m[1]);
    p.config_words.push_back(w);
  } else if (key == "Directive" && !p.config_words.empty()) {
    p.config_words.back().directives.push_back({value, {}});
  } else if (key == "Option" && !p.config_words.empty() &&
             !p.config_words.back().directives.empty() && std::regex_search(value, m, option)) {
    p.config_words.back().directives.back().options.push_back({m[1], parse_number(m[2])});
  }
}

}  // namespace

// A "Names" line opens a new processor and the lines after it fill that one, until the next
// "Names". Lines before the first are ignored.
std::vector<ProcessorProperties> Parse_Processor_Properties(const std::string& text) {
  std::vector<ProcessorProperties> out;
  std::istringstream in(text);
  ProcessorProperties* cur = nullptr;
  static const std::regex range(R"(0x([0-9A-Fa-f]+)\s*-\s*0x([0-9A-Fa-f]+))");
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = trim(line.substr(0, colon));
    std::string value = trim(line.substr(colon + 1));
    // The indented lines describe configuration words.
    if (std::isspace(static_cast<unsigned char>(line[0]))) {
      if (cur) read_config_line(*cur, key, value);
      continue;
    }
    if (key == "Names") {
      out.emplace_back();
      // emplace_back may move the vector's elements, so cur is taken anew after each one.
      cur = &out.back();
      size_t comma = value.rfind(',');
      // Of several comma-separated names the last is kept: "a, b, 16f877a" gives "16F877A".
      cur->name = Upper(trim(comma == std::string::npos ? value : value.substr(comma + 1)));
      continue;
    }
    if (!cur) continue;
    std::smatch m;
    if (key == "Class") cur->klass = value;
    else if (key == "Bank Size") cur->bank_size = parse_number(value);
    else if (key == "Bank Number") cur->bank_count = parse_number(value);
    else if (key == "Page Number") cur->page_count = parse_number(value);
    else if (key == "Program Size") {
      cur->program_size = parse_number(value);
      // The number alone does not tell its unit, so it is recorded whether the text speaks of
      // bytes.
      cur->program_in_bytes = value.find("bytes") != std::string::npos;
    } else if (key == "EEPROM Range" && std::regex_search(value, m, range)) {
      cur->has_eeprom = true;
      cur->eeprom_start = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
      cur->eeprom_end = static_cast<uint32_t>(std::stoul(m[2], nullptr, 16));
    } else if (key == "Idlocs Range" && std::regex_search(value, m, range)) {
      cur->idlocs_start = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
      cur->idlocs_end = static_cast<uint32_t>(std::stoul(m[2], nullptr, 16));
    } else if (key == "Config Range" && std::regex_search(value, m, range)) {
      cur->config_start = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
      cur->config_end = static_cast<uint32_t>(std::stoul(m[2], nullptr, 16));
    } else if (key == "Config") {
      // A single configuration address becomes a range of one: start and end are equal.
      cur->config_start = cur->config_end = parse_number(value);
    } else if (key == "Header File") cur->header_file = value;
    else if (key == "Linker Script") cur->linker_script = value;
  }
  return out;
}

// Works in three passes: collect the bank lines of the branches in force, cut the part's own lines
// out of the others, then sort the pieces into RAM, mirrors and registers.
LinkerData Read_Linker_Data(const std::filesystem::path& lkr) {
  LinkerData out;
  struct Line {
    RamRange range;
    std::string name;
    bool shared = false, is_protected = false;
    uint32_t origin = 0;  // where the line started before a part of it was cut
  };
  // The lines in use, and the part's own SHAREBANK lines that gputils
  // commented out ("////SHAREBANK") where it changed the map for its linker.
  std::vector<Line> lines, own;
  std::vector<bool> taken;  // one entry per open #IFDEF: is its branch read?
  for (std::string line : read_lines(lkr)) {
    const std::vector<std::string> raw = split_words(line);
    const bool own_line = !raw.empty() && Upper(raw[0]) == "////SHAREBANK";
    // The four slashes must go before comments are stripped below, or the whole line would vanish
    // as a comment.
    if (own_line) line.erase(0, line.find("////") + 4);
    size_t comment = line.find("//");
    if (comment != std::string::npos) line.erase(comment);
    std::vector<std::string> words = split_words(line);
    if (words.empty()) continue;
    std::string word = Upper(words[0]);
    if (word == "#IFDEF" || word == "#IFNDEF") {
      taken.push_back(word == "#IFNDEF");  // nothing is defined
      continue;
    }
    if (word == "#ELSE") {
      // Flips the innermost branch only; the enclosing ones keep their state.
      if (!taken.empty()) taken.back() = !taken.back();
      continue;
    }
    if (word == "#FI") {
      if (!taken.empty()) taken.pop_back();
      continue;
    }
    bool reading = true;
    // A line counts only if every open branch around it is taken.
    for (bool t : taken) reading = reading && t;
    if (!reading || (word != "DATABANK" && word != "SHAREBANK" && word != "ACCESSBANK")) continue;
    std::string start, end, name;
    bool is_protected = false;
    for (const std::string& w : words) {
      std::string u = Upper(w);
      // Keywords and names compare without regard to case; the number is cut from the word as
      // written.
      if (u.rfind("START=", 0) == 0) start = w.substr(6);
      else if (u.rfind("END=", 0) == 0) end = w.substr(4);
      else if (u.rfind("NAME=", 0) == 0) name = u.substr(5);
      else if (u == "PROTECTED") is_protected = true;
    }
    if (start.empty() || end.empty()) continue;
    (own_line ? own : lines)
        .push_back({{parse_number(start), parse_number(end), word == "ACCESSBANK",
                     word == "SHAREBANK"},
                    name, word == "SHAREBANK", is_protected, parse_number(start)});
  }
  // The RAM line a protected SHAREBANK line shows: the part's own first.
  auto shown_by = [&](const Line& l) -> const Line* {
    for (const auto* list : {&own, &lines})
      for (const Line& o : *list)
        if (o.shared && !o.is_protected && o.name == l.name) return &o;
    return nullptr;
  };
  // The part's own lines say what lies behind their addresses: the lines
  // in use keep only the addresses outside them.
  std::vector<Line> map;
  // Each own line can shorten, split or remove what is left of a range. Cutting 0x78-0x7B out of
  // 0x70-0x7F leaves 0x70-0x77 and 0x7C-0x7F; a range covered entirely leaves nothing. The
  // comparisons before the -1 and +1 also keep those from wrapping.
  for (const Line& l : lines) {
    std::vector<RamRange> rest{l.range};
    for (const Line& o : own) {
      std::vector<RamRange> cut;
      for (const RamRange& r : rest) {
        if (o.range.end < r.start || r.end < o.range.start) {
          cut.push_back(r);
          continue;
        }
        if (r.start < o.range.start) cut.push_back({r.start, o.range.start - 1, r.access, r.shared});
        if (o.range.end < r.end) cut.push_back({o.range.end + 1, r.end, r.access, r.shared});
      }
      rest = std::move(cut);
    }
    // Pieces keep the origin of the whole line, which the mirror offset below needs.
    for (const RamRange& r : rest) map.push_back({r, l.name, l.shared, l.is_protected, l.origin});
  }
  map.insert(map.end(), own.begin(), own.end());
  for (const Line& l : map) {
    if (!l.is_protected) {
      out.ram.push_back(l.range);
      continue;
    }
    // A protected shared line mirrors the RAM of its name, at the same distance from the start. If
    // 0xF0-0xFF shows 0x70-0x7F and a cut left a piece from 0xF8, its target is 0x70 + (0xF8 -
    // 0xF0) = 0x78. Protected lines with no such partner count as registers.
    const Line* shown = l.shared ? shown_by(l) : nullptr;
    if (shown)
      out.mirrors.push_back(
          {l.range.start, l.range.end, shown->range.start + (l.range.start - l.origin)});
    else
      out.registers.push_back(l.range);
  }
  return out;
}

namespace {

// A port's bit section: "PORTA Bits" gives "PORTA", "GPIO Bits" "GPIO".
std::string port_of_bit_section(const std::string& title) {
  const std::string suffix = " Bits";
  if (title.size() <= suffix.size() || title.compare(title.size() - suffix.size(), suffix.size(), suffix))
    return "";
  const std::string reg = Upper(title.substr(0, title.size() - suffix.size()));
  // Five characters starting with PORT means a single port letter: PORTC passes, PORT alone does
  // not.
  if (reg == "GPIO" || (reg.size() == 5 && reg.rfind("PORT", 0) == 0)) return reg;
  return "";
}

// A pin's name in its port's section: the port bit it is, R<letter><bit>
// (or GP<bit> and GPIO<bit> under GPIO), alone or qualified after an
// underscore (the CAN parts' RB0_PORTB); other names there (AN0, INT0) are
// not pins.
bool names_pin(const std::string& port, const std::string& name, uint32_t bit) {
  // The bit number is part of the expected name, so RB1 defined with the value 0 is not taken for
  // a pin.
  const std::string b = std::to_string(bit);
  auto is = [&](const std::string& pin) {
    return name.compare(0, pin.size(), pin) == 0 && (name.size() == pin.size() || name[pin.size()] == '_');
  };
  if (port == "GPIO") return is("GP" + b) || is("GPIO" + b);
  return is(std::string("R") + port.back() + b);
}

// "H'0007', H'0050'-H'007F'": each address or range of the list.
void read_bad_ram(const std::string& list, std::set<uint32_t>& bad) {
  static const std::regex item(R"([Hh]'([0-9A-Fa-f]+)'(\s*-\s*[Hh]'([0-9A-Fa-f]+)')?)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator();
       ++it) {
    const uint32_t from = static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16));
    const uint32_t to =
        (*it)[3].matched ? static_cast<uint32_t>(std::stoul((*it)[3], nullptr, 16)) : from;
    // Both ends are included: H'0050'-H'007F' adds 48 addresses. A reversed range adds none, and
    // the cap bounds a huge one, including one whose end is the largest uint32_t, where a <= to
    // would never turn false.
    for (uint32_t a = from; a <= to && a - from < 0x10000; ++a) bad.insert(a);
  }
}

}  // namespace

// The latest section title decides where an EQU is filed, and it stays in force until the next
// title. Names from EQU and #define go into symbols regardless of section.
HeaderData Read_Header(const std::filesystem::path& inc) {
  HeaderData h;
  // "; CCP2MX = PORTC  CCP2 input/output is multiplexed with RC1"
  static const std::regex option_text(R"(^;\s+(\w+)\s*=\s*(\w+)\s+(\S.*)$)");
  enum { None, Registers, Config, Bits } where = None;
  std::string bits_of;  // the register of a "<register> Bits" section
  std::string port;     // the same, when it is a port
  bool config_seen = false, first_config = false;
  std::set<std::string> seen_registers, seen_options;
  for (const std::string& line : read_lines(inc)) {
    if (line.rfind(";-----", 0) == 0) {
      // A section title: ";----- Register Files ---", ";-----Bank1---",
      // ";----- STATUS Bits ---", ";----- CONFIG1 Options ---".
      std::string title = trim(line.substr(6));
      while (!title.empty() && title.back() == '-') title.pop_back();
      title = trim(title);
      if (title == "Register Files" || title.rfind("Bank", 0) == 0) {
        where = Registers;
      } else if (title.rfind("CONFIG", 0) == 0 && title.find("Options") != std::string::npos) {
        where = Config;
        // True only within the first CONFIG section: config_options is filled from that one, while
        // config_sections gets an entry for each.
        first_config = !config_seen;
        config_seen = true;
        h.config_sections.emplace_back();
      } else if (title.size() > 5 && title.compare(title.size() - 5, 5, " Bits") == 0) {
        where = Bits;
        bits_of = Upper(trim(title.substr(0, title.size() - 5)));
        port = port_of_bit_section(title);
      } else {
        where = None;
      }
      continue;
    }
    std::smatch text;
    // The plain character tests spare most lines the regex. Keys here have the form
    // "CCP2MX=PORTC", unlike those of CONFIG sections, which are the bare EQU name; emplace keeps
    // the first text for a key.
    if (where != Config && line.size() > 1 && line[0] == ';' && line.find('=') != std::string::npos &&
        std::regex_match(line, text, option_text))
      h.option_texts.emplace(Upper(text[1]) + "=" + Upper(text[2]), trim(text[3]));
    const size_t semicolon = line.find(';');
    std::string code = line.substr(0, semicolon);
    std::vector<std::string> words = split_words(code);
    if (!words.empty() && Upper(words[0]) == "__BADRAM") {
      // The list is taken from the uncut text, not from words, since a range may have spaces
      // around its dash.
      read_bad_ram(code.substr(code.find(words[0]) + words[0].size()), h.bad_ram);
      continue;
    }
    if (words.size() >= 2 && Upper(words[0]) == "#DEFINE") {
      h.symbols.insert(Upper(words[1]));
      continue;
    }
    // NAME EQU H'hhhh'; every EQU name counts as a symbol, whatever its value.
    if (words.size() < 3 || Upper(words[1]) != "EQU") continue;
    h.symbols.insert(Upper(words[0]));
    const std::string& v = words[2];
    // Only the form H'..' with at least one character between the quotes has its value read. For
    // H'2007', substr(2, 4) leaves 2007, read as hexadecimal.
    if (v.size() < 4 || (v[0] != 'H' && v[0] != 'h') || v[1] != '\'' || v.back() != '\'') continue;
    Equate e{Upper(words[0]), static_cast<uint32_t>(std::stoul(v.substr(2, v.size() - 3), nullptr, 16))};
    h.symbols.insert(e.name);
    if (where == Registers && seen_registers.insert(e.name).second) h.registers.push_back(e);
    // Values above 7 cannot be a bit position in an 8-bit register and are left out.
    if (where == Bits && e.value < 8) h.bits[bits_of].emplace(e.name, e.value);
    if (where == Bits && !port.empty() && e.value < 8) {
      if (names_pin(port, e.name, e.value)) h.port_pins[port] |= 1u << e.value;
      // Pins are numbered eight to a port, with GPIO sharing index 0 with PORTA: bit 3 of PORTC is
      // 2 * 8 + 3 = 19. Unlike port_pins, pin_names takes other functions of the pin too, such as
      // AN0, and a name may collect several numbers.
      const int index = port == "GPIO" ? 0 : port.back() - 'A';
      h.pin_names[e.name].push_back(index * 8 + int(e.value));
    }
    if (where == Config) {
      if (semicolon != std::string::npos)
        h.option_texts.emplace(e.name, trim(line.substr(semicolon + 1)));
      // The section keeps repeated names, while config_options takes each name once.
      h.config_sections.back().push_back(e);
      if (first_config && seen_options.insert(e.name).second) h.config_options.push_back(e);
    }
  }
  return h;
}

}  // namespace devfiles
