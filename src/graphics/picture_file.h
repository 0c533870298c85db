// Picture files: a column count W, a row count H, then the colours column by
// column from the left, each column from the top, all read as number items.
// The reader is apart from any drawing, so that whatever reads a picture file
// reads it exactly as the icons are drawn from it.
#pragma once

#include <cstdint>

#include "platform/text_file.h"

namespace horoskop {

// The nearest whole number, halves to the even neighbour, kept within a range
// that no picture can reach so that huge or non-finite numbers stay defined.
std::int64_t pictureWholeNumber(double value);

// What a colour number of a picture file plots: its low four bits.
inline int pictureColour(std::int64_t colourNumber) { return static_cast<int>(colourNumber & 15); }

class PictureFile {
 public:
  // Reads from the channel, which is open at the start of the file.
  PictureFile(TextFile& files, int channel) : files_(files), channel_(channel) {}
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // W and H; a file that ends before them is error 62.
  void readSize();

  // Columns 1..columns() are read, and in each the rows r = 1, 2, ... while r
  // is at most H; without a single row nothing after W and H is read, however
  // large W is.
  std::int64_t columns() const { return rows_ > 0 ? columns_ : 0; }
  std::int64_t rows() const { return columns_ > 0 ? rows_ : 0; }
  // The colour numbers that a whole read takes after W and H.
  double colourCount() const { return static_cast<double>(columns()) * static_cast<double>(rows()); }
  // The numbers taken from the file so far, W and H included.
  std::uint64_t numbersRead() const { return numbersRead_; }

  // Reads every colour number in file order and hands each on as
  // plot(column, row, colourNumber), both counted from 1; a file that ends
  // early is error 62 after the colours before it were handed on.
  template <typename Plot>
  void readColours(Plot&& plot) {
    for (std::int64_t column = 1; column <= columns(); ++column)
      for (std::int64_t row = 1; row <= rows(); ++row) plot(column, row, readColourNumber());
  }

 private:
  std::int64_t readColourNumber() {
    const double number = files_.readNumber(channel_);
    ++numbersRead_;
    return pictureWholeNumber(number);
  }

  TextFile& files_;
  int channel_;
  std::int64_t columns_ = 0;
  std::int64_t rows_ = 0;
  std::uint64_t numbersRead_ = 0;
};

}  // namespace horoskop
