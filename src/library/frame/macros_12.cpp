// The 29 macros of the 12-bit library. TRIS and OPTION cannot be read on
// this core, so the macros keep RAM shadows of them in step; RAM above the
// first bank is reached through FSR bits 5 and 6, code above 512 words
// through the STATUS page bits; GOSUB keeps its returns on a RAM stack.
// Macro definitions place no words.
#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

namespace {

class Macros {
 public:
  explicit Macros(Writer12& w)
      : w_(w), status_(w.reg("STATUS")), fsr_(w.reg("FSR")), option_(w.Option_Shadow) {}

  void line(const std::string& text) { w_.text(text); }

  // A store into `p` that is a shadow also loads the hardware register:
  // W still holds the value.
  void port_tail(const std::string& p) {
    for (const auto& port : w_.ports) {
      line("\tif (" + p + " == " + port.shadow + ")");
      line("\ttris " + port.port);
      line("\tendif");
    }
    line("\tif (" + p + " == " + option_ + ")");
    line("\toption");
    line("\tendif");
  }

  // After a single-bit change of `p`: the shadow reloaded into the register.
  void reloading_tail(const std::string& p) {
    for (const auto& port : w_.ports) {
      line("\tif (" + p + " == " + port.shadow + ")");
      line("\tmovfw " + p);
      line("\ttris " + port.port);
      line("\tendif");
    }
    line("\tif (" + p + " == " + option_ + ")");
    line("\tmovfw " + p);
    line("\toption");
    line("\tendif");
  }

  // The page bit for `dest`: bit 5 selects 512-word pages, bit 6 pairs.
  void page_block(const std::string& prefix, uint32_t mask, int bit) {
    // Expanded among the program's lines, in the radix they set.
    line(prefix + Any_Radix(mask) + ") == 0)");
    line("\tbcf " + status_ + "," + dec(uint32_t(bit)));
    line("\telse");
    line("\tbsf " + status_ + "," + dec(uint32_t(bit)));
    line("\tendif");
  }
  void page_blocks(const std::string& prefix) {
    if (w_.Memory >= 1024) page_block(prefix, 512, 5);
    if (w_.Memory >= 2048) page_block(prefix, 1024, 6);
  }

  // f@call and f@jump: each page bit by bcf or bsf, whatever the
  // destination, so the carry and Z that a routine takes as its input
  // (c2@fb's bit, for one) pass through the page selection.
  void page_aware(const std::string& head, const std::string& instruction, bool watchdog,
                  const std::string& closing) {
    line(head);
    if (watchdog) {
      line("\tif ($ == dest)");
      line("\tclrwdt");
      line("\tendif");
    }
    page_blocks("\tif ((dest & ");
    line("\t" + instruction + " dest");
    line(closing);
  }

  // One section of s@b: FSR bits changed from each other bank to bank k.
  void bank_section(int k) {
    static const char* const kChanges[4][4] = {
        // from 0, 1, 2, 3 to k (rows)
        {nullptr, "\tbcf F,5", "\tbcf F,6", "\tbcf F,5|\tbcf F,6"},
        {"\tbsf F,5", nullptr, "\tbsf F,5|\tbcf F,6", "\tbcf F,6"},
        {"\tbsf F,6", "\tbcf F,5|\tbsf F,6", nullptr, "\tbcf F,5"},
        {"\tbsf F,5|\tbsf F,6", "\tbsf F,6", "\tbsf F,5", nullptr},
    };
    line("\tif ((varin & 96) == " + dec(uint32_t(k * 32)) + ")");
    for (int from = 0; from < 4; ++from) {
      const char* change = kChanges[k][from];
      if (!change) continue;
      line("\tif (ram_bank == " + dec(uint32_t(from)) + ")");
      std::string text = change;
      size_t start = 0;
      while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(start, end - start);
        l.replace(l.find('F'), 1, fsr_);
        line(l);
        start = end + 1;
      }
      line("\tendif");
    }
    line(std::string(kRamBank) + " = " + dec(uint32_t(k)));
    line("\tendif");
  }

  Writer12& w_;
  std::string status_, fsr_, option_;
};

}  // namespace

