#pragma once
// The text and dimension styles a drawing window gives its document: the
// program folder's simplex.shx as the text font, two decimals and 0.01
// rounding on the default dimension style, and the window's own dimension
// styles added after it.

#include <initializer_list>

namespace tavix::Grafica {

// The sizes of a dimension style, by engine property: arrow length (603)
// and height (604), extension-line gap (605) and reach (606), text height
// (610) and gap (613).
struct StileQuota {
    const char* nome;
    double v603, v604, v610, v606, v605, v613;
};

// Sets the active document's text style and default dimension style, then
// adds the styles in order. Answers the default dimension style's index;
// throws tavix::Failure when the engine does not add a style.
int ImpostaStiliTestoQuote(std::initializer_list<StileQuota> stili);

// The two steps on their own: the text style (font, not filled, not drawn
// by lines), and one dimension style added with its sizes and the number
// of decimals (611), nothing else of it set. AggiungiStileQuota answers the
// new style's index; throws tavix::Failure when the engine does not add it.
void ImpostaStileTesto();
int AggiungiStileQuota(const StileQuota& stile, int decimali);

}  // namespace tavix::Grafica
