// One pango layout serves every text of a page, so drawing thousands of
// values costs no more than setting its text.
#include "report/canvas.h"

namespace tallimor {
namespace {

// Points to pango's units.
int pangoUnits(double points) { return static_cast<int>(points * PANGO_SCALE); }

// Whether a canvas has been made, and with it pango's font map.
bool drawn = false;

}  // namespace

void releaseDrawingLibraries() {
  // Asking for the font map of a run that drew nothing (a refused command
  // line) would make one, and pango's font-sorting thread with it, only to
  // let it go.
  if (!drawn) return;
  // Pango's font map goes, and with it the fonts it holds. Cairo's and
  // fontconfig's caches stay for the life of the process: pango sorts fonts
  // in a thread of its own, which can still hold a font or a pattern from
  // them after the font map has ended, and there is no waiting for it, so
  // resetting them (cairo_debug_reset_static_data, FcFini) would now and
  // then find an entry alive and stop the program by an assertion.
  pango_cairo_font_map_set_default(nullptr);
}

Canvas::Canvas(cairo_t* cr)
    : cr_(cr), layout_(pango_cairo_create_layout(cr)), font_(pango_font_description_new()) {
  drawn = true;
  // Metrics unhinted, so text is laid out alike on every surface.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(layout_);
}

Canvas::~Canvas() {
  pango_font_description_free(font_);
  g_object_unref(layout_);
}

PangoLayout* Canvas::laidOut(std::string_view text, Font font, double width, Fit fit) {
  pango_font_description_set_family(font_, font.mono ? "DejaVu Sans Mono" : "DejaVu Sans");
  pango_font_description_set_absolute_size(font_, font.size * PANGO_SCALE);
  pango_font_description_set_weight(font_, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout_, font_);
  pango_layout_set_width(layout_, width > 0 ? pangoUnits(width) : -1);
  const PangoEllipsizeMode cut = fit == Fit::CutEnd     ? PANGO_ELLIPSIZE_END
                                 : fit == Fit::CutStart ? PANGO_ELLIPSIZE_START
                                                        : PANGO_ELLIPSIZE_NONE;
  pango_layout_set_ellipsize(layout_, width > 0 ? cut : PANGO_ELLIPSIZE_NONE);
  pango_layout_set_wrap(layout_, PANGO_WRAP_WORD);
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  return layout_;
}

double Canvas::text(double x, double y, std::string_view text, Font font, Align align, double width,
                    Colour colour) {
  return show(laidOut(text, font, width), x, y, align, colour);
}

double Canvas::textCutAtStart(double x, double y, std::string_view text, Font font, double width,
                              Colour colour) {
  return show(laidOut(text, font, width, Fit::CutStart), x, y, Align::Left, colour);
}

double Canvas::wrappedText(double x, double y, std::string_view text, Font font, double width,
                           Colour colour) {
  return show(laidOut(text, font, width, Fit::Wrap), x, y, Align::Left, colour);
}

double Canvas::show(PangoLayout* layout, double x, double y, Align align, Colour colour) {
  int w = 0;
  int h = 0;
  pango_layout_get_size(layout, &w, &h);
  const double shown = static_cast<double>(w) / PANGO_SCALE;
  if (align == Align::Centre) x -= shown / 2;
  if (align == Align::Right) x -= shown;
  cairo_set_source_rgba(cr_, colour.red, colour.green, colour.blue, colour.alpha);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
  return static_cast<double>(h) / PANGO_SCALE;
}

double Canvas::wrappedHeight(std::string_view text, Font font, double width) {
  int h = 0;
  pango_layout_get_size(laidOut(text, font, width, Fit::Wrap), nullptr, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

double Canvas::textWidth(std::string_view text, Font font) {
  int w = 0;
  pango_layout_get_size(laidOut(text, font, 0), &w, nullptr);
  return static_cast<double>(w) / PANGO_SCALE;
}

double Canvas::lineHeight(Font font) {
  int h = 0;
  pango_layout_get_size(laidOut("0", font, 0), nullptr, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

void Canvas::box(double x, double y, double width, double height, Colour colour) {
  cairo_set_source_rgba(cr_, colour.red, colour.green, colour.blue, colour.alpha);
  cairo_rectangle(cr_, x, y, width, height);
  cairo_fill(cr_);
}

void Canvas::line(double x1, double y1, double x2, double y2, Colour colour, double width) {
  cairo_set_source_rgba(cr_, colour.red, colour.green, colour.blue, colour.alpha);
  cairo_set_line_width(cr_, width);
  cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  cairo_stroke(cr_);
}

}  // namespace tallimor