void Write_Macros_12(Writer12& w) {
  Macros m(w);
  const bool watchdog = w.ctx.settings.Watchdog_Enabled != 0;
  const std::string status = w.reg("STATUS"), fsr = w.reg("FSR"), option = w.Option_Shadow;
  auto line = [&](const std::string& t) { m.line(t); };

  // 1-4: the TRIS shadows.
  line("tris_wreg_byte macro byteout");
  for (const auto& p : w.ports) {
    line("\tif (byteout == " + p.port + ")");
    line("\tmovwf " + p.shadow);
    line("\ttris " + p.port);
    line("\tendif");
  }
  line("\tendm");
  line("tris_byte_wreg macro bytein");
  for (const auto& p : w.ports) {
    line("\tif (bytein == " + p.port + ")");
    line("\tmovfw " + p.shadow);
    line("\tendif");
  }
  line("\tendm");
  line("tris_num_byte macro numin,byteout");
  line("\tmovlw numin");
  for (const auto& p : w.ports) {
    line("\tif (byteout == " + p.port + ")");
    line("\tmovwf " + p.shadow);
    line("\tendif");
  }
  line("\ttris byteout");
  line("\tendm");
  line("tris_num_bit macro numin,varout,bitout");
  for (const auto& p : w.ports) {
    line("\tif (varout == " + p.port + ")");
    line("\tif ((numin & 1) == 1)");
    line("\tbsf " + p.shadow + ",bitout");
    line("\telse");
    line("\tbcf " + p.shadow + ",bitout");
    line("\tendif");
    line("\tmovfw " + p.shadow);
    line("\ttris " + p.port);
    line("\tendif");
  }
  line("\tendm");

  // 5-7: code pages.
  line("set@page macro dest");
  if (watchdog) {
    line("\tif(dest == $)");
    line("\tclrwdt");
    line("\tendif");
  }
  m.page_blocks("\tif ((dest & ");
  // gpasm fails on a call of a macro without a body line.
  if (!watchdog && w.Memory < 1024) line("\t; one code page: no page bits");
  line("\tendm");
  m.page_aware("f@call macro dest", "call", false, "\tendm");
  m.page_aware("f@jump macro dest", "goto", watchdog, "\tendm ");

  // 8: GOSUB. Each call site gets a return stub of 3 + k words below the
  // previous one, from the word under the reset vector down; RETURN walks
  // the stubs down, counting PP4 to the caller's number.
  const uint32_t M = w.Memory;
  const std::string ms = dec(M);
  line("gosub macro dest");
  line("\tlocal ret@lab");
  line("P@L = $");
  line("G@C = G@C + 1");
  line("\tOrg (" + ms + " - (G@C * (3 + (" + ms + " >> 10))) - 1)");
  // The stubs grow down towards the program: they must stay above it.
  line("\tif ($ <= P@L)");
  line("\terror \"" + std::string(kGosubStubsReachText) + "\"");
  line("\tendif");
  line("\tdecfsz " + w.reg("PP4") + ",f");
  line("\tgoto $ - 4 - (" + ms + " >> 10)");
  m.page_blocks("\tif (((ret@lab) & ");
  line("\tgoto ret@lab");
  line("\torg P@L");
  line("\tmovlw G@C");
  line("\tf@call go@sub");
  line("\tf@jump dest");
  line("ret@lab");
  line("endm");

  // 9-10: RAM banks through FSR bits 5 and 6.
  line("s@b macro varin");
  for (int k = 0; k <= 3; ++k)
    if (k == 0 || w.ctx.dev.Actual_Banks >= k) m.bank_section(k);
  line("\tendm");
  line("r@b macro");
  line("\tif ((ram_bank & 1) != 0)");
  line("\tbcf " + fsr + ",5");
  line("\tendif");
  line("\tif ((ram_bank & 2) != 0)");
  line("\tbcf " + fsr + ",6");
  line("\tendif");
  line(std::string(kRamBank) + " = 0");
  line("\tendm");

  // 11-29: the in-line moves.
  line("wreg_byte macro byteout");
  line("\ts@b byteout");
  line("\tmovwf byteout");
  m.port_tail("byteout");
  line("\tr@b");
  line("\tendm");

  line("wreg_bit macro varout,bitout");
  line("\ts@b varout");
  line("\tandlw 1");
  line("\tbtfsc " + status + ",2");
  line("\tbcf varout,bitout");
  line("\tbtfss " + status + ",2");
  line("\tbsf varout,bitout");
  m.reloading_tail("varout");
  line("\tr@b");
  line("\tendm");

  line("wreg_word macro wordout");
  line("\ts@b wordout + 1");
  line("\tclrf wordout + 1");
  line("\ts@b wordout");
  line("\tmovwf wordout");
  line("\tr@b");
  line("\tendm");

  line("byte_wreg macro bytein");
  line("\ts@b bytein");
  line("\tmovfw bytein");
  line("\tr@b");
  line("\tendm");

  line("byte_byte macro bytein,byteout");
  line("\ts@b bytein");
  line("\tmovfw bytein");
  line("\ts@b byteout");
  line("\tmovwf byteout");
  m.port_tail("byteout");
  line("\tr@b");
  line("\tendm");

  line("byte_bit macro bytein,varout,bitout");
  line("\tif ((bytein & 65504) == (varout & 65504))");
  line("\ts@b bytein");
  line("\tbtfsc bytein,0");
  line("\tbsf varout,bitout");
  line("\tbtfss bytein,0");
  line("\tbcf varout,bitout");
  line("\telse");
  line("\ts@b bytein");
  line("\trrf bytein,w");
  line("\ts@b varout");
  line("\tbtfsc " + status + ",0");
  line("\tbsf varout,bitout");
  line("\tbtfss " + status + ",0");
  line("\tbcf varout,bitout");
  line("\tendif");
  m.reloading_tail("varout");
  line("\tr@b");
  line("\tendm");

  line("byte_word macro bytein,wordout");
  line("\ts@b bytein");
  line("\tmovfw bytein");
  line("\ts@b wordout");
  line("\tmovwf wordout");
  line("\ts@b wordout + 1");
  line("\tclrf wordout + 1");
  line("\tr@b");
  line("\tendm");

  line("num_wreg macro numin");
  line("\tmovlw (numin & 255)");
  line("\tendm");

  line("num_byte macro numin,byteout");
  line("\tif (numin == 0)");
  line("\ts@b byteout");
  line("\tclrf byteout");
  // The shadows by address: a device without PORTA has no TRISA to name.
  std::string shadows;
  for (const auto& p : w.ports) shadows += "(byteout == " + p.shadow + ") | ";
  line("\tif (" + shadows + "(byteout == " + option + "))");
  line("\tclrw");
  line("\tendif");
  line("\telse");
  line("\ts@b byteout");
  line("\tmovlw (numin & 255)");
  line("\tmovwf byteout");
  line("\tendif");
  m.port_tail("byteout");
  line("\tr@b");
  line("\tendm");

  line("num_bit macro numin,varout,bitout");
  line("\tif ((numin & 1) == 1)");
  line("\ts@b varout");
  line("\tbsf varout,bitout");
  line("\telse");
  line("\ts@b varout");
  line("\tbcf varout,bitout");
  line("\tendif");
  m.reloading_tail("varout");
  line("\tr@b");
  line("\tendm");

  line("num_word macro numin,wordout");
  line("\tif ((numin & 255) == 0)");
  line("\ts@b wordout");
  line("\tclrf wordout");
  line("\telse");
  line("\ts@b wordout");
  line("\tmovlw (numin & 255)");
  line("\tmovwf wordout");
  line("\tendif");
  line("\tif ((numin >> 8) == 0)");
  line("\ts@b wordout + 1");
  line("\tclrf wordout + 1");
  line("\telse");
  line("\ts@b wordout + 1");
  line("\tmovlw (numin >> 8)");
  line("\tmovwf wordout + 1");
  line("\tendif");
  line("\tr@b");
  line("\tendm");

  line("bit_wreg macro varin,bitin");
  line("\ts@b varin");
  line("\tmovlw 0");
  line("\tbtfsc varin,bitin");
  line("\tmovlw 1");
  line("\tr@b");
  line("\tendm");

  line("bit_byte macro varin,bitin,byteout");
  line("\ts@b varin");
  line("\tmovlw 0");
  line("\tbtfsc varin,bitin");
  line("\tmovlw 1");
  line("\twreg_byte byteout");
  line("\tendm");

  line("bit_bit macro varin,bitin,varout,bitout");
  line("\tif ((varin & 65504) == (varout & 65504))");
  line("\ts@b varout");
  line("\tbtfsc varin,bitin");
  line("\tbsf varout,bitout");
  line("\tbtfss varin,bitin");
  line("\tbcf varout,bitout");
  line("\telse");
  line("\ts@b varin");
  line("\tbcf status,dc");
  line("\tbtfsc varin,bitin");
  line("\tbsf status,dc");
  line("\ts@b varout");
  line("\tbtfsc " + status + ",1");
  line("\tbsf varout,bitout");
  line("\tbtfss " + status + ",1");
  line("\tbcf varout,bitout");
  line("\tendif");
  m.reloading_tail("varout");
  line("\tr@b");
  line("\tendm");

  line("bit_word macro varin,bitin,wordout");
  line("\ts@b varin");
  line("\tmovlw 0");
  line("\tbtfsc varin,bitin");
  line("\tmovlw 1");
  line("\twreg_word wordout");
  line("\tendm");

  line("word_wreg macro wordin");
  line("\tbyte_wreg wordin");
  line("\tendm");
  line("word_byte macro wordin,byteout");
  line("\tbyte_byte wordin,byteout");
  line("\tendm");
  line("word_bit macro wordin,varout,bitout");
  line("\tbyte_bit wordin,varout,bitout");
  line("\tendm");

  line("word_word macro wordin,wordout");
  line("\ts@b wordin");
  line("\tmovfw wordin");
  line("\ts@b wordout");
  line("\tmovwf wordout");
  m.port_tail("wordout");
  line("\tbyte_byte wordin + 1,wordout + 1");
  line("\tendm");
}

}  // namespace kestra
