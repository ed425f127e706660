#include "TextLayout.h"

#include "Texts.h"

#include <pango/pangocairo.h>

namespace {

// Grey antialiasing and unhinted metrics: the pictures are the same whatever screen
// the builder runs on, and a text's width grows smoothly with its size, which the
// shrinking of texts that do not fit relies on.
const cairo_font_options_t* fontOptions()
{
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        return o;
    }();
    return options;
}

double points(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }

// One context for every layout, made once (the builder draws on one thread): making
// one per text was a good part of the builder's time. Each layout brings it up to date
// with the drawing context it is made for (its transform) and the language drawn.
PangoContext* context = nullptr;

PangoContext* sharedContext(cairo_t* cr)
{
    if (context == nullptr) {
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_font_options(context, fontOptions());
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    pango_cairo_update_context(cr, context);
    // The language chooses the line breaks and the letter forms where they differ.
    pango_context_set_language(context, pango_language_from_string(Texts::languageTag().c_str()));
    return context;
}

} // namespace

TextLayout::TextLayout(cairo_t* cr, const std::string& text, const Draw::Font& font, double wrapWidth)
    : cr_(cr), layout_(pango_layout_new(sharedContext(cr))), text_(text)
{
    PangoFontDescription* face = pango_font_description_new();
    pango_font_description_set_family(face, Draw::fontFamily(font));
    pango_font_description_set_weight(face, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The size is the em in the picture's pixels, as the art gives it.
    pango_font_description_set_absolute_size(face, font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout_, face);
    pango_font_description_free(face);
    if (wrapWidth >= 0) {
        pango_layout_set_width(layout_, static_cast<int>(wrapWidth * PANGO_SCALE));
        // A word too long for the width is left whole, and told as not fitting.
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD);
    }
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::releaseFonts()
{
    if (context != nullptr)
        g_object_unref(context);
    context = nullptr;
    pango_cairo_font_map_set_default(nullptr);
}

double TextLayout::width() const
{
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return points(logical.width);
}

int TextLayout::lineCount() const { return pango_layout_get_line_count(layout_); }

double TextLayout::lineWidth(int line) const
{
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout_, line), nullptr, &logical);
    return points(logical.width);
}

std::string TextLayout::lineText(int line) const
{
    const PangoLayoutLine* l = pango_layout_get_line_readonly(layout_, line);
    return text_.substr(static_cast<std::size_t>(l->start_index), static_cast<std::size_t>(l->length));
}

void TextLayout::show(double x, double baseline) const
{
    cairo_move_to(cr_, x, baseline - points(pango_layout_get_baseline(layout_)));
    pango_cairo_show_layout(cr_, layout_);
}

void TextLayout::showLine(int line, double x, double baseline) const
{
    cairo_move_to(cr_, x, baseline);
    pango_cairo_show_layout_line(cr_, pango_layout_get_line_readonly(layout_, line));
}

void TextLayout::path(double x, double baseline) const
{
    cairo_move_to(cr_, x, baseline - points(pango_layout_get_baseline(layout_)));
    pango_cairo_layout_path(cr_, layout_);
}
