// Every surface writes through a stream into a replacement file, so a
// failure half-way leaves the old output as it was.
#include "report/document.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <memory>

#include "report/replacement_file.h"
#include "tool/tool_error.h"

namespace tallimor {
namespace {

// cairo's stream callback into the replacement file.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  // The closure is the ReplacementFile that writeDocument hands to cairo. A failed write goes back
  // as a status rather than an exception, since the callers in between are C; writeDocument turns
  // it into a ToolError.
  auto* file = static_cast<ReplacementFile*>(closure);
  return file->write({reinterpret_cast<const char*>(data), length}) ? CAIRO_STATUS_SUCCESS
                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// Draws one page on a fresh context of the surface.
void drawPage(cairo_surface_t* surface, const Paper& paper, const PageDrawing& page, double scale) {
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  {
    // The canvas lives in its own block so that its pango layout, made from the context, is
    // released before the context is destroyed.
    Canvas canvas(cr);
    page(canvas, paper);
  }
  cairo_show_page(cr);
  cairo_destroy(cr);
}

// Throws unless the surface is still sound.
void checkSurface(cairo_surface_t* surface, const std::string& output) {
  // A surface keeps its first error, so one check after the drawing also finds a failure on an
  // earlier page.
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw ToolError{output + ": cannot write: " + cairo_status_to_string(status)};
  }
}

}  // namespace

DocumentFormat documentFormat(const std::string& output) {
  // "out.v2.PDF" gives ".PDF", then ".pdf"; a name without a dot gives an empty ending, which
  // matches no format and is refused below.
  const std::size_t dot = output.rfind('.');
  std::string ending = dot == std::string::npos ? "" : output.substr(dot);
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ending == ".pdf") return DocumentFormat::Pdf;
  if (ending == ".svg") return DocumentFormat::Svg;
  if (ending == ".png") return DocumentFormat::Png;
  throw usageError("report: " + output + ": the output must end in .pdf, .svg or .png");
}

void writeDocument(const std::string& output, DocumentFormat format, const Paper& paper,
                   const std::vector<PageDrawing>& pages) {
  // Declared before the surface so that it outlives it: destroying an unfinished surface while an
  // exception unwinds can still write through the stream.
  ReplacementFile file(output);
  const std::size_t shown = format == DocumentFormat::Pdf ? pages.size() : 1;
  cairo_surface_t* surface = nullptr;
  double scale = 1;
  switch (format) {
    case DocumentFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(writeToFile, &file, paper.width, paper.height);
      break;
    case DocumentFormat::Svg:
      surface = cairo_svg_surface_create_for_stream(writeToFile, &file, paper.width, paper.height);
      break;
    case DocumentFormat::Png:
      // Pages are drawn in points, 72 to the inch, so the scale is 150 / 72; A4, 210 by 297 mm,
      // becomes 1240 by 1754 pixels.
      scale = kPngResolution / 72;
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                           static_cast<int>(std::lround(paper.width * scale)),
                                           static_cast<int>(std::lround(paper.height * scale)));
      break;
  }
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(
      surface, cairo_surface_destroy);
  checkSurface(surface, output);
  if (format == DocumentFormat::Png) {
    // An image starts black; paper is white.
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  // For SVG and PNG shown is 1 even when there are no pages, hence the second bound.
  for (std::size_t i = 0; i < shown && i < pages.size(); ++i) {
    drawPage(surface, paper, pages[i], scale);
  }
  if (format == DocumentFormat::Png) {
    cairo_surface_flush(surface);
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface, writeToFile, &file);
    if (written != CAIRO_STATUS_SUCCESS) {
      throw ToolError{output + ": cannot write: " + cairo_status_to_string(written)};
    }
  } else {
    // Finishing writes out what cairo still holds, so it has to come before the last check and the
    // commit; left to the destructor, its errors would go unseen.
    cairo_surface_finish(surface);
  }
  checkSurface(surface, output);
  file.commit();
}

}  // namespace tallimor
