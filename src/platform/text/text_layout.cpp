/*
 * Turns one TextSettings into positioned glyph quads, or into the size of its block alone. Both
 * entry points run Lay: it decodes the text, has ParseItems flatten tags into one styled item per
 * character, has BreakLines cut the items into index ranges, then measures, anchors and emits.
 * Work stays in font pixels with y up until results are multiplied by characterSize. Breaking,
 * measuring and placing all take pen steps from Measurer::Advance with the same rule for the
 * preceding item, so they agree on widths. Glyphs must be requested before any uv is computed.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/text/utf8.h"

namespace tv {

namespace {

// One character of the text with the style in force where it stands.
struct Item {
  char32_t cp;
  FontStyle style;
  int size;
  Color color;
};

FontStyle Combine(bool bold, bool italic) {
  if (bold && italic) return FontStyle::BoldAndItalic;
  if (bold) return FontStyle::Bold;
  if (italic) return FontStyle::Italic;
  return FontStyle::Normal;
}

// Accepts a known name, #rrggbb or #rrggbbaa, in any letter case and optionally quoted; anything
// else gives nullopt. Only the six-digit form takes baseAlpha, while named colours carry their own
// alpha of 1. For "#ff000080" the last pair is 128, so alpha is 128 / 255, about 0.5.
std::optional<Color> ParseColor(std::string v, float baseAlpha) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  struct Named {
    const char* name;
    Color c;
  };
  static const Named kNamed[] = {
      {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},    {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},      {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}},
      {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
  for (const auto& n : kNamed)
    if (v == n.name) return n.c;
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  // strtol would accept signs and leading spaces, so the digits are checked before byte() reads
  // them in pairs.
  if (!std::all_of(v.begin() + 1, v.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return std::nullopt;
  auto byte = [&](size_t at) { return static_cast<float>(std::strtol(v.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
  return Color(byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : baseAlpha);
}

// Splits text into items, reading rich-text tags when asked. A tag that is not understood, or a
// closing tag with nothing open, is shown as it is written.
std::vector<Item> ParseItems(const std::vector<char32_t>& cps, const TextSettings& s, int baseSize) {
  std::vector<Item> items;
  items.reserve(cps.size());
  const bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
  const bool baseItalic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
  // Counters rather than flags, so in nested bold tags the inner closing tag does not end the
  // outer bold.
  int boldDepth = 0, italicDepth = 0;
  // Both stacks start with the base value and closing tags pop only above size 1, so back() is
  // valid for each item.
  std::vector<Color> colors{s.color};
  std::vector<int> sizes{baseSize};
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    // Control characters and invisible format marks (a byte-order mark, zero-width joiners)
    // take no room and must not show as missing-glyph boxes.
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF) continue;
    if (s.richText && c == '<') {
      // Looks for the closing bracket across at most 63 characters. A second '<' ends the search,
      // so in "a < <b>" the first bracket is plain text and the second still opens a tag. Stopping
      // at non-ASCII keeps the cast to char below lossless.
      size_t end = i + 1;
      while (end < cps.size() && end - i < 64 && cps[end] != '>' && cps[end] != '<' && cps[end] < 0x80) ++end;
      if (end < cps.size() && cps[end] == '>') {
        std::string tag;
        for (size_t k = i + 1; k < end; ++k) tag += static_cast<char>(cps[k]);
        std::string name = tag, value;
        if (auto eq = tag.find('='); eq != std::string::npos) name = tag.substr(0, eq), value = tag.substr(eq + 1);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        bool understood = true;
        if (name == "b" && value.empty()) ++boldDepth;
        else if (name == "/b" && boldDepth > 0) --boldDepth;
        else if (name == "i" && value.empty()) ++italicDepth;
        else if (name == "/i" && italicDepth > 0) --italicDepth;
        else if (name == "/color" && colors.size() > 1) colors.pop_back();
        else if (name == "/size" && sizes.size() > 1) sizes.pop_back();
        else if (name == "color") {
          auto col = ParseColor(value, s.color.a);
          if (col) colors.push_back(*col);
          else understood = false;
        } else if (name == "size") {
          // The whole value must be a number: "20px" leaves stop at 'p' and is refused, and NaN
          // fails both range tests. A fraction is rounded, so 12.5 becomes 13.
          char* stop = nullptr;
          const double px = std::strtod(value.c_str(), &stop);
          if (!value.empty() && stop && *stop == '\0' && px >= 1 && px <= Font::kMaxPixelSize)
            sizes.push_back(static_cast<int>(std::lround(px)));
          else understood = false;
        } else {
          understood = false;
        }
        if (understood) {
          // Lands on '>', which the loop's own increment then passes. A refused tag leaves i at
          // '<', so its characters are added one at a time.
          i = end;
          continue;
        }
      }
    }
    items.push_back({c, Combine(baseBold || boldDepth > 0, baseItalic || italicDepth > 0), sizes.back(), colors.back()});
  }
  return items;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

struct Line {
  size_t begin, end;  // items [begin, end)
  float width = 0;    // pixels
  FontMetrics metrics;
};

class Measurer {
 public:
  // A negative tabSize becomes 0, so a tab can't move the pen backwards.
  Measurer(Font& font, const TextSettings& s) : font_(font), tabSize_(std::max(0.0f, s.tabSize)) {}
  // Pen advance of item i when item `prev` (or none) stands before it on its line.
  float Advance(const std::vector<Item>& items, size_t i, std::optional<size_t> prev) {
    const Item& it = items[i];
    // A tab is a fixed step, not a jump to a column: with tabSize 4 and a 5-pixel space it adds 20
    // pixels wherever it stands.
    if (it.cp == '\t') return tabSize_ * font_.GetAdvance(' ', it.size, it.style);
    float adv = font_.GetAdvance(it.cp, it.size, it.style);
    // Kerning is looked up for one size and style, so it is skipped where either changes.
    if (prev && items[*prev].size == it.size && items[*prev].style == it.style && items[*prev].cp != '\t')
      adv += font_.GetKerning(items[*prev].cp, it.cp, it.size, it.style);
    return adv;
  }

 private:
  Font& font_;
  float tabSize_;
};

// Greedy breaking. With advances of 10 and a box of 40, "aa bb" overflows at the second b (50 >
// 40), ends the first line before the space and measures again from the first b. boxPx 0 turns
// wrapping off.
std::vector<Line> BreakLines(const std::vector<Item>& items, Measurer& m, float boxPx) {
  std::vector<Line> lines;
  size_t start = 0, i = 0;
  float width = 0;
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t lastBlank = kNone;
  auto endLine = [&](size_t end) { lines.push_back({start, end, 0, {}}); };
  while (i < items.size()) {
    if (items[i].cp == '\n') {
      endLine(i);
      start = ++i, width = 0, lastBlank = kNone;
      continue;
    }
    const float adv = m.Advance(items, i, i > start ? std::optional<size_t>(i - 1) : std::nullopt);
    // The first item of a line is taken even if it is wider than the box; without i > start the
    // loop would never advance. Blanks don't force a break, so they may run past the edge.
    if (boxPx > 0 && width + adv > boxPx && i > start && !IsBlank(items[i].cp)) {
      if (lastBlank != kNone) {
        endLine(lastBlank);  // the blank where the line breaks is not shown
        start = i = lastBlank + 1;
      } else {
        endLine(i);
        start = i;
      }
      width = 0, lastBlank = kNone;
      continue;
    }
    if (IsBlank(items[i].cp)) lastBlank = i;
    width += adv;
    ++i;
  }
  // Runs even for empty text or after a final newline, so there is at least one line, as Lay needs
  // for lines[0] and back().
  endLine(items.size());
  return lines;
}

// The layout of a text; with `glyphs` false only its block (bounds, line count), from the glyphs'
// advances alone: nothing is rasterised into the font's atlas for a text only measured.
TextLayoutResult Lay(const TextSettings& s, bool glyphs) {
  TextLayoutResult result;
  FontPtr font = s.font ? s.font : Font::Default();
  result.font = font;
  if (!font) return result;
  const float scale = std::isfinite(s.characterSize) ? s.characterSize : 1.0f;
  const int baseSize = std::clamp(s.fontSize > 0 ? s.fontSize : Font::kDefaultSize, 1, Font::kMaxPixelSize);
  const float lineSpacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f;
  // The box is given in layout units but compared with pixel advances: a width of 20 at scale 0.1
  // is 200 pixels. A scale that is zero or negative disables wrapping instead of dividing by it.
  const float boxPx = s.boxWidth > 0 && scale > 0 && std::isfinite(s.boxWidth) ? s.boxWidth / scale : 0;

  const std::vector<Item> items = ParseItems(DecodeUtf8(ToDisplayText(s.text, s.encoding)), s, baseSize);
  // Rasterise every glyph first: the atlas may grow meanwhile, and uvs are read only afterwards.
  if (glyphs)
    for (const Item& it : items)
      if (it.cp != '\n') font->GetGlyph(it.cp == '\t' ? U' ' : it.cp, it.size, it.style);

  Measurer measure(*font, s);
  std::vector<Line> lines = BreakLines(items, measure, boxPx);
  float maxWidth = 0;
  for (Line& line : lines) {
    // Base metrics give an empty line its height. The first item replaces them, so a line of only
    // small text isn't held to the base size; later items can only enlarge it.
    line.metrics = font->GetMetrics(baseSize, s.fontStyle);
    bool first = true;
    for (size_t i = line.begin; i < line.end; ++i) {
      line.width += measure.Advance(items, i, i > line.begin ? std::optional<size_t>(i - 1) : std::nullopt);
      const FontMetrics m = font->GetMetrics(items[i].size, items[i].style);
      if (first) line.metrics = m, first = false;
      line.metrics.ascender = std::max(line.metrics.ascender, m.ascender);
      line.metrics.descender = std::min(line.metrics.descender, m.descender);
      line.metrics.lineHeight = std::max(line.metrics.lineHeight, m.lineHeight);
    }
    maxWidth = std::max(maxWidth, line.width);
  }

  // Baselines, top of the block at y = 0 for now.
  std::vector<float> baselines(lines.size());
  // With ascender 12, descender -4 and line height 20, two lines at spacing 1 get baselines -12
  // and -32, and the block is 36 high.
  float y = -lines[0].metrics.ascender;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) y -= lineSpacing * lines[k].metrics.lineHeight;
    baselines[k] = y;
  }
  // With a box, alignment and anchoring use its full width even when the lines are shorter.
  const float blockW = boxPx > 0 ? boxPx : maxWidth;
  const float blockH = -(baselines.back() + lines.back().metrics.descender);

  float left = 0, top = 0;
  switch (s.anchor) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: left = 0; break;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: left = -blockW / 2; break;
    default: left = -blockW; break;
  }
  // top is the y of the block's upper edge: a 36-pixel block anchored in the middle runs from 18
  // down to -18.
  switch (s.anchor) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: top = 0; break;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: top = blockH / 2; break;
    default: top = blockH; break;
  }
  result.bounds = {left * scale, (top - blockH) * scale, blockW * scale, blockH * scale};
  result.lineCount = static_cast<int>(lines.size());
  // Measuring ends here, before GetGlyph or ApplyAtlas is reached, leaving quads, lineWidths and
  // atlasGeneration unfilled.
  if (!glyphs) return result;

  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    result.lineWidths.push_back(line.width * scale);
    float pen = left;
    if (s.alignment == TextAlignment::Center) pen += (blockW - line.width) / 2;
    else if (s.alignment == TextAlignment::Right) pen += blockW - line.width;
    const float baseline = top + baselines[k];
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& it = items[i];
      const float adv = measure.Advance(items, i, i > line.begin ? std::optional<size_t>(i - 1) : std::nullopt);
      if (it.cp == '\t') {
        pen += adv;
        continue;
      }
      const GlyphInfo& g = font->GetGlyph(it.cp, it.size, it.style);
      // Together with the step after the quad, the pen moves by exactly adv, so the placed line
      // matches the measured width.
      pen += adv - g.advance;  // kerning with the glyph before
      // A glyph without a drawable area, such as a space, gets no quad but still moves the pen.
      if (g.valid && g.width > 0 && g.height > 0) {
        GlyphQuad q;
        // bearingY is the glyph's top above the baseline, so the rect's bottom is bearingY minus
        // height: 10 and 12 put it 2 pixels below.
        q.rect = {(pen + static_cast<float>(g.bearingX)) * scale,
                  (baseline + static_cast<float>(g.bearingY - g.height)) * scale,
                  static_cast<float>(g.width) * scale, static_cast<float>(g.height) * scale};
        q.page = g.page;
        q.texture = font->page(g.page);
        // The uvs are fractions of the page's present size, so they hold only until the atlas
        // grows.
        const float tw = static_cast<float>(q.texture->width()), th = static_cast<float>(q.texture->height());
        q.uv = {static_cast<float>(g.x) / tw, static_cast<float>(g.y) / th,
                static_cast<float>(g.width) / tw, static_cast<float>(g.height) / th};
        q.color = it.color;
        q.codepoint = it.cp;
        q.line = static_cast<int>(k);
        result.quads.push_back(std::move(q));
      }
      pen += g.advance;
    }
  }
  font->ApplyAtlas();
  // Read last, after all glyph requests, so Stale() reports only growth that comes after this
  // layout.
  result.atlasGeneration = font->atlasGeneration();
  return result;
}

}  // namespace

TextLayoutResult TextLayout::Build(const TextSettings& settings) { return Lay(settings, true); }

Vec2 TextLayout::Measure(const TextSettings& settings) {
  const Rect b = Lay(settings, false).bounds;
  return {b.width, b.height};
}

// The first usable quad sets the extents instead of merging with zeros, otherwise the origin would
// be pulled into the rectangle of text lying away from it.
Rect InkBounds(const TextLayoutResult& layout) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const GlyphQuad& q : layout.quads) {
    if (q.rect.width <= 0 || q.rect.height <= 0) continue;
    if (!any) {
      x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.xMax(), y1 = q.rect.yMax();
      any = true;
      continue;
    }
    x0 = std::min(x0, q.rect.x), y0 = std::min(y0, q.rect.y);
    x1 = std::max(x1, q.rect.xMax()), y1 = std::max(y1, q.rect.yMax());
  }
  return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

}  // namespace tv
