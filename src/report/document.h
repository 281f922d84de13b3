// A document of pages drawn by one code for every format: all its pages into
// a PDF, its first page into an SVG or a PNG; the format follows the
// output's ending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "report/canvas.h"
#include "report/paper.h"

namespace tallimor {

enum class DocumentFormat { Pdf, Svg, Png };

// A PNG has this many pixels an inch.
inline constexpr double kPngResolution = 150;

// Draws one page on a canvas of the paper's size.
using PageDrawing = std::function<void(Canvas&, const Paper&)>;

// The format an output's name ends in (".pdf", ".svg", ".png", any case);
// any other ending throws a usage ToolError.
DocumentFormat documentFormat(const std::string& output);

// Draws the pages into the output in the format, replacing it only once the
// whole file is written; throws ToolError when it cannot be written.
void writeDocument(const std::string& output, DocumentFormat format, const Paper& paper,
                   const std::vector<PageDrawing>& pages);

}  // namespace tallimor
