#pragma once
// The page around a rendered document: the head with its style sheet (no
// script, nothing loaded from elsewhere), the title, the table of contents
// of the starred sections, then the body.

#include <string>
#include <string_view>

#include "lithtml/outline.h"
#include "lithtml/render.h"

namespace lithtml {

// The page is its head, the rendered body, and this tail; the head ends with
// the table of contents. fallback_title names the page when the document
// defines no \title.
std::string page_head(const Outline& outline, std::string_view fallback_title);
inline constexpr std::string_view kPageTail = "</main>\n</body>\n</html>\n";

// The three together, for tests.
std::string build_page(const Rendering& rendering, std::string_view fallback_title);

}  // namespace lithtml
