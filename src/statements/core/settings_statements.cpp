#include "statements/core/settings_statements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/diagnostics.h"
#include "target/core_target.h"
#include "target/serial_timing.h"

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
  const bool sleeps = ctx.requests.Need_SLEEP != 0 || ctx.requests.Need_SNOOZE != 0;
  if (ctx.drv.Compile_Pass > 1 && sleeps && !ctx.lib.Config_Used &&
      !ctx.settings.Seen("WATCHDOG"))
    fresh.Watchdog_Enabled = 1;
  // A configuration line or CONFIG statement that may leave the watchdog
  // running, in any build the assembler may keep, holds from the reset
  // wherever it stands: the clears start with the program.
  if (ctx.drv.Compile_Pass > 1 && ctx.lib.Program_Config.watchdog_may_run()) {
    fresh.Watchdog_Fuse = 1;
    fresh.Watchdog_By_Lines_Alone = fresh.Watchdog_Enabled == 0;
    fresh.Watchdog_Enabled = 1;
  }
  fresh.Usb_Descriptor_Name = std::move(ctx.settings.Usb_Descriptor_Name);
  fresh.Usb_Class_Name = std::move(ctx.settings.Usb_Class_Name);
  // The software bus's default port; a part without it (the 14-bit GPIO
  // parts have no PORTA) uses its GPIO.
  fresh.Sda_Port = fresh.Scl_Port = Core_Target(ctx).i2c_port;
  if (!ctx.dev.Loaded_Device.empty() && !ctx.dev.Has_Register(fresh.Sda_Port) &&
      ctx.dev.Has_Register("GPIO"))
    fresh.Sda_Port = fresh.Scl_Port = "GPIO";
  // HPWM's pins: the device's own CCP outputs where its description names them.
  const auto port_of = [&](int32_t pin) {
    const std::string port = std::string("PORT") + char('A' + pin / 8);
    const bool named = std::ranges::any_of(ctx.dev.Hardware_Registers,
                                           [&](const HardwareRegister& r) { return r.name == port; });
    return named || pin >= 8 ? port : std::string("GPIO");
  };
  if (ctx.dev.Ccp1_Pin >= 0) {
    fresh.Ccp1_Port = port_of(ctx.dev.Ccp1_Pin);
    fresh.Ccp1_Bit = uint32_t(ctx.dev.Ccp1_Pin % 8);
  }
  if (ctx.dev.Ccp2_Pin >= 0) {
    fresh.Ccp2_Port = port_of(ctx.dev.Ccp2_Pin);
    fresh.Ccp2_Bit = uint32_t(ctx.dev.Ccp2_Pin % 8);
  }
  // SSPADD for 100 kbit/s at the crystal in force now.
  fresh.Hbus_Bitrate = ctx.dev.Xtal_Mhz * 1000 / 400 - 1;
  ctx.settings = std::move(fresh);
}

bool Is_Supported_Xtal(const CoreTarget& core, uint32_t mhz) {
  if (core.fast_crystals) return std::ranges::find(kXtalValues18, mhz) != kXtalValues18.end();
  return std::ranges::find(kXtalValues, mhz) != kXtalValues.end();
}

namespace {

// A rate more than 2.5% off is refused: a receiver that samples in the
// middle of each bit has about 5% in all over a character, shared by both
// ends of the line.
constexpr double kRateTolerance = 0.025;

std::string percent_off(double actual, uint32_t wanted) {
  const double off = (actual - wanted) / wanted * 100;
  char text[64];
  std::snprintf(text, sizeof text, "%.0f, %.1f%% off", actual, off < 0 ? -off : off);
  return text;
}

}  // namespace

// The software serial routines' bit at SERIAL_BAUD, as the library will
// send it (a crystal the core's delays do not serve is reported there).
std::string Serial_Baud_Problem(const CompileContext& ctx, uint32_t baud) {
  if (baud == 0) return "SERIAL_BAUD cannot be 0";
  const uint32_t x = ctx.dev.Xtal_Mhz;
  if (x == 0) return {};
  const SerialBit bit = Rs_Bit(Core_Target(ctx), x, baud);
  if (bit.cycles == 0 || bit.within(kRateTolerance)) return {};
  return "SERIAL_BAUD " + std::to_string(baud) + " cannot be produced with a " + crystal_text(x) +
         ": the nearest rate is " + percent_off(bit.rate(x), baud);
}

bool Check_Delay_Crystal(CompileContext& ctx, std::string_view statement) {
  const uint32_t x = ctx.dev.Xtal_Mhz;
  if (x == 0 || kDelayCrystals.serves(Core_Target(ctx), x)) return true;
  Report_Error(ctx, Message::Delay_Crystal_Refused,
               {std::to_string(x), kDelayCrystals.routine, statement});
  return false;
}

