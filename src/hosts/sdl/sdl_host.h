// The host for a real machine: an SDL window showing the raster through the
// palette, the keyboard as code page 437 keys, a square-wave tone generator on
// the audio device, a monotonic clock, and the terminal as text console.
#pragma once

#include <memory>

#include "platform/host.h"

namespace horoskop {

std::unique_ptr<Host> makeSdlHost();

}  // namespace horoskop
