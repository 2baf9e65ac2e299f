// The 216 operation keys as constants, named as they are written:
// keys::BTNMWD is {Tag::BT, Tag::NM, Tag::WD}. Unit tables name their rows
// with them, so a key is parsed by the compiler, never at run time.
#pragma once

#include "state/operand.h"

namespace kestra::keys {

#define KESTRA_KEY(L, R, D) inline constexpr Operation_Key L##R##D{Tag::L, Tag::R, Tag::D};
#define KESTRA_KEYS_INTO(L, R) \
  KESTRA_KEY(L, R, WR) KESTRA_KEY(L, R, BT) KESTRA_KEY(L, R, BI) KESTRA_KEY(L, R, WD) \
  KESTRA_KEY(L, R, DW) KESTRA_KEY(L, R, FL)
#define KESTRA_KEYS_FROM(L) \
  KESTRA_KEYS_INTO(L, BT) KESTRA_KEYS_INTO(L, NM) KESTRA_KEYS_INTO(L, BI) \
  KESTRA_KEYS_INTO(L, WD) KESTRA_KEYS_INTO(L, DW) KESTRA_KEYS_INTO(L, FL)

KESTRA_KEYS_FROM(BT)
KESTRA_KEYS_FROM(NM)
KESTRA_KEYS_FROM(BI)
KESTRA_KEYS_FROM(WD)
KESTRA_KEYS_FROM(DW)
KESTRA_KEYS_FROM(FL)

#undef KESTRA_KEYS_FROM
#undef KESTRA_KEYS_INTO
#undef KESTRA_KEY

}  // namespace kestra::keys