bool Check_Serial_Mode(CompileContext& ctx, std::string_view statement, uint32_t mode) {
  const uint32_t x = ctx.dev.Xtal_Mhz, time = mode & 8191;
  const SerialBit bit = Mode_Bit(Core_Target(ctx), x, time);
  if (bit.cycles == 0 || bit.within(kRateTolerance)) return true;
  const uint32_t baud = uint32_t(std::lround(1e6 / (time + 20)));
  // The nearest rate a mode within reach makes.
  const SerialBit nearest = Nearest_Mode_Bit(Core_Target(ctx), x, baud, kRateTolerance);
  Report_Error(ctx, Message::Serial_Mode_Rate_Refused,
               {statement, std::to_string(mode), std::to_string(baud), crystal_text(x),
                percent_off(nearest.rate(x), baud)});
  return false;
}

// SPBRG = ((F / baud + 8) >> 4) - 1 with TXSTA's BRGH bit, else
// ((F / baud + 32) >> 6) - 1; it must land in 0 to 255, and the rate it
// gives near enough the one asked for.
std::string Hserial_Baud_Problem(const CompileContext& ctx, uint32_t baud) {
  if (baud == 0) return "HSERIAL_BAUD cannot be 0";
  uint32_t x = ctx.dev.Xtal_Mhz;
  bool brgh = (ctx.settings.Hserial_Txsta & 4) != 0;
  uint64_t divided = oscillator_hz(x) / baud;
  uint64_t spbrg_plus_1 = brgh ? (divided + 8) >> 4 : (divided + 32) >> 6;
  const std::string refused =
      "HSERIAL_BAUD " + std::to_string(baud) + " cannot be produced with a " + crystal_text(x);
  if (spbrg_plus_1 < 1 || spbrg_plus_1 > 256) return refused;
  auto rate = [&](bool high) {
    const uint64_t n = high ? (divided + 8) >> 4 : (divided + 32) >> 6;
    return n < 1 || n > 256 ? 0.0 : double(oscillator_hz(x)) / double((high ? 16 : 64) * n);
  };
  auto near_enough = [&](double r) { return std::abs(r - baud) <= baud * kRateTolerance; };
  const double actual = rate(brgh);
  if (near_enough(actual)) return {};
  std::string text = refused + ": the nearest rate is " + percent_off(actual, baud);
  if (!brgh && near_enough(rate(true)))
    text += " (HSERIAL_TXSTA with BRGH set gives " + std::to_string(std::lround(rate(true))) + ")";
  return text;
}

void Judge_Declared_Rates(CompileContext& ctx) {
  auto& s = ctx.settings;
  if (!s.Seen("HSERIAL_BAUD") || s.Hserial_Spbrg_Declared()) return;
  const std::string problem = Hserial_Baud_Problem(ctx, s.Hserial_Baud);
  if (problem.empty()) return;
  Report_Error_At(ctx, s.Hserial_Baud_Line, s.Hserial_Baud_File, Message::Setting_Refused, {problem});
}

// SSPADD = XTAL * 1000 / (kbit/s * 4) - 1 must land in 0 to 255.
std::string Hbus_Bitrate_Problem(const CompileContext& ctx, uint32_t kbits) {
  if (kbits == 0) return "HBUS_BITRATE cannot be 0";
  uint32_t x = ctx.dev.Xtal_Mhz;
  uint64_t sspadd_plus_1 = uint64_t(x) * 1000 / (uint64_t(kbits) * 4);
  if (sspadd_plus_1 < 1 || sspadd_plus_1 > 256)
    return "HBUS_BITRATE " + std::to_string(kbits) + " cannot be produced with a " +
           crystal_text(x);
  return {};
}

bool Check_Port_Name(CompileContext& ctx, const std::string& name) {
  int ports = ctx.dev.Device_Port_Count;
  bool refused;
  if (name == "PORTB") refused = false;
  else if (name == "GPIO") refused = ports > 1;
  else if (name == "PORTA") refused = ports < 2;
  else if (name == "PORTC") refused = ports < 3;
  else if (name == "PORTD") refused = ports < 4;
  else if (name == "PORTE") refused = ports < 5;
  else {
    Report_Error(ctx, Message::Unknown_Port_Definition);
    return false;
  }
  if (refused) {
    Report_Error(ctx, Message::Invalid_Port_Device);
    return false;
  }
  return true;
}

}  // namespace kestra
