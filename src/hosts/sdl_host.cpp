#include "hosts/sdl_host.h"

#include "hosts/virtual_host.h"

namespace horoskop {

// Placeholder until the window host exists: behaves as a machine without display.
std::unique_ptr<Host> makeSdlHost() {
  VirtualHostOptions options;
  options.vgaPresent = false;
  return std::make_unique<VirtualHost>(options);
}

}  // namespace horoskop
