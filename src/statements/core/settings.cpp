/*
 * Puts the compiler settings back to their defaults at the start of a pass and judges whether
 * declared values suit the device. The baud and bitrate checks redo the library's integer
 * arithmetic at the current crystal and return an error text, empty when the value fits; they
 * store and report nothing themselves. The port check reports its own error and returns false.
 */
#include "statements/core/settings.h"

#include <algorithm>
#include <array>

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/diagnostics.h"

namespace kestra {

namespace {

constexpr std::array<uint32_t, 7> kXtalValues = {4, 8, 10, 12, 16, 20, 24};
constexpr std::array<uint32_t, 11> kXtalValues18 = {4, 8, 10, 12, 16, 20, 24, 25, 32, 33, 40};

// The crystal code 3 stands for a 3.58 MHz crystal.
uint64_t oscillator_hz(uint32_t mhz) { return mhz == 3 ? 3579545u : uint64_t(mhz) * 1000000u; }

std::string crystal_text(uint32_t mhz) { return std::to_string(mhz) + "MHz crystal"; }

}  // namespace

void Reset_Settings(CompileContext& ctx) {
  SettingsState fresh;
  // The USB names must be moved out before the assignment at the end overwrites the old settings.
  fresh.Usb_Descriptor_Name = std::move(ctx.settings.Usb_Descriptor_Name);
  fresh.Usb_Class_Name = std::move(ctx.settings.Usb_Class_Name);
  if (ctx.dev.Device_Core == 12) fresh.Sda_Port = fresh.Scl_Port = "PORTB";
  // SSPADD for 100 kbit/s at the crystal in force now.
  fresh.Hbus_Bitrate = ctx.dev.Xtal_Mhz * 1000 / 400 - 1;
  ctx.settings = std::move(fresh);
}

bool Is_Supported_Xtal(int core, uint32_t mhz) {
  if (core == 18) return std::ranges::find(kXtalValues18, mhz) != kXtalValues18.end();
  return std::ranges::find(kXtalValues, mhz) != kXtalValues.end();
}

// Bit time of the software serial routines: 1000000 / baud less the cycles
// the routine spends itself, loaded as a 16-bit delay.
std::string Serial_Baud_Problem(const CompileContext& ctx, uint32_t baud) {
  if (baud == 0) return "SERIAL_BAUD cannot be 0";
  uint32_t x = ctx.dev.Xtal_Mhz;
  if (x == 0) return {};
  // Whole microseconds: at 4 MHz this is 13 on either core, so 9600 baud has a bit time of 104 and
  // a delay of 91.
  uint32_t overhead = ctx.dev.Device_Core == 18 ? (x == 3 ? 15 : (x / 2 + 52) / x) : 52 / x;
  uint32_t bit_time = 1000000 / baud;
  // The first test also keeps the unsigned subtraction in the second from wrapping below zero.
  if (bit_time <= overhead || bit_time - overhead > 65535)
    return "SERIAL_BAUD " + std::to_string(baud) + " cannot be produced with a " + crystal_text(x);
  return {};
}

// SPBRG = ((F / baud + 8) >> 4) - 1 with TXSTA's BRGH bit, else
// ((F / baud + 32) >> 6) - 1; it must land in 0 to 255.
std::string Hserial_Baud_Problem(const CompileContext& ctx, uint32_t baud) {
  if (baud == 0) return "HSERIAL_BAUD cannot be 0";
  uint32_t x = ctx.dev.Xtal_Mhz;
  bool brgh = (ctx.settings.Hserial_Txsta & 4) != 0;
  uint64_t divided = oscillator_hz(x) / baud;
  // Adding half the divisor rounds to nearest. At 20 MHz and 9600 baud, divided is 2083, giving
  // 130 with BRGH and 33 without. The result depends on the TXSTA value held at the time of the
  // call.
  uint64_t spbrg_plus_1 = brgh ? (divided + 8) >> 4 : (divided + 32) >> 6;
  // Testing the value before 1 is subtracted catches a zero that would wrap as unsigned.
  if (spbrg_plus_1 < 1 || spbrg_plus_1 > 256)
    return "HSERIAL_BAUD " + std::to_string(baud) + " cannot be produced with a " +
           crystal_text(x);
  return {};
}

// SSPADD = XTAL * 1000 / (kbit/s * 4) - 1 must land in 0 to 255.
std::string Hbus_Bitrate_Problem(const CompileContext& ctx, uint32_t kbits) {
  if (kbits == 0) return "HBUS_BITRATE cannot be 0";
  uint32_t x = ctx.dev.Xtal_Mhz;
  // The division truncates: 20 MHz at 400 kbit/s gives 12, so SSPADD is 11 and the bus runs
  // slightly faster than asked. Widening to 64 bits keeps a large kbits from overflowing when
  // multiplied by 4.
  uint64_t sspadd_plus_1 = uint64_t(x) * 1000 / (uint64_t(kbits) * 4);
  if (sspadd_plus_1 < 1 || sspadd_plus_1 > 256)
    return "HBUS_BITRATE " + std::to_string(kbits) + " cannot be produced with a " +
           crystal_text(x);
  return {};
}

bool Check_Port_Name(CompileContext& ctx, const std::string& name) {
  int ports = ctx.dev.Device_Port_Count;
  bool refused;
  // PORTB passes whatever the port count, while GPIO passes only when the count is at most one.
  if (name == "PORTB") refused = false;
  else if (name == "GPIO") refused = ports > 1;
  else if (name == "PORTA") refused = ports < 2;
  else if (name == "PORTC") refused = ports < 3;
  else if (name == "PORTD") refused = ports < 4;
  else if (name == "PORTE") refused = ports < 5;
  else {
    Report_Error(ctx, Error_Code::Text, "Unknown port Definition");
    return false;
  }
  if (refused) {
    Report_Error(ctx, Error_Code::Text, "Invalid Port for this device");
    return false;
  }
  return true;
}

}  // namespace kestra
