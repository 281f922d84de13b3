// The few things the report's pages draw — text through pango, filled
// boxes and lines through cairo — on whatever surface the page is for, in
// points from the page's top left corner.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string_view>

namespace tallimor {

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
};

inline constexpr Colour kInk{0.10, 0.10, 0.12};
inline constexpr Colour kFaintInk{0.40, 0.40, 0.45};
inline constexpr Colour kRule{0.75, 0.75, 0.78};
// The bars of the band chart have a colour of their own, which nothing else
// on a page uses.
inline constexpr Colour kBandBar{0.18, 0.43, 0.71};
inline constexpr Colour kHistogramBar{0.36, 0.62, 0.40};
inline constexpr Colour kValueMark{0.10, 0.20, 0.45, 0.5};  // its alpha the darkest
inline constexpr Colour kThresholdMark{0.80, 0.33, 0.10};

struct Font {
  double size = 10;  // in points
  bool bold = false;
  bool mono = false;  // DejaVu Sans Mono rather than DejaVu Sans
};

enum class Align { Left, Centre, Right };

// Lets go of pango's font map, and with it the fonts it holds, at the end
// of a run that drew (nothing when no canvas was made); the caches of
// cairo and fontconfig stay for the life of the process.
void releaseDrawingLibraries();

class Canvas {
 public:
  explicit Canvas(cairo_t* cr);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Draws the UTF-8 text (which may hold several lines) with the top of its
  // first line at y, x being its left edge, middle or right edge by align;
  // a width above 0 cuts each line with an ellipsis there. Returns the height.
  double text(double x, double y, std::string_view text, Font font, Align align = Align::Left,
              double width = 0, Colour colour = kInk);
  // Draws the text as text() does, but cut at its start with an ellipsis
  // where it is wider than width, so a file name's end stays in sight.
  double textCutAtStart(double x, double y, std::string_view text, Font font, double width,
                        Colour colour = kInk);
  // Draws the text from x, y in lines at most width wide, broken between
  // words; returns the height.
  double wrappedText(double x, double y, std::string_view text, Font font, double width,
                     Colour colour = kInk);
  // The height wrappedText would take.
  double wrappedHeight(std::string_view text, Font font, double width);
  // The width the text would take.
  double textWidth(std::string_view text, Font font);
  // The height of one line of the font.
  double lineHeight(Font font);
  void box(double x, double y, double width, double height, Colour colour);
  void line(double x1, double y1, double x2, double y2, Colour colour, double width = 0.5);
  cairo_t* cairo() const { return cr_; }

 private:
  enum class Fit { CutEnd, CutStart, Wrap };
  // The layout set up for the text and font, fitted to a width above 0.
  PangoLayout* laidOut(std::string_view text, Font font, double width, Fit fit = Fit::CutEnd);
  // Draws the laid-out text at x, y; returns its height.
  double show(PangoLayout* layout, double x, double y, Align align, Colour colour);

  cairo_t* cr_;
  PangoLayout* layout_;
  PangoFontDescription* font_;
};

}  // namespace tallimor
