#pragma once

#include "Draw.h"

#include <cairo.h>

#include <string>

typedef struct _PangoLayout PangoLayout;

// One text laid out by Pango in a face of the house style, in the language being drawn:
// kerned and shaped, and, given a width, broken into lines where that language breaks
// them. Lines are placed by their baselines, as the art places all its text.
class TextLayout {
public:
    // `wrapWidth` < 0: one line, however long.
    TextLayout(cairo_t* cr, const std::string& text, const Draw::Font& font, double wrapWidth = -1);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // How far the pen moves over the whole text (its widest line when wrapped).
    double width() const;
    int lineCount() const;
    double lineWidth(int line) const;
    std::string lineText(int line) const;

    // Draws the text (or one of its lines) in the context's source, its baseline at y.
    void show(double x, double baseline) const;
    void showLine(int line, double x, double baseline) const;
    // Adds the text's outline to the context's path instead.
    void path(double x, double baseline) const;

    // Hands back the layouts' shared context and Pango's fonts, which hold cairo's: for
    // the program's end, before cairo's own caches go.
    static void releaseFonts();

private:
    cairo_t* cr_;
    PangoLayout* layout_;
    std::string text_;
};
