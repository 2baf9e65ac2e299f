// The pseudo-random generator of the 16-bit library.
#include <string>

#include "library/writer_18.h"

namespace kestra {

// One step of a 16-bit linear-feedback shift register (x^16 + x^5 + x^3 +
// x^2 + 1), the sequence of the 12- and 14-bit libraries: the feedback
// V15 ^ V4 ^ V2 ^ V1 is gathered in bit 15, then the state shifts left with
// it entering bit 0. A zero state becomes 1 first. W = the new low byte.
void Write_rn_dm_18(Writer18& w) {
  w.entry("rn@dm", "movfw KVL@RNDH");
  w.ins("iorwf KVL@RND,w");
  w.ins("skpnz");
  w.ins("incf KVL@RND,f");
  w.ins("movlw 128");
  for (int bit : {4, 2, 1}) {
    w.ins("btfsc KVL@RND," + std::to_string(bit));
    w.ins("xorwf KVL@RNDH,f");
  }
  w.ins("rlcf KVL@RNDH,w");
  w.ins("rlcf KVL@RND,f");
  w.ins("rlcf KVL@RNDH,f");
  w.ins("movfw KVL@RND");
  w.ins("goto i@nt");
}

}  // namespace kestra
