// ADIN's conversion routine rd@ad of the 14-bit library.
#include <string>

#include "front_end/operand_lookup.h"
#include "library/adin/adin_steps.h"
#include "library/frame/writer_14.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

// W = channel; PP7 = W = the result's low byte, PP7H its high byte. The
// channel, the clock and the bits kept around them sit where the device's
// converter has them (AdcLayout): a register the routine writes whole is
// written without being read.
void Write_rd_ad(Writer14& w) {
  const auto& s = w.ctx.settings;
  const AdcLayout& a = w.ctx.dev.Adc;
  auto has = [&](const char* name) {
    std::string n = name;
    return Find_Variable(w.ctx, false, n).has_value();
  };
  const std::string status = w.reg("STATUS"), pp3 = w.reg("PP3"),
                    control = std::to_string(a.control_address);
  // A register reached in the bank of its address, from bank 0 and back.
  auto in_bank = [&](uint32_t address, auto&& body) {
    int bank = 0;
    w.select_bank(bank, w.bank_needed(address));
    body(std::to_string(address));
    w.select_bank(bank, 0);
  };
  auto read = [&](const char* name) {
    in_bank(Variable_Address(w.ctx, name), [&](const std::string& r) { w.ins("movf " + r + ",w"); });
  };
  const uint32_t channels = (1u << a.channel_width) - 1;
  const uint32_t clock = (s.Adin_Tad & ((1u << a.clock_width) - 1)) << a.clock_bit;
  const bool clock_in_control = a.clock_address == a.control_address;
  w.text("ADIN_STIME = " + std::to_string(s.Adin_Stime));
  w.text("ADIN_TAD = " + std::to_string(s.Adin_Tad));
  w.text("ADIN_RES = " + std::to_string(s.Adin_Res));
  w.label("rd@ad");
  // PP3 := the channel at its place; written whole, the bits rotated in
  // from the carry are masked off when it is read.
  if (a.control_keep) w.ins("andlw " + std::to_string(channels));
  w.ins("movwf " + pp3);
  if (a.control_keep) w.ins("bcf " + status + ",0");
  const int rotations = a.control_keep ? a.channel_bit : a.channel_bit - 1;
  for (int k = 0; k < rotations; ++k) w.ins("rlf " + pp3 + ",f");
  if (!clock_in_control)
    in_bank(uint32_t(a.clock_address), [&](const std::string& r) {
      if (a.clock_keep) {
        w.ins("movf " + r + ",w");
        w.ins("andlw " + std::to_string(a.clock_keep));
        w.ins("iorlw " + std::to_string(clock));
      } else {
        w.ins("movlw " + std::to_string(clock));
      }
      w.ins("movwf " + r);
    });
  const uint32_t set = (clock_in_control ? clock : 0) | 1;
  if (a.control_keep) {
    w.ins("movf " + control + ",w");
    w.ins("andlw " + std::to_string(a.control_keep));
    w.ins("iorwf " + pp3 + ",w");
  } else {
    w.ins("rlf " + pp3 + ",w");
    w.ins("andlw " + std::to_string(channels << a.channel_bit));
  }
  w.ins("iorlw " + std::to_string(set));
  w.ins("movwf " + control);
  Adin_Sample_And_Convert(w, control);
  const std::string pp7h = w.reg("PP7H");
  if (s.Adin_Res > 8) {
    read("ADRESH");
    w.ins("movwf " + pp7h);
    read("ADRESL");
  } else {
    // Eight bits: the high byte of a left-justified result, or the one
    // result register of an 8-bit converter (where ADRESH is there, an
    // ADRES names ADRESL).
    w.ins("clrf " + pp7h);
    read(has("ADRESH") ? "ADRESH" : "ADRES");
  }
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

}  // namespace kestra
