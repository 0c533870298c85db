// Turns an icon drawn as a text grid into a picture file of the program:
// the column count, the row count, then the colours column by column from the
// left, each column from the top, one column a line.
//   horoskop-icongen ICON.txt PICTURE.vga
// The grid: lines starting with '#' are comments; "tile C" names the tile's
// colour (one hex digit); then one line a pixel row, one character a pixel:
// '.' the tile colour, 0-9 and a-f the colour index.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int colourOf(char c, int tile) {
  if (c == '.') return tile;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: horoskop-icongen ICON.txt PICTURE.vga\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  int tile = -1;
  std::vector<std::string> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("tile ", 0) == 0) {
      tile = line.size() == 6 ? colourOf(line[5], 0) : -1;
      if (tile < 0) {
        std::cerr << argv[1] << ":" << number << ": the tile colour is one hex digit\n";
        return 1;
      }
      continue;
    }
    for (std::size_t column = 0; column < line.size(); ++column)
      if (colourOf(line[column], 0) < 0) {
        std::cerr << argv[1] << ":" << number << ":" << column + 1 << ": '" << line[column]
                  << "' is neither '.' nor a hex digit\n";
        return 1;
      }
    if (!rows.empty() && line.size() != rows.front().size()) {
      std::cerr << argv[1] << ":" << number << ": every row must be " << rows.front().size() << " pixels wide\n";
      return 1;
    }
    rows.push_back(line);
  }
  if (tile < 0 || rows.empty()) {
    std::cerr << argv[1] << ": needs a \"tile C\" line and at least one row\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  const std::size_t width = rows.front().size();
  out << width << ' ' << rows.size() << "\r\n";
  for (std::size_t x = 0; x < width; ++x) {
    for (std::size_t y = 0; y < rows.size(); ++y) out << (y ? " " : "") << colourOf(rows[y][x], tile);
    out << "\r\n";
  }
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
