// A double arithmetic result as it is once stored as a double. Where the
// floating-point unit computes in extended precision (the x87 of i386), a
// quotient or product floored or rounded straight from its register can lie
// on the other side of a whole number than the stored double; the store
// through a volatile rounds it to the double that other processors compute.
#pragma once

namespace horoskop {

inline double storedDouble(double value) {
  volatile double stored = value;
  return stored;
}

}  // namespace horoskop
