// The host for a web page: the raster on a canvas, keydown events and typed
// text as keys, the page's clock, Web Audio for the tones, and the page's text
// console. It is also the store of the program's files: the site's data are
// fetched when the program first reads them, and what the program writes is
// kept in the browser's IndexedDB across visits.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/host.h"
#include "platform/text_file.h"

namespace horoskop {

class WebPage {
 public:
  virtual ~WebPage() = default;
  virtual Host& host() = 0;
  virtual FileStore& store() = 0;
  // Puts the files kept in the browser into the working directory.
  virtual void restoreKeptFiles(const std::filesystem::path& directory) = 0;
  // Shows the text console as the program left it and offers to start again.
  virtual void finish() = 0;
};

std::unique_ptr<WebPage> makeWebPage();

}  // namespace horoskop
