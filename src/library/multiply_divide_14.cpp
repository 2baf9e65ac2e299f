// Multiply and divide blocks of the 14-bit library.
#include "state/context.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size, whatever it holds; the file pads
// itself to it so that the count stays the address of the next word.
constexpr uint32_t kDiv32IncludeWords = 86;

}  // namespace

// Restoring division, 16 passes: the dividend's top bit enters the partial
// remainder, the divisor is subtracted and added back on a borrow, and the
// carry becomes the next quotient bit.
void Write_d_vd(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3");
  w.entry("d@vd", "clrf " + pp2h);
  w.ins("clrf " + pp2);
  w.entry("d@vd2", "movlw 16");
  w.ins("movwf " + pp3);
  w.ins("rlf " + pp0h + ",w");
  w.ins("rlf " + pp2 + ",f");
  w.ins("rlf " + pp2h + ",f");
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",f");
  w.ins("movfw " + pp1h);
  w.ins("skpc");
  w.ins("incfsz " + pp1h + ",w");
  w.ins("subwf " + pp2h + ",f");
  w.ins("skpnc");
  w.ins("goto $ + 8");
  w.ins("movfw " + pp1);
  w.ins("addwf " + pp2 + ",f");
  w.ins("movfw " + pp1h);
  w.ins("skpnc");
  w.ins("incfsz " + pp1h + ",w");
  w.ins("addwf " + pp2h + ",f");
  w.ins("clrc");
  w.ins("rlf " + pp0 + ",f");
  w.ins("rlf " + pp0h + ",f");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 21");
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

void Write_l_div(Writer14& w) {
  const std::string path = Support_File_Path(w.ctx, "DIV32_SRC.INC");
  if (path.empty()) {
    Report_Missing_Support_File(w.ctx, "DIV32_SRC.INC");
    w.stopped = true;
    return;
  }
  w.counted(Include_Line(path), kDiv32IncludeWords);
}

}  // namespace kestra
