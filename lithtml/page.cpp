/*
 * Builds the HTML around a rendered body from the outline alone, so the head can be written before
 * the body exists. page_head() settles the title first, because both the title element and the
 * heading use it, then adds the style sheet, the generated indentation rules and the table of
 * contents. It leaves the main element open and kPageTail closes it, so a caller that writes the
 * pieces itself must keep the order head, body, tail.
 */
#include "lithtml/page.h"

#include "lithtml/code_lines.h"
#include "lithtml/html_text.h"

namespace lithtml {
namespace {

// One step of code indentation.
constexpr double kStepEm = 1.2;

constexpr std::string_view kStyle =
    "body{max-width:50em;margin:1em auto;padding:0 1em;font-family:Georgia,\"Times New "
    "Roman\",serif;line-height:1.45;color:#111;background:#fff}\n"
    "a{color:#0645ad;text-decoration:none}\n"
    "a:hover{text-decoration:underline}\n"
    "a.d{text-decoration:underline}\n"
    "a.x{color:inherit}\n"
    "h1{font-size:1.6em;text-align:center}\n"
    "nav ol{list-style:none;padding-left:1em}\n"
    "section.sec{margin:1em 0;padding-top:.2em;border-top:1px solid #e4e4e4}\n"
    "section.chg{border-left:3px solid #c60;padding-left:.6em}\n"
    "h2{font-size:1.25em;margin:.6em 0 .3em}\n"
    "p{margin:.4em 0}\n"
    ".num{font-weight:bold;color:#111}\n"
    ".mark{color:#c60;font-weight:bold}\n"
    ".y{margin-top:1em}\n"
    ".code{margin:.5em 0}\n"
    ".code .l{min-height:1em}\n"
    ".lead{float:left;margin-right:.3em}\n"
    ".code .g{margin-top:.5em}\n"
    ".s,.v,.t,.h{font-family:\"DejaVu Sans Mono\",Consolas,monospace;font-size:.9em}\n"
    // A string constant is never broken across lines, nor its blanks lost.
    ".s,.v{white-space:pre}\n"
    ".v{border:1px solid #999;padding:0 .15em}\n"
    ".c{margin-left:.8em}\n"
    ".o{font-style:italic}\n"
    ".sl{font-style:oblique}\n"
    ".sc{font-variant:small-caps}\n"
    ".dm{display:block;text-align:center;margin:.4em 0}\n"
    ".unk{color:#a00;font-family:monospace}\n"
    ".pbr{color:#777}\n"
    ".note{font-size:.9em;margin-left:2em}\n"
    ".use{display:block;font-size:.9em;margin-left:2em}\n"
    "ul.inx,ul.names{list-style:none;padding-left:0}\n"
    "ul.inx li,ul.names li{padding-left:2em;text-indent:-2em}\n"
    "ul.inx{columns:2 18em}\n";

// Appends steps * kStepEm as a CSS length; the sign of a negative count carries through, so -1
// gives "-1.2em".
void add_step(std::string& out, int steps) {
  double em = steps * kStepEm;
  std::string text = std::to_string(em);
  // "3.600000" -> "3.6"
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point stops the loop above, so zeros before it are kept, and is then dropped itself: 0
  // steps go from "0.000000" through "0." to "0".
  if (!text.empty() && text.back() == '.') text.pop_back();
  out += text;
  out += "em";
}

}  // namespace

std::string page_head(const Outline& r, std::string_view fallback_title) {
  std::string title_html = r.title_html;
  // A title of nothing but tags, blanks and line ends counts as none. The fallback is plain text
  // and has to be escaped, while title_html is HTML already.
  if (strip_tags(title_html).find_first_not_of(" \n") == std::string::npos) {
    title_html.clear();
    append_escaped(title_html, fallback_title);
  }
  std::string page;
  page +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  // A title element holds text only, so the tags go, while character entities stay.
  page += strip_tags(title_html);
  page += "</title>\n<style>\n";
  page += kStyle;
  // Every indentation a code line can have; the document is written out
  // before all of its lines are known.
  constexpr int kWidest = CodeLines::kMaxPad + CodeLines::kBase;
  for (int pad = 0; pad <= kWidest; ++pad) {
    page += ".i" + std::to_string(pad) + "{padding-left:";
    add_step(page, pad);
    page += "}\n";
  }
  // A negative indent hangs the first line to the left of the padding. The sign is part of the
  // class name, as in .f-3 with -3.6em, and no rule is written for 0.
  for (int first = -1; first >= -kWidest; --first) {
    page += ".f" + std::to_string(first) + "{text-indent:";
    add_step(page, first);
    page += "}\n";
  }
  page += "</style>\n</head>\n<body>\n<header>\n<h1>";
  page += strip_links(title_html);
  page += "</h1>\n";
  // With nothing to list, the whole nav element is left out, heading included.
  if (!r.toc.empty() || r.has_changes || r.has_index || r.has_names) {
    page += "<nav id=\"contents\">\n<h2>Contents</h2>\n<ol>\n";
    for (const TocEntry& e : r.toc) {
      std::string n = std::to_string(e.number);
      page += "<li><a href=\"#s" + n + "\">" + n;
      if (e.changed) page += "<span class=\"mark\">*</span>";
      // The entry's title goes in unescaped because it is HTML already.
      page += ". " + e.title_html + "</a></li>\n";
    }
    if (r.has_changes) page += "<li><a href=\"#changes\">Changed sections</a></li>\n";
    if (r.has_index) page += "<li><a href=\"#index\">Index</a></li>\n";
    if (r.has_names) page += "<li><a href=\"#names\">Names of the sections</a></li>\n";
    page += "</ol>\n</nav>\n";
  }
  page += "</header>\n<main>\n";
  return page;
}

std::string build_page(const Rendering& r, std::string_view fallback_title) {
  std::string page = page_head(r.outline, fallback_title);
  page += r.body;
  page += kPageTail;
  return page;
}

}  // namespace lithtml
