/*
 * Runs the renderer over a document twice, because links and the top of the page depend on
 * sections that come later in the text. read_outline() must come first: render_body() checks links
 * against its result, which has to stay alive during that call because the renderer is given a
 * pointer to it. Each reading needs an input that stands at its start.
 */
#include "lithtml/render.h"

#include <algorithm>

#include "lithtml/renderer.h"

namespace lithtml {
namespace {

// Given as the sink so that the first reading's body is not kept in memory, as it would be without
// one.
class Discard final : public BodySink {
 public:
  void write(std::string_view) override {}
};

class Collect final : public BodySink {
 public:
  explicit Collect(std::string& body) : body_(body) {}
  void write(std::string_view piece) override { body_ += piece; }

 private:
  std::string& body_;
};

void report_missing(const Renderer& renderer, const Outline& outline, Diagnostics& diagnostics) {
  std::vector<std::uint32_t> missing;
  for (std::uint32_t n : renderer.link_targets()) {
    if (outline.sections.count(n) == 0) missing.push_back(n);
  }
  // A section may be referred to many times. unique() drops only equal neighbours, so sorting
  // comes first, and each number is reported once, in rising order.
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  for (std::uint32_t n : missing) {
    diagnostics.report(0, "section " + std::to_string(n) +
                              " is referred to but not on the page: its numbers are not links");
  }
}

}  // namespace

Outline read_outline(lit::InputFile& document) {
  Diagnostics quiet;
  quiet.set_silent(true);
  Discard discard;
  RenderSetup setup;
  setup.sink = &discard;
  Renderer renderer(document, quiet, setup);
  renderer.run();
  return renderer.outline();
}

void render_body(lit::InputFile& document, const Outline& outline, Diagnostics& diagnostics,
                 BodySink& sink) {
  RenderSetup setup;
  setup.known = &outline;
  setup.sink = &sink;
  Renderer renderer(document, diagnostics, setup);
  renderer.run();
  // The link targets are complete only after run().
  report_missing(renderer, outline, diagnostics);
}

Rendering render_document(std::string_view text, Diagnostics& diagnostics) {
  Rendering rendering;
  TextFile first(text);
  rendering.outline = read_outline(first);
  // A fresh TextFile lets this reading start at the beginning, whatever the first has consumed.
  TextFile second(text);
  Collect collect(rendering.body);
  render_body(second, rendering.outline, diagnostics, collect);
  return rendering;
}

std::string render_fragment(std::string_view text, Diagnostics& diagnostics) {
  return Renderer::render_inline(text, diagnostics);
}

std::string render_fragment(std::string_view text) {
  Diagnostics quiet;
  quiet.set_silent(true);
  return render_fragment(text, quiet);
}

}  // namespace lithtml
