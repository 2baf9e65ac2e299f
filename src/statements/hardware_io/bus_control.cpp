// Start, restart, stop and acknowledge of the software I2C bus (BSTART ...)
// and of the MSSP module (HBSTART ...): each calls its library routine.
#include <array>
#include <cstdint>

#include "emit/calls_jumps_labels.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "statements/device/device_statements.h"
#include "statements/hardware_io/hardware_io.h"

namespace kestra {

namespace {

using Flags = LibraryRequestFlags;

struct BusControl {
  Token token;
  bool mssp;   // the MSSP words check the module first
  bool hooks;  // BSTART and HBSTART only
  std::array<uint8_t Flags::*, 3> flags;
  const char* routine;
};

// clang-format off
constexpr BusControl kBusControls[] = {
    {Token::Bstart,    false, true,  {&Flags::Need_BSTART, &Flags::Need_BUSOUT}, "bus@strt"},
    {Token::Brestart,  false, false, {&Flags::Need_BSTART, &Flags::Need_BUSOUT}, "bus@strt"},
    {Token::Bstop,     false, false, {&Flags::Need_BUSOUT}, "bus@stp"},
    // bus@ack stands in the read block.
    {Token::Busack,    false, false, {&Flags::Need_BUSOUT, &Flags::Need_BUSIN}, "bus@ack"},
    {Token::Hbstart,   true,  true,  {&Flags::Need_HBUSOUT, &Flags::Hbus_Used}, "Hbus@strt"},
    {Token::Hbrestart, true,  false,
     {&Flags::Need_HBRESTART, &Flags::Need_HBUSOUT, &Flags::Hbus_Used}, "Hbus@restrt"},
    {Token::Hbstop,    true,  false, {&Flags::Need_HBUSOUT, &Flags::Hbus_Used}, "Hbus@stp"},
    // So does hbus@ack.
    {Token::Hbusack,   true,  false,
     {&Flags::Need_HBUSOUT, &Flags::Need_HBUSIN, &Flags::Hbus_Used}, "Hbus@ack"},
};
// clang-format on

const BusControl* find_bus_control(Token token) {
  for (const BusControl& b : kBusControls)
    if (b.token == token) return &b;
  return nullptr;
}

}  // namespace

bool Is_Bus_Control_Word(Token token) { return find_bus_control(token) != nullptr; }

void Bus_Control_Statement(CompileContext& ctx) {
  const BusControl* b = find_bus_control(Keyword_Token(ctx, ctx.Statement_Word));
  if (!b) return;
  if (b->mssp && ctx.dev.Mssp_Type == 0) return Report_Error_Code(ctx, Error_Code::No_Mssp);
  if (b->mssp && ctx.dev.Mssp_Type == 1)
    return Report_Error(ctx, Message::Pic_Device_Allows_I2c_Slave_Mode);
  for (auto flag : b->flags)
    if (flag) ctx.requests.*flag = 1;
  if (b->hooks) Statement_Hooks(ctx);
  Emit_Line_Marker(ctx);
  Emit_Call(ctx, b->routine);
}

}  // namespace kestra
